/*
 * Checks the deadline arithmetic first, as a plain function of the last deadline and the time now,
 * with made-up times so that every result is exact. Then it runs the real tick thread and watches
 * it from outside, through atomics that the callback updates and the test thread reads. Those
 * tests depend on real time, so they wait for a count to be reached and then check ordering rather
 * than exact timings.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "sim/app/shell/tick_pacing.h"
#include "sim/app/shell/tick_thread.h"

namespace lanivox {
namespace {

constexpr std::int64_t kMs = 1'000'000;

TEST(TickPacing, NextDeadline) {
  struct Case {
    const char* what;
    std::int64_t deadline, now, expected;
  };
  // Counted from the next deadline, 11 ms, a now of 111 ms is 100 ms late and keeps the schedule;
  // 112 ms is 101 ms late and gives 112 + 1 = 113 ms.
  const Case cases[] = {
      {"on time: one period later", 10 * kMs, 10 * kMs, 11 * kMs},
      {"a little late: still one period after the deadline, to catch up", 10 * kMs, 10 * kMs + 900'000, 11 * kMs},
      {"several periods late but under the stall limit: catches up", 10 * kMs, 60 * kMs, 11 * kMs},
      {"exactly at the stall limit: still catches up", 10 * kMs, 111 * kMs, 11 * kMs},
      {"past the stall limit: starts afresh from now", 10 * kMs, 112 * kMs, 113 * kMs},
      {"a stall of a whole day", 0, 86'400'000 * kMs, 86'400'001 * kMs},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nextTickDeadline(c.deadline, c.now), c.expected) << c.what;
  }
}

TEST(TickPacing, LongRunRateStaysExactWhenEveryTickIsLate) {
  // Each tick wakes 0.7 ms late: the deadlines must still advance by exactly 1 ms each.
  std::int64_t deadline = 0;
  // Counting from the wake time instead would add 0.7 ms a tick and end at 1700 ms, not 1000.
  for (int i = 0; i < 1000; ++i) deadline = nextTickDeadline(deadline, deadline + 700'000);
  EXPECT_EQ(deadline, 1000 * kMs);
}

TEST(TickThread, TicksRunOneAtATimeAndNoneAfterStop) {
  // Declared before the atomics, so destroyed after them: stop() has to come before the end of the
  // test, because the callback refers to them.
  TickThread ticks;
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  std::atomic<std::int64_t> count{0};
  std::atomic<bool> negativeLateness{false};
  ticks.start([&](std::int64_t lateness) {
    // fetch_add returns the value before the addition, so anything but 0 means another callback
    // has not yet reached its fetch_sub.
    if (running.fetch_add(1) != 0) overlapped = true;
    if (lateness < 0) negativeLateness = true;
    // A tick longer than the period: the next must wait for it, not run beside it.
    if (count.load() % 10 == 0) std::this_thread::sleep_for(std::chrono::microseconds(1500));
    count.fetch_add(1);
    running.fetch_sub(1);
  });
  while (count.load() < 30) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ticks.stop();
  const std::int64_t atStop = count.load();
  // About twenty periods, long enough for a thread still ticking to move the count.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(count.load(), atStop);
  EXPECT_FALSE(overlapped);
  EXPECT_FALSE(negativeLateness);  // never woken before its deadline
}

TEST(TickThread, CanBeStoppedBeforeItsFirstTickAndStartedAgain) {
  TickThread ticks;
  std::atomic<int> count{0};
  ticks.start([&](std::int64_t) { count.fetch_add(1); });
  ticks.stop();
  ticks.stop();  // a second stop is harmless
  ticks.start([&](std::int64_t) { count.fetch_add(1); });
  while (count.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ticks.stop();
  EXPECT_GE(count.load(), 1);
}

}  // namespace
}  // namespace lanivox
