#include "sim/app/process/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "sim/app/process/stop_signals.h"

extern char** environ;

namespace lanivox {
namespace {

// Between fork and exec only async-signal-safe calls.
void tieToParent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have ended before the tie was made.
  if (getppid() != parent) _exit(127);
}

pid_t gForker = 0;
void rememberForker() { gForker = getpid(); }
void tieToForker() { tieToParent(gForker); }

void closeInheritedDescriptors() {
  if (syscall(SYS_close_range, 3U, ~0U, 0U) == 0) return;
  const long limit = sysconf(_SC_OPEN_MAX);
  for (long fd = 3; fd < (limit > 0 ? limit : 1024); ++fd) close(static_cast<int>(fd));
}

void reportAndExit(int reportEnd, int error) {
  [[maybe_unused]] const ssize_t written = write(reportEnd, &error, sizeof error);
  _exit(127);
}

}  // namespace

pid_t startTiedProgram(const char* program) {
  // The exec's error comes back through a pipe that the exec itself closes.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return -1;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    tieToParent(parent);
    struct sigaction usual {};
    usual.sa_handler = SIG_DFL;
    sigemptyset(&usual.sa_mask);
    sigaction(SIGPIPE, &usual, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    char* const argv[] = {const_cast<char*>(program), nullptr};
    execve(program, argv, environ);
    reportAndExit(report[1], errno);
  }
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    return -1;
  }
  int error = 0;
  ssize_t n;
  do {
    n = read(report[0], &error, sizeof error);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  if (n <= 0) return pid;  // the exec closed the pipe: the program runs
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  errno = error;
  return -1;
}

pid_t forkTiedChild() {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  tieToParent(parent);
  closeInheritedDescriptors();
  resetStopSignals();
  pthread_atfork(rememberForker, nullptr, tieToForker);
  return 0;
}

ChildEnd waitForChildOrStop(pid_t pid, int& status) {
  // A descriptor that becomes readable when the child ends; without one (an old kernel) the
  // child is looked at every 50 ms.
  const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0U));
  ChildEnd result = ChildEnd::kWaitFailed;
  for (;;) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      result = ChildEnd::kEnded;
      break;
    }
    if (r < 0 && errno != EINTR) break;
    if (stopRequested()) {
      kill(pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      result = ChildEnd::kStopped;
      break;
    }
    pollfd watched[2] = {{stopWakeDescriptor(), POLLIN, 0}, {ended, POLLIN, 0}};
    poll(watched, 2, ended >= 0 ? -1 : 50);
  }
  if (ended >= 0) close(ended);
  return result;
}

}  // namespace lanivox
