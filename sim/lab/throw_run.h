// One throw of the lab: a racked world, the ball placed, a click, a steady cursor motion, and
// the pinfall once everything has come to rest.
//
// The throw runs on the real controls and physics (the 1 ms tick, slow-motion divisor 1, so a
// physics step every tick):
//   1. start-up with the rack's generator seeded by `seed` (it spins the pins);
//   2. the ball placed at x = startX on its start line, with no sideways speed: the state a
//      player reaches by steering the ball there and stopping it (mouse one way, then back until
//      the ball stands still), without the steering's left-over speed;
//   3. a left click, and from the same tick on a cursor motion of `steer` pixels right per tick
//      (negative: left). The cursor can only move by whole pixels, so on tick n (from 1) it
//      moves by round(n * steer) - round((n - 1) * steer). It keeps moving all through the
//      throw; the controls steer the ball with it only while the ball is on the lane;
//   4. ticks until the throw is over (see throwIsOver) or maxTicks have run.
// The result depends only on these parameters.
#pragma once

#include <cstdint>
#include <optional>

#include "sim/app/control_state.h"
#include "sim/game/shot_feedback.h"
#include "sim/physics/world.h"

namespace lanivox::lab {

// The deck's half width: a ball placed beyond it would start in a gutter.
inline constexpr float kLaneHalfWidth = 21.0f;
// Ticks after which a throw that has not come to rest is stopped.
inline constexpr int kDefaultMaxTicks = 30000;
// A pin moving slower than this (units per step, each way) counts as at rest: friction takes
// a pin that slow less than 0.02 units further.
inline constexpr float kRestSpeed = 1e-4f;

struct ThrowParams {
  float startX = 0.0f;     // -21 to 21
  double steer = 0.0;      // pixels per tick, positive to the right
  std::uint32_t seed = 0;  // the rack's generator
};

struct ThrowResult {
  int pinfall = 0;             // pins down by the rack's test: out of play or tilted
  std::uint16_t standing = 0;  // bit n - 1: pin n still stands
  bool gutter = false;         // the ball dropped into a gutter
  int ticks = 0;               // ticks run, click included
  bool settled = false;        // false: stopped at maxTicks
  // Where the ball crossed the head pin's line: board and entry angle.
  std::optional<game::ShotReading> entry;
};

// The cursor's motion on tick n (from 1) of a steady motion of `steer` pixels per tick.
std::int32_t cursorMotionOnTick(double steer, std::int64_t tick);

// The state after steps 1 and 2 above.
void placeForThrow(ControlState& state, World& world, const ThrowParams& params);

// True once the ball lies on the pit floor and every pin is out of play or lies or stands at
// rest on the deck (no tilt speed, sliding slower than kRestSpeed): nothing can knock a pin
// over any more.
bool throwIsOver(const World& world);

// With `untilOver` false the throw runs all maxTicks ticks (settled then tells whether it was
// over by the end).
ThrowResult runThrow(const ThrowParams& params, int maxTicks = kDefaultMaxTicks,
                     bool untilOver = true);

}  // namespace lanivox::lab
