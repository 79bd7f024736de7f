// The log of finished games (lanesim --game-log FILE): one line a game, appended when it ends,
// with every player's rolls and total (game::gameLogLine). The tick sees each game end
// (GameEndWatch) and hands the frame loop the last one to end; the frame loop writes it (GameLog):
// the tick never waits on the file, and a game that ends and is followed by a new one between
// two frames is logged all the same.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "sim/game/game_view.h"

namespace lanivox {

// The games seen to end so far: how many, and the last of them as it ended.
struct FinishedGames {
  std::uint64_t count = 0;
  game::GameView last;
};

// Tick side: every view of the live game the tick takes.
class GameEndWatch {
 public:
  // True when `view` is of a game that has just ended (it is then finished().last).
  bool see(const game::GameView& view);
  const FinishedGames& finished() const { return finished_; }

 private:
  FinishedGames finished_;
  bool over_ = false;
};

class GameLog {
 public:
  GameLog() = default;
  GameLog(const GameLog&) = delete;
  GameLog& operator=(const GameLog&) = delete;
  ~GameLog();

  // Opens `path` for appending (created if missing); false with the reason in `error`.
  bool open(const std::string& path, std::string& error);
  // What the frame loop takes of the tick's GameEndWatch: a game not written yet is written,
  // flushed.
  void observe(const FinishedGames& finished);

 private:
  std::FILE* file_ = nullptr;
  std::uint64_t written_ = 0;  // the games ended so far that are logged
};

}  // namespace lanivox
