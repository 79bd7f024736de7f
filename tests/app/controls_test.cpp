/*
 * Checks how recorded input becomes changes to the control state and the world. The tests record
 * mouse motion, keys or clicks, run applyControls alone or whole ticks, and then look at the ball,
 * the pins, the view tilt, the step divisor or the flags. Input takes effect only when a tick
 * reads it, so the order of recording, ticking and releasing is part of what is tested.
 */
#include "sim/app/controls.h"

#include <functional>
#include <vector>

#include "sim/physics/rack.h"
#include "tests/app/sim_fixture.h"

namespace lanivox {
namespace {

using Controls = testing::SimulationTest;

TEST_F(Controls, CursorOffsetSteersTheBallAndIsTakenHome) {
  recordMouseMotion(state, 10);  // cursor at (330, 240)
  applyControls(state, world);
  // Repeating the arithmetic in double and casting once allows an exact comparison; the next check
  // pins the number itself. Motion to the right gives a negative vx.
  EXPECT_EQ(world.ball.vx, static_cast<float>(-10 * 0.15 * 0.025));
  EXPECT_NEAR(world.ball.vx, -0.0375, 1e-8);
  EXPECT_EQ(state.cursorOffsetX.load(), 0);
}

TEST_F(Controls, BallOffTheLaneIsNotSteeredButTheCursorStillGoesHome) {
  world.ball.phase = 2;
  recordMouseMotion(state, -25);
  applyControls(state, world);
  EXPECT_EQ(world.ball.vx, 0);
  // An offset kept while the ball cannot be steered would pile up and act later all at once.
  EXPECT_EQ(state.cursorOffsetX.load(), 0);
}

TEST_F(Controls, SlowMotionReadsTheCursorOnlyOnStepTicks) {
  hold(vk::kDigit0);
  ticks(1);  // divisor 50 from now on
  letGo(vk::kDigit0);
  ASSERT_EQ(divisor(), 50);
  // Makes 49 ticks with one unit of motion each, none of them a step tick, so the offset adds up
  // to -49. The call after the loop reads it in one go: 49 * 0.15 * 0.025 = 0.18375.
  for (int i = 1; i < 50; ++i) {
    recordMouseMotion(state, -1);
    ticks(1);
  }
  EXPECT_EQ(world.ball.vx, 0) << "offsets wait for the next mouse tick";
  EXPECT_EQ(state.cursorOffsetX.load(), -49);
  applyControls(state, world);  // tick 50
  EXPECT_EQ(world.ball.vx, static_cast<float>(49 * 0.15 * 0.025));
}

TEST_F(Controls, KeypadTiltsTheViewWithinItsRange) {
  hold(vk::kAdd);
  ticks(500);
  EXPECT_EQ(state.cameraPitch.load(), 0);
  letGo(vk::kAdd);
  hold(vk::kSubtract);
  ticks(1000);
  EXPECT_EQ(state.cameraPitch.load(), 90);
  // Subtract is still down, so both keys act. This is sensitive to order: raising and clamping to
  // 90 before lowering would end one step below 90.
  hold(vk::kAdd);
  ticks(10);
  EXPECT_EQ(state.cameraPitch.load(), 90) << "both keys held: the changes cancel at the top";
}

TEST_F(Controls, HeldUpStepsTheDivisorDownEvery250Ticks) {
  hold(vk::kDigit0 + 5);
  ticks(1);
  letGo(vk::kDigit0 + 5);
  hold(vk::kUp);
  ticks(1);
  EXPECT_EQ(divisor(), 4);
  // The press itself stepped 5 to 4 on its first tick, and the next step is due 250 ticks later:
  // 249 still show 4, and one more shows 3.
  ticks(249);
  EXPECT_EQ(divisor(), 4);
  ticks(1);
  EXPECT_EQ(divisor(), 3);
  ticks(250);
  EXPECT_EQ(divisor(), 2);
  ticks(250);
  EXPECT_EQ(divisor(), 1);
  ticks(1000);
  EXPECT_EQ(divisor(), 1);
  letGo(vk::kUp);
  ticks(1);
  EXPECT_EQ(state.upRepeat, 0) << "releasing resets the repeat";
}

TEST_F(Controls, HeldDownStopsAt100) {
  // Set directly, as the digit keys give only 1 to 9 and 50. From 99 a single step reaches the
  // limit, and the long hold would show any step past it.
  state.stepDivisor = 99;
  hold(vk::kDown);
  ticks(2000);
  EXPECT_EQ(divisor(), 100);
}

TEST_F(Controls, DigitKeysSetTheDivisorAndTheLastInOrderWins) {
  struct Case {
    std::initializer_list<int> digits;
    int divisor;
  };
  // What counts is the order in which the keys are checked, not pressed: 9 wins over 1 though it
  // goes down first, and 0 comes last, so it wins over 3.
  const Case cases[] = {{{1}, 1}, {{9}, 9}, {{0}, 50}, {{0, 3}, 50}, {{3, 7}, 7}, {{9, 1}, 9}};
  for (const Case& c : cases) {
    for (int d : c.digits) hold(vk::kDigit0 + d);
    applyControls(state, world);
    EXPECT_EQ(divisor(), c.divisor);
    for (int d : c.digits) letGo(vk::kDigit0 + d);
  }
}

TEST_F(Controls, CTogglesTheSpheresOncePerPress) {
  hold(vk::kC);
  // A toggle on every tick would come to 100, an even number, and leave the spheres off; a 1 shows
  // that the hold counted once.
  ticks(100);
  EXPECT_EQ(state.showCollisionSpheres.load(), 1);
  letGo(vk::kC);
  // A tick with the key up is needed here, so that the next hold counts as a new press.
  ticks(1);
  hold(vk::kC);
  ticks(1);
  EXPECT_EQ(state.showCollisionSpheres.load(), 0);
}

// A press and its release both between two ticks (a quick tap, or events taken in a batch)
// count as the key down for the one tick that follows, as a click does.
TEST_F(Controls, ATapBetweenTwoTicksCountsOnce) {
  const auto tap = [this](int virtualKey) {
    hold(virtualKey);
    letGo(virtualKey);
  };
  tap(vk::kC);
  ticks(1);
  EXPECT_EQ(state.showCollisionSpheres.load(), 1);
  ticks(5);
  EXPECT_EQ(state.showCollisionSpheres.load(), 1) << "counted for one tick only";
  // The spheres are on at this point. One toggle turns them off, while counting both taps would
  // leave them on.
  tap(vk::kC);
  tap(vk::kC);
  ticks(1);
  EXPECT_EQ(state.showCollisionSpheres.load(), 0) << "two taps in one gap are one";

  struct Case {
    int key;
    std::function<bool()> acted;
  };
  state.stepDivisor = 10;
  const float pitch = state.cameraPitch.load();
  // The cases build on each other and must keep their order: the divisor goes from 10 to 9 with
  // Up, back to 10 with Down, and then to 7 with the digit.
  const std::vector<Case> cases = {
      {vk::kUp, [this] { return divisor() == 9; }},
      {vk::kDown, [this] { return divisor() == 10; }},
      {vk::kDigit0 + 7, [this] { return divisor() == 7; }},
      {vk::kSubtract, [&] { return state.cameraPitch.load() > pitch; }},
      {vk::kEscape, [this] { return state.quitRequested.load() != 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    tap(c.key);
    applyControls(state, world);
    EXPECT_TRUE(c.acted());
    // The tick has used up the recorded press, so it cannot act again.
    EXPECT_EQ(state.keyPressed[c.key].load(), 0);
  }
}

TEST_F(Controls, AKeyHeldOverTicksCountsOnceMoreNotAfterItsRelease) {
  hold(vk::kC);
  ticks(3);
  letGo(vk::kC);
  // This tick must not toggle. A press left over from the held ticks would add a third toggle and
  // end with the spheres on.
  ticks(1);
  hold(vk::kC);  // a second press, its release before the tick
  letGo(vk::kC);
  ticks(1);
  ticks(3);
  EXPECT_EQ(state.showCollisionSpheres.load(), 0) << "two presses, two toggles";
}

TEST_F(Controls, EnterRacksFullBeforeAThrowAndForASecondBallAfterIt) {
  const RandomGenerator before = world.random;
  state.showCollisionSpheres = 1;
  hold(vk::kEnter);
  ticks(50);
  // The generator tells the two racks apart: a full rack draws from it, and the rack for a second
  // ball leaves it as it was.
  EXPECT_NE(world.random, before) << "full rack: new spins";
  EXPECT_EQ(state.showCollisionSpheres.load(), 0);
  const RandomGenerator afterOne = world.random;
  letGo(vk::kEnter);
  applyControls(state, world);  // the latch opens on a tick without the key

  world.ball.z = 5;  // thrown
  // The tilt makes pin 3 count as knocked down, so the rack for the second ball takes it out of
  // play.
  world.pins[3].tiltX = 30;
  hold(vk::kEnter);
  applyControls(state, world);
  EXPECT_EQ(world.random, afterOne) << "second-ball rack: no draws";
  EXPECT_EQ(world.pins[3].inPlay, 0);
  EXPECT_EQ(world.ball.z, 20);
}

TEST_F(Controls, LeftClickThrowsOrRacksForTheSecondBall) {
  click(MouseButton::kLeft);
  applyControls(state, world);
  EXPECT_EQ(world.ball.vz, 0.4f);
  EXPECT_EQ(state.leftClickPending.load(), 0);

  // At z = -19 a click only restores the speed; at -25, further down, it racks for the second ball
  // and puts the ball back at 20 with no speed. The test fixes the change only to somewhere
  // between the two.
  world.ball.vz = 0.1f;
  world.ball.z = -19;
  click(MouseButton::kLeft);
  applyControls(state, world);
  EXPECT_EQ(world.ball.vz, 0.4f) << "a click while rolling sets the speed back";

  world.ball.z = -25;
  world.pins[0].tiltZ = 10;
  state.showCollisionSpheres = 1;
  click(MouseButton::kLeft);
  applyControls(state, world);
  EXPECT_EQ(world.ball.z, 20);
  EXPECT_EQ(world.ball.vz, 0);
  EXPECT_EQ(world.pins[0].inPlay, 0);
  EXPECT_EQ(state.showCollisionSpheres.load(), 0);
}

TEST_F(Controls, RightClickRacksAllTen) {
  // With pin 0 out of play beforehand, the check shows that a right click brings back even a
  // missing pin.
  world.pins[0].inPlay = 0;
  state.showCollisionSpheres = 1;
  click(MouseButton::kRight);
  applyControls(state, world);
  EXPECT_EQ(world.pins[0].inPlay, 1);
  EXPECT_EQ(state.showCollisionSpheres.load(), 0);
  EXPECT_EQ(state.rightClickPending.load(), 0);
}

TEST_F(Controls, EscapeRequestsQuit) {
  hold(vk::kEscape);
  applyControls(state, world);
  EXPECT_NE(state.quitRequested.load(), 0);
}

}  // namespace
}  // namespace lanivox
