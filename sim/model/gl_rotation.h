// Applies a quaternion attitude to the current GL matrix.
#pragma once

#include "sim/math/quaternion.h"

namespace lanivox {

// glRotatef by q's angle (degrees) about its axis.
void applyGlRotation(const Quaternion& q);

}  // namespace lanivox
