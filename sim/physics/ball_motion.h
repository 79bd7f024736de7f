#pragma once

#include "sim/physics/world.h"

namespace lanivox {

// One step of the ball: damping, travel, rolling attitude, gutters, the fall into the pit, the
// back wall and the pit floor.
void moveBall(BallState& ball);

}  // namespace lanivox
