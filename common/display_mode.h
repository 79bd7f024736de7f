// The screen mode that a set of stored display indices stands for.
#pragma once

#include "common/display_settings.h"

namespace lanivox {

struct DisplayMode {
  int width = 1024;
  int height = 768;
  int bitsPerPixel = 32;
  int refreshRate = 75;  // Hz; 0 asks for the display's own default rate

  friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

// Maps each index through its table; an index outside a table leaves the built-in default of
// that value (1024x768, 32 bits, 75 Hz). The sound flag plays no part.
DisplayMode displayModeFor(const DisplaySettings& settings);

}  // namespace lanivox
