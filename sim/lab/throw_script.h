// A lab throw written as a lanesim-replay script, so that any row of a sweep can be replayed,
// dumped and drawn: the seed, `place` for the start, the click, the cursor's motion tick by
// tick, and a dump at the end.
#pragma once

#include <string>

#include "sim/lab/throw_run.h"

namespace lanivox::lab {

// The throw's first `ticks` ticks; with traceTicks > 0 also a dump after each of the first
// traceTicks ticks.
std::string throwScript(const ThrowParams& params, int ticks, int traceTicks = 0);

}  // namespace lanivox::lab
