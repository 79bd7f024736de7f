// The pause and the help overlay: P stops and restarts the simulation's clock, F1 shows and
// hides the list of keys. Both act on the main thread, where the key arrives: a paused tick
// runs no controls, so it could not notice P itself.
#pragma once

#include "sim/app/control_state.h"
#include "sim/physics/world.h"

namespace lanivox {

inline bool isPaused(const ControlState& state) {
  return state.paused.load(std::memory_order_relaxed) != 0;
}

// Called on the press of `virtualKey`: P toggles the pause, F1 the help overlay; other keys
// do nothing here.
void actOnPauseAndHelpKeys(ControlState& state, int virtualKey);

// For a tick that runs no controls (paused, or the live world waiting out an instant replay):
// Escape read down quits all the same, as the controls' Escape does.
void quitOnEscape(ControlState& state);

// The tick of lanesim's tick thread: onTimerTick, unless the clock is paused. A paused tick
// leaves the world, the controls' state and the tick count alone; only Escape still quits.
// Returns whether the simulation ticked.
bool onLiveTick(ControlState& state, World& world);

}  // namespace lanivox
