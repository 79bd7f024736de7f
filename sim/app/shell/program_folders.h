// The folders of one lanesim run: the current folder (KTZ.cfg's; the per-user folder when
// asked), and the data folder and config program beside the program or installed.
#pragma once

#include <string>

#include "sim/app/shell/options.h"

namespace lanivox {

struct ProgramFolders {
  std::string configProgram;
  std::string error;  // empty, or the one line that says why the run cannot start
};

// With options.userFolder, enters $XDG_CONFIG_HOME/lanivox (made when missing) first. Sets the
// data folder the models are read from.
ProgramFolders setUpProgramFolders(const LanesimOptions& options);

}  // namespace lanivox
