// A freshly racked world for the physics tests.
#pragma once

#include "sim/physics/rack.h"
#include "sim/physics/random.h"
#include "sim/physics/world.h"

namespace lanivox::testing {

inline World rackedWorld(std::uint32_t seed = 1) {
  World world;
  seedRandom(world.random, seed);
  buildGutterRollPath(world);
  rackPins(world, kPinY, 1);
  return world;
}

// Takes every pin but `keep` out of play, so a test sees one pin (or two) alone.
inline void onlyInPlay(World& world, std::initializer_list<int> keep) {
  for (int i = 0; i < kPinCount; ++i) world.pins[i].inPlay = 0;
  for (int i : keep) world.pins[i].inPlay = 1;
}

}  // namespace lanivox::testing
