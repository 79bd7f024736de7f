// Child processes that never outlive lanesim: the kernel kills each one (SIGKILL) as soon as
// lanesim ends, however it ends, and a requested stop ends the wait for them.
#pragma once

#include <sys/types.h>

namespace lanivox {

// Starts `program` (a path, no shell, no arguments, our environment) with SIGPIPE and the stop
// signals as they were when we started. Its pid, or -1 when it could not be started (missing,
// not executable, no process to be had).
pid_t startTiedProgram(const char* program);

// fork(), the child tied to us in the same way: 0 in the child, its pid here, -1 on failure.
// In the child the descriptors above 2 are closed, the stop signals are back at their start,
// and the processes it forks in turn are tied to it.
pid_t forkTiedChild();

enum class ChildEnd {
  kEnded,       // it ended, however it ended; `status` is waitpid's
  kStopped,     // a stop was requested: it was killed and is gone
  kWaitFailed,  // waiting for it failed
};

// Waits without a time limit for `pid`, a child of ours, to end, or for a stop request.
ChildEnd waitForChildOrStop(pid_t pid, int& status);

}  // namespace lanivox
