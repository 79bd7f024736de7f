// The three settings the dialog's preset buttons fill in.
#pragma once

#include "common/display_settings.h"

namespace lanivox {

// 640x480, 16 bits, the display's own refresh rate: runs on nearly any monitor.
inline constexpr DisplaySettings kCompatibilityPreset{1, 0, 0, 7};
// 1024x768, 32 bits, 75 Hz: the same as having no file at all.
inline constexpr DisplaySettings kDefaultPreset = kToolDefaultSettings;
// 1024x768, 32 bits, 100 Hz.
inline constexpr DisplaySettings kPreferredPreset{1, 2, 1, 5};

}  // namespace lanivox
