/*
 * Calls the ball-pin response directly on a racked world, with one chosen pin sphere, and compares
 * the pin and ball afterwards. The response separates the two sideways, replaces the pin's
 * velocity with the contact direction scaled by a speed term, and may start the pin tipping. Each
 * test places the ball first, because respond reads the sphere centre from the pin as it stands at
 * that moment.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sim/physics/contact_responses.h"
#include "sim/physics/sphere_contact.h"
#include "tests/physics/world_fixture.h"

namespace lanivox {
namespace {

// The ball placed so that it overlaps sphere k (0-based) of pin p by some depth.
class BallPinContact : public ::testing::Test {
 protected:
  void SetUp() override { world_ = testing::rackedWorld(); }

  void respond(int pin, int k, double speedTerm) {
    const SphereCentre c = sphereCentre(world_.pins[pin], k);
    ballPinResponse(world_, c.x, c.y, c.z, kSphereRadii[k], static_cast<std::int16_t>(pin),
                    speedTerm);
  }

  World world_;
};

TEST_F(BallPinContact, StraightOnPushesThePinAlongTheLaneOnly) {
  PinState& pin = world_.pins[0];  // head pin at (0, 10)
  world_.ball.x = 0;
  world_.ball.z = 15;
  world_.ball.vx = 0.01f;
  const double s = 0.4 * 0.36363636363636365;
  respond(0, 0, s);
  // The whole speed term, about 0.1455, goes into -z, because the sideways distance is 0. For the
  // same reason the ball keeps its own sideways speed.
  EXPECT_EQ(pin.vz, static_cast<float>(-s));
  EXPECT_EQ(pin.vx, 0);
  EXPECT_EQ(pin.x, 0);
  EXPECT_EQ(world_.ball.x, 0);
  EXPECT_EQ(world_.ball.vx, 0.01f);
  EXPECT_LT(pin.z, 10) << "pushed away from the ball";
  EXPECT_EQ(world_.ball.z, 15) << "the ball does not give way along the lane";
  EXPECT_EQ(pin.tiltSpeedX, static_cast<float>(s)) << "pushed toward -z: positive tilt speed";
  EXPECT_EQ(pin.tiltSpeedZ, 0);
}

TEST_F(BallPinContact, PinOnTheRightMovesRightAndDeflectsTheBallLeft) {
  PinState& pin = world_.pins[0];
  world_.ball.x = -3;
  world_.ball.z = 12;
  const float ballX = world_.ball.x;
  const SphereCentre c = sphereCentre(pin, 0);
  const float d = sphereOverlap(ballX, 4, 12, 4, c.x, c.y, c.z, 2.5f);
  ASSERT_GT(d, 0);
  const float k = d / (2.5f + 4);
  // The shift is the overlap as a share of the summed radii, 6.5, times the sideways distance. Pin
  // and ball each move by that amount, in opposite directions.
  const double push = k * std::fabs(double{c.x - ballX});
  const double s = 0.1;

  respond(0, 0, s);
  EXPECT_EQ(pin.x, static_cast<float>(0 + push));
  EXPECT_EQ(world_.ball.x, static_cast<float>(ballX - push));
  // The direction is divided by its larger component, not by its length: (3, -2) becomes (1,
  // -2/3), giving about 0.1 and -0.0667.
  const double ux = 3.0f / 3.0f * s;  // dx = 3 dominates dz = -2
  EXPECT_EQ(pin.vx, static_cast<float>(ux));
  EXPECT_EQ(pin.vz, static_cast<float>(-2.0f / 3.0f * s));
  // The ball gets a quarter of the pin's speed, 0.025. It is positive although the ball is
  // deflected left, because the ball's vx runs opposite to x.
  EXPECT_EQ(world_.ball.vx, static_cast<float>(0.25 * ux));
  EXPECT_EQ(pin.tiltSpeedZ, pin.vx);
}

TEST_F(BallPinContact, UpperSpheresAndFlatPinsDoNotStartTipping) {
  struct Case {
    int sphere;
    float tiltX;
    float tiltZ;
  };
  // The upper spheres fail to tip an upright pin, and a pin already at 90 degrees in either
  // direction cannot be tipped by its lowest one.
  const Case cases[] = {{2, 0, 0}, {3, 0, 0}, {0, 90, 0}, {0, 0, -90}};
  for (const Case& c : cases) {
    world_ = testing::rackedWorld();
    PinState& pin = world_.pins[0];
    pin.tiltX = c.tiltX;
    pin.tiltZ = c.tiltZ;
    const SphereCentre centre = sphereCentre(pin, c.sphere);
    // An offset of (1, 0, 3) puts the centres about 3.16 apart, less than the ball's radius of 4,
    // so they overlap whichever sphere is used.
    world_.ball.x = centre.x + 1;
    world_.ball.y = centre.y;
    world_.ball.z = centre.z + 3;
    respond(0, c.sphere, 0.1);
    EXPECT_NE(pin.vz, 0) << "the pin is still pushed";
    EXPECT_EQ(pin.tiltSpeedX, 0) << c.sphere;
    EXPECT_EQ(pin.tiltSpeedZ, 0) << c.sphere;
  }
}

TEST_F(BallPinContact, VelocityIsReplacedNotAccumulated) {
  PinState& pin = world_.pins[0];
  world_.ball.x = 0;
  world_.ball.z = 14;
  respond(0, 0, 0.1);
  const float first = pin.vz;
  respond(0, 0, 0.05);
  // The second call leaves -0.05, not the sum -0.15.
  EXPECT_EQ(pin.vz, static_cast<float>(-0.05));
  EXPECT_NE(pin.vz, first);
}

TEST_F(BallPinContact, NoOverlapChangesNothing) {
  world_.ball.x = 0;
  // The head pin is at z 10, so the distance is at least 10 and exceeds the summed radii of 6.5.
  world_.ball.z = 20;
  const World before = world_;
  respond(0, 0, 0.1);
  EXPECT_EQ(world_, before);
}

TEST_F(BallPinContact, CoincidentBasePointLeavesVelocitiesAlone) {
  PinState& pin = world_.pins[0];
  // With both distances 0 there is no larger component to divide by; 0 / 0 would put NaN into the
  // velocities, so they have to stay as they were.
  world_.ball.x = pin.x;
  world_.ball.z = pin.z;
  pin.vx = 0.2f;
  pin.vz = -0.1f;
  respond(0, 0, 0.1);
  EXPECT_EQ(pin.vx, 0.2f);
  EXPECT_EQ(pin.vz, -0.1f);
  EXPECT_FALSE(std::isnan(world_.ball.vx));
}

}  // namespace
}  // namespace lanivox
