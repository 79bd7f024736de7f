// The full-screen window with its OpenGL context, its GL state and projection.
#pragma once

#include <SDL.h>

#include "common/display_mode.h"
#include "sim/app/control_state.h"

namespace lanivox {

struct DisplayWindow {
  bool videoStarted = false;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

// Switches the display to `mode` (exact size, and rate unless 0) and opens the window there,
// with the context current on this thread. False when the display refuses the mode (nothing
// changed) or a later step fails (then everything is undone).
bool openDisplayWindow(DisplayWindow& display, ControlState& state, const char* title, const DisplayMode& mode);

// Restores the desktop's mode and the cursor, and releases the context and the window; safe
// after a partial open and when called twice.
void closeDisplayWindow(DisplayWindow& display);

// The scene's GL state, and the mouse buttons forgotten.
bool setupGLState(ControlState& state);
void presentFrame(DisplayWindow& display);

}  // namespace lanivox
