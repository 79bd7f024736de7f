// What the window does with each SDL event: input into the control state, size and minimise.
#pragma once

#include <SDL.h>

#include "sim/app/control_state.h"

namespace lanivox {

// Records keys, buttons and mouse motion, follows minimise and restore, refits the viewport on
// a size change. Alt+F4 asks to close, as a window close does: both arrive as SDL_QUIT, which
// the frame loop takes.
void handleWindowEvent(ControlState& state, const SDL_Event& event);

}  // namespace lanivox
