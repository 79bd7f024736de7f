// The folder the models and their textures are read from: "data" in the current folder unless
// a program sets another (lanesim and lanesim-replay set the one beside them or installed).
#pragma once

#include <string>

namespace lanivox {

// Set once at start-up, before anything loads and before other threads run.
void setDataFolder(std::string folder);
const std::string& dataFolder();

}  // namespace lanivox
