#include <cmath>

#include "sim/physics/contact_responses.h"
#include "sim/physics/sphere_contact.h"

namespace lanivox {

SphereCentre sphereCentre(const PinState& pin, int k) {
  const Quaternion& offset = pin.spheres[k];
  return {static_cast<float>(pin.x + offset.x), static_cast<float>(offset.y),
          static_cast<float>(pin.z + offset.z)};
}

void sphereCentres(const PinState& pin, FourSpheres& spheres) {
  for (int k = 0; k < kSpheresPerPin; ++k) {
    const SphereCentre c = sphereCentre(pin, k);
    spheres.x[k] = c.x;
    spheres.y[k] = c.y;
    spheres.z[k] = c.z;
    spheres.r[k] = kSphereRadii[k];
  }
}

void ballPinResponse(World& world, float cx, float cy, float cz, float radius, std::int16_t pin,
                     double ballSpeedTerm) {
  PinState& p = world.pins[pin];
  BallState& b = world.ball;
  const double s = ballSpeedTerm;

  const float d = sphereOverlap(b.x, b.y, b.z, kBallRadius, cx, cy, cz, radius);
  if (d == 0) return;
  const float k = d / (radius + 4);

  // Direction from the ball's centre to the pin's base point, scaled by its larger component, so
  // the pin leaves with speed s on the dominant axis.
  const float dx = p.x - b.x;
  const float dz = p.z - b.z;
  const float m = std::fabs(dx) > std::fabs(dz) ? std::fabs(dx) : std::fabs(dz);
  // m is 0 only when both differences are: then neither axis below is handled.
  const double ux = m != 0 ? dx / m * s : 0.0;
  const double uz = m != 0 ? dz / m * s : 0.0;

  // Across the lane pin and ball move apart by the same distance.
  if (p.x != b.x) {
    const double push = k * std::fabs(double{cx - b.x});
    if (p.x > b.x) {
      p.x += push;
      b.x -= push;
    } else if (p.x < b.x) {
      p.x -= push;
      b.x += push;
    }
    p.vx = ux;
    b.vx += 0.25 * ux;
  }

  // Along the lane only the pin gives way.
  if (p.z != b.z) {
    const double push = k * std::fabs(double{cz - b.z});
    if (p.z > b.z) {
      p.z += push;
    } else if (p.z < b.z) {
      p.z -= push;
    }
    p.vz = uz;
  }

  // Only a hit on one of the two large, lower spheres starts the pin tipping.
  if (std::fabs(p.tiltX) != 90 && std::fabs(p.tiltZ) != 90 && radius != 1.5) {
    p.tiltSpeedX -= p.vz;
    p.tiltSpeedZ += p.vx;
  }
}

}  // namespace lanivox
