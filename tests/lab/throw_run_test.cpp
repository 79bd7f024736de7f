/*
 * Plays the same throw along two routes, once through runThrow and once by feeding mouse input and
 * timer ticks into the simulation by hand, and compares the outcomes. Both use the same seed,
 * start position and per-tick cursor motion, so the hand-driven world after the reported number of
 * ticks is the reference for the result. The placement tests do likewise for the moment before the
 * throw, against a freshly started world and one that a player has steered. Input has to be
 * recorded before the tick that should use it.
 */
#include "sim/lab/throw_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "sim/app/input_recording.h"
#include "sim/app/timer_tick.h"

namespace lanivox::lab {
namespace {

// A tick's motion is the step between two rounded positions, so rounding error does not build up:
// a steer of 0.3 gives totals 0, 1, 1, 1 over the first four ticks, that is motions 0, 1, 0, 0.
TEST(CursorMotion, AddsUpToTheNearestWholePixelOfTheSteadyMotion) {
  for (const double steer : {0.0, 0.3, -0.07, 1.0, -2.5, 0.015625}) {
    std::int64_t total = 0;
    for (std::int64_t n = 1; n <= 2000; ++n) {
      const std::int32_t motion = cursorMotionOnTick(steer, n);
      EXPECT_LE(std::abs(motion), static_cast<std::int32_t>(std::ceil(std::fabs(steer)))) << steer;
      total += motion;
      // nearbyint rounds halves to even in the default mode: at steer 0.015625, tick 32 gives 0.5
      // and a total of 0, while tick 96 gives 1.5 and a total of 2.
      ASSERT_EQ(total, static_cast<std::int64_t>(std::nearbyint(n * steer))) << steer << " " << n;
    }
  }
}

TEST(PlaceForThrow, IsTheRackWithTheBallAtItsStartLineAndNoSidewaysSpeed) {
  const auto state = std::make_unique<ControlState>();
  const auto world = std::make_unique<World>();
  placeForThrow(*state, *world, {-7.25f, 0.0, 9});
  const auto reference = std::make_unique<World>();
  const auto referenceState = std::make_unique<ControlState>();
  startSimulation(*referenceState, *reference, 9);
  EXPECT_EQ(world->pins, reference->pins);
  EXPECT_EQ(world->random, reference->random);
  EXPECT_EQ(world->ball.x, -7.25f);
  EXPECT_EQ(world->ball.z, reference->ball.z);
  EXPECT_EQ(world->ball.vx, 0.0f);
}

TEST(PlaceForThrow, IsWhereAPlayerWhoSteersAndStopsTheBallLeavesIt) {
  // Steered from the start toward the middle, then stopped with a move back.
  const auto state = std::make_unique<ControlState>();
  const auto byPlayer = std::make_unique<World>();
  startSimulation(*state, *byPlayer, 1);
  recordMouseMotion(*state, -100);
  for (int i = 0; i < 130; ++i) onTimerTick(*state, *byPlayer);
  recordMouseMotion(*state, 52);
  onTimerTick(*state, *byPlayer);

  const auto placedState = std::make_unique<ControlState>();
  const auto placed = std::make_unique<World>();
  // The start is read back from the player's ball, so both worlds hold exactly the same x and the
  // comparison below can be exact.
  placeForThrow(*placedState, *placed, {byPlayer->ball.x, 0.0, 1});
  EXPECT_EQ(placed->pins, byPlayer->pins);
  EXPECT_EQ(placed->random, byPlayer->random);
  EXPECT_EQ(placed->gutterRollPath, byPlayer->gutterRollPath);
  // The ball differs only by the sideways speed the stop leaves and by its rolled attitude
  // (drawing only).
  BallState ball = byPlayer->ball;
  EXPECT_LT(std::fabs(ball.vx), 0.01f);
  EXPECT_NE(ball.vx, 0.0f);
  // Levelling these two fields lets one whole-struct comparison cover the rest of the ball.
  ball.vx = placed->ball.vx;
  ball.orientation = placed->ball.orientation;
  EXPECT_EQ(ball, placed->ball);
}

// The throw on the controls by hand, as a player's input would come.
World throwByHand(const ThrowParams& params, int ticks) {
  const auto state = std::make_unique<ControlState>();
  World world;
  startSimulation(*state, world, params.seed);
  world.ball.x = params.startX;
  // Press and release both come before the first tick, so the throw is already on the controls
  // when tick 1 runs.
  recordButtonDown(*state, MouseButton::kLeft);
  recordButtonUp(*state, MouseButton::kLeft);
  for (int n = 1; n <= ticks; ++n) {
    recordMouseMotion(*state, cursorMotionOnTick(params.steer, n));
    onTimerTick(*state, world);
  }
  return world;
}

struct Case {
  float start;
  double steer;
};
constexpr Case kCases[] = {{0.0f, 0.0}, {3.0f, -0.05}, {6.0f, -0.1}, {18.0f, 0.3}, {-15.0f, -0.2}};

TEST(RunThrow, EndsWhenTheBallIsInThePitAndNothingCanKnockAPinOverAnyMore) {
  for (const Case& c : kCases) {
    const ThrowParams params{c.start, c.steer, 4};
    const ThrowResult result = runThrow(params);
    ASSERT_TRUE(result.settled) << c.start;
    const World end = throwByHand(params, result.ticks);
    EXPECT_TRUE(throwIsOver(end));
    EXPECT_EQ(end.ball.phase, 2);
    // One tick fewer must not count as over, which ties result.ticks to the moment the condition
    // first holds.
    EXPECT_FALSE(throwIsOver(throwByHand(params, result.ticks - 1)))
        << "ends at its first such tick";
    // Running on to the limit knocks no further pin over.
    const ThrowResult longer = runThrow(params, kDefaultMaxTicks, false);
    EXPECT_EQ(longer.standing, result.standing) << c.start << " " << c.steer;
    EXPECT_EQ(longer.ticks, kDefaultMaxTicks);
  }
}

TEST(RunThrow, CountsTheLeaveWithTheRacksDownTest) {
  for (const Case& c : kCases) {
    const ThrowParams params{c.start, c.steer, 2};
    const ThrowResult result = runThrow(params);
    const World end = throwByHand(params, result.ticks);
    int down = 0;
    for (int i = 0; i < kPinCount; ++i) {
      const PinState& pin = end.pins[i];
      const bool isDown = pin.inPlay == 0 || pin.tiltX != 0 || pin.tiltZ != 0;
      down += isDown ? 1 : 0;
      // Bit i of standing is set while pin i + 1 stands: a value of 5 would mean that only pins 1
      // and 3 are left. The slightest tilt counts as down.
      EXPECT_EQ(((result.standing >> i) & 1) == 0, isDown) << "pin " << i + 1;
    }
    EXPECT_EQ(result.pinfall, down);
    EXPECT_EQ(result.gutter, end.ball.gutter != 0);
    ASSERT_TRUE(result.entry.has_value());
  }
}

TEST(RunThrow, StopsAtItsTickLimitUnsettled) {
  const ThrowResult result = runThrow({0.0f, 0.0, 1}, 300);
  EXPECT_EQ(result.ticks, 300);
  EXPECT_FALSE(result.settled);  // the ball is still on its way to the pit
}

TEST(RunThrow, ABallSteeredOffTheLaneIsAGutterBall) {
  const ThrowResult result = runThrow({20.0f, 2.0, 1});
  EXPECT_TRUE(result.gutter);
  ASSERT_TRUE(result.entry.has_value());
  EXPECT_TRUE(result.entry->inGutter);
}

}  // namespace
}  // namespace lanivox::lab
