// The contact dispatch skips bodies whose sphere boxes are apart, and the tilt pass skips
// upright pins that do not turn. Neither may change one bit: this runs whole throws through the
// plain step (sim/physics/reference), with every test made, next to the real step, and compares
// the worlds field by field after every step, and through the bit-exact dump as they go.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "sim/app/input_recording.h"
#include "sim/app/timer_tick.h"
#include "sim/physics/physics_step.h"
#include "sim/physics/rack.h"
#include "sim/physics/reference/plain_step.h"
#include "sim/physics/reference/same_bits.h"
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
      // Every field by its bits after every step: a difference that lasts one step only (a
      // contact flag, a sphere's unused component) shows too.
      ASSERT_EQ(reference::firstDifference(world, plain), "") << "aim " << aim << " step " << step;
      if (step % 20 != 0) continue;
      const std::string fast = replay::dumpJson(state, world).dump();
      const std::string reference = replay::dumpJson(state, plain).dump();
      ASSERT_EQ(fast, reference) << "aim " << aim << " step " << step;
    }
  }
}

// A world no throw reaches as such: pins scattered close together around the rack, sliding,
// tipped and tipping, some at the pit edge or dropping, and the ball among them.
World randomWorld(std::mt19937& random) {
  auto uniform = [&](double lo, double hi) {
    return static_cast<float>(std::uniform_real_distribution<double>(lo, hi)(random));
  };
  auto oneIn = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random) == 0; };
  World world;
  ControlState state;
  startSimulation(state, world, static_cast<std::uint32_t>(random()));
  for (PinState& pin : world.pins) {
    pin.x = uniform(-14, 14);
    pin.z = uniform(-24, 12);
    if (!oneIn(3)) {
      pin.vx = uniform(-0.2, 0.2);
      pin.vz = uniform(-0.2, 0.2);
    }
    if (!oneIn(3)) {
      pin.tiltX = oneIn(4) ? 90.0f : uniform(-89, 89);
      pin.tiltZ = uniform(-89, 89);
      setFromEuler(pin.orientation, pin.tiltX, 0.0f, pin.tiltZ);
      clampToQuarterTurn(pin.orientation);
    }
    if (oneIn(2)) {
      pin.tiltSpeedX = uniform(-0.5, 0.5);
      pin.tiltSpeedZ = uniform(-0.5, 0.5);
    }
    if (oneIn(6)) pin.edgeStage = static_cast<std::int16_t>(oneIn(2) ? 1 : 2);
    if (oneIn(8)) pin.state = 1;
    if (oneIn(10)) pin.inPlay = 0;
  }
  placeCollisionSpheres(world);
  world.ball.x = uniform(-12, 12);
  world.ball.z = uniform(0, 14);
  world.ball.vx = uniform(-0.3, 0.3);
  world.ball.vz = uniform(0, 0.4);
  return world;
}

// A change made from outside between steps, the same in both worlds: a pin set down elsewhere,
// pushed, turned, taken out of play, a re-rack, the ball moved.
void disturb(World& a, World& b, std::mt19937& random) {
  const int pin = std::uniform_int_distribution<int>(0, kPinCount - 1)(random);
  const int what = std::uniform_int_distribution<int>(0, 5)(random);
  const float value = std::uniform_real_distribution<float>(-1, 1)(random);
  for (World* world : {&a, &b}) {
    PinState& p = world->pins[pin];
    switch (what) {
      case 0: p.x += value; break;
      case 1: p.vz = value * 0.2f; break;
      case 2: rotateByEuler(p.orientation, value * 30, 0.0f, 0.0f); break;
      case 3: p.inPlay = p.inPlay == 0 ? 1 : 0; break;
      case 4: rackPins(*world, kPinY, 0); break;
      case 5: world->ball.x = value * 10; break;
    }
  }
}

TEST(EarlyOut, RandomWorldsGiveTheSameBitsAsThePlainStep) {
  std::mt19937 random(12);
  for (int trial = 0; trial < 40; ++trial) {
    World world = randomWorld(random);
    World plain = world;
    for (int step = 0; step < 2500; ++step) {
      if (step % 400 == 399) disturb(world, plain, random);
      stepPhysics(world);
      reference::plainStep(plain);
      const std::string difference = reference::firstDifference(world, plain);
      ASSERT_EQ(difference, "") << "world " << trial << " step " << step;
    }
  }
}

// The comparison itself must see a change of any one bit, or the tests above prove nothing.
TEST(EarlyOut, TheComparisonSeesOneBit) {
  std::mt19937 random(5);
  const World world = randomWorld(random);
  EXPECT_EQ(reference::firstDifference(world, world), "");
  World other = world;
  other.pins[7].spheres[2].y = std::nextafter(other.pins[7].spheres[2].y, 1e9);
  EXPECT_EQ(reference::firstDifference(world, other), "pins[7].spheres[2].y");
  other = world;
  other.ball.vz = -other.ball.vz;
  EXPECT_EQ(reference::firstDifference(world, other), "ball.vz");
  other = world;
  other.pins[0].lift = world.pins[0].lift == 0.0f ? -0.0f : 0.0f;
  EXPECT_EQ(reference::firstDifference(world, other), "pins[0].lift");
}

}  // namespace
}  // namespace lanivox
