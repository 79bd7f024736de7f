// The soak's random play (throws, steering, racks at any moment, slow motion) through the real
// tick and, beside it, through the same controls with the plain physics step: the worlds must
// keep the same bits after every tick.
#include <gtest/gtest.h>

#include <memory>

#include "sim/app/controls.h"
#include "sim/app/timer_tick.h"
#include "sim/physics/reference/plain_step.h"
#include "sim/physics/reference/same_bits.h"
#include "tools/soak/random_input.h"

namespace lanivox::soak {
namespace {

// The tick as onTimerTick runs it, with the plain step.
void plainTick(ControlState& state, World& world) {
  applyControls(state, world);
  if (state.tickCount % state.stepDivisor.load(std::memory_order_relaxed) == 0) {
    reference::plainStep(world);
  }
  state.tickCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(state.tickCount) + 1u);
}

TEST(PlainStepPlay, RandomPlayGivesTheSameBitsAsThePlainStep) {
  for (std::uint64_t seed : {3u, 11u}) {
    auto realState = std::make_unique<ControlState>();
    auto plainState = std::make_unique<ControlState>();
    auto real = std::make_unique<World>();
    auto plain = std::make_unique<World>();
    startSimulation(*realState, *real, static_cast<std::uint32_t>(seed));
    startSimulation(*plainState, *plain, static_cast<std::uint32_t>(seed));
    RandomInput realInput(seed);
    RandomInput plainInput(seed);
    int throws = 0;
    for (std::uint64_t tick = 0; tick < 120000; ++tick) {
      realInput.beforeTick(*realState, tick);
      plainInput.beforeTick(*plainState, tick);
      const float vzBefore = real->ball.vz;
      onTimerTick(*realState, *real);
      plainTick(*plainState, *plain);
      throws += (vzBefore != 0.4f && real->ball.vz == 0.4f) ? 1 : 0;
      ASSERT_EQ(reference::firstDifference(*real, *plain), "") << "seed " << seed << " tick " << tick;
    }
    // The play must have thrown into the rack more than a few times to show anything.
    EXPECT_GT(throws, 10) << "seed " << seed;
  }
}

}  // namespace
}  // namespace lanivox::soak
