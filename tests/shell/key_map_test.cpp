/*
 * Checks how SDL key codes become the virtual key numbers the controls use, with -1 for a key that
 * has none, and which key and modifier pairs count as system keys. The mapping is tested with a
 * table of single keys and with a sweep over the low codes.
 */
#include "sim/app/shell/key_map.h"

#include <gtest/gtest.h>

#include "sim/app/control_state.h"

namespace lanivox {
namespace {

TEST(KeyMap, TheControlsKeysAndTheirNeighbours) {
  struct Case {
    SDL_Keycode key;
    int virtualKey;
  };
  const Case cases[] = {
      {SDLK_ESCAPE, vk::kEscape}, {SDLK_RETURN, vk::kEnter},   {SDLK_KP_ENTER, vk::kEnter},
      {SDLK_UP, vk::kUp},         {SDLK_DOWN, vk::kDown},       {SDLK_KP_PLUS, vk::kAdd},
      {SDLK_KP_MINUS, vk::kSubtract},
      {SDLK_c, vk::kC},           {SDLK_a, 'A'},                {SDLK_z, 'Z'},
      {SDLK_0, vk::kDigit0},      {SDLK_9, vk::kDigit0 + 9},
      // The main row's + and - are not the keypad's: they must not tilt the view.
      {SDLK_PLUS, -1},            {SDLK_MINUS, -1},             {SDLK_EQUALS, -1},
      // Keypad digits are their own virtual keys, not the main row's divisor keys.
      {SDLK_KP_0, 0x60},          {SDLK_KP_9, 0x69},
      {SDLK_F1, 0x70},            {SDLK_F12, 0x7B},
      {SDLK_UNKNOWN, -1},         {SDLK_AUDIOPLAY, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(virtualKeyFor(c.key), c.virtualKey) << "key code " << c.key;
  }
}

TEST(KeyMap, EveryMappedKeyFitsTheKeyTable) {
  // Codes below 0x80 are SDL's plain characters. A result other than -1 must lie below kKeyCount
  // to be usable as an index into the key table.
  for (SDL_Keycode key = 0; key < 0x80; ++key) {
    const int v = virtualKeyFor(key);
    EXPECT_TRUE(v == -1 || (v >= 0 && v < kKeyCount)) << key;
  }
}

TEST(KeyMap, AltChordsAndF10AreSystemKeys) {
  EXPECT_TRUE(isSystemKey(SDLK_F4, KMOD_LALT));
  EXPECT_TRUE(isSystemKey(SDLK_c, KMOD_RALT));
  EXPECT_TRUE(isSystemKey(SDLK_F10, KMOD_NONE));
  // Alt pressed by itself counts through its key code, with no modifier set.
  EXPECT_TRUE(isSystemKey(SDLK_LALT, KMOD_NONE));
  EXPECT_FALSE(isSystemKey(SDLK_c, KMOD_NONE));
  EXPECT_FALSE(isSystemKey(SDLK_ESCAPE, KMOD_LSHIFT));
  // Num Lock is a modifier flag too, so testing for just any modifier would take the keypad's +
  // away from the controls.
  EXPECT_FALSE(isSystemKey(SDLK_KP_PLUS, KMOD_NUM));
}

}  // namespace
}  // namespace lanivox
