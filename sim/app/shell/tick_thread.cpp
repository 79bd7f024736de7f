#include "sim/app/shell/tick_thread.h"

#include <pthread.h>
#include <sched.h>

#include <cerrno>
#include <ctime>

#include "sim/app/shell/tick_pacing.h"

namespace lanivox {
namespace {

timespec toTimespec(std::int64_t ns) {
  timespec t{};
  t.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  t.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  return t;
}

// The tick must keep its 1 ms beat while the frame loop (and a software renderer's threads)
// keep every core busy. Where the system allows it, the tick runs at a real-time priority;
// it needs a few microseconds a millisecond. Refused (no privilege), it keeps the normal one.
void raisePriority() {
  sched_param param{};
  param.sched_priority = sched_get_priority_min(SCHED_FIFO);
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

}  // namespace

std::int64_t monotonicNowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void TickThread::start(Tick tick) {
  stop();
  tick_ = std::move(tick);
  stopping_.store(false);
  thread_ = std::thread([this] { run(); });
}

void TickThread::stop() {
  if (!thread_.joinable()) return;
  stopping_.store(true);
  thread_.join();
}

void TickThread::run() {
  raisePriority();
  std::int64_t deadline = monotonicNowNs() + kTickPeriodNs;
  while (!stopping_.load(std::memory_order_relaxed)) {
    const timespec wake = toTimespec(deadline);
    // Absolute deadlines: the time a tick takes does not push the next one back.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
    }
    if (stopping_.load(std::memory_order_relaxed)) break;
    const std::int64_t now = monotonicNowNs();
    tick_(now - deadline);
    deadline = nextTickDeadline(deadline, now);
  }
}

}  // namespace lanivox
