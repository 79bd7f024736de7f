#include "sim/app/sdl/message_box.h"

#include <SDL.h>

#include <cstdio>

namespace lanivox {

void showMessage(MessageIcon icon, const char* title, const char* text) {
  const Uint32 flags = icon == MessageIcon::kError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  if (SDL_ShowSimpleMessageBox(flags, title, text, nullptr) != 0) {
    // No display to show it on: the same words, where a user or a script can read them.
    std::fprintf(stderr, "%s: %s\n", title, text);
  }
}

}  // namespace lanivox
