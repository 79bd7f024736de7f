/*
 * Runs the simulation tick by tick: controls first, then physics on the ticks the divisor picks,
 * then the count. startSimulation must come before the first tick.
 */
#include "sim/app/timer_tick.h"

#include "sim/app/controls.h"
#include "sim/app/game_hooks.h"
#include "sim/physics/physics_step.h"
#include "sim/physics/rack.h"
#include "sim/physics/random.h"

namespace lanivox {

void onTimerTick(ControlState& state, World& world) {
  applyControls(state, world);
  // Read after the controls, so a divisor they change takes effect in the same tick. A divisor of
  // 4 steps at counts 0, 4 and 8; it must not be 0, which would divide by zero.
  if (state.tickCount % state.stepDivisor.load(std::memory_order_relaxed) == 0) {
    stepPhysics(world);
    if (state.game != nullptr) state.game->afterStep(world);
  }
  // The count wraps from 2^31 - 1 to -2^31; signed overflow itself is not allowed.
  state.tickCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(state.tickCount) + 1u);
}

void startSimulation(ControlState& state, World& world, std::uint32_t seed) {
  seedRandom(world.random, seed);
  state.upRepeat = 0;
  state.downRepeat = 0;
  state.cKeyLatch = 0;
  state.enterLatch = 0;
  buildGutterRollPath(world);
  state.tickCount = 0;
  state.stepDivisor.store(1, std::memory_order_relaxed);
  state.cameraPitch.store(45.0f, std::memory_order_relaxed);
  rackPins(world, kPinY, 1);
  state.showCollisionSpheres.store(0, std::memory_order_relaxed);
}

}  // namespace lanivox
