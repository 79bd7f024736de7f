#pragma once

#include <cstdint>

#include "sim/physics/world.h"

namespace lanivox {

void seedRandom(RandomGenerator& generator, std::uint32_t seed);

// 0 to 32767: bits 16 to 30 of the next state.
std::int32_t drawRandom(RandomGenerator& generator);

}  // namespace lanivox
