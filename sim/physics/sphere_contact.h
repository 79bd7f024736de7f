// The one contact test of the simulation, and the choice among a pin's four contacts.
#pragma once

#include <cstdint>

namespace lanivox {

// Depth by which two spheres overlap; 0 when they only touch or are apart.
float sphereOverlap(float ax, float ay, float az, float aRadius, float bx, float by, float bz,
                    float bRadius);

// The sphere (1 to 4) to respond to: the deepest, a tie going to the lower; 0 when no depth is
// positive.
std::int16_t deepestSphere(float d1, float d2, float d3, float d4);

}  // namespace lanivox
