#include "sim/app/game_session.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "sim/game/pins.h"
#include "sim/physics/rack.h"
#include "tests/app/sim_fixture.h"

namespace lanivox {
namespace {

using game::PinSet;

std::vector<int> rollsOf(const game::ScoreSheet& sheet) { return {sheet.rolls().begin(), sheet.rolls().end()}; }

class GameMode : public testing::SimulationTest {
 protected:
  void SetUp() override {
    SimulationTest::SetUp();
    state.game = &session;
    session.startGame(world, false);
  }

  // Throws from x straight down the lane and lets the ball reach the pit.
  void throwFrom(float x) {
    world.ball.x = x;
    click(MouseButton::kLeft);
    ticks(1);
    for (int i = 0; i < 30000 && world.ball.z >= -20; ++i) ticks(1);
    ASSERT_LT(world.ball.z, -20);
    ticks(200);  // the pins settle a little
  }

  GameSession session{1};
};

TEST_F(GameMode, AWholeGameCountsEachDeliveryAtItsRackAndRacksByTheRules) {
  // Lines that give strikes, splits, spares and open frames.
  const std::vector<float> lines = {1.5f, 3.0f, 9.0f, 3.5f, -1.5f, 0.0f, -6.0f, 14.0f, 1.5f, 5.5f, -3.5f, 20.0f};
  std::vector<int> counted;
  int strikes = 0;
  int splits = 0;
  int delivery = 0;
  while (!session.game().over()) {
    ASSERT_LT(delivery, 21) << "a game has 21 balls at most";
    const game::ScoreSheet& sheet = session.game().currentSheet();
    const bool fresh = sheet.freshRack();
    const PinSet before = game::standingPins(world);
    ASSERT_EQ(before.count(), sheet.standing()) << "the rack stands the pins the sheet expects";
    if (fresh) {
      ASSERT_TRUE(before.full());
    }
    throwFrom(lines[static_cast<std::size_t>(delivery) % lines.size()]);
    const PinSet leave = game::standingPins(world);
    click(MouseButton::kLeft);  // past the lane: the rack ends the delivery
    ticks(1);
    counted.push_back(before.without(leave).count());
    EXPECT_EQ(rollsOf(session.game().sheet(0)), counted);
    const game::GameView view = session.view(state.tickCount);
    EXPECT_EQ(view.last.pins, counted.back());
    EXPECT_EQ(view.last.leave, leave);
    EXPECT_EQ(view.last.strike, fresh && leave.empty());
    EXPECT_EQ(view.last.split, fresh && game::isSplit(leave));
    strikes += view.last.strike ? 1 : 0;
    splits += view.last.split ? 1 : 0;
    ASSERT_TRUE(view.last.shot.has_value()) << "every throw crosses the head pin's line";
    EXPECT_EQ(view.last.shot->board, game::boardAt(view.last.shot->x));
    EXPECT_EQ(view.ticksSinceLast, 1) << "counted on the tick just run";
    // The rack the rules call for: the leave for a second ball, else all ten.
    const bool nextFresh = session.game().over() || session.game().currentSheet().freshRack();
    EXPECT_EQ(game::standingPins(world), nextFresh ? PinSet::all() : leave) << "delivery " << delivery;
    EXPECT_EQ(world.ball.z, 20) << "the ball is back at its start";
    ++delivery;
  }
  game::ScoreSheet expected;
  for (int pins : counted) ASSERT_EQ(expected.roll(pins), game::RollError::kNone);
  EXPECT_EQ(session.view(state.tickCount).rows[0].total, expected.knownTotal());
  EXPECT_TRUE(session.view(state.tickCount).over);
  EXPECT_GT(strikes, 0) << "the lines were chosen to give strikes";
  EXPECT_GT(splits, 0) << "and splits";
}

TEST_F(GameMode, RightClickAndEnterBeforeAThrowStandTheSamePins) {
  throwFrom(9.0f);
  click(MouseButton::kLeft);
  ticks(1);
  ASSERT_EQ(session.game().currentSheet().ball(), 1) << "this line leaves pins for a second ball";
  const PinSet leave = game::standingPins(world);
  ASSERT_FALSE(leave.full());
  world.ball.x = -3.0f;  // steered, not thrown
  click(MouseButton::kRight);
  ticks(1);
  EXPECT_EQ(game::standingPins(world), leave) << "no fresh rack in the middle of a frame";
  hold(vk::kEnter);
  ticks(1);
  letGo(vk::kEnter);
  ticks(1);
  EXPECT_EQ(game::standingPins(world), leave);
  EXPECT_EQ(session.game().sheet(0).rolls().size(), 1u) << "nothing counted without a throw";
}

TEST_F(GameMode, ARackWhileTheBallStillRollsEndsTheDelivery) {
  // Right click and Enter alike: the delivery ends there, with what is down by then.
  for (const bool enter : {false, true}) {
    SCOPED_TRACE(enter ? "Enter" : "right click");
    session.startGame(world, true);
    world.ball.x = 0.0f;
    click(MouseButton::kLeft);
    ticks(10);  // rolling, not yet at the head pin
    if (enter) {
      hold(vk::kEnter);
      ticks(1);
      letGo(vk::kEnter);
    } else {
      click(MouseButton::kRight);
      ticks(1);
    }
    EXPECT_EQ(rollsOf(session.game().sheet(0)), (std::vector<int>{0}));
    EXPECT_EQ(session.game().currentSheet().ball(), 1);
    EXPECT_TRUE(game::standingPins(world).full());
    EXPECT_EQ(world.ball.z, 20) << "the ball back at its start for the second ball";
    EXPECT_FALSE(session.view(state.tickCount).last.shot.has_value()) << "it never reached the pins";
    ticks(1);
  }
}

TEST_F(GameMode, AfterTheLastBallALeftClickStartsANewGameAndThrowsNothing) {
  for (int i = 0; i < 20; ++i) {  // twenty gutter-free misses: the ball goes by the pins' side
    throwFrom(20.0f);
    click(MouseButton::kLeft);
    ticks(1);
  }
  ASSERT_TRUE(session.game().over());
  EXPECT_TRUE(game::standingPins(world).full());
  state.showCollisionSpheres.store(1);
  click(MouseButton::kLeft);
  ticks(1);
  EXPECT_FALSE(session.game().over());
  EXPECT_EQ(state.showCollisionSpheres.load(), 0) << "the new game's rack hides the spheres, as every rack does";
  EXPECT_TRUE(session.game().sheet(0).rolls().empty());
  EXPECT_EQ(world.ball.vz, 0) << "the click did not throw";
  EXPECT_EQ(session.view(state.tickCount).last.serial, 0) << "no feedback carried over";
}

TEST_F(GameMode, GSwitchesGameModeOffAndOnWithANewGame) {
  throwFrom(9.0f);
  click(MouseButton::kLeft);
  ticks(1);
  hold(vk::kG);
  ticks(3);  // held: one switch
  letGo(vk::kG);
  ticks(1);
  EXPECT_FALSE(session.on());
  EXPECT_FALSE(session.view(state.tickCount).on);
  click(MouseButton::kRight);  // the free simulation's full rack again
  ticks(1);
  EXPECT_TRUE(game::standingPins(world).full());
  throwFrom(9.0f);
  state.showCollisionSpheres.store(1);
  hold(vk::kG);
  ticks(1);
  letGo(vk::kG);
  EXPECT_TRUE(session.on());
  EXPECT_EQ(state.showCollisionSpheres.load(), 0) << "the new game's rack hides the spheres, as every rack does";
  EXPECT_TRUE(session.game().sheet(0).rolls().empty());
  EXPECT_TRUE(game::standingPins(world).full()) << "a new game starts on a full rack";
  EXPECT_EQ(world.ball.z, 20);
}

TEST_F(GameMode, TheLastDeliverysPanelCountsItsTicksAcrossTheTickCountsWrap) {
  // A delivery counted just before the count wraps from 2^31 - 1 to -2^31, the sheet looked at
  // after it: the ticks since are the ticks run, as at any other count (the difference of two
  // counts either side of the wrap overflows as an int32 subtraction).
  state.tickCount = std::numeric_limits<std::int32_t>::max() - 100;
  world.ball.x = 0.0f;
  click(MouseButton::kLeft);
  ticks(10);
  click(MouseButton::kRight);  // counts the delivery
  ticks(1);
  ASSERT_EQ(session.view(state.tickCount).ticksSinceLast, 1);
  ticks(200);
  ASSERT_LT(state.tickCount, 0) << "the count has wrapped";
  const game::GameView view = session.view(state.tickCount);
  EXPECT_EQ(view.ticksSinceLast, 201);
  EXPECT_EQ(view.last.serial, 1);
}

TEST_F(GameMode, PlayersTakeTheirFramesInTurn) {
  GameSession two(2);
  state.game = &two;
  two.startGame(world, true);
  throwFrom(9.0f);
  click(MouseButton::kLeft);
  ticks(1);
  EXPECT_EQ(two.game().currentPlayer(), 0);
  throwFrom(20.0f);
  click(MouseButton::kLeft);
  ticks(1);
  EXPECT_EQ(two.game().currentPlayer(), 1);
  EXPECT_TRUE(game::standingPins(world).full()) << "the next player's turn starts on a full rack";
  EXPECT_EQ(two.view(state.tickCount).rows[0].frames[0].ballsBowled, 2);
}

}  // namespace
}  // namespace lanivox
