/*
 * Plays a scored game around the free simulation, through the hooks that the controls and the tick
 * call. Starting a game notes which pins stand, and physics steps then feed the ball to the shot
 * reading. The next request for a rack compares the pins still standing with those noted, scores
 * the difference and racks again, so a delivery is counted when a rack is asked for, not when the
 * pins fall. While the game is off, clicks and racks are left to the controls.
 */
#include "sim/app/game_session.h"

#include <algorithm>

#include "sim/app/control_state.h"
#include "sim/physics/rack.h"

namespace lanivox {
namespace {

// The ball has left its start since the last rack (a throw sets its speed down the lane).
bool thrown(const BallState& ball) { return ball.z != 20.0f || ball.vz != 0.0f; }

}  // namespace

GameSession::GameSession(int players) : players_(std::clamp(players, 1, game::kMaxPlayers)), game_(players_) {}

void GameSession::startGame(World& world, bool rackFirst) {
  on_ = true;
  game_ = game::Game(players_);
  last_ = {};
  shot_.reset();
  if (rackFirst) rackPins(world, kPinY, 1);
  standingAtRack_ = game::standingPins(world);
}

void GameSession::stop() { on_ = false; }

game::GameView GameSession::view(std::int32_t tickCount) const {
  if (!on_) return {};
  game::GameView view = game::viewOf(game_);
  view.last = last_;
  // The tick count wraps (timer_tick.cpp): the ticks between two counts are their difference
  // modulo 2^32, as the count itself is; an int32 subtraction across the wrap would overflow.
  const std::uint32_t since = static_cast<std::uint32_t>(tickCount) - static_cast<std::uint32_t>(lastTick_);
  // startGame() clears last_ but not lastTick_, so at serial 0 the difference means nothing and 0
  // is given.
  view.ticksSinceLast = last_.serial == 0 ? 0 : static_cast<std::int32_t>(since);
  return view;
}

void GameSession::beforeControls(ControlState& state, World& world) {
  if (keyDownThisTick(state, vk::kG)) {
    if (gKeyLatch_ == 0) {
      gKeyLatch_ = 1;
      if (on_) {
        stop();
      } else {
        startGameOnAFullRack(state, world);
      }
    }
  } else {
    gKeyLatch_ = 0;
  }
}

bool GameSession::takeLeftClick(ControlState& state, World& world) {
  if (!on_ || !game_.over()) return false;
  startGameOnAFullRack(state, world);
  return true;
}

void GameSession::startGameOnAFullRack(ControlState& state, World& world) {
  startGame(world, true);
  state.showCollisionSpheres.store(0, std::memory_order_relaxed);  // as every rack of the controls does
}

bool GameSession::takeRack(ControlState& state, World& world) {
  if (!on_) return false;
  // Counting comes before racking, which would replace the pins that the count reads. A rack asked
  // for with the ball still at its start scores nothing.
  if (thrown(world.ball) && !game_.over()) countDelivery(world, state.tickCount);
  rackByRules(world);
  return true;
}

void GameSession::afterStep(const World& world) {
  if (on_) shot_.observe(world.ball);
}

void GameSession::countDelivery(const World& world, std::int32_t tickCount) {
  const game::PinSet after = game::standingPins(world);
  const game::ScoreSheet& sheet = game_.currentSheet();
  game::DeliveryFeedback feedback;
  feedback.serial = last_.serial + 1;
  feedback.player = game_.currentPlayer();
  feedback.frame = sheet.frame();
  feedback.ball = sheet.ball();
  // With 10 pins noted at the rack and 3 left, this gives 7; the sheet is read before roll()
  // records them.
  feedback.pins = standingAtRack_.without(after).count();
  feedback.leave = after;
  const bool fresh = sheet.freshRack();
  feedback.strike = fresh && after.empty();
  // Without the pin test, a rack noted as empty would count as a spare.
  feedback.spare = !fresh && after.empty() && feedback.pins > 0;
  feedback.split = fresh && game::isSplit(after);
  feedback.shot = shot_.reading();
  game_.roll(feedback.pins, feedback.split);
  last_ = feedback;
  lastTick_ = tickCount;
}

void GameSession::rackByRules(World& world) {
  // Asked after the roll is recorded, so the rack suits the next delivery.
  const bool full = game_.over() || game_.currentSheet().freshRack();
  rackPins(world, kPinY, full ? 1 : 0);
  standingAtRack_ = game::standingPins(world);
  shot_.reset();
}

}  // namespace lanivox
