// Textures for the materials of a model, made from BMP files in the data folder
// (format/data_folder.h).
#pragma once

#include <cstdint>
#include <optional>

#include "sim/model/bmp_loader.h"

namespace lanivox {

// The decoded image at `path`; nothing, silently, when the path is absent or the file missing.
std::optional<BmpImage> openBmp(const char* path);

// A new GL texture from "<data folder>/<name>", linearly filtered, no mipmaps; 0 when there is no
// image or no GL context is current (the first upload, inside load, runs before the window).
// Names that lead out of the data folder are refused (see texturePathFor). A texture that is refused or
// cannot be loaded gets one line on standard error: its name, the full path looked in, and why.
std::uint32_t textureFromBmp(const char* name);

// True when SDL has a GL context current on this thread.
bool glContextIsCurrent();

}  // namespace lanivox
