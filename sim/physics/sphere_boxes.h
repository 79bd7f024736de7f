// Boxes around the pins' collision spheres, to skip contact tests that cannot succeed.
//
// Bodies whose boxes are apart cannot overlap. The boxes carry a slack that covers the rounding
// of the sphere centres, so skipping a test never changes a result.
#pragma once

#include <array>

#include "sim/physics/world.h"

namespace lanivox {

using SphereBoxes = std::array<SphereBox, kPinCount>;

// From the sphere offsets as placed; valid until they are placed again.
SphereBoxes pinSphereBoxes(const World& world);
SphereBox pinSphereBox(const PinState& pin);

SphereBox ballSphereBox(const BallState& ball);

inline bool boxesMeet(const SphereBox& a, float ax, float az, const SphereBox& b, float bx,
                      float bz) {
  const double aBase[3] = {ax, 0, az};
  const double bBase[3] = {bx, 0, bz};
  for (int axis = 0; axis < 3; ++axis) {
    if (aBase[axis] + a.hi[axis] < bBase[axis] + b.lo[axis]) return false;
    if (bBase[axis] + b.hi[axis] < aBase[axis] + a.lo[axis]) return false;
  }
  return true;
}

}  // namespace lanivox
