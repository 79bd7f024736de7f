// Field-by-field comparison of two worlds by their bits: +0 and -0 differ, a NaN equals the same
// NaN. Used to check the real step against the plain one.
#pragma once

#include <string>

#include "sim/physics/world.h"

namespace lanivox::reference {

// The first field whose bits differ, as "pins[3].tiltX", or empty when every field matches.
std::string firstDifference(const World& a, const World& b);

}  // namespace lanivox::reference
