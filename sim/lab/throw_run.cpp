/*
 * Plays one throw tick by tick on the simulation's own input and timer functions, then reads the
 * result from the world it leaves behind. Each call builds its own control state and world, which
 * runThrow hands to its helpers.
 */
#include "sim/lab/throw_run.h"

#include <bit>
#include <cmath>
#include <memory>

#include "sim/app/input_recording.h"
#include "sim/app/timer_tick.h"
#include "sim/game/pins.h"

namespace lanivox::lab {
namespace {

// Tilt speed must be exactly zero, while sliding only has to fall below kRestSpeed.
bool pinAtRest(const PinState& pin) {
  if (pin.inPlay == 0) return true;
  return pin.state == 0 && pin.tiltSpeedX == 0.0f && pin.tiltSpeedZ == 0.0f &&
         std::fabs(pin.vx) < kRestSpeed && std::fabs(pin.vz) < kRestSpeed;
}

}  // namespace

// Differences of rounded positions keep the rounding error from adding up: a steer of 0.4 gives 0,
// 1, 0, 1, 0 over five ticks, 2 pixels in total.
std::int32_t cursorMotionOnTick(double steer, std::int64_t tick) {
  const double now = std::nearbyint(static_cast<double>(tick) * steer);
  const double before = std::nearbyint(static_cast<double>(tick - 1) * steer);
  return static_cast<std::int32_t>(now - before);
}

void placeForThrow(ControlState& state, World& world, const ThrowParams& params) {
  // Start-up comes first, so that it can't overwrite the chosen start.
  startSimulation(state, world, params.seed);
  world.ball.x = params.startX;
  world.ball.vx = 0.0f;
}

bool throwIsOver(const World& world) {
  if (world.ball.phase != 2) return false;
  for (const PinState& pin : world.pins) {
    if (!pinAtRest(pin)) return false;
  }
  return true;
}

ThrowResult runThrow(const ThrowParams& params, int maxTicks, bool untilOver) {
  // The control state holds 256 atomics: kept off the worker's stack.
  const auto state = std::make_unique<ControlState>();
  const auto world = std::make_unique<World>();
  placeForThrow(*state, *world, params);
  recordButtonDown(*state, MouseButton::kLeft);
  recordButtonUp(*state, MouseButton::kLeft);

  game::ShotTracker tracker;
  tracker.observe(world->ball);
  ThrowResult result;
  while (result.ticks < maxTicks) {
    // Counted before the motion is computed, because cursorMotionOnTick numbers ticks from 1.
    ++result.ticks;
    recordMouseMotion(*state, cursorMotionOnTick(params.steer, result.ticks));
    onTimerTick(*state, *world);
    tracker.observe(world->ball);
    if (untilOver && throwIsOver(*world)) break;
  }
  result.settled = throwIsOver(*world);
  result.standing = game::standingPins(*world).bits();
  result.entry = tracker.reading();
  result.pinfall = kPinCount - std::popcount(result.standing);
  result.gutter = world->ball.gutter != 0;
  return result;
}

}  // namespace lanivox::lab
