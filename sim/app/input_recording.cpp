#include "sim/app/input_recording.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "sim/app/pause_and_help.h"

namespace lanivox {
namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

void setKey(ControlState& state, int virtualKey, std::uint8_t down) {
  if (virtualKey < 0 || virtualKey >= kKeyCount) return;
  state.keyDown[virtualKey].store(down, kRelaxed);
  if (down != 0) state.keyPressed[virtualKey].store(1, kRelaxed);
}

}  // namespace

void recordKeyDown(ControlState& state, int virtualKey) {
  if (virtualKey < 0 || virtualKey >= kKeyCount) return;
  const bool press = state.keyDown[virtualKey].load(kRelaxed) == 0;
  // While paused a key is held but its press is not kept: a tap acts on no tick after the
  // resume. Escape's is, so that a tap quits the paused program.
  if (isPaused(state) && virtualKey != vk::kEscape) {
    state.keyDown[virtualKey].store(1, kRelaxed);
  } else {
    setKey(state, virtualKey, 1);
  }
  if (press) actOnPauseAndHelpKeys(state, virtualKey);
}
void recordKeyUp(ControlState& state, int virtualKey) { setKey(state, virtualKey, 0); }

void recordButtonDown(ControlState& state, MouseButton button) {
  if (button == MouseButton::kLeft) {
    if (state.leftButtonDown == 0 && !isPaused(state)) state.leftClickPending.store(1, kRelaxed);
    state.leftButtonDown = 1;
  } else {
    if (state.rightButtonDown == 0 && !isPaused(state)) state.rightClickPending.store(1, kRelaxed);
    state.rightButtonDown = 1;
  }
}

void recordButtonUp(ControlState& state, MouseButton button) {
  if (button == MouseButton::kLeft) {
    state.leftButtonDown = 0;
  } else {
    state.rightButtonDown = 0;
  }
}

void recordMouseMotion(ControlState& state, int dx) {
  if (isPaused(state)) return;
  addCursorOffset(state, dx);
}

void addCursorOffset(ControlState& state, std::int32_t dx) {
  // Saturating: however far the cursor goes, a move never wraps into one the other way. The
  // controls take the offset with an exchange on the other thread, hence the compare-exchange.
  std::int32_t current = state.cursorOffsetX.load(kRelaxed);
  std::int32_t next = 0;
  do {
    const std::int64_t sum = std::int64_t{current} + dx;
    next = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
  } while (!state.cursorOffsetX.compare_exchange_weak(current, next, kRelaxed, kRelaxed));
}

void clearButtons(ControlState& state) {
  state.leftButtonDown = 0;
  state.rightButtonDown = 0;
  state.leftClickPending.store(0, kRelaxed);
  state.rightClickPending.store(0, kRelaxed);
}

}  // namespace lanivox
