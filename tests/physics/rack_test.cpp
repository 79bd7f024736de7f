/*
 * Checks the state rackPins leaves behind, the random generator that supplies the pin spins, the
 * placing of collision spheres and the gutter roll table. Most tests take a World from
 * rackedWorld, which seeds the generator before racking; some then disturb it and rack again with
 * a last argument of 0, the second-ball rack. Expected spins come from a separate generator in the
 * same state as the world's, so the number and order of draws are checked along with the values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics/world_fixture.h"

namespace lanivox {
namespace {

using testing::rackedWorld;

// Sphere positions are relative to the pin's own spot, which is why x and z are near 0 for a pin
// anywhere in the rack.
void expectUprightSpheres(const PinState& pin) {
  for (int k = 0; k < kSpheresPerPin; ++k) {
    EXPECT_NEAR(pin.spheres[k].x, 0, 1e-12);
    EXPECT_NEAR(pin.spheres[k].y, kSphereHeights[k], 1e-12);
    EXPECT_NEAR(pin.spheres[k].z, 0, 1e-12);
  }
}

void expectBallAtStart(const BallState& ball) {
  EXPECT_EQ(ball.x, 10);
  EXPECT_EQ(ball.y, 4);
  EXPECT_EQ(ball.z, 20);
  EXPECT_EQ(ball.vx, 0);
  EXPECT_EQ(ball.vz, 0);
  EXPECT_EQ(ball.phase, 0);
  EXPECT_EQ(ball.active, 1);
  EXPECT_EQ(ball.gutter, 0);
  EXPECT_EQ(ball.hitBackWall, 0);
  EXPECT_EQ(ball.fallSpeed, 0);
  EXPECT_EQ(ball.gutterRoll, 0);
  EXPECT_EQ(ball.orientation, (Quaternion{1, 0, 0, 0}));
}

TEST(Random, LinearCongruentialSequence) {
  RandomGenerator generator;
  EXPECT_EQ(generator.state, 1u);
  // state 1 -> 1 * 214013 + 2531011 = 2745024; bits 16..30 give 41.
  EXPECT_EQ(drawRandom(generator), 41);
  // The largest seed makes the 32-bit product wrap: the next state is 2316998, whose bits 16..30
  // give 35.
  seedRandom(generator, 0xFFFFFFFFu);
  const std::uint32_t next = 0xFFFFFFFFu * 214013u + 2531011u;
  EXPECT_EQ(drawRandom(generator), static_cast<std::int32_t>((next >> 16) & 0x7FFF));
  for (int i = 0; i < 1000; ++i) {
    const std::int32_t r = drawRandom(generator);
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 32767);
  }
}

TEST(Rack, FullRackStandsEveryPinOnItsSpotWithItsSpheresUpright) {
  const World world = rackedWorld(12345);
  RandomGenerator expected;
  seedRandom(expected, 12345);
  for (int i = 0; i < kPinCount; ++i) {
    const PinState& pin = world.pins[i];
    EXPECT_EQ(pin.x, kRackSpots[i].x);
    EXPECT_EQ(pin.z, kRackSpots[i].z);
    EXPECT_EQ(pin.y, 7.5f);
    EXPECT_EQ(pin.inPlay, 1);
    // The division is in integers, so the largest draw gives 32767 * 360 / 32768 = 359 and a spin
    // stays within 0..359.
    EXPECT_EQ(pin.spin, drawRandom(expected) * 360 / 32768) << "one draw per pin, in pin order";
    EXPECT_EQ(pin.orientation, (Quaternion{1, 0, 0, 0}));
    expectUprightSpheres(pin);
  }
  expectBallAtStart(world.ball);
}

TEST(Rack, SecondBallRackSweepsTiltedPinsAndRespotsUprightOnes) {
  World world = rackedWorld();
  const RandomGenerator before = world.random;
  world.pins[0].tiltX = 1e-30f;  // the smallest tilt counts as down
  world.pins[1].tiltZ = -45;
  world.pins[2].x = 3;  // slid away upright
  world.pins[2].vz = -0.5f;
  world.pins[3].inPlay = 0;  // dropped into the pit upright
  world.pins[3].drop = -31;
  world.pins[3].state = 2;
  const std::int16_t spin5 = world.pins[5].spin;
  // The ball is moved as well, so the final check proves that a second-ball rack also resets it.
  world.ball.z = -30;
  world.ball.phase = 2;

  rackPins(world, kPinY, 0);

  EXPECT_EQ(world.random, before) << "a second-ball rack draws nothing";
  EXPECT_EQ(world.pins[0].inPlay, 0);
  EXPECT_EQ(world.pins[1].inPlay, 0);
  EXPECT_EQ(world.pins[2].inPlay, 1);
  EXPECT_EQ(world.pins[2].x, 6);
  EXPECT_EQ(world.pins[2].vz, 0);
  // A pin already out of play stays out, but its drop and state are still cleared.
  EXPECT_EQ(world.pins[3].inPlay, 0);
  EXPECT_EQ(world.pins[3].drop, 0);
  EXPECT_EQ(world.pins[3].state, 0);
  EXPECT_EQ(world.pins[5].spin, spin5);
  for (const PinState& pin : world.pins) {
    EXPECT_EQ(pin.tiltX, 0);
    EXPECT_EQ(pin.tiltZ, 0);
    expectUprightSpheres(pin);
  }
  expectBallAtStart(world.ball);
}

TEST(Rack, SecondBallRackAfterANoPinThrowKeepsAllTen) {
  World world = rackedWorld();
  rackPins(world, kPinY, 0);
  for (const PinState& pin : world.pins) EXPECT_EQ(pin.inPlay, 1);
}

TEST(Rack, SecondBallRackWithEveryPinDownIsAFullRack) {
  World world = rackedWorld();
  for (int i = 0; i < kPinCount; ++i) {
    // Even pins are out of play and odd ones are tilted, so both ways of being down are covered.
    if (i % 2 == 0) world.pins[i].inPlay = 0;
    else world.pins[i].tiltZ = 90;
  }
  // Copied before the rack, because racking advances world.random.
  RandomGenerator expected = world.random;
  rackPins(world, kPinY, 0);
  for (const PinState& pin : world.pins) {
    EXPECT_EQ(pin.inPlay, 1);
    EXPECT_EQ(pin.spin, drawRandom(expected) * 360 / 32768);
  }
}

TEST(Rack, SameSeedSameSpinsDifferentSeedOthers) {
  const World a = rackedWorld(1700000000);
  const World b = rackedWorld(1700000000);
  const World c = rackedWorld(1700000001);
  EXPECT_EQ(a, b);
  bool differs = false;
  // One differing pin is enough, and the first would not do: these seeds give first draws of 28462
  // and 28466, and both scale to a spin of 312.
  for (int i = 0; i < kPinCount; ++i) differs |= a.pins[i].spin != c.pins[i].spin;
  EXPECT_TRUE(differs);
}

TEST(Rack, CollisionSpheresFollowTheAttitudeAndLift) {
  World world = rackedWorld();
  PinState& pin = world.pins[4];
  setFromEuler(pin.orientation, 90, 0, 0);  // a quarter turn about +x lays the pin toward +z
  pin.lift = 2.5f;
  // Changing orientation or lift does not move the spheres until this call. The quarter turn takes
  // a sphere from (0, h, 0) to (0, 0, h), and the lift then raises y to 2.5.
  placeCollisionSpheres(world);
  for (int k = 0; k < kSpheresPerPin; ++k) {
    EXPECT_NEAR(pin.spheres[k].x, 0, 1e-6);
    EXPECT_NEAR(pin.spheres[k].y, 2.5, 1e-6);
    EXPECT_NEAR(pin.spheres[k].z, kSphereHeights[k], 1e-6);
  }
}

TEST(GutterRollPath, FirstAndLastEntries) {
  const World world = rackedWorld();
  EXPECT_NEAR(world.gutterRollPath[0].x, 0, 1e-12);
  EXPECT_NEAR(world.gutterRollPath[0].y, 4, 1e-12);
  // At 89 degrees x is -3.9994 - 0.0075 * 89 = -4.667, and y is 0.0698 - 0.01 * 89 = -0.820.
  EXPECT_NEAR(world.gutterRollPath[89].x, -4.667, 1e-3);
  EXPECT_NEAR(world.gutterRollPath[89].y, -0.820, 1e-3);
  for (int i = 0; i < kGutterRollSteps; ++i) {
    const double degrees = i * 3.14159265358979323846 / 180;
    EXPECT_NEAR(world.gutterRollPath[i].x, -4 * std::sin(degrees) - 0.0075 * i, 1e-5) << i;
    EXPECT_NEAR(world.gutterRollPath[i].y, 4 * std::cos(degrees) - 0.01 * i, 1e-5) << i;
  }
}

}  // namespace
}  // namespace lanivox
