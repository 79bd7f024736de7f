/*
 * Flattens a game into plain arrays and prints such a copy as one line of JSON. viewOf leaves the
 * delivery feedback at its defaults, where serial 0 means none yet.
 */
#include "sim/game/game_view.h"

namespace lanivox::game {

GameView viewOf(const Game& game) {
  GameView view;
  view.on = true;
  view.players = game.players();
  for (int p = 0; p < game.players(); ++p) {
    const std::span<const int> rolls = game.sheet(p).rolls();
    view.rows[p].rollCount = static_cast<int>(rolls.size());
    for (std::size_t r = 0; r < rolls.size() && r < view.rows[p].rolls.size(); ++r) view.rows[p].rolls[r] = rolls[r];
    view.rows[p].frames = game.sheet(p).frames();
    view.rows[p].total = game.sheet(p).knownTotal();
  }
  view.currentPlayer = game.currentPlayer();
  view.currentFrame = game.currentSheet().frame();
  view.currentBall = game.currentSheet().ball();
  view.over = game.over();
  return view;
}

std::string gameLogLine(const GameView& view) {
  std::string rolls;
  std::string totals;
  for (int p = 0; p < view.players; ++p) {
    const PlayerRow& row = view.rows[p];
    if (p > 0) {
      rolls += ',';
      totals += ',';
    }
    rolls += '[';
    // The comma goes before each roll but the first. One player with rolls 10, 3 and 4 gives
    // [10,3,4] and a total of 24: 17 for the strike frame, then 7.
    for (int r = 0; r < row.rollCount; ++r) rolls += (r > 0 ? "," : "") + std::to_string(row.rolls[r]);
    rolls += ']';
    totals += std::to_string(row.total);
  }
  return "{\"players\":" + std::to_string(view.players) + ",\"rolls\":[" + rolls + "],\"totals\":[" + totals + "]}";
}

}  // namespace lanivox::game
