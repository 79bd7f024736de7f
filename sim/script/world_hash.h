// One number for the whole simulated state at a point of a run, as a script's verify checks it:
// the ball, the pins, the rack's generator, the gutter roll path, the control state the ticks
// depend on (tick count, slow-motion divisor, view tilt, collision spheres, latches and repeat
// counters) and, when a game is on, its sheets and last delivery. The step memo is no part of
// the state and is left out, as are the keys' raw flags (the controls' reading of them is what
// counts, and it shows in the latches). 64-bit FNV-1a over each field's bits, in a fixed order.
#pragma once

#include <cstdint>

#include "sim/app/control_state.h"
#include "sim/game/game_view.h"
#include "sim/physics/world.h"

namespace lanivox::replay {

std::uint64_t worldHash(const ControlState& state, const World& world, const game::GameView& game);

}  // namespace lanivox::replay
