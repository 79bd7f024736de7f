#include "sim/app/shell/key_map.h"

#include <array>
#include <utility>

#include "sim/app/control_state.h"

namespace lanivox {
namespace {

// Keys outside letters and digits; the ones the controls use come first.
constexpr std::array<std::pair<SDL_Keycode, int>, 33> kNamedKeys{{
    {SDLK_ESCAPE, vk::kEscape},
    {SDLK_RETURN, vk::kEnter},
    {SDLK_KP_ENTER, vk::kEnter},  // the keypad's Enter is the same virtual key
    {SDLK_UP, vk::kUp},
    {SDLK_DOWN, vk::kDown},
    {SDLK_KP_PLUS, vk::kAdd},
    {SDLK_KP_MINUS, vk::kSubtract},
    {SDLK_BACKSPACE, 0x08},
    {SDLK_TAB, 0x09},
    {SDLK_SPACE, 0x20},
    {SDLK_PAGEUP, 0x21},
    {SDLK_PAGEDOWN, 0x22},
    {SDLK_END, 0x23},
    {SDLK_HOME, 0x24},
    {SDLK_LEFT, 0x25},
    {SDLK_RIGHT, 0x27},
    {SDLK_INSERT, 0x2D},
    {SDLK_DELETE, 0x2E},
    {SDLK_KP_0, 0x60},
    {SDLK_KP_1, 0x61},
    {SDLK_KP_2, 0x62},
    {SDLK_KP_3, 0x63},
    {SDLK_KP_4, 0x64},
    {SDLK_KP_5, 0x65},
    {SDLK_KP_6, 0x66},
    {SDLK_KP_7, 0x67},
    {SDLK_KP_8, 0x68},
    {SDLK_KP_9, 0x69},
    {SDLK_KP_MULTIPLY, 0x6A},
    {SDLK_KP_PERIOD, 0x6E},
    {SDLK_KP_DIVIDE, 0x6F},
    {SDLK_LSHIFT, 0x10},
    {SDLK_RSHIFT, 0x10},
}};

}  // namespace

int virtualKeyFor(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return vk::kDigit0 + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + (key - SDLK_F1);
  for (const auto& [sdlKey, virtualKey] : kNamedKeys) {
    if (sdlKey == key) return virtualKey;
  }
  return -1;
}

bool isSystemKey(SDL_Keycode key, Uint16 modifiers) {
  // F10 alone opens the menu bar on the desktop this mirrors; it is a system key too.
  return (modifiers & KMOD_ALT) != 0 || key == SDLK_F10 || key == SDLK_LALT || key == SDLK_RALT;
}

}  // namespace lanivox
