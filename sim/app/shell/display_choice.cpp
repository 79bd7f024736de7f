#include "sim/app/shell/display_choice.h"

#include "common/display_settings.h"

namespace lanivox {

DisplayChoice selectDisplayMode(DisplayPlatform& platform, const char* title, const std::string& settingsPath,
                                DisplayKind kind, WindowSize windowSize) {
  DisplaySettingsRead read = readDisplaySettings(settingsPath, kUnsetSettings);
  if (!read.fileOpened && kind == DisplayKind::kModeSwitch) {
    switch (platform.runConfigTool()) {
      case ConfigRun::kEnded:
        break;
      case ConfigRun::kStopped:
        return DisplayChoice::kStopped;
      case ConfigRun::kNotStarted:
        platform.showMessage(MessageIcon::kInformation, "WAIT FOR CONFIG ERROR",
                             "Error executing config program");
        break;
      case ConfigRun::kWaitFailed:
        platform.showMessage(MessageIcon::kInformation, "WAIT FOR CONFIG ERROR",
                             "Error waiting for program to start");
        return DisplayChoice::kConfigWaitFailed;
    }
    // Still no file (the tool was cancelled or never ran): the unset settings give the defaults.
    read = readDisplaySettings(settingsPath, kUnsetSettings);
  }

  // Also after a box that a stop has ended: the mode is not switched for nothing.
  if (platform.stopRequested()) return DisplayChoice::kStopped;
  const DisplayRequest request{kind, displayModeFor(read.settings), windowSize};
  if (!platform.openDisplayWindow(title, request)) {
    platform.showMessage(MessageIcon::kInformation, "SHUTDOWN ERROR",
                         "AHH... It blew up creating the window!");
    return DisplayChoice::kWindowFailed;
  }
  return DisplayChoice::kWindowOpen;
}

}  // namespace lanivox
