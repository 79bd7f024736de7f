#pragma once

#include "sim/physics/world.h"

namespace lanivox {

// One step of the ball: damping, travel, rolling attitude, gutters, the fall into the pit, the
// back wall and the pit floor.
void moveBall(BallState& ball);
// The same, with the rolling attitude's turn kept in `rolling` from step to step.
void moveBall(BallState& ball, StepMemo::Turn& rolling);

}  // namespace lanivox
