// Starting the configuration tool and waiting for it to end.
#pragma once

#include "sim/app/shell/display_choice.h"

namespace lanivox {

// Starts `program` (a path, no shell, no arguments, our environment) and blocks until its
// process ends, without a time limit.
ConfigRun runProgramAndWait(const char* program);

}  // namespace lanivox
