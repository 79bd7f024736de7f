/*
 * Settles a run's folders: first the current one, if asked, then the data folder and config
 * program found from the executable's folder.
 */
#include "sim/app/shell/program_folders.h"

#include <cstdlib>

#include "locations/program_files.h"
#include "sim/model/format/data_folder.h"

namespace lanivox {

ProgramFolders setUpProgramFolders(const LanesimOptions& options) {
  ProgramFolders folders;
  if (options.userFolder) {
    const std::string error = enterFolder(userFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
    // Returning here leaves configProgram empty and the data folder unset, so callers must check
    // error first.
    if (!error.empty()) {
      folders.error = "--user-folder: " + error;
      return folders;
    }
  }
  const ProgramFiles files = findProgramFiles(executableFolder());
  setDataFolder(files.dataFolder);
  folders.configProgram = files.configProgram;
  return folders;
}

}  // namespace lanivox
