// What the overlay shows on one frame, described without any drawing: the frame loop and the
// picture tools get it from describeHud and hand it to the drawing. An empty frame draws
// nothing at all, so the picture is the scene's alone.
//
// A feature that shows something adds a field here, fills it in describeHud (from what
// HudSources points at) and lays it out in layoutHud; the call sites stay as they are.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/app/key_help.h"
#include "sim/game/game_view.h"

namespace lanivox {

// The list of keys, with the settings they change.
struct HelpOverlay {
  std::span<const KeyHelp> keys;
  int stepDivisor = 1;
  float cameraPitch = 45.0f;
};

struct HudFrame {
  // Large lines centred near the top, first on top: "PAUSED", "REPLAY".
  std::vector<std::string> captions;
  std::optional<HelpOverlay> help;
  // The score sheet and the last delivery's feedback, while a game is on.
  std::optional<game::GameView> game = std::nullopt;

  bool empty() const { return captions.empty() && !help && !game; }
};

}  // namespace lanivox
