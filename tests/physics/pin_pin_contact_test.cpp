/*
 * Checks what one pinPinResponse call does to a pair of pins: position, velocity, tilt speed and
 * contact flag. A test places pins 0 and 1 with pair(), sets speeds or tilts on the World it
 * returns, makes the call and reads the same World back. Pins 5 apart are not in contact, so the
 * tests that need a contact place them closer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sim/physics/contact_responses.h"
#include "tests/physics/world_fixture.h"

namespace lanivox {
namespace {

// Two upright pins, a at (0, 0) and b at `bx`, `bz`.
World pair(float bx, float bz) {
  World world = testing::rackedWorld();
  world.pins[0].x = 0;
  world.pins[0].z = 0;
  world.pins[1].x = bx;
  world.pins[1].z = bz;
  return world;
}

TEST(PinPinContact, TouchingPinsAreNotInContact) {
  World world = pair(5, 0);
  const World before = world;
  pinPinResponse(world, 0, 1);
  EXPECT_EQ(world, before);
}

TEST(PinPinContact, RestingPinsFourApartArePushedApart) {
  World world = pair(4, 0);
  pinPinResponse(world, 0, 1);
  const PinState& a = world.pins[0];
  const PinState& b = world.pins[1];
  // b moves first, by 0.11 of the distance: 4 + 0.44 = 4.44. a then moves by 0.11 of the new
  // distance: 4.44 * 0.11 = 0.4884.
  EXPECT_FLOAT_EQ(b.x, 4.44f);
  EXPECT_FLOAT_EQ(a.x, -0.4884f) << "a's push is measured from b's new position";
  EXPECT_EQ(a.vx, 0);
  EXPECT_EQ(b.vx, 0);
  EXPECT_EQ(a.z, 0);
  EXPECT_EQ(b.z, 0);
  EXPECT_EQ(a.tiltSpeedX, 0);
  EXPECT_EQ(a.tiltSpeedZ, 0);
  EXPECT_EQ(a.pinContact, 1);
  EXPECT_EQ(b.pinContact, 1);
}

TEST(PinPinContact, MoverHandsFourFifthsOfItsSpeedToARestingPin) {
  World world = pair(0, -4);  // b lies toward the pit
  world.pins[0].vz = -0.3f;
  pinPinResponse(world, 0, 1);
  const PinState& a = world.pins[0];
  const PinState& b = world.pins[1];
  const double sA = 0.3 * 0.4444444444444444;
  const double k = 0.2;
  // k equals (5 - 4) / 5. With growth = 1.11 * 1.11 = 1.2321 and sA = 0.1333, b leaves at about
  // -0.1314 and a turns back at about +0.0411.
  const double growth = (1 + 0.55 * k) * (1 + 0.55 * k);
  EXPECT_NEAR(b.vz, -0.8 * sA * growth, 1e-6);
  EXPECT_NEAR(a.vz, 0.25 * sA * growth, 1e-6);
  EXPECT_EQ(b.tiltSpeedX, -b.vz) << "b pushed toward -z tips with a positive speed about x";
  EXPECT_EQ(a.tiltSpeedX, -a.vz);
}

TEST(PinPinContact, FasterTiltSpeedIsKept) {
  World world = pair(0, -4);
  world.pins[0].vz = -0.3f;
  // The push alone would give about +0.13, so a signed maximum would wrongly replace -5; the
  // larger magnitude has to win.
  world.pins[1].tiltSpeedX = -5;
  pinPinResponse(world, 0, 1);
  EXPECT_EQ(world.pins[1].tiltSpeedX, -5);
}

TEST(PinPinContact, FlatPinIsPushedButNotTipped) {
  World world = pair(0, -4);
  world.pins[1].tiltX = 90;
  world.pins[0].vz = -0.3f;
  pinPinResponse(world, 0, 1);
  EXPECT_NE(world.pins[1].vz, 0);
  EXPECT_EQ(world.pins[1].tiltSpeedX, 0);
  EXPECT_EQ(world.pins[1].tiltSpeedZ, 0);
}

TEST(PinPinContact, SecondOrderSeesTheFirstOrdersResult) {
  World world = pair(4.9f, 0);
  pinPinResponse(world, 0, 1);
  const World afterFirst = world;
  pinPinResponse(world, 1, 0);
  EXPECT_EQ(world, afterFirst) << "pushed apart, the pair no longer overlaps";
}

// With no offset there is no direction to push along, yet the contact is still flagged.
TEST(PinPinContact, CoincidentBasePointsGetNoNewVelocity) {
  World world = pair(0, 0);
  world.pins[0].vx = 0.1f;
  world.pins[1].vz = 0.2f;
  pinPinResponse(world, 0, 1);
  EXPECT_EQ(world.pins[0].vx, 0.1f);
  EXPECT_EQ(world.pins[1].vz, 0.2f);
  EXPECT_EQ(world.pins[0].pinContact, 1);
}

}  // namespace
}  // namespace lanivox
