// From the program's state to what the overlay shows.
#pragma once

#include "sim/app/control_state.h"
#include "sim/game/game_view.h"
#include "sim/hud/hud_frame.h"

namespace lanivox {

// What the overlay is described from: set once at start-up, read on every frame (by the
// frame's thread). A feature with something to show adds a pointer to its state here.
// An instant replay on the screen, as the frame last took it.
struct ReplayCaption {
  bool shown = false;
  int divisor = 1;            // its own slow-motion divisor
  float cameraPitch = 45.0f;  // the pitch of the view it is drawn with
};

struct HudSources {
  const ControlState* controls = nullptr;
  const game::GameView* game = nullptr;  // the game as the frame last took it
  const ReplayCaption* replay = nullptr;
};

// "REPLAY" while an instant replay is shown (the help list then gives its divisor and pitch), "PAUSED"
// while the clock is paused, the help list while F1 has it shown, the score sheet while
// a game is on; otherwise empty.
HudFrame describeHud(const HudSources& sources);

}  // namespace lanivox
