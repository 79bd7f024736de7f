// A started simulation: control state and world as start-up leaves them.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "sim/app/control_state.h"
#include "sim/app/input_recording.h"
#include "sim/app/timer_tick.h"
#include "sim/physics/world.h"

namespace lanivox::testing {

class SimulationTest : public ::testing::Test {
 protected:
  // A fixture that overrides this must call it before making its own changes to the state and
  // world.
  void SetUp() override { startSimulation(state, world, 42); }

  void ticks(int count) {
    for (int i = 0; i < count; ++i) onTimerTick(state, world);
  }
  void hold(int virtualKey) { recordKeyDown(state, virtualKey); }
  void letGo(int virtualKey) { recordKeyUp(state, virtualKey); }
  // Press and release come with no tick between, so the click must stay pending until the next
  // tick reads it.
  void click(MouseButton button) {
    recordButtonDown(state, button);
    recordButtonUp(state, button);
  }
  int divisor() const { return state.stepDivisor.load(); }

  ControlState state;
  World world;
};

}  // namespace lanivox::testing
