// Choosing the screen mode at start-up: KTZ.cfg, or the config tool when the file is missing,
// then the full-screen window.
#pragma once

#include <string>

#include "common/display_mode.h"

namespace lanivox {

enum class MessageIcon { kError, kInformation };

enum class ConfigRun {
  kEnded,        // the tool ran and its process ended (however it ended)
  kNotStarted,   // it could not be started (missing, not executable)
  kWaitFailed,   // it started but waiting for its end failed
};

// What the choice needs from the platform; the SDL layer implements it, tests fake it.
class DisplayPlatform {
 public:
  virtual ~DisplayPlatform() = default;
  virtual ConfigRun runConfigTool() = 0;
  virtual bool openDisplayWindow(const char* title, const DisplayMode& mode) = 0;
  virtual void showMessage(MessageIcon icon, const char* title, const char* text) = 0;
};

enum class DisplayChoice {
  kWindowOpen,
  kConfigWaitFailed,  // reported; no window
  kWindowFailed,      // reported; no window
};

// Reads `settingsPath` (or runs the tool once when it is missing and reads it again), then
// opens the window in that mode; the built-in default (1024x768, 32 bits, 75 Hz) stands in for
// anything the file does not give.
DisplayChoice selectDisplayMode(DisplayPlatform& platform, const char* title,
                                const std::string& settingsPath);

}  // namespace lanivox
