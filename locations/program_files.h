// Where a program finds its own files: the data folder and the config program beside the
// executable (a build folder, or a tree unpacked anywhere) or where it is installed, never in
// the current folder; and the per-user folder the desktop launcher plays in.
#pragma once

#include <string>

namespace lanivox {

// The folder of the running executable (from /proc/self/exe), or empty when it cannot be read.
std::string executableFolder();

struct ProgramFiles {
  std::string dataFolder;     // the models and textures
  std::string configProgram;  // the display configuration dialog
};

// For an executable in `folder`: FOLDER/data and FOLDER/config when they are there (a build
// folder), else the installed places relative to it (PREFIX/bin/lanesim:
// PREFIX/share/lanivox/data and PREFIX/libexec/lanivox/config). Either that is missing falls
// back to the one beside the executable, so that messages name a place where it belongs.
ProgramFiles findProgramFiles(const std::string& folder);

// $XDG_CONFIG_HOME/lanivox, or $HOME/.config/lanivox when XDG_CONFIG_HOME is unset, empty or
// not absolute (as the base directory rules say); empty when neither gives an absolute folder.
std::string userFolder(const char* xdgConfigHome, const char* home);

// Creates `folder` when missing (parents too; new ones only for the owner) and makes it the
// current folder. Empty on success, else what failed.
std::string enterFolder(const std::string& folder);

}  // namespace lanivox
