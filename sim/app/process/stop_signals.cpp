#include "sim/app/process/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace lanivox {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM};

std::atomic<int> gStopped{0};
int gWakeRead = -1;
int gWakeWrite = -1;
bool gInstalled[2] = {false, false};

static_assert(std::atomic<int>::is_always_lock_free, "read and written in a signal handler");

extern "C" void onStopSignal(int) {
  const int savedErrno = errno;
  gStopped.store(1);
  // Non-blocking: once the pipe holds a byte, later ones may fail; one is enough.
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(gWakeWrite, &byte, 1);
  errno = savedErrno;
}

}  // namespace

void installStopSignals() {
  int ends[2];
  if (gWakeRead >= 0 || pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  gWakeRead = ends[0];
  gWakeWrite = ends[1];
  for (int i = 0; i < 2; ++i) {
    struct sigaction now {};
    sigaction(kStopSignals[i], nullptr, &now);
    if (now.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Other calls carry on; the waits that must end on a stop watch the descriptor.
    action.sa_flags = SA_RESTART;
    gInstalled[i] = sigaction(kStopSignals[i], &action, nullptr) == 0;
  }
}

bool stopRequested() { return gStopped.load(std::memory_order_relaxed) != 0; }

int stopWakeDescriptor() { return gWakeRead; }

void resetStopSignals() {
  for (int i = 0; i < 2; ++i) {
    if (gInstalled[i]) signal(kStopSignals[i], SIG_DFL);
  }
}

}  // namespace lanivox
