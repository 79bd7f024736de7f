/*
 * Builds boxes relative to a body's base point, so they stay usable while the body only slides in
 * x and z; a pin's box follows its sphere offsets.
 */
#include "sim/physics/sphere_boxes.h"

#include <algorithm>

namespace lanivox {
namespace {

// Far more than a sphere centre's rounding error anywhere near the lane.
constexpr double kBoxSlack = 0.01;

}  // namespace

SphereBox pinSphereBox(const PinState& pin) {
  // Starts inside out, so the first sphere sets every bound.
  SphereBox box{{1e30, 1e30, 1e30}, {-1e30, -1e30, -1e30}};
  for (int k = 0; k < kSpheresPerPin; ++k) {
    const double centre[3] = {pin.spheres[k].x, pin.spheres[k].y, pin.spheres[k].z};
    for (int axis = 0; axis < 3; ++axis) {
      box.lo[axis] = std::min(box.lo[axis], centre[axis] - kSphereRadii[k] - kBoxSlack);
      box.hi[axis] = std::max(box.hi[axis], centre[axis] + kSphereRadii[k] + kBoxSlack);
    }
  }
  return box;
}

SphereBoxes pinSphereBoxes(const World& world) {
  SphereBoxes boxes;
  for (int i = 0; i < kPinCount; ++i) boxes[i] = pinSphereBox(world.pins[i]);
  return boxes;
}

SphereBox ballSphereBox(const BallState& ball) {
  const double r = kBallRadius + kBoxSlack;
  // The base point has height 0, so only y carries the ball's position.
  return {{-r, ball.y - r, -r}, {r, ball.y + r, r}};
}

}  // namespace lanivox
