#include "sim/app/sdl/window_events.h"

#include "sim/app/input_recording.h"
#include "sim/app/sdl/display_window.h"
#include "sim/app/shell/key_map.h"
#include "sim/scene/gl_state.h"

namespace lanivox {
namespace {

void postQuit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

void handleKey(ControlState& state, const SDL_KeyboardEvent& key) {
  const SDL_Keycode code = key.keysym.sym;
  if (isSystemKey(code, key.keysym.mod)) {
    if (key.type == SDL_KEYDOWN && code == SDLK_F4) postQuit();
    return;
  }
  const int virtualKey = virtualKeyFor(code);
  if (virtualKey < 0) return;
  if (key.type == SDL_KEYDOWN) {
    recordKeyDown(state, virtualKey);
  } else {
    recordKeyUp(state, virtualKey);
  }
}

void handleWindow(ControlState& state, const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      state.windowActive.store(0, std::memory_order_relaxed);
      break;
    case SDL_WINDOWEVENT_SHOWN:
      // Only a mapped window can take the focus; with no window manager, no one else gives it.
      if (SDL_Window* shown = SDL_GetWindowFromID(window.windowID)) SDL_SetWindowInputFocus(shown);
      state.windowActive.store(1, std::memory_order_relaxed);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      state.windowActive.store(1, std::memory_order_relaxed);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Alt+Tab and the like: the cursor is the desktop's again until the window is back.
      captureMouse(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      captureMouse(true);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      fitViewport(window.data1, window.data2);
      break;
    default:
      break;
  }
}

}  // namespace

void handleWindowEvent(ControlState& state, const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handleKey(state, event.key);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (event.button.button == SDL_BUTTON_LEFT) {
        down ? recordButtonDown(state, MouseButton::kLeft) : recordButtonUp(state, MouseButton::kLeft);
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        down ? recordButtonDown(state, MouseButton::kRight) : recordButtonUp(state, MouseButton::kRight);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      // Only a captured cursor steers: not one passing over the window on its way elsewhere.
      if (SDL_GetRelativeMouseMode() == SDL_TRUE) recordMouseMotion(state, event.motion.xrel);
      break;
    case SDL_WINDOWEVENT:
      handleWindow(state, event.window);
      break;
    default:
      break;
  }
}

}  // namespace lanivox
