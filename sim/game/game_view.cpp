#include "sim/game/game_view.h"

namespace lanivox::game {

GameView viewOf(const Game& game) {
  GameView view;
  view.on = true;
  view.players = game.players();
  for (int p = 0; p < game.players(); ++p) {
    const std::vector<int>& rolls = game.sheet(p).rolls();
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

}  // namespace lanivox::game
