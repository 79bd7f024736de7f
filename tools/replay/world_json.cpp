/*
 * Turns the simulation's structs into ordered JSON trees, the small builders for quaternions,
 * marks and deliveries feeding the larger ones for the ball, the pins, the game and the whole
 * dump. Keys keep the order they are written in, and the soak run hashes the dumped text, so
 * adding, renaming or moving a key changes its hashes. The world is read as plain data, so nothing
 * may step it while a dump is built.
 */
#include "tools/replay/world_json.h"

namespace lanivox::replay {
namespace {

using nlohmann::ordered_json;

ordered_json quaternionJson(const Quaternion& q) { return ordered_json::array({q.w, q.x, q.y, q.z}); }

std::string markText(const game::BallMark& mark) {
  const std::string symbol(1, mark.symbol);
  return mark.split ? "(" + symbol + ")" : symbol;
}

ordered_json deliveryJson(const game::GameView& game) {
  const game::DeliveryFeedback& last = game.last;
  // Serial 0 yields null, so the "last" key is still present in the game's JSON when there is no
  // delivery to report.
  if (last.serial == 0) return nullptr;
  ordered_json leave = ordered_json::array();
  // Pins are numbered from 1 here, so the loop includes kPinCount itself; leaving pins 7 and 10
  // gives [7,10].
  for (int n = 1; n <= kPinCount; ++n) {
    if (last.leave.has(n)) leave.push_back(n);
  }
  // Both stay null without a shot. A shot in the gutter fills in the board but keeps the angle
  // null.
  ordered_json board = nullptr;
  ordered_json angle = nullptr;
  if (last.shot) {
    board = last.shot->board;
    if (!last.shot->inGutter) angle = last.shot->entryAngle;
  }
  // Player, frame and ball are held from 0 and written from 1, so a first delivery reads 1, 1, 1.
  // The library makes an object of a list whose entries are all pairs led by a string.
  return {
      {"player", last.player + 1}, {"frame", last.frame + 1}, {"ball", last.ball + 1},
      {"pins", last.pins},         {"leave", leave},          {"strike", last.strike},
      {"spare", last.spare},       {"split", last.split},     {"board", board},
      {"entryAngle", angle},       {"ticksSince", game.ticksSinceLast},
  };
}

}  // namespace

ordered_json ballJson(const BallState& ball) {
  return {
      {"x", ball.x},
      {"z", ball.z},
      {"y", ball.y},
      {"phase", ball.phase},
      {"active", ball.active},
      {"fallSpeed", ball.fallSpeed},
      {"orientation", quaternionJson(ball.orientation)},
      {"vx", ball.vx},
      {"vz", ball.vz},
      {"gutter", ball.gutter},
      {"hitBackWall", ball.hitBackWall},
      {"gutterRoll", ball.gutterRoll},
  };
}

ordered_json pinJson(const PinState& pin) {
  ordered_json spheres = ordered_json::array();
  for (const Quaternion& sphere : pin.spheres) spheres.push_back(quaternionJson(sphere));
  return {
      {"x", pin.x},
      {"z", pin.z},
      {"y", pin.y},
      {"vx", pin.vx},
      {"vz", pin.vz},
      {"state", pin.state},
      {"edgeStage", pin.edgeStage},
      {"dropSpeed", pin.dropSpeed},
      {"spin", pin.spin},
      {"inPlay", pin.inPlay},
      {"drop", pin.drop},
      {"tiltX", pin.tiltX},
      {"tiltZ", pin.tiltZ},
      {"tiltSpeedX", pin.tiltSpeedX},
      {"tiltSpeedZ", pin.tiltSpeedZ},
      {"pinContact", pin.pinContact},
      {"lift", pin.lift},
      {"orientation", quaternionJson(pin.orientation)},
      {"spheres", spheres},
  };
}

ordered_json dumpJson(const ControlState& state, const World& world) {
  // Relaxed loads make each value whole but promise nothing about their order relative to one
  // another.
  constexpr auto kRelaxed = std::memory_order_relaxed;
  ordered_json pins = ordered_json::array();
  int down = 0;
  for (const PinState& pin : world.pins) {
    pins.push_back(pinJson(pin));
    // One test per pin, so a pin both tilted and out of play counts once: two out of play and one
    // still tilting give 3.
    if (pin.inPlay == 0 || pin.tiltX != 0 || pin.tiltZ != 0) ++down;
  }
  return {
      {"tick", state.tickCount},
      {"stepDivisor", state.stepDivisor.load(kRelaxed)},
      {"cameraPitch", state.cameraPitch.load(kRelaxed)},
      {"showCollisionSpheres", state.showCollisionSpheres.load(kRelaxed)},
      {"quitRequested", state.quitRequested.load(kRelaxed)},
      {"ball", ballJson(world.ball)},
      {"pins", pins},
      {"pinsDown", down},
  };
}

ordered_json dumpJson(const ControlState& state, const World& world, const game::GameView& game) {
  ordered_json dump = dumpJson(state, world);
  // Assigning a new key appends it, so "game" follows "pinsDown"; with no game on, the dump is the
  // same as the shorter overload's.
  if (game.on) dump["game"] = gameJson(game);
  return dump;
}

ordered_json gameJson(const game::GameView& game) {
  ordered_json sheets = ordered_json::array();
  for (int p = 0; p < game.players; ++p) {
    const game::PlayerRow& row = game.rows[p];
    ordered_json rolls = ordered_json::array();
    for (int r = 0; r < row.rollCount; ++r) rolls.push_back(row.rolls[r]);
    ordered_json frames = ordered_json::array();
    for (const game::Frame& frame : row.frames) {
      ordered_json marks = ordered_json::array();
      // Entries past ballsBowled are not read, so a frame not yet begun still appears, with an
      // empty marks list.
      for (int b = 0; b < frame.ballsBowled; ++b) marks.push_back(markText(frame.balls[b]));
      frames.push_back({{"marks", marks}, {"total", frame.total ? ordered_json(*frame.total) : ordered_json(nullptr)}});
    }
    sheets.push_back({{"player", p + 1}, {"rolls", rolls}, {"frames", frames}, {"total", row.total}});
  }
  return {
      {"players", game.players},
      {"currentPlayer", game.currentPlayer + 1},
      {"currentFrame", game.over ? ordered_json(nullptr) : ordered_json(game.currentFrame + 1)},
      {"currentBall", game.over ? ordered_json(nullptr) : ordered_json(game.currentBall + 1)},
      {"over", game.over},
      {"sheets", sheets},
      {"last", deliveryJson(game)},
  };
}

}  // namespace lanivox::replay
