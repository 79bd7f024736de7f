// Setting the world up: the gutter roll path, the rack, and the pins' collision spheres.
#pragma once

#include <cstdint>

#include "sim/physics/world.h"

namespace lanivox {

inline constexpr float kPinY = 7.5f;

// Base points of the ten rack positions, head pin first.
struct RackSpot {
  float x;
  float z;
};
inline constexpr std::array<RackSpot, kPinCount> kRackSpots{{
    {0, 10}, {-6, 2}, {6, 2}, {-12, -6}, {0, -6}, {12, -6}, {-18, -14}, {-6, -14}, {6, -14},
    {18, -14}}};

void buildGutterRollPath(World& world);

// The rack's test of a fallen pin: out of play, or tilted at all.
bool isPinDown(const PinState& pin);

// Stands the pins up and puts the ball back at its start. fullRack 0 asks for a second ball's
// rack: only the pins still standing come back (unless every pin is down, then all do).
void rackPins(World& world, float pinY, std::int16_t fullRack);

// Places every pin's four collision spheres from its attitude and lift, and keeps them with their
// box in the step's memo (the contacts read the boxes there).
void placeCollisionSpheres(World& world);

}  // namespace lanivox
