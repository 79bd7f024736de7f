/*
 * Turns the executable's own location into the paths of the data folder and the config program,
 * and the environment's values into a per-user folder that can be made and entered. A file system
 * error while looking for a path counts as not found. The relative install paths are macros, so a
 * build can define others.
 */
#include "locations/program_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef LANIVOX_DATA_FROM_BIN
#define LANIVOX_DATA_FROM_BIN "../share/lanivox/data"
#endif
#ifndef LANIVOX_CONFIG_FROM_BIN
#define LANIVOX_CONFIG_FROM_BIN "../libexec/lanivox/config"
#endif

namespace lanivox {
namespace {

namespace fs = std::filesystem;

bool isFolder(const fs::path& path) {
  std::error_code ignored;
  return fs::is_directory(path, ignored);
}

bool isProgram(const fs::path& path) {
  std::error_code ignored;
  return fs::is_regular_file(path, ignored) && ::access(path.c_str(), X_OK) == 0;
}

std::string normal(const fs::path& path) { return path.lexically_normal().string(); }

}  // namespace

std::string executableFolder() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return exe.parent_path().string();
}

ProgramFiles findProgramFiles(const std::string& folder) {
  const fs::path here = folder.empty() ? fs::path(".") : fs::path(folder);
  ProgramFiles files;
  const fs::path installedData = here / LANIVOX_DATA_FROM_BIN;
  // The installed place wins only when it exists and the one beside the executable does not. With
  // /opt/bin as the folder and no /opt/bin/data, an existing /opt/bin/../share/lanivox/data comes
  // back as /opt/share/lanivox/data.
  files.dataFolder = normal(!isFolder(here / "data") && isFolder(installedData) ? installedData : here / "data");
  const fs::path installedConfig = here / LANIVOX_CONFIG_FROM_BIN;
  files.configProgram =
      normal(!isProgram(here / "config") && isProgram(installedConfig) ? installedConfig : here / "config");
  return files;
}

std::string userFolder(const char* xdgConfigHome, const char* home) {
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') return normal(fs::path(xdgConfigHome) / "lanivox");
  if (home != nullptr && home[0] == '/') return normal(fs::path(home) / ".config" / "lanivox");
  return {};
}

std::string enterFolder(const std::string& folder) {
  if (folder.empty()) return "no folder: neither XDG_CONFIG_HOME nor HOME is an absolute path";
  // Parent by parent, so that every folder made here is the owner's only.
  fs::path made;
  for (const fs::path& part : fs::path(folder)) {
    made /= part;
    // EEXIST passes over folders already there. A plain file in the way passes too, and the next
    // mkdir or the chdir below then reports it.
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      return "cannot make " + made.string() + ": " + std::strerror(errno);
    }
  }
  if (::chdir(folder.c_str()) != 0) return "cannot enter " + folder + ": " + std::strerror(errno);
  return {};
}

}  // namespace lanivox
