/*
 * Builds, combines and limits rotations held as quaternions with double components. Functions that
 * change the size of a turn go through axis and angle: toAxisAngle takes the quaternion apart, the
 * angle is adjusted, and setFromAxisAngle puts it back together. Euler angles come in as degrees,
 * while axis-angle values are in radians until toGlRotation converts them.
 */
#include "sim/math/quaternion.h"

#include <algorithm>
#include <cmath>

namespace lanivox {
namespace {

constexpr float kHalfDegreeInRadians = 0.008726646f;  // π/360
constexpr float kDegreeInRadians = 0.017453292f;      // π/180
constexpr float kRadianInDegrees = 57.295776f;        // 180/π
constexpr float kQuarterTurn = 1.5707964f;            // π/2

}  // namespace

void setIdentity(Quaternion& q) {
  q.w = 1.0;
  q.x = 0.0;
  q.y = 0.0;
  q.z = 0.0;
}

void copyComponents(const Quaternion& src, Quaternion& dst) {
  dst.w = src.w;
  dst.x = src.x;
  dst.y = src.y;
  dst.z = src.z;
}

// q must not be all zero, or the division yields no usable number.
void normalize(Quaternion& q) {
  const double s = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  const double k = 1.0 / std::sqrt(s);
  q.w *= k;
  q.x *= k;
  q.y *= k;
  q.z *= k;
}

// Turns about x first, then y, then z, in fixed axes. Half angles are used because a quaternion
// holds the sine and cosine of half the turn.
void setFromEuler(Quaternion& q, float ax, float ay, float az) {
  const float hx = ax * kHalfDegreeInRadians;
  const float hy = ay * kHalfDegreeInRadians;
  const float hz = az * kHalfDegreeInRadians;
  const double cx = std::cos(double{hx}), sx = std::sin(double{hx});
  const double cy = std::cos(double{hy}), sy = std::sin(double{hy});
  const double cz = std::cos(double{hz}), sz = std::sin(double{hz});
  q.w = cx * cy * cz + sx * sy * sz;
  q.x = sx * cy * cz - cx * sy * sz;
  q.y = cx * sy * cz + sx * cy * sz;
  q.z = cx * cy * sz - sx * sy * cz;
  normalize(q);
}

// The order matters: the product turns by b first and then by a.
Quaternion multiply(const Quaternion& a, const Quaternion& b) {
  Quaternion r;
  r.w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
  r.x = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
  r.y = a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z;
  r.z = a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x;
  return r;
}

void rotateByEuler(Quaternion& q, float ax, float ay, float az) {
  Quaternion r;
  setIdentity(r);
  setFromEuler(r, ax, ay, az);
  // The new turn stands on the left, so it is applied after q and about the fixed axes, not q's
  // own.
  q = multiply(r, q);
}

double norm(const Quaternion& q) {
  return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
}

Quaternion inverse(const Quaternion& q) {
  const double n = norm(q);
  Quaternion r;
  if (std::fabs(n) < 1e-12) return r;
  const double k = 1.0 / n;
  r.w = k * q.w;
  r.x = -k * q.x;
  r.y = -k * q.y;
  r.z = -k * q.z;
  return r;
}

void toAxisAngle(const Quaternion& q, float& ax, float& ay, float& az, float& angle) {
  const double s = q.x * q.x + q.y * q.y + q.z * q.z;
  // With almost no turn the axis is undefined, so x is chosen with angle 0 to avoid dividing by
  // about zero.
  if (s < 1e-12) {
    ax = 1.0f;
    ay = 0.0f;
    az = 0.0f;
    angle = 0.0f;
    return;
  }
  const double k = 1.0 / std::sqrt(s);
  ax = static_cast<float>(k * q.x);
  ay = static_cast<float>(k * q.y);
  az = static_cast<float>(k * q.z);
  // Rounding can carry w of a unit record just outside [-1, 1], where acos has no value.
  angle = static_cast<float>(2.0 * std::acos(std::clamp(q.w, -1.0, 1.0)));
}

void setFromAxisAngle(Quaternion& q, float ax, float ay, float az, float angle) {
  float l = ax * ax + ay * ay + az * az;
  // Keeps k finite for a zero axis; x, y and z then come out 0 instead of NaN.
  if (l == 0.0f) l = static_cast<float>(1e-12);
  const float k = static_cast<float>(1.0 / std::sqrt(double{l}));
  const double h = angle * 0.5;
  const float f = static_cast<float>(std::sin(h) * k);
  const float c = static_cast<float>(std::cos(h));
  q.w = c;
  q.x = ax * f;
  q.y = ay * f;
  q.z = az * f;
}

void clampToQuarterTurn(Quaternion& q) {
  float ax, ay, az, angle;
  toAxisAngle(q, ax, ay, az, angle);
  if (angle > kQuarterTurn) angle = kQuarterTurn;
  setFromAxisAngle(q, ax, ay, az, angle);
}

void reduceAngle(Quaternion& q, float degrees) {
  float ax, ay, az, angle;
  toAxisAngle(q, ax, ay, az, angle);
  angle = angle - degrees * kDegreeInRadians;
  // Stops at no turn instead of turning the other way: 30 degrees reduced by 45 gives 0, and by 10
  // gives 20 about the same axis.
  if (angle < 0.0f) angle = 0.0f;
  setFromAxisAngle(q, ax, ay, az, angle);
}

GlRotation toGlRotation(const Quaternion& q) {
  GlRotation r;
  float angle;
  toAxisAngle(q, r.x, r.y, r.z, angle);
  r.angleDegrees = angle * kRadianInDegrees;
  return r;
}

}  // namespace lanivox
