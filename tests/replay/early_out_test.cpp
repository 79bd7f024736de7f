// The contact dispatch skips bodies whose sphere boxes are apart, and the tilt pass skips
// upright pins that do not turn. Neither may change one bit: this runs whole throws through the
// plain step (sim/physics/reference), with every test made, next to the real step, and compares
// the worlds through the bit-exact dump as they go.
#include <gtest/gtest.h>

#include "sim/app/input_recording.h"
#include "sim/app/timer_tick.h"
#include "sim/physics/physics_step.h"
#include "sim/physics/reference/plain_step.h"
#include "tools/replay/world_json.h"

namespace lanivox {
namespace {

TEST(EarlyOut, ThrowsGiveTheSameBitsAsThePlainLoops) {
  ControlState state;
  for (int aim : {-100, -60, -20, 0, 30}) {
    World world;
    startSimulation(state, world, static_cast<std::uint32_t>(aim + 1000));
    recordMouseMotion(state, aim);
    onTimerTick(state, world);
    recordButtonDown(state, MouseButton::kLeft);
    recordButtonUp(state, MouseButton::kLeft);
    onTimerTick(state, world);
    World plain = world;
    for (int step = 0; step < 6000; ++step) {
      stepPhysics(world);
      reference::plainStep(plain);
      // A difference, once made, does not heal in this chaotic a system: every 20th step is
      // enough to catch it.
      if (step % 20 != 0) continue;
      const std::string fast = replay::dumpJson(state, world).dump();
      const std::string reference = replay::dumpJson(state, plain).dump();
      ASSERT_EQ(fast, reference) << "aim " << aim << " step " << step;
    }
  }
}

}  // namespace
}  // namespace lanivox
