// The simulation's application-wide input, camera and timing state.
//
// Two threads share it: the main thread records input, the tick thread runs the controls and
// the timer fields. Every field that crosses threads is atomic and used with relaxed order: a
// reader may see the old or the new value of a field, never a torn one. Fields used by one
// thread only are plain.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace lanivox {

class GameHooks;
class TickInputs;

// Windows virtual-key codes, the indices of keyDown.
namespace vk {
inline constexpr int kEscape = 0x1B;
inline constexpr int kEnter = 0x0D;
inline constexpr int kUp = 0x26;
inline constexpr int kDown = 0x28;
inline constexpr int kAdd = 0x6B;       // numeric keypad +
inline constexpr int kSubtract = 0x6D;  // numeric keypad -
inline constexpr int kC = 0x43;
inline constexpr int kG = 0x47;
inline constexpr int kDigit0 = 0x30;  // 0x30 to 0x39: the digit keys of the main row
inline constexpr int kP = 0x50;
inline constexpr int kF1 = 0x70;
inline constexpr int kR = 0x52;
}  // namespace vk

inline constexpr int kKeyCount = 256;

// Where the controls hold the cursor, whatever the display size.
inline constexpr int kCursorHomeX = 320;
inline constexpr int kCursorHomeY = 240;

struct ControlState {
  // Written by the main thread's input recording, read by the controls.
  std::array<std::atomic<std::uint8_t>, kKeyCount> keyDown{};
  // Set at every press and taken by the tick that reads the key (keyDownThisTick), so a press
  // and release that both fall between two ticks still count once.
  std::array<std::atomic<std::uint8_t>, kKeyCount> keyPressed{};
  std::atomic<std::uint8_t> leftClickPending{0};   // a press not yet acted on; only the
  std::atomic<std::uint8_t> rightClickPending{0};  // controls clear it
  std::atomic<std::uint8_t> windowActive{1};       // 0 while minimised
  // The cursor's horizontal distance from its home position: the main thread adds mouse motion,
  // the controls take it (and so put the cursor home) on their mouse ticks.
  std::atomic<std::int32_t> cursorOffsetX{0};

  // Main thread only: press-edge detection.
  std::uint8_t leftButtonDown = 0;
  std::uint8_t rightButtonDown = 0;

  // Set by the main thread (the P key), read by the tick and the drawing: nonzero stops the
  // simulation's clock.
  std::atomic<std::uint8_t> paused{0};
  // Main thread only: the help overlay (F1) is shown.
  std::uint8_t helpShown = 0;

  // Written by the controls, read by the drawing.
  std::atomic<float> cameraPitch{45.0f};  // degrees, 0 to 90
  std::atomic<std::int16_t> showCollisionSpheres{0};
  std::atomic<std::int16_t> stepDivisor{1};  // 1 to 100: a physics step every N ticks
  // Nonzero ends the frame loop; set by Escape (tick thread) or a quit request (main thread).
  std::atomic<std::int32_t> quitRequested{0};

  // Tick thread only.
  std::int16_t cKeyLatch = 0;
  std::int16_t enterLatch = 0;
  std::int16_t upRepeat = 0;
  std::int16_t downRepeat = 0;
  std::int32_t tickCount = 0;  // wraps to negative after 2^31 ticks
  std::uint32_t throws = 0;    // left clicks that threw the ball from its start (wraps)
  GameHooks* game = nullptr;   // a game played around the simulation, or none
  TickInputs* inputTap = nullptr;  // told every read of the input while set (tick_inputs.h)
};

// Tells `inputs` what the tick read of a key (tick_inputs.cpp).
void noteKeyRead(TickInputs& inputs, int virtualKey, bool down);

// The tick's view of a key: down now, or pressed since the tick last read it. Read each key
// once a tick: the reading takes the press.
inline bool keyDownThisTick(ControlState& state, int virtualKey) {
  // Always taken, also while the key is down: a press left standing would count again later.
  const bool pressed = state.keyPressed[virtualKey].exchange(0, std::memory_order_relaxed) != 0;
  const bool down = pressed || state.keyDown[virtualKey].load(std::memory_order_relaxed) == 1;
  if (state.inputTap != nullptr) noteKeyRead(*state.inputTap, virtualKey, down);
  return down;
}

}  // namespace lanivox
