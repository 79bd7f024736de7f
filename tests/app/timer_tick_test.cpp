/*
 * Checks which timer ticks run a physics step, given the tick count and the step divisor. The
 * fixture keeps the ball moving, so a changed z after onTimerTick means that the tick stepped.
 */
#include "sim/app/timer_tick.h"

#include <climits>

#include "tests/app/sim_fixture.h"

namespace lanivox {
namespace {

class TimerTick : public testing::SimulationTest {
 protected:
  // A thrown ball moves on every physics step, so its z tells whether a tick stepped.
  void SetUp() override {
    SimulationTest::SetUp();
    world.ball.vz = 0.4f;
  }
  bool tickSteps() {
    const float z = world.ball.z;
    onTimerTick(state, world);
    return world.ball.z != z;
  }
};

TEST_F(TimerTick, EveryTickStepsAtDivisorOne) {
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(tickSteps()) << i;
  EXPECT_EQ(state.tickCount, 10);
}

TEST_F(TimerTick, DivisorFiftyStepsOnMultiplesOfFifty) {
  state.stepDivisor = 50;
  for (int tick = 0; tick <= 150; ++tick) {
    EXPECT_EQ(tickSteps(), tick % 50 == 0) << tick;
  }
}

TEST_F(TimerTick, DivisorChangedByAKeyAppliesToThatTick) {
  ticks(7);
  // The key is only recorded here; the tick must read it before deciding whether to step, or tick
  // 7 would still step at divisor 1.
  hold(vk::kDigit0 + 3);
  EXPECT_FALSE(tickSteps()) << "tick 7: 7 mod 3 is 1";
  EXPECT_FALSE(tickSteps()) << "tick 8";
  EXPECT_TRUE(tickSteps()) << "tick 9";
}

TEST_F(TimerTick, CountWrapsToNegativeAndKeepsStepping) {
  // The tick at INT32_MAX - 1 steps and the one at INT32_MAX does not. After the wrap remainders
  // turn negative (INT32_MIN % 3 is -2), but multiples still give 0, so the next step comes at
  // INT32_MIN + 2.
  state.tickCount = INT32_MAX - 1;
  state.stepDivisor = 3;
  EXPECT_EQ(tickSteps(), (INT32_MAX - 1) % 3 == 0);
  EXPECT_EQ(tickSteps(), INT32_MAX % 3 == 0);
  EXPECT_EQ(state.tickCount, INT32_MIN);
  for (int i = 0; i < 6; ++i) {
    const std::int32_t count = state.tickCount;
    EXPECT_EQ(tickSteps(), count % 3 == 0) << count;
  }
}

TEST_F(TimerTick, StartUpValues) {
  EXPECT_EQ(state.tickCount, 0);
  EXPECT_EQ(state.stepDivisor.load(), 1);
  EXPECT_EQ(state.cameraPitch.load(), 45.0f);
  EXPECT_EQ(state.showCollisionSpheres.load(), 0);
  EXPECT_EQ(world.ball.z, 20);
  for (const PinState& pin : world.pins) EXPECT_EQ(pin.inPlay, 1);
}

}  // namespace
}  // namespace lanivox
