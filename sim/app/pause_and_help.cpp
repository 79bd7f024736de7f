/*
 * Toggles the pause and help flags on key presses, and gates each tick on the pause.
 */
#include "sim/app/pause_and_help.h"

#include "sim/app/timer_tick.h"

namespace lanivox {

void actOnPauseAndHelpKeys(ControlState& state, int virtualKey) {
  if (virtualKey == vk::kP) {
    // A separate load and store, not one atomic flip: it relies on a single thread toggling the
    // pause.
    state.paused.store(isPaused(state) ? 0 : 1, std::memory_order_relaxed);
  } else if (virtualKey == vk::kF1) {
    state.helpShown = state.helpShown == 0 ? 1 : 0;
  }
}

void quitOnEscape(ControlState& state) {
  if (keyDownThisTick(state, vk::kEscape)) state.quitRequested.store(1, std::memory_order_relaxed);
}

bool onLiveTick(ControlState& state, World& world) {
  if (isPaused(state)) {
    quitOnEscape(state);
    return false;
  }
  onTimerTick(state, world);
  return true;
}

}  // namespace lanivox
