/*
 * Drives the ball one step at a time from hand-set states through the stages of a throw: lane or
 * gutter, the fall past the lane's end, the back wall and the pit floor. Phase 0 is on the lane, 1
 * falling and 2 lying in the pit. Expected values repeat the float and double roundings of the
 * step, so most comparisons are exact and reordering the arithmetic can break them.
 */
#include "sim/physics/ball_motion.h"

#include <gtest/gtest.h>

#include "tests/physics/world_fixture.h"

namespace lanivox {
namespace {

// Takes all other state from a racked world, so a test sets only what it is about.
BallState ballAt(float x, float z) {
  BallState ball = testing::rackedWorld().ball;
  ball.x = x;
  ball.z = z;
  return ball;
}

TEST(MoveBall, SidewaysSpeedIsClampedThenDamped) {
  struct Case {
    float vxIn;
    float vxOut;
  };
  const Case cases[] = {
      {1.0f, static_cast<float>(0.4f * 0.995)},
      {-1.0f, static_cast<float>(-0.4f * 0.995)},
      {0.2f, static_cast<float>(0.2f * 0.995)},
  };
  for (const Case& c : cases) {
    BallState ball = ballAt(0, 20);
    ball.vx = c.vxIn;
    moveBall(ball);
    EXPECT_EQ(ball.vx, c.vxOut) << c.vxIn;
  }
  BallState ball = ballAt(0, 20);
  ball.vx = 1.0f;
  moveBall(ball);
  EXPECT_NEAR(ball.vx, 0.398, 1e-7);
}

TEST(MoveBall, ThrownBallTravelsAQuarterOfItsSpeed) {
  BallState ball = ballAt(10, 20);
  ball.vz = 0.4f;
  moveBall(ball);
  EXPECT_EQ(ball.vz, static_cast<float>(0.4f * 0.9999));
  // Positive vz carries the ball toward -z. The step uses the speed after damping: 0.39996 times
  // 0.25 takes z from 20 to about 19.90001.
  EXPECT_EQ(ball.z, static_cast<float>(20 - ball.vz * 0.25));
  EXPECT_EQ(ball.phase, 0);
  EXPECT_NE(ball.orientation, (Quaternion{1, 0, 0, 0})) << "the ball rolls";
}

TEST(MoveBall, EntersAGutterAndRollsIntoIt) {
  BallState ball = ballAt(20.95f, 20);
  // Sideways speed is reversed against x: a negative vx moves the ball toward +x.
  ball.vx = -0.4f;
  moveBall(ball);
  EXPECT_EQ(ball.x, 21);
  EXPECT_EQ(ball.gutter, 1);
  EXPECT_EQ(ball.gutterRoll, 0);

  ball.vx = -0.4f;
  for (int step = 1; step <= 200; ++step) {
    moveBall(ball);
    ASSERT_EQ(ball.x, 21) << "the ball keeps to the gutter line";
    // The roll grows by half a degree a step until it is held at 89: step 177 gives 88.5 and step
    // 178 reaches the limit.
    ASSERT_EQ(ball.gutterRoll, step < 178 ? 0.5f * step : 89.0f);
  }

  BallState left = ballAt(-20.95f, 20);
  left.vx = 0.4f;
  moveBall(left);
  EXPECT_EQ(left.x, -21);
  EXPECT_EQ(left.gutter, 2);
}

TEST(MoveBall, FallsOffTheEndOfTheLane) {
  BallState ball = ballAt(0, -20.95f);
  ball.vz = 0.4f;
  moveBall(ball);
  EXPECT_EQ(ball.phase, 1);
  EXPECT_EQ(ball.y, 4) << "the first falling step moves by the old fall speed, 0";
  EXPECT_EQ(ball.fallSpeed, 0.0003f);
  moveBall(ball);
  EXPECT_EQ(ball.y, 4 - 0.0003f);
}

TEST(MoveBall, BackWallStopsAndBouncesTheBall) {
  BallState ball = ballAt(0, -31.95f);
  ball.phase = 1;
  ball.vz = 0.4f;
  moveBall(ball);
  EXPECT_EQ(ball.z, -32);
  EXPECT_EQ(ball.hitBackWall, 1);
  EXPECT_NEAR(ball.vz, -0.09999, 1e-7);
  // Damping comes before the bounce: 0.4 becomes 0.39996, and a quarter of that comes back
  // reversed as -0.09999.
  EXPECT_EQ(ball.vz, static_cast<float>(static_cast<float>(0.4f * 0.9999) * -0.25));
  moveBall(ball);
  EXPECT_EQ(ball.z, -32) << "z no longer changes after the back wall";
}

TEST(MoveBall, SettlesOnThePitFloor) {
  BallState ball = ballAt(0, -25);
  ball.phase = 1;
  ball.y = -9.99f;
  ball.fallSpeed = 0.05f;
  // The fall would end at -10.04, so y is set to the floor at -10 and the phase moves on.
  moveBall(ball);
  EXPECT_EQ(ball.y, -10);
  EXPECT_EQ(ball.phase, 2);
  for (int i = 0; i < 5000; ++i) {
    moveBall(ball);
    ASSERT_EQ(ball.phase, 2);
    ASSERT_EQ(ball.y, -10);
  }
  EXPECT_EQ(ball.x, 25) << "the ball drifts to the side of the pit and is held there";
}

TEST(MoveBall, AtThePitSideTheVelocitiesDecay) {
  BallState ball = ballAt(25, -30);
  ball.phase = 2;
  ball.y = -10;
  ball.fallSpeed = 0.05f;  // as a ball that fell there has it
  ball.vx = -0.2f;
  ball.vz = 0.1f;
  moveBall(ball);
  // At the side a second damping follows the usual one: -0.2 becomes -0.199, then -0.19701, with a
  // rounding to float in between.
  const float vx = static_cast<float>(static_cast<float>(-0.2f * 0.995) * 0.99);
  EXPECT_EQ(ball.vx, vx);
  EXPECT_EQ(ball.x, 25);
}

TEST(MoveBall, GutterBallDoesNotDriftInThePitBeforeTheBackWall) {
  BallState ball = ballAt(21, -25);
  ball.gutter = 1;
  ball.phase = 2;
  ball.y = -10;
  ball.fallSpeed = 0.05f;
  ball.vz = 0.01f;
  moveBall(ball);
  EXPECT_EQ(ball.x, 21);
}

TEST(MoveBall, UnthrownBallSteeredIntoTheGutterStaysAtTheStart) {
  BallState ball = ballAt(20.99f, 20);
  ball.vx = -0.4f;
  moveBall(ball);
  // The first step enters the gutter with roll 0; the second is needed for the roll to start.
  moveBall(ball);
  EXPECT_EQ(ball.z, 20);
  EXPECT_EQ(ball.gutter, 1);
  EXPECT_GT(ball.gutterRoll, 0);
}

}  // namespace
}  // namespace lanivox
