#include <gtest/gtest.h>

#include <cmath>

#include "sim/game/shot_feedback.h"
#include "sim/physics/physics_step.h"
#include "sim/physics/rack.h"
#include "sim/physics/random.h"

namespace lanivox::game {
namespace {

BallState ballAt(float x, float z) {
  BallState ball;
  ball.x = x;
  ball.z = z;
  return ball;
}

TEST(Boards, CountedFromTheRightEdge) {
  struct Case {
    float x;
    int board;
  };
  const double width = 42.0 / 39.0;
  const Case cases[] = {
      {21.0f, 1},  {20.0f, 1},   {static_cast<float>(21 - width * 1.5), 2}, {0.0f, 20},
      {-21.0f, 39}, {-20.5f, 39}, {30.0f, 1},  {-30.0f, 39},
      // Far off the deck, past what an int holds in boards, still its edge boards.
      {1e10f, 1},   {-1e10f, 39},  {3e38f, 1},  {-3e38f, 39},
  };
  for (const Case& c : cases) EXPECT_EQ(boardAt(c.x), c.board) << c.x;
}

TEST(ShotTracker, ReadsTheCrossingOfTheHeadPinsLine) {
  struct Path {
    float startX;
    float dxPerStep;  // sideways move per step
    float dzPerStep;  // toward the pins: negative
    double angle;     // expected entry angle
  };
  const Path paths[] = {
      {0.0f, 0.0f, -0.1f, 0.0},
      {6.0f, 0.1f, -0.1f, -45.0},    // drifting to the bowler's right
      {6.0f, -0.1f, -0.1f, 45.0},    // to the left, as a hook into the pocket
      {3.0f, -0.02f, -0.1f, std::atan(0.2) * 180 / 3.14159265358979},
  };
  for (const Path& p : paths) {
    ShotTracker tracker;
    float x = p.startX;
    float z = 20.0f;
    float crossX = 0.0f;
    for (int step = 0; step < 300; ++step) {
      const float nextX = x + p.dxPerStep;
      const float nextZ = z + p.dzPerStep;
      if (z > 10.0f && nextZ <= 10.0f) crossX = x + p.dxPerStep * (10.0f - z) / p.dzPerStep;
      tracker.observe(ballAt(x, z));
      EXPECT_EQ(tracker.reading().has_value(), z <= 10.0f) << step;
      x = nextX;
      z = nextZ;
    }
    ASSERT_TRUE(tracker.reading().has_value());
    const ShotReading& r = *tracker.reading();
    EXPECT_FALSE(r.inGutter);
    EXPECT_NEAR(r.x, crossX, 1e-3);
    EXPECT_EQ(r.board, boardAt(crossX));
    EXPECT_NEAR(r.entryAngle, p.angle, 1e-3);
  }
}

TEST(ShotTracker, GutterBallsAndResets) {
  ShotTracker tracker;
  BallState ball = ballAt(23.0f, 10.2f);
  ball.gutter = 1;
  tracker.observe(ball);
  ball.z = 9.9f;
  tracker.observe(ball);
  ASSERT_TRUE(tracker.reading().has_value());
  EXPECT_TRUE(tracker.reading()->inGutter);
  EXPECT_EQ(tracker.reading()->board, 0);
  tracker.reset();
  EXPECT_FALSE(tracker.reading().has_value());
  // After a reset the first position is only remembered: a ball put back at the start is no
  // crossing, whatever the last position before the rack.
  tracker.observe(ballAt(0.0f, -30.0f));
  tracker.observe(ballAt(10.0f, 20.0f));
  EXPECT_FALSE(tracker.reading().has_value());
}

TEST(ShotTracker, AStraightThrowThroughTheRealPhysicsMeetsTheHeadPin) {
  World world;
  seedRandom(world.random, 1);
  buildGutterRollPath(world);
  rackPins(world, kPinY, 1);
  world.ball.x = 0.0f;
  world.ball.vz = 0.4f;
  ShotTracker tracker;
  tracker.observe(world.ball);
  for (int step = 0; step < 400 && !tracker.reading(); ++step) {
    stepPhysics(world);
    tracker.observe(world.ball);
  }
  ASSERT_TRUE(tracker.reading().has_value());
  EXPECT_EQ(tracker.reading()->board, 20);
  EXPECT_NEAR(tracker.reading()->entryAngle, 0.0, 1e-9);
}

}  // namespace
}  // namespace lanivox::game
