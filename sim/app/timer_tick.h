#pragma once

#include "sim/app/control_state.h"
#include "sim/physics/world.h"

namespace lanivox {

// One 1 ms tick: the controls, then a physics step when the tick count is a multiple of the
// slow-motion divisor (as the controls left it), then the count goes up.
void onTimerTick(ControlState& state, World& world);

// Start-up of the world and the controls' state, before the first tick: latches and repeat
// counters zeroed, the gutter roll path, tick count 0, divisor 1, pitch 45, a full rack with
// the generator seeded by `seed`, collision spheres hidden.
void startSimulation(ControlState& state, World& world, std::uint32_t seed);

}  // namespace lanivox
