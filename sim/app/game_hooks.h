// Where a game played around the simulation joins the controls and the tick. With no hooks set
// the controls and the tick are exactly the free simulation. Tick thread only.
#pragma once

#include "sim/physics/world.h"

namespace lanivox {

struct ControlState;

class GameHooks {
 public:
  virtual ~GameHooks() = default;
  // At the start of every tick's controls (keys of the game's own).
  virtual void beforeControls(ControlState& state, World& world) = 0;
  // A left click; true when the game took it (no throw and no rack follow).
  virtual bool takeLeftClick(ControlState& state, World& world) = 0;
  // A control asks for a rack (left click past the lane, right click, Enter); true when the game
  // racked by its own rules instead.
  virtual bool takeRack(ControlState& state, World& world) = 0;
  // After every physics step.
  virtual void afterStep(const World& world) = 0;
};

}  // namespace lanivox
