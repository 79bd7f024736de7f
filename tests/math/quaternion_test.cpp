/*
 * Pins down the conventions of the quaternion functions that the rest of the simulation relies on.
 * Euler angles and reduceAngle work in degrees, axis-angle functions in radians, and a product
 * applies its right-hand factor first. Several tests demand exact equality, because a turn of zero
 * must leave no rounding residue; the others allow for single-precision steps inside the
 * functions. The helpers build a quaternion from an axis and degrees, turn a point, and compare
 * components.
 */
#include "sim/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lanivox {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Compares component by component, so q and -q count as different although they describe the same
// rotation.
void expectNear(const Quaternion& q, double w, double x, double y, double z, double tolerance) {
  EXPECT_NEAR(q.w, w, tolerance);
  EXPECT_NEAR(q.x, x, tolerance);
  EXPECT_NEAR(q.y, y, tolerance);
  EXPECT_NEAR(q.z, z, tolerance);
}

Quaternion fromAxisAngleDegrees(float ax, float ay, float az, double degrees) {
  Quaternion q;
  setFromAxisAngle(q, ax, ay, az, static_cast<float>(degrees * kPi / 180));
  return q;
}

// Turns the point p by q, as the world does it: q·p·q⁻¹.
Quaternion turn(const Quaternion& q, double x, double y, double z) {
  // The point travels as a quaternion with w = 0, and its turned coordinates come back in x, y and
  // z. This needs q to have unit length.
  return multiply(multiply(q, Quaternion{0, x, y, z}), inverse(q));
}

TEST(Quaternion, EulerOfZeroIsExactlyTheIdentity) {
  // Starts from arbitrary values so that a component left unwritten would show.
  Quaternion q{0.3, 0.1, -0.2, 0.9};
  setFromEuler(q, 0, 0, 0);
  EXPECT_EQ(q, (Quaternion{1, 0, 0, 0}));

  Quaternion r{0.5, 0.5, -0.5, 0.5};
  const Quaternion before = r;
  rotateByEuler(r, 0, 0, 0);
  EXPECT_EQ(r, before);
}

TEST(Quaternion, EulerQuarterTurnsAboutEachAxis) {
  // A quaternion holds half the angle, so a 90 degree turn has the cosine and sine of 45 degrees,
  // both about 0.7071.
  const double c = std::cos(kPi / 4), s = std::sin(kPi / 4);
  Quaternion q;
  setFromEuler(q, 90, 0, 0);
  expectNear(q, c, s, 0, 0, 1e-7);
  setFromEuler(q, 0, 90, 0);
  expectNear(q, c, 0, s, 0, 1e-7);
  setFromEuler(q, 0, 0, 90);
  expectNear(q, c, 0, 0, s, 1e-7);
}

TEST(Quaternion, EulerTurnsAboutXThenYThenZ) {
  Quaternion rx, ry, rz, q;
  setFromEuler(rx, 30, 0, 0);
  setFromEuler(ry, 0, 40, 0);
  setFromEuler(rz, 0, 0, 50);
  setFromEuler(q, 30, 40, 50);
  // Read from the right: x first, then y, then z.
  const Quaternion composed = multiply(rz, multiply(ry, rx));
  expectNear(q, composed.w, composed.x, composed.y, composed.z, 1e-7);
}

TEST(Quaternion, RightHandedSense) {
  Quaternion q;
  setFromEuler(q, 0, 0, 90);  // a quarter turn about z takes +x to +y
  const Quaternion p = turn(q, 1, 0, 0);
  EXPECT_NEAR(p.x, 0, 1e-7);
  EXPECT_NEAR(p.y, 1, 1e-7);
}

TEST(Quaternion, MultiplyIsNotCommutativeAndRotateByEulerPutsTheNewTurnOnTheLeft) {
  Quaternion a, b;
  setFromEuler(a, 90, 0, 0);
  setFromEuler(b, 0, 0, 90);
  const Quaternion ab = multiply(a, b);
  const Quaternion ba = multiply(b, a);
  // Here ab is (0.5, 0.5, -0.5, 0.5) and ba is (0.5, 0.5, 0.5, 0.5), so the sum is about 1, all of
  // it from y.
  EXPECT_GT(std::fabs(ab.x - ba.x) + std::fabs(ab.y - ba.y) + std::fabs(ab.z - ba.z), 0.5);

  Quaternion q = b;
  rotateByEuler(q, 90, 0, 0);
  EXPECT_EQ(q, ab);
}

TEST(Quaternion, InverseDividesByTheLengthNotItsSquare) {
  // Dividing by the squared length would give 0.5 here. For unit quaternions the two rules agree;
  // a length of zero or nearly zero yields the identity instead of a division.
  EXPECT_EQ(inverse(Quaternion{2, 0, 0, 0}), (Quaternion{1, 0, 0, 0}));
  EXPECT_EQ(inverse(Quaternion{0, 0, 0, 0}), (Quaternion{1, 0, 0, 0}));
  EXPECT_EQ(inverse(Quaternion{1e-13, 0, 0, 0}), (Quaternion{1, 0, 0, 0}));
  const Quaternion i = inverse(Quaternion{0, 0, 3, 4});
  expectNear(i, 0, 0, -0.6, -0.8, 1e-15);
  EXPECT_NEAR(norm(Quaternion{1, 2, 2, 4}), 5, 1e-15);
}

TEST(Quaternion, ToAxisAngleGuards) {
  struct Case {
    Quaternion q;
    float ax, ay, az, angle;
  };
  // Without a vector part there is no axis to recover, so the x axis and angle 0 are reported,
  // even for w = -1. The last case has w = 0, which is a half turn.
  const Case cases[] = {
      {{1, 0, 0, 0}, 1, 0, 0, 0},
      {{-1, 0, 0, 0}, 1, 0, 0, 0},
      {{0, 0, 0, 0}, 1, 0, 0, 0},
      {{0, 0, 0, 1}, 0, 0, 1, static_cast<float>(kPi)},
  };
  for (const Case& c : cases) {
    float ax, ay, az, angle;
    toAxisAngle(c.q, ax, ay, az, angle);
    EXPECT_FLOAT_EQ(ax, c.ax);
    EXPECT_FLOAT_EQ(ay, c.ay);
    EXPECT_FLOAT_EQ(az, c.az);
    EXPECT_FLOAT_EQ(angle, c.angle);
  }
}

TEST(Quaternion, ToAxisAngleSurvivesWJustOutsideTheUnitRange) {
  float ax, ay, az, angle;
  // An arc cosine of a value beyond 1 would be NaN, so w has to be limited first. The small x
  // keeps the vector part from being zero, and so at w below -1 the angle is a full turn, not 0.
  toAxisAngle(Quaternion{1.0000000000000002, 1e-5, 0, 0}, ax, ay, az, angle);
  EXPECT_EQ(angle, 0.0f);
  toAxisAngle(Quaternion{-1.0000000000000002, 1e-5, 0, 0}, ax, ay, az, angle);
  EXPECT_FLOAT_EQ(angle, static_cast<float>(2 * kPi));
}

TEST(Quaternion, NegativeWGivesAnAngleAboveAHalfTurn) {
  float ax, ay, az, angle;
  const Quaternion q = fromAxisAngleDegrees(0, 0, 1, 300);
  // Half of 300 degrees is 150, whose cosine is about -0.866. The sign of w thus carries the long
  // way round, and it must survive the conversion back.
  ASSERT_LT(q.w, 0);
  toAxisAngle(q, ax, ay, az, angle);
  EXPECT_NEAR(angle, 300 * kPi / 180, 1e-5);
  EXPECT_FLOAT_EQ(az, 1);
}

TEST(Quaternion, SetFromAxisAngleOfTheDegenerateAxisIsExactlyTheIdentity) {
  Quaternion q{0.2, 0.3, 0.4, 0.5};
  setFromAxisAngle(q, 0, 0, 0, 0);
  EXPECT_EQ(q, (Quaternion{1, 0, 0, 0}));
  setFromAxisAngle(q, 1, 0, 0, 0);
  EXPECT_EQ(q, (Quaternion{1, 0, 0, 0}));
}

TEST(Quaternion, SetFromAxisAngleNormalisesTheAxisInSinglePrecision) {
  Quaternion q;
  // The axis has length 2 on purpose: unless it were scaled to 1 first, z would come out twice too
  // large.
  setFromAxisAngle(q, 0, 0, 2, static_cast<float>(kPi / 2));
  expectNear(q, std::cos(kPi / 4), 0, 0, std::sin(kPi / 4), 1e-7);
  // Components are float values stored in doubles.
  EXPECT_EQ(q.w, static_cast<double>(static_cast<float>(q.w)));
  // Narrowing to float and widening again changes nothing only if the value already fitted a
  // float.
  EXPECT_EQ(q.z, static_cast<double>(static_cast<float>(q.z)));
}

TEST(Quaternion, ClampToQuarterTurn) {
  struct Case {
    double degreesIn;
    double degreesOut;
  };
  // 300 becomes 90 because the angle is taken as it stands, not as 60 the other way.
  const Case cases[] = {{120, 90}, {60, 60}, {90, 90}, {0, 0}, {300, 90}};
  for (const Case& c : cases) {
    Quaternion q = fromAxisAngleDegrees(0, 0, 1, c.degreesIn);
    clampToQuarterTurn(q);
    const Quaternion expected = fromAxisAngleDegrees(0, 0, 1, c.degreesOut);
    expectNear(q, expected.w, expected.x, expected.y, expected.z, 1e-6);
  }
}

TEST(Quaternion, ClampKeepsTheRecordsOwnAxisForAnAngleAboveAHalfTurn) {
  // 300° about +z is 60° about -z the short way, but the clamp works on the long way round.
  Quaternion q = fromAxisAngleDegrees(0, 0, 1, 300);
  clampToQuarterTurn(q);
  float ax, ay, az, angle;
  toAxisAngle(q, ax, ay, az, angle);
  EXPECT_FLOAT_EQ(az, 1);
  EXPECT_NEAR(angle, kPi / 2, 1e-6);
}

TEST(Quaternion, ReduceAngleNeverGoesBelowZero) {
  Quaternion q = fromAxisAngleDegrees(1, 0, 0, 0.1);
  // 0.1 - 0.25 would be negative, which would turn the other way; the angle stops at 0 and the
  // result is the exact identity.
  reduceAngle(q, 0.25f);
  EXPECT_EQ(q, (Quaternion{1, 0, 0, 0}));

  Quaternion identity;
  reduceAngle(identity, 0.25f);
  EXPECT_EQ(identity, (Quaternion{1, 0, 0, 0}));

  Quaternion r = fromAxisAngleDegrees(0, 1, 0, 10);
  reduceAngle(r, 4);
  const Quaternion expected = fromAxisAngleDegrees(0, 1, 0, 6);
  expectNear(r, expected.w, expected.x, expected.y, expected.z, 1e-6);
}

TEST(Quaternion, GlRotation) {
  const GlRotation identity = toGlRotation(Quaternion{1, 0, 0, 0});
  EXPECT_EQ(identity.angleDegrees, 0.0f);
  EXPECT_EQ(identity.x, 1.0f);
  EXPECT_EQ(identity.y, 0.0f);
  EXPECT_EQ(identity.z, 0.0f);

  const GlRotation quarter = toGlRotation(fromAxisAngleDegrees(0, 1, 0, 90));
  EXPECT_NEAR(quarter.angleDegrees, 90, 1e-4);
  EXPECT_FLOAT_EQ(quarter.y, 1);
}

TEST(Quaternion, CopyComponentsCopiesFromTheFirstArgument) {
  const Quaternion src{0.1, 0.2, 0.3, 0.4};
  Quaternion dst;
  // The source comes first, the reverse of memcpy. Four different values make a swapped component
  // visible.
  copyComponents(src, dst);
  EXPECT_EQ(dst, src);
  Quaternion id{5, 5, 5, 5};
  setIdentity(id);
  EXPECT_EQ(id, (Quaternion{1, 0, 0, 0}));
}

TEST(Quaternion, NormalizeScalesToUnitLength) {
  Quaternion q{1, 2, 2, 4};
  normalize(q);
  // The length is the root of 1 + 4 + 4 + 16, which is 5, so each component is divided by 5.
  expectNear(q, 0.2, 0.4, 0.4, 0.8, 1e-15);
}

}  // namespace
}  // namespace lanivox
