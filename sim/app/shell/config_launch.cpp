#include "sim/app/shell/config_launch.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace lanivox {

ConfigRun runProgramAndWait(const char* program) {
  char* const argv[] = {const_cast<char*>(program), nullptr};
  // We take a broken pipe as an error; the program gets the usual SIGPIPE.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program, nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return ConfigRun::kNotStarted;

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
