#include "sim/app/shell/config_launch.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace lanivox {

ConfigRun runProgramAndWait(const char* program) {
  char* const argv[] = {const_cast<char*>(program), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return ConfigRun::kNotStarted;

  int status = 0;
  for (;;) {
    if (waitpid(pid, &status, 0) == pid) {
      // Killed by a signal counts as ended too: the file is read again either way.
      if (WIFEXITED(status) || WIFSIGNALED(status)) return ConfigRun::kEnded;
      continue;
    }
    if (errno != EINTR) return ConfigRun::kWaitFailed;
  }
}

}  // namespace lanivox
