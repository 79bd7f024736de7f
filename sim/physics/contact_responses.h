// What a contact does: position correction plus replacement of the pins' velocities (not
// impulses; momentum is not conserved).
#pragma once

#include <cstdint>

#include "sim/physics/sphere_contact.h"
#include "sim/physics/world.h"

namespace lanivox {

// The ball against sphere (cx, cy, cz, radius) of pin `pin`. ballSpeedTerm is 4/11 of the ball's
// speed summed over both axes, taken once per step before the contacts.
void ballPinResponse(World& world, float cx, float cy, float cz, float radius, std::int16_t pin,
                     double ballSpeedTerm);

// Pin a against pin b, through their deepest pair of spheres. The roles are not symmetric: b is
// pushed first and a's push is measured from b's new position. False when no spheres overlap:
// then nothing has changed.
bool pinPinResponse(World& world, std::int16_t a, std::int16_t b);

// World centre of sphere k (0 to 3) of a pin: its base point plus the sphere's offset.
struct SphereCentre {
  float x;
  float y;
  float z;
};
SphereCentre sphereCentre(const PinState& pin, int k);
// All four, with their radii.
void sphereCentres(const PinState& pin, FourSpheres& spheres);

}  // namespace lanivox
