#include "sim/app/sdl/display_window.h"

#include <vector>

#include "sim/app/input_recording.h"
#include "sim/app/sdl/message_box.h"
#include "sim/app/shell/mode_match.h"
#include "sim/scene/gl_state.h"

namespace lanivox {
namespace {

std::optional<SDL_DisplayMode> offeredMode(const DisplayMode& mode) {
  std::vector<OfferedMode> offered;
  std::vector<SDL_DisplayMode> sdlModes;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
    sdlModes.push_back(m);
    offered.push_back({m.w, m.h, m.refresh_rate});
  }
  SDL_DisplayMode desktop{};
  SDL_GetDesktopDisplayMode(0, &desktop);
  const std::optional<OfferedMode> match =
      findOfferedMode(offered, mode.width, mode.height, mode.refreshRate, desktop.refresh_rate);
  if (!match) return std::nullopt;
  for (const SDL_DisplayMode& m : sdlModes) {
    if (m.w == match->width && m.h == match->height && m.refresh_rate == match->refreshRate) return m;
  }
  return std::nullopt;
}

void requestPixelFormat(int bitsPerPixel) {
  // X keeps its depth; the requested one only picks the colour bits of the context.
  const bool sixteen = bitsPerPixel == 16;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, sixteen ? 5 : 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, sixteen ? 6 : 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, sixteen ? 5 : 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

bool openDisplayWindow(DisplayWindow& display, ControlState& state, const char* title, const DisplayRequest& request) {
  // Like switching away from a full-screen program without minimising it: it keeps drawing.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // SIGINT and SIGTERM are lanesim's own stop request, at every stage, not only SDL's quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // X only (SDL_VIDEODRIVER still overrides it): the mode switch and its guardian speak XRandR,
  // and with no X display SDL would otherwise try Wayland (a warning without XDG_RUNTIME_DIR)
  // and then play in an off-screen window nobody sees.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (!display.videoStarted) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    display.videoStarted = true;
  }
  const DisplayMode& mode = request.mode;
  int width = mode.width;
  int height = mode.height;
  int x = 0;
  int y = 0;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  std::optional<SDL_DisplayMode> target;
  bool refused = false;
  switch (request.kind) {
    case DisplayKind::kModeSwitch:
      // A mode the display does not offer is refused before anything changes.
      target = offeredMode(mode);
      refused = !target;
      flags |= SDL_WINDOW_FULLSCREEN;
      break;
    case DisplayKind::kDesktop: {
      SDL_DisplayMode desktop{};
      refused = SDL_GetDesktopDisplayMode(0, &desktop) != 0;
      width = desktop.w;
      height = desktop.h;
      flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
      break;
    }
    case DisplayKind::kWindowed:
      width = request.windowSize.width;
      height = request.windowSize.height;
      x = y = SDL_WINDOWPOS_CENTERED;
      flags |= SDL_WINDOW_RESIZABLE;
      break;
  }
  // The video goes down again, so that the box telling of the refusal has a process of its own.
  if (refused) {
    closeDisplayWindow(display);
    return false;
  }

  SDL_ShowCursor(SDL_DISABLE);
  requestPixelFormat(mode.bitsPerPixel);
  display.window = SDL_CreateWindow(title, x, y, width, height, flags);
  bool ok = display.window != nullptr;
  ok = ok && (!target || SDL_SetWindowDisplayMode(display.window, &*target) == 0);
  if (ok) display.context = SDL_GL_CreateContext(display.window);
  ok = ok && display.context != nullptr;
  ok = ok && SDL_GL_MakeCurrent(display.window, display.context) == 0;
  if (!ok) {
    closeDisplayWindow(display);
    return false;
  }
  // Showing a full-screen window is what switches the display's mode.
  SDL_ShowWindow(display.window);
  SDL_RaiseWindow(display.window);
  // Without a window manager nothing else hands us the keyboard (say, after the config dialog).
  SDL_SetWindowInputFocus(display.window);
  captureMouse(true);
  SDL_DisableScreenSaver();
  // The size the window really has: a window manager may have its say.
  SDL_GetWindowSize(display.window, &width, &height);
  fitViewport(width, height);
  if (!setupGLState(state)) {
    closeDisplayWindow(display);
    return false;
  }
  return true;
}

void captureMouse(bool captured) {
  // Relative mode hides the cursor and holds it in the window; every motion arrives as an
  // offset, as if the cursor were put back at its home position after each read.
  SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
  SDL_ShowCursor(captured ? SDL_DISABLE : SDL_ENABLE);
}

void closeDisplayWindow(DisplayWindow& display) {
  if (display.window) {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    // Leaving full screen puts the desktop's mode back.
    SDL_SetWindowFullscreen(display.window, 0);
  }
  SDL_ShowCursor(SDL_ENABLE);
  bool releaseFailed = false;
  if (display.context) {
    releaseFailed = SDL_GL_MakeCurrent(display.window, nullptr) != 0;
    SDL_GL_DeleteContext(display.context);
    display.context = nullptr;
  }
  if (display.window) {
    SDL_DestroyWindow(display.window);
    display.window = nullptr;
  }
  if (display.videoStarted) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    display.videoStarted = false;
  }
  // Once the video is down, so that the box has a process of its own and a stop can end it.
  if (releaseFailed) showMessage(MessageIcon::kInformation, "SHUTDOWN ERROR", "Release Of DC And RC Failed.");
}

bool setupGLState(ControlState& state) {
  setupSceneGlState();
  clearButtons(state);
  return true;
}

void presentFrame(DisplayWindow& display) { SDL_GL_SwapWindow(display.window); }

}  // namespace lanivox
