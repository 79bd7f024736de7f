#include "sim/physics/sphere_contact.h"

#include <cmath>

namespace lanivox {

float sphereOverlap(float ax, float ay, float az, float aRadius, float bx, float by, float bz,
                    float bRadius) {
  const float dx = ax - bx;
  const float dy = ay - by;
  const float dz = az - bz;
  const float sum = aRadius + bRadius;
  // Apart on one axis by clearly more than the radii: the distance can only be larger. The
  // slack keeps the answer the same as the full test's despite rounding.
  const float reach = sum + 0.001f;
  if (dx > reach || dx < -reach || dy > reach || dy < -reach || dz > reach || dz < -reach) {
    return 0.0f;
  }
  const double dist = std::sqrt(double{dx * dx + dy * dy + dz * dz});
  if (dist < sum) return static_cast<float>(sum - dist);
  return 0.0f;
}

void overlapsWithOneScalar(const FourSpheres& a, float bx, float by, float bz, float bRadius,
                           float depth[4]) {
  for (int j = 0; j < 4; ++j) {
    depth[j] = sphereOverlap(a.x[j], a.y[j], a.z[j], a.r[j], bx, by, bz, bRadius);
  }
}

void overlapsOfOneScalar(float ax, float ay, float az, float aRadius, const FourSpheres& b,
                         float depth[4]) {
  for (int j = 0; j < 4; ++j) {
    depth[j] = sphereOverlap(ax, ay, az, aRadius, b.x[j], b.y[j], b.z[j], b.r[j]);
  }
}

std::int16_t deepestSphere(float d1, float d2, float d3, float d4) {
  if (d1 > 0 && d1 >= d2 && d1 >= d3 && d1 >= d4) return 1;
  if (d2 > 0 && d2 >= d1 && d2 >= d3 && d2 >= d4) return 2;
  if (d3 > 0 && d3 >= d1 && d3 >= d2 && d3 >= d4) return 3;
  if (d4 > 0 && d4 >= d1 && d4 >= d2 && d4 >= d3) return 4;
  return 0;
}

}  // namespace lanivox
