#include "sim/physics/sphere_contact.h"

#include <cmath>

namespace lanivox {

float sphereOverlap(float ax, float ay, float az, float aRadius, float bx, float by, float bz,
                    float bRadius) {
  const float dx = ax - bx;
  const float dy = ay - by;
  const float dz = az - bz;
  const double dist = std::sqrt(double{dx * dx + dy * dy + dz * dz});
  const float sum = aRadius + bRadius;
  if (dist < sum) return static_cast<float>(sum - dist);
  return 0.0f;
}

std::int16_t deepestSphere(float d1, float d2, float d3, float d4) {
  if (d1 > 0 && d1 >= d2 && d1 >= d3 && d1 >= d4) return 1;
  if (d2 > 0 && d2 >= d1 && d2 >= d3 && d2 >= d4) return 2;
  if (d3 > 0 && d3 >= d1 && d3 >= d2 && d3 >= d4) return 3;
  if (d4 > 0 && d4 >= d1 && d4 >= d2 && d4 >= d3) return 4;
  return 0;
}

}  // namespace lanivox
