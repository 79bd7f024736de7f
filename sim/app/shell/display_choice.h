// Choosing the display at start-up: by default the screen mode from KTZ.cfg (or the config tool
// when the file is missing) and a full-screen window in it; on request a window, or full
// screen at the desktop's own mode, with no mode switch.
#pragma once

#include <string>

#include "common/display_mode.h"

namespace lanivox {

enum class MessageIcon { kError, kInformation };

enum class DisplayKind {
  kModeSwitch,  // full screen in the mode KTZ.cfg names (the default)
  kWindowed,    // a resizable window of the asked size; the screen's mode is left alone
  kDesktop,     // full screen at the desktop's own mode, with no switch
};

struct WindowSize {
  int width = 1024;
  int height = 768;
};

// What to open: for kModeSwitch `mode` is the mode to switch to; otherwise only its bit depth
// counts, and kWindowed opens a window of `windowSize`.
struct DisplayRequest {
  DisplayKind kind = DisplayKind::kModeSwitch;
  DisplayMode mode;
  WindowSize windowSize;
};

enum class ConfigRun {
  kEnded,        // the tool ran and its process ended (however it ended)
  kNotStarted,   // it could not be started (missing, not executable)
  kWaitFailed,   // it started but waiting for its end failed
  kStopped,      // a stop was requested while it ran; it was ended
};

// What the choice needs from the platform; the SDL layer implements it, tests fake it.
class DisplayPlatform {
 public:
  virtual ~DisplayPlatform() = default;
  virtual ConfigRun runConfigTool() = 0;
  virtual bool openDisplayWindow(const char* title, const DisplayRequest& request) = 0;
  virtual void showMessage(MessageIcon icon, const char* title, const char* text) = 0;
  // SIGINT or SIGTERM has asked the program to stop (a box shown meanwhile has been ended).
  virtual bool stopRequested() = 0;
};

enum class DisplayChoice {
  kWindowOpen,
  kConfigWaitFailed,  // reported; no window
  kWindowFailed,      // reported; no window
  kStopped,           // a stop was requested before the window opened; no window
};

// kModeSwitch: reads `settingsPath` (or runs the tool once when it is missing and reads it
// again), then opens the window in that mode; the built-in default (1024x768, 32 bits, 75 Hz)
// stands in for anything the file does not give. kWindowed and kDesktop take only the bit depth
// from the file when there is one, and never run the tool: they choose no mode.
DisplayChoice selectDisplayMode(DisplayPlatform& platform, const char* title, const std::string& settingsPath,
                                DisplayKind kind = DisplayKind::kModeSwitch, WindowSize windowSize = {});

}  // namespace lanivox
