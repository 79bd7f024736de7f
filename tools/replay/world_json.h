// The world and the control state as JSON, with every number printed so that it reads back to
// the same float or double.
#pragma once

#include <nlohmann/json.hpp>

#include "sim/app/control_state.h"
#include "sim/physics/world.h"

namespace lanivox::replay {

nlohmann::ordered_json ballJson(const BallState& ball);
nlohmann::ordered_json pinJson(const PinState& pin);

// {"tick","stepDivisor","cameraPitch","showCollisionSpheres","quitRequested","ball","pins",
//  "pinsDown"}; a pin is down when out of play or tilted.
nlohmann::ordered_json dumpJson(const ControlState& state, const World& world);

}  // namespace lanivox::replay
