// The world and the control state as JSON, with every number printed so that it reads back to
// the same float or double.
#pragma once

#include <nlohmann/json.hpp>

#include "sim/app/control_state.h"
#include "sim/game/game_view.h"
#include "sim/physics/world.h"

namespace lanivox::replay {

nlohmann::ordered_json ballJson(const BallState& ball);
nlohmann::ordered_json pinJson(const PinState& pin);

// {"tick","stepDivisor","cameraPitch","showCollisionSpheres","quitRequested","ball","pins",
//  "pinsDown"}; a pin is down when out of play or tilted.
nlohmann::ordered_json dumpJson(const ControlState& state, const World& world);
// The same, and a "game" key last when a game is on.
nlohmann::ordered_json dumpJson(const ControlState& state, const World& world, const game::GameView& game);

// {"players","currentPlayer","currentFrame","currentBall","over","sheets","last"}: players,
// frames and balls counted from 1 as a sheet shows them (the frame and ball to bowl next, null
// once the game is over); each sheet {"player","rolls","frames",
// "total"}, each frame {"marks","total"} with marks "X" "/" "-" "1".."9" (a split in brackets,
// "(8)") and total null until known; "last" the last delivery or null: {"player","frame","ball",
// "pins","leave","strike","spare","split","board","entryAngle","ticksSince"}, board null when the
// ball did not reach the head pin's line, 0 in a gutter.
nlohmann::ordered_json gameJson(const game::GameView& game);

}  // namespace lanivox::replay
