/*
 * Tests the pin passes one by one, then the whole step that combines them with the ball and the
 * contact tests. movePins slides pins, bounces them off the side walls, stops them at the back
 * wall and lets them tip over the pit edge; tiltPins grows the tilt speeds and turns the attitude.
 * Contact flags set in one step are read by the tilt pass of the next, so the order of passes
 * within a step matters. State 0 is on the lane, and 1 is dropping.
 */
#include "sim/physics/physics_step.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sim/physics/contact_responses.h"
#include "tests/physics/world_fixture.h"

namespace lanivox {
namespace {

using testing::onlyInPlay;
using testing::rackedWorld;

TEST(MovePins, SideWallBouncesThePinBackByItsReversedVelocity) {
  World world = rackedWorld();
  PinState& pin = world.pins[9];
  pin.x = 29.9f;
  pin.vx = 0.5f;
  movePins(world);
  const float damped = static_cast<float>(0.5f * 0.995);
  EXPECT_EQ(pin.vx, static_cast<float>(damped * -0.95));
  EXPECT_NEAR(pin.vx, -0.472625, 1e-6);
  // The pin moves by its old speed first and then by the reversed one: 29.9 + 0.5 - 0.472625 =
  // 29.927375, which is back inside the wall.
  EXPECT_EQ(pin.x, 29.9f + 0.5f + pin.vx);
  EXPECT_NEAR(pin.x, 29.927, 1e-3);
}

TEST(MovePins, StillPinIsNotMovedEvenBeyondAWall) {
  World world = rackedWorld();
  // The pin has no velocity, and the wall is only applied to pins that move.
  world.pins[9].x = 31;
  movePins(world);
  EXPECT_EQ(world.pins[9].x, 31);
}

TEST(MovePins, BackWallStopsAPinThatDropsInTheSamePass) {
  World world = rackedWorld();
  PinState& pin = world.pins[6];
  pin.state = 1;
  pin.z = -35.5f;
  pin.vz = -1;
  pin.dropSpeed = 0.01f;
  pin.drop = -5;
  // The slide would reach -36.5, so z is held at -36 and vz cleared. The drop still runs in this
  // pass: it moves by the old speed, 0.01, and only then does that speed grow.
  movePins(world);
  EXPECT_EQ(pin.z, -36);
  EXPECT_EQ(pin.vz, 0);
  EXPECT_EQ(pin.state, 1);
  EXPECT_EQ(pin.drop, -5.01f);
  EXPECT_EQ(pin.dropSpeed, static_cast<float>(0.01f + 0.0005));
}

TEST(MovePins, UprightPinSlidingOverTheEdgeDropsWithoutEdgeStage) {
  World world = rackedWorld();
  PinState& pin = world.pins[7];
  pin.z = -22.4f;
  pin.vz = -0.2f;
  movePins(world);
  EXPECT_EQ(pin.state, 1);
  EXPECT_EQ(pin.edgeStage, 0);
  EXPECT_EQ(pin.drop, 0) << "it starts dropping in the next step";
  EXPECT_EQ(pin.orientation, (Quaternion{1, 0, 0, 0}));
  movePins(world);
  // Two more passes are made because a drop uses the speed held before it grows; a pin that starts
  // at 0 is first seen lower in the second.
  movePins(world);
  EXPECT_LT(pin.drop, 0);
}

TEST(MovePins, PinLyingTowardThePitPassesTheEdgeStages) {
  struct Case {
    float z;
    std::int16_t edgeStage;
    std::int16_t state;
  };
  // Laid a quarter turn about +x, the sphere centres lie 2.5, 6.25 and 10.5 toward +z.
  const Case cases[] = {{-24.9f, 0, 0}, {-25.1f, 1, 0}, {-28.7f, 1, 0}, {-28.8f, 2, 1},
                        {-32.9f, 2, 1}, {-33.1f, 0, 1}};
  for (const Case& c : cases) {
    World world = rackedWorld();
    PinState& pin = world.pins[4];
    setFromEuler(pin.orientation, 90, 0, 0);
    placeCollisionSpheres(world);
    // z may be set after the spheres are placed, because their positions are held relative to the
    // pin.
    pin.z = c.z;
    movePins(world);
    EXPECT_EQ(pin.edgeStage, c.edgeStage) << c.z;
    EXPECT_EQ(pin.state, c.state) << c.z;
    if (c.edgeStage == 1) {
      // While it hangs over the edge the pin is drawn toward the pit, starting from rest; stage 2
      // pulls three times as hard.
      EXPECT_EQ(pin.vz, static_cast<float>(0 - 0.00025));
    }
    if (c.edgeStage == 2) {
      EXPECT_EQ(pin.vz, static_cast<float>(0 - 0.00075));
    }
    if (c.edgeStage != 0) {
      float ax, ay, az, angle;
      toAxisAngle(pin.orientation, ax, ay, az, angle);
      // The pin was laid at exactly a quarter turn, so any smaller angle means it has begun to
      // rotate back.
      EXPECT_LT(angle, 1.5707964f) << "turned back toward upright";
    }
  }
}

TEST(MovePins, PinWithItsTopTowardThePitWaitsForItsLowestSphere) {
  World world = rackedWorld();
  PinState& pin = world.pins[4];
  setFromEuler(pin.orientation, -90, 0, 0);  // top toward -z
  placeCollisionSpheres(world);
  pin.z = -15;  // spheres 2, 3 past the edge; sphere 1 at -17.5 not
  movePins(world);
  EXPECT_EQ(pin.state, 0);
  EXPECT_EQ(pin.edgeStage, 0);
  // The lowest sphere is now at -20.1 - 2.5 = -22.6, beyond the edge.
  pin.z = -20.1f;  // now sphere 1 is past too
  movePins(world);
  EXPECT_EQ(pin.state, 1);
  EXPECT_EQ(pin.edgeStage, 0);
}

TEST(MovePins, PinInThePitThatSlidesPastTheBackWallStaysInThePit) {
  World world = rackedWorld();
  PinState& pin = world.pins[3];
  pin.state = 2;
  // A pin out of play is still moved by this pass.
  pin.inPlay = 0;
  pin.drop = -31;
  pin.z = -35.9f;
  pin.vz = -0.5f;
  movePins(world);
  // The back wall holds z at -36 but must not set the state back to 1, or a pin already lying in
  // the pit would start dropping again.
  EXPECT_EQ(pin.state, 2);
  EXPECT_EQ(pin.z, -36);
}

TEST(TiltPins, LimitTurnsTheAttitudeBackByTheOvershoot) {
  World world = rackedWorld();
  PinState& pin = world.pins[0];
  pin.tiltSpeedX = 2;
  pin.tiltX = 89;
  // Copied before the pass, which changes the pin's own attitude.
  Quaternion expected = pin.orientation;
  tiltPins(world);
  const float grown = static_cast<float>(2.0f * 1.0025);
  EXPECT_EQ(pin.tiltX, 90);
  EXPECT_EQ(pin.tiltSpeedX, 0);
  EXPECT_EQ(pin.tiltSpeedZ, 0);
  EXPECT_EQ(pin.lift, 2.5f);
  // The speed grows to 2.005, so the angle would be 91.005. It is set to 90, and the attitude is
  // turned by the difference, -1.005 degrees, which is why the axis found below points along -x.
  rotateByEuler(expected, 90 - (89 + grown), 0, 0);
  clampToQuarterTurn(expected);
  EXPECT_EQ(pin.orientation, expected);
  float ax, ay, az, angle;
  toAxisAngle(pin.orientation, ax, ay, az, angle);
  EXPECT_NEAR(angle * 180 / 3.14159265358979323846, 1.005, 1e-3);
  EXPECT_FLOAT_EQ(ax, -1);
}

TEST(TiltPins, ContactHalvesTheGrowthOfTheTiltSpeed) {
  World world = rackedWorld();
  world.pins[0].tiltSpeedZ = 1;
  world.pins[1].tiltSpeedZ = 1;
  world.pins[1].pinContact = 1;
  tiltPins(world);
  EXPECT_EQ(world.pins[0].tiltSpeedZ, static_cast<float>(1.0025));
  // Growth of 0.0025 per pass is halved to 0.00125 by the contact flag.
  EXPECT_EQ(world.pins[1].tiltSpeedZ, static_cast<float>(1.00125));
  EXPECT_EQ(world.pins[0].tiltZ, world.pins[0].tiltSpeedZ) << "angles advance by grown speeds";
}

TEST(TiltPins, AttitudeNeverExceedsAQuarterTurn) {
  World world = rackedWorld();
  PinState& pin = world.pins[2];
  pin.tiltSpeedX = 3;
  pin.tiltSpeedZ = 2;
  // At 3 degrees or more a pass the limit is met within 30 passes; the rest check that the pin
  // stays within its bounds after its speeds are cleared.
  for (int i = 0; i < 200; ++i) {
    tiltPins(world);
    float ax, ay, az, angle;
    toAxisAngle(pin.orientation, ax, ay, az, angle);
    ASSERT_LE(angle, 1.5707964f);
    ASSERT_LE(std::fabs(pin.tiltX), 90);
    ASSERT_LE(pin.lift, 2.5f);
  }
}

TEST(StepPhysics, ContactFlagOfAStepIsSeenByTheNextStepsTiltPass) {
  World world = rackedWorld();
  onlyInPlay(world, {0, 1});
  // At 4 apart the lowest spheres, radius 2.5 each, overlap by 1. The other pins are out of play
  // and cannot add contacts.
  world.pins[1].x = world.pins[0].x + 4;
  world.pins[1].z = world.pins[0].z;
  world.pins[0].tiltSpeedZ = 1;
  stepPhysics(world);
  EXPECT_EQ(world.pins[0].pinContact, 1);
  // Read after the first step, so that anything the contact did to the tilt speed is already
  // included.
  const float before = world.pins[0].tiltSpeedZ;
  stepPhysics(world);
  EXPECT_EQ(world.pins[0].tiltSpeedZ, static_cast<float>(before * 1.00125));
}

TEST(StepPhysics, InactiveBallTouchesNoPinButPinsStillCollide) {
  World world = rackedWorld();
  onlyInPlay(world, {0, 1});
  world.pins[1].x = world.pins[0].x + 4;
  world.pins[1].z = world.pins[0].z;
  world.ball.active = 0;
  world.ball.x = world.pins[0].x;
  // At distance 5 an active ball would reach the pin, as the radii add up to 6.5, and push it
  // toward -z.
  world.ball.z = world.pins[0].z + 5;
  stepPhysics(world);
  EXPECT_EQ(world.pins[0].vz, 0) << "no ball-pin response";
  EXPECT_EQ(world.pins[0].pinContact, 1) << "pin-pin responses still run";
}

TEST(StepPhysics, PinsOutOfPlayAreNotTested) {
  World world = rackedWorld();
  onlyInPlay(world, {0});
  world.pins[1].x = world.pins[0].x + 4;
  world.pins[1].z = world.pins[0].z;
  // The pin out of play is put within reach of both the other pin and the ball, so each kind of
  // contact test would show if it failed to skip it.
  world.ball.x = world.pins[1].x;
  world.ball.z = world.pins[1].z + 5;
  stepPhysics(world);
  EXPECT_EQ(world.pins[0].pinContact, 0);
  EXPECT_EQ(world.pins[1].vz, 0);
}

TEST(StepPhysics, StraightThrowKnocksPinsDownAndTheBallReachesThePit) {
  World world = rackedWorld(7);
  world.ball.x = 0;
  world.ball.vz = 0.4f;
  for (int i = 0; i < 30000; ++i) stepPhysics(world);
  int down = 0;
  // A pin counts as down if it has left play or leans at all, in either direction.
  for (const PinState& pin : world.pins) down += (pin.inPlay == 0 || pin.tiltX != 0 || pin.tiltZ != 0);
  EXPECT_GE(down, 5);
  EXPECT_EQ(world.ball.phase, 2);
  EXPECT_EQ(world.ball.y, -10);
}

TEST(StepPhysics, SameStartSameWorldBitForBit) {
  World a = rackedWorld(99);
  a.ball.x = 3;
  a.ball.vz = 0.4f;
  // Copied after setup, so both worlds start equal in every field that the comparison covers.
  World b = a;
  for (int i = 0; i < 20000; ++i) {
    // Stepping the two in turn would also expose state kept outside World, since each call would
    // then disturb the other run.
    stepPhysics(a);
    stepPhysics(b);
  }
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace lanivox
