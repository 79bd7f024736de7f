// What must hold of the world after every tick of play, whatever the input.
#pragma once

#include <optional>
#include <string>

#include "sim/physics/world.h"

namespace lanivox::soak {

// Checks `now` on its own (finite, in range, unit attitudes, near the rack) and against
// `before`, the world one tick earlier: phase, state and edgeStage only move forward and inPlay
// only goes from 1 to 0, unless `racked` says the controls re-racked in this tick.
// Returns the first broken rule as "field: detail", or nothing.
std::optional<std::string> checkWorld(const World& before, const World& now, bool racked);

}  // namespace lanivox::soak
