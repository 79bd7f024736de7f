#include "sim/physics/ball_motion.h"

#include "sim/physics/step_memo.h"

namespace lanivox {

void moveBall(BallState& ball) {
  StepMemo::Turn unused;
  moveBall(ball, unused);
}

void moveBall(BallState& ball, StepMemo::Turn& rolling) {
  // Damping; only the sideways speed is limited.
  if (ball.vx < -0.4) ball.vx = -0.4f;
  if (ball.vx > 0.4) ball.vx = 0.4f;
  ball.vx *= 0.995;
  ball.vz *= 0.9999;

  // A ball in a gutter keeps to the gutter line and rolls down into it, until the back wall.
  if (ball.gutter != 0 && ball.hitBackWall == 0) {
    ball.gutterRoll += 0.5;
    if (ball.gutterRoll > 89) ball.gutterRoll = 89;
  } else {
    ball.x -= ball.vx * 0.25;
  }
  if (ball.hitBackWall == 0) ball.z -= ball.vz * 0.25;

  // A ball at rest in the pit turns by the same tiny angles from the same attitude every step.
  turnThroughMemo(ball.orientation, -3 * ball.vz, 3 * ball.vx, rolling,
                  [](Quaternion& q, float ax, float az) { rotateByEuler(q, ax, 0.0f, az); });

  if (ball.phase == 0) {
    if (ball.x > 21) {
      ball.x = 21;
      ball.gutter = 1;
    }
    if (ball.x < -21) {
      ball.x = -21;
      ball.gutter = 2;
    }
  }

  // Past the end of the lane. A ball on the pit floor passes through phase 1 again here and is
  // back in phase 2 before the step ends.
  if (ball.z < -21) ball.phase = 1;

  if (ball.z - 4 < -36) {
    ball.z = -32;
    ball.hitBackWall = 1;
    ball.vz *= -0.25;
  }

  if (ball.phase == 1) {
    ball.y -= ball.fallSpeed;
    ball.fallSpeed += 0.0003;
    if (ball.fallSpeed > 0.05) ball.fallSpeed = 0.05f;
    if (ball.y < -10) {
      ball.y = -10;
      ball.phase = 2;
    }
  }

  // On the pit floor the ball drifts toward the side at x = 25 and settles there.
  if (ball.phase == 2) {
    if (ball.x >= 25) {
      ball.vx *= 0.99;
      ball.vz *= 0.99;
      ball.x = 25;
    } else {
      ball.vx -= 0.001;
      if (ball.vx > 0.1) ball.vx = 0.1f;
    }
  }
}

}  // namespace lanivox
