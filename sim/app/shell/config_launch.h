// Starting the configuration tool and waiting for it to end.
#pragma once

#include "sim/app/shell/display_choice.h"

namespace lanivox {

// Starts `program` (a path, no shell, no arguments, our environment) and blocks until its
// process ends, without a time limit, or until SIGINT or SIGTERM asks us to stop: then the
// program is ended too. It never outlives us: when we end, even by SIGKILL, the kernel ends it.
ConfigRun runProgramAndWait(const char* program);

}  // namespace lanivox
