// lanesim's window with its OpenGL context, its GL state and projection: full screen in a
// switched mode (the default), full screen at the desktop's mode, or a resizable window.
#pragma once

#include <SDL.h>

#include "common/display_mode.h"
#include "sim/app/control_state.h"
#include "sim/app/shell/display_choice.h"

namespace lanivox {

struct DisplayWindow {
  bool videoStarted = false;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

// kModeSwitch: switches the display to the request's mode (exact size, and rate unless 0) and
// opens the window there. kDesktop: full screen at the desktop's mode; kWindowed: a resizable
// window of the asked size; neither changes the mode. The context is current on this thread and
// the mouse captured. False when the display refuses the mode (nothing changed) or a later step
// fails (then everything is undone).
bool openDisplayWindow(DisplayWindow& display, ControlState& state, const char* title, const DisplayRequest& request);

// Captured: the cursor hidden, held in the window, every motion an offset. Released: the cursor
// shown and free, as when another window has the focus.
void captureMouse(bool captured);

// Restores the desktop's mode and the cursor, and releases the context and the window; safe
// after a partial open and when called twice.
void closeDisplayWindow(DisplayWindow& display);

// The scene's GL state, and the mouse buttons forgotten.
bool setupGLState(ControlState& state);
void presentFrame(DisplayWindow& display);

}  // namespace lanivox
