// Game mode: a game of ten frames for one to four players played on the simulation, by the
// hooks the controls and the tick call. Tick thread only; the drawing reads view() copies.
//
// In game mode:
// - a delivery starts with the throw and ends at the next rack, whichever control asks for it
//   (left click once the ball is past the lane, right click, Enter); its pinfall is counted
//   then, by the rack's own down test, and the rack is the one the rules call for: a full rack
//   for a new frame, a new player's turn or a tenth-frame fill after a strike or spare, the
//   second ball's rack (the pins left standing) otherwise;
// - right click or Enter before a throw re-racks the same standing pins and counts nothing;
// - once the game is over every rack is a full one and a left click starts a new game (the
//   click throws nothing);
// - G starts a new game (with a full rack) when game mode is off and switches it off when on.
#pragma once

#include <cstdint>

#include "sim/app/game_hooks.h"
#include "sim/game/game_view.h"
#include "sim/game/pins.h"
#include "sim/game/scoring.h"
#include "sim/game/shot_feedback.h"

namespace lanivox {

class GameSession : public GameHooks {
 public:
  // Players for the games this session starts (1 to 4, clamped).
  explicit GameSession(int players = 1);

  // A new game on the world as it stands (a freshly racked world), or with a full rack first.
  void startGame(World& world, bool rackFirst);
  void stop();
  bool on() const { return on_; }
  int players() const { return players_; }
  const game::Game& game() const { return game_; }

  // The sheets and the last delivery; `tickCount` is the tick it is taken at.
  game::GameView view(std::int32_t tickCount) const;

  void beforeControls(ControlState& state, World& world) override;
  bool takeLeftClick(ControlState& state, World& world) override;
  bool takeRack(ControlState& state, World& world) override;
  void afterStep(const World& world) override;

 private:
  // G or the click after a game over: a full rack for a new game, the spheres hidden.
  void startGameOnAFullRack(ControlState& state, World& world);
  void countDelivery(const World& world, std::int32_t tickCount);
  void rackByRules(World& world);

  int players_;
  bool on_ = false;
  std::uint8_t gKeyLatch_ = 0;
  game::Game game_;
  game::PinSet standingAtRack_ = game::PinSet::all();
  game::ShotTracker shot_;
  game::DeliveryFeedback last_;
  std::int32_t lastTick_ = 0;
};

}  // namespace lanivox
