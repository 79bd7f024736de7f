#include <array>
#include <cmath>

#include "sim/physics/contact_responses.h"
#include "sim/physics/sphere_contact.h"

namespace lanivox {
namespace {

// Pushes b, then a, apart along one axis and sends them flying apart on it. `bPos` and `aPos`
// are the pins' coordinates on that axis, `bVel` and `aVel` their velocities.
void separateAlongAxis(float& bPos, float& aPos, float& bVel, float& aVel, float k, float m,
                       double fA, double fB) {
  if (bPos == aPos) return;
  const bool bAbove = bPos > aPos;
  const double pushB = 0.55 * k * std::fabs(double{bPos - aPos});
  bPos = static_cast<float>(bAbove ? bPos + pushB : bPos - pushB);
  // a's push is measured from b's new position, so it is the larger one.
  const double pushA = 0.55 * k * std::fabs(double{bPos - aPos});
  aPos = static_cast<float>(bAbove ? aPos - pushA : aPos + pushA);
  const float s = bPos - aPos;
  bVel = static_cast<float>(fB * s / m);
  aVel = static_cast<float>(-fA * s / m);
}

// A pin that is not lying flat starts tipping at least as fast as it is pushed.
void raiseTiltSpeeds(PinState& pin) {
  if (std::fabs(pin.tiltX) == 90 || std::fabs(pin.tiltZ) == 90) return;
  if (std::fabs(pin.tiltSpeedX) < std::fabs(pin.vz)) pin.tiltSpeedX = -pin.vz;
  if (std::fabs(pin.tiltSpeedZ) < std::fabs(pin.vx)) pin.tiltSpeedZ = pin.vx;
}

}  // namespace

bool pinPinResponse(World& world, std::int16_t a, std::int16_t b) {
  PinState& pa = world.pins[a];
  PinState& pb = world.pins[b];

  float best = 0;
  float rA = 0;
  float rB = 0;
  // The sixteen tests, four at a time: b's sphere i against each of a's.
  FourSpheres spheresA;
  FourSpheres spheresB;
  sphereCentres(pa, spheresA);
  sphereCentres(pb, spheresB);
  float depth[kSpheresPerPin][kSpheresPerPin];
  for (int i = 0; i < kSpheresPerPin; ++i) {
    overlapsWithOne(spheresA, spheresB.x[i], spheresB.y[i], spheresB.z[i], kSphereRadii[i],
                    depth[i]);
  }
  for (int i = 0; i < kSpheresPerPin; ++i) {
    for (int j = 0; j < kSpheresPerPin; ++j) {
      if (depth[i][j] > best) {
        best = depth[i][j];
        rA = kSphereRadii[j];
        rB = kSphereRadii[i];
      }
    }
  }
  if (!(best > 0)) return false;

  pa.pinContact = 1;
  pb.pinContact = 1;
  const float k = best / (rA + rB);

  const float dx = pb.x - pa.x;
  const float dz = pb.z - pa.z;
  // Scale of the direction, taken before the push. It is 0 only when the base points coincide,
  // and then neither axis is handled below.
  const float m = std::fabs(dx) > std::fabs(dz) ? std::fabs(dx) : std::fabs(dz);
  const double sA = (std::fabs(double{pa.vx}) + std::fabs(double{pa.vz})) * 0.4444444444444444;
  const double sB = (std::fabs(double{pb.vx}) + std::fabs(double{pb.vz})) * 0.4444444444444444;
  // Each pin keeps a quarter of its own speed and takes four fifths of the other's.
  const double fB = 0.25 * sB + 0.8 * sA;
  const double fA = 0.25 * sA + 0.8 * sB;

  separateAlongAxis(pb.x, pa.x, pb.vx, pa.vx, k, m, fA, fB);
  separateAlongAxis(pb.z, pa.z, pb.vz, pa.vz, k, m, fA, fB);

  raiseTiltSpeeds(pb);
  raiseTiltSpeeds(pa);
  return true;
}

}  // namespace lanivox
