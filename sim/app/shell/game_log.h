// The log of finished games (lanesim --game-log FILE): one line a game, appended when it ends,
// with every player's rolls and total (game::gameLogLine). Main thread only: the tick never
// waits on the file.
#pragma once

#include <cstdio>
#include <string>

#include "sim/game/game_view.h"

namespace lanivox {

class GameLog {
 public:
  GameLog() = default;
  GameLog(const GameLog&) = delete;
  GameLog& operator=(const GameLog&) = delete;
  ~GameLog();

  // Opens `path` for appending (created if missing); false with the reason in `error`.
  bool open(const std::string& path, std::string& error);
  // Each view the frame loop takes: a game seen over for the first time is written, flushed.
  void observe(const game::GameView& view);

 private:
  std::FILE* file_ = nullptr;
  bool written_ = false;  // the game on screen is over and logged
};

}  // namespace lanivox
