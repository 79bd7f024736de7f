// Boxes around the pins' collision spheres, to skip contact tests that cannot succeed.
//
// Bodies whose boxes are apart cannot overlap. The boxes carry a slack that covers the rounding
// of the sphere centres, so skipping a test never changes a result.
#pragma once

#include <array>

#include "sim/physics/world.h"

namespace lanivox {

struct SphereBox {
  double lo[3];  // x, y, z, relative to the body's base point (x, 0, z)
  double hi[3];
};

using SphereBoxes = std::array<SphereBox, kPinCount>;

// From the sphere offsets as placed; valid until they are placed again.
SphereBoxes pinSphereBoxes(const World& world);

SphereBox ballSphereBox(const BallState& ball);

bool boxesMeet(const SphereBox& a, float ax, float az, const SphereBox& b, float bx, float bz);

}  // namespace lanivox
