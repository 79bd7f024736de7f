#include "sim/app/shell/config_launch.h"

#include "sim/app/process/child_process.h"
#include "sim/app/process/stop_signals.h"

namespace lanivox {

ConfigRun runProgramAndWait(const char* program) {
  if (stopRequested()) return ConfigRun::kStopped;
  const pid_t pid = startTiedProgram(program);
  if (pid < 0) return ConfigRun::kNotStarted;
  int status = 0;
  switch (waitForChildOrStop(pid, status)) {
    case ChildEnd::kEnded:
      // Killed by a signal counts as ended too: the file is read again either way.
      return ConfigRun::kEnded;
    case ChildEnd::kStopped:
      return ConfigRun::kStopped;
    case ChildEnd::kWaitFailed:
      break;
  }
  return ConfigRun::kWaitFailed;
}

}  // namespace lanivox
