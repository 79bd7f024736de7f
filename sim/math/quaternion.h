// Rotations as unit quaternions in double precision, and the few operations the world needs.
//
// Angles in degrees come in as floats. The axis-angle form is single precision: axis, angle and
// the factors built from them are floats; only the four stored components are doubles.
// A new rotation about the fixed world axes is put on the left of the one it follows.
#pragma once

namespace lanivox {

struct Quaternion {
  double w = 1.0;
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  friend bool operator==(const Quaternion&, const Quaternion&) = default;
};

void setIdentity(Quaternion& q);
void copyComponents(const Quaternion& src, Quaternion& dst);
void normalize(Quaternion& q);

// q becomes the rotation by ax about x, then ay about y, then az about z (degrees, fixed axes).
void setFromEuler(Quaternion& q, float ax, float ay, float az);

// The product a·b: turning a point by it turns it by b first, then by a.
Quaternion multiply(const Quaternion& a, const Quaternion& b);

// q becomes setFromEuler(ax, ay, az)·q: the new turn is applied after q's, about the world axes.
void rotateByEuler(Quaternion& q, float ax, float ay, float az);

double norm(const Quaternion& q);

// The conjugate divided by the length (not the squared length), so the result is always a unit
// quaternion standing for the inverse rotation; the identity for a length below 1e-12.
Quaternion inverse(const Quaternion& q);

// Unit axis and angle in radians, 0 to 2π (a negative w gives an angle above π about q's own
// axis). A vector part too short to have a direction gives axis (1, 0, 0) and angle 0.
void toAxisAngle(const Quaternion& q, float& ax, float& ay, float& az, float& angle);

void setFromAxisAngle(Quaternion& q, float ax, float ay, float az, float angle);

// Limits q's angle to a quarter turn about its own axis; q is rebuilt either way.
void clampToQuarterTurn(Quaternion& q);

// Lowers q's angle by `degrees`, not below zero, about its own axis.
void reduceAngle(Quaternion& q, float degrees);

// What glRotatef needs to apply q: the angle in degrees and the axis.
struct GlRotation {
  float angleDegrees;
  float x;
  float y;
  float z;
};
GlRotation toGlRotation(const Quaternion& q);

}  // namespace lanivox
