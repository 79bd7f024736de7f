/*
 * Steps a 32-bit linear congruential generator held by the caller, so equal seeds give equal
 * draws.
 */
#include "sim/physics/random.h"

namespace lanivox {

void seedRandom(RandomGenerator& generator, std::uint32_t seed) { generator.state = seed; }

std::int32_t drawRandom(RandomGenerator& generator) {
  generator.state = generator.state * 214013u + 2531011u;
  return static_cast<std::int32_t>((generator.state >> 16) & 0x7FFFu);
}

}  // namespace lanivox
