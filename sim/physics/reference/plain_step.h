// A plain transcription of the physics step, kept as the yardstick of the real one: the same
// rules in the same order with the same arithmetic, but every test made and nothing remembered
// from one step to the next. The real step must give the same bits; the benchmark measures how
// much faster it is.
#pragma once

#include "sim/physics/world.h"

namespace lanivox::reference {

// One physics step of the whole world.
void plainStep(World& world);

}  // namespace lanivox::reference
