// SDL key codes to the Windows virtual-key codes that index the key table.
#pragma once

#include <SDL_keycode.h>

namespace lanivox {

// The virtual-key code of `key`, or -1 for a key the table has no entry for. Letters and the
// main row's digits map to their upper-case ASCII codes, as virtual keys do.
int virtualKeyFor(SDL_Keycode key);

// Keys pressed with Alt held are system keys: they are not recorded (Alt+F4 closes instead).
bool isSystemKey(SDL_Keycode key, Uint16 modifiers);

}  // namespace lanivox
