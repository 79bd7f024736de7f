#pragma once

#include "sim/app/control_state.h"
#include "sim/physics/world.h"

namespace lanivox {

// One tick of the player controls, on the tick thread, before that tick's physics step: mouse
// steering (on the ticks the physics steps), quit, view tilt, collision spheres, re-rack,
// slow-motion divisor, throw.
void applyControls(ControlState& state, World& world);

}  // namespace lanivox
