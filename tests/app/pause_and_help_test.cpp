#include "sim/app/pause_and_help.h"

#include "tests/app/sim_fixture.h"

namespace lanivox {
namespace {

class PauseAndHelp : public testing::SimulationTest {
 protected:
  void press(int virtualKey) {
    hold(virtualKey);
    letGo(virtualKey);
  }
  void liveTicks(int count) {
    for (int i = 0; i < count; ++i) onLiveTick(state, world);
  }
};

TEST_F(PauseAndHelp, PAndF1ToggleOnEachPressNotOnAHeldKeysRepeats) {
  const struct {
    int key;
    bool (*shown)(const ControlState&);
  } keys[] = {
      {vk::kP, [](const ControlState& s) { return isPaused(s); }},
      {vk::kF1, [](const ControlState& s) { return s.helpShown != 0; }},
  };
  for (const auto& k : keys) {
    EXPECT_FALSE(k.shown(state)) << k.key;
    hold(k.key);
    EXPECT_TRUE(k.shown(state)) << k.key;
    hold(k.key);  // the key's repeats while held
    hold(k.key);
    EXPECT_TRUE(k.shown(state)) << k.key;
    letGo(k.key);
    EXPECT_TRUE(k.shown(state)) << k.key;
    press(k.key);
    EXPECT_FALSE(k.shown(state)) << k.key;
  }
  // Neither key touches the other's state, and no other key touches either.
  press(vk::kF1);
  EXPECT_FALSE(isPaused(state));
  for (int key : {vk::kC, vk::kEnter, vk::kEscape, int('Q'), 0x71 /* F2 */}) press(key);
  EXPECT_FALSE(isPaused(state));
  EXPECT_EQ(state.helpShown, 1);
}

TEST_F(PauseAndHelp, APausedTickDoesNoWork) {
  world.ball.vz = 0.4f;  // thrown: every step moves it
  liveTicks(50);
  press(vk::kP);
  hold(vk::kC);           // would show the spheres
  hold(vk::kDigit0 + 5);  // would set the divisor
  const World before = world;
  const std::int32_t count = state.tickCount;
  for (int i = 0; i < 500; ++i) EXPECT_FALSE(onLiveTick(state, world));
  EXPECT_TRUE(world == before);
  EXPECT_EQ(state.tickCount, count);
  EXPECT_EQ(state.showCollisionSpheres.load(), 0);
  EXPECT_EQ(divisor(), 1);
  EXPECT_EQ(state.quitRequested.load(), 0);
  // Escape still quits, also on a tap (down and up before the tick).
  press(vk::kEscape);
  EXPECT_FALSE(onLiveTick(state, world));
  EXPECT_EQ(state.quitRequested.load(), 1);
  EXPECT_TRUE(world == before);
}

TEST_F(PauseAndHelp, MouseClicksAndTapsWhilePausedAreDropped) {
  press(vk::kP);
  press(vk::kC);  // a tap: down and up while paused
  recordMouseMotion(state, 80);
  click(MouseButton::kLeft);
  click(MouseButton::kRight);
  EXPECT_EQ(state.cursorOffsetX.load(), 0);
  EXPECT_EQ(state.leftClickPending.load(), 0);
  EXPECT_EQ(state.rightClickPending.load(), 0);
  // A button pressed while paused and let go after the resume gives no click; the next press does.
  recordButtonDown(state, MouseButton::kLeft);
  press(vk::kP);
  recordButtonUp(state, MouseButton::kLeft);
  EXPECT_EQ(state.leftClickPending.load(), 0);
  click(MouseButton::kLeft);
  EXPECT_EQ(state.leftClickPending.load(), 1);
  recordMouseMotion(state, 80);
  EXPECT_EQ(state.cursorOffsetX.load(), 80);
  liveTicks(5);
  EXPECT_EQ(state.showCollisionSpheres.load(), 0) << "the tap while paused";
  press(vk::kC);
  liveTicks(1);
  EXPECT_EQ(state.showCollisionSpheres.load(), 1) << "a tap after the resume";
}

TEST_F(PauseAndHelp, APauseInTheMiddleOfAThrowChangesNothingOfIt) {
  ControlState straightState;
  World straight;
  startSimulation(straightState, straight, 42);
  const auto play = [](ControlState& s, World& w, bool pauseHalfway) {
    recordMouseMotion(s, -40);
    for (int i = 0; i < 200; ++i) onLiveTick(s, w);
    recordButtonDown(s, MouseButton::kLeft);
    recordButtonUp(s, MouseButton::kLeft);
    for (int i = 0; i < 3000; ++i) onLiveTick(s, w);
    if (pauseHalfway) {
      recordKeyDown(s, vk::kP);
      recordKeyUp(s, vk::kP);
      for (int i = 0; i < 2000; ++i) onLiveTick(s, w);
      recordKeyDown(s, vk::kP);
      recordKeyUp(s, vk::kP);
    }
    for (int i = 0; i < 6000; ++i) onLiveTick(s, w);
  };
  play(straightState, straight, false);
  play(state, world, true);
  EXPECT_TRUE(world == straight);
  EXPECT_EQ(state.tickCount, straightState.tickCount);
  EXPECT_NE(world.ball.z, 20.0f);  // it was thrown
}

}  // namespace
}  // namespace lanivox
