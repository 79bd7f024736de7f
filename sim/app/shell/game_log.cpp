#include "sim/app/shell/game_log.h"

#include <cerrno>
#include <cstring>

namespace lanivox {

GameLog::~GameLog() {
  if (file_ != nullptr) std::fclose(file_);
}

bool GameLog::open(const std::string& path, std::string& error) {
  // Close-on-exec: the config tool started later must not hold the log open.
  file_ = std::fopen(path.c_str(), "ae");
  if (file_ == nullptr) {
    error = "cannot open " + path + " for appending: " + std::strerror(errno);
    return false;
  }
  return true;
}

bool GameEndWatch::see(const game::GameView& view) {
  const bool over = view.on && view.over;
  const bool ended = over && !over_;
  over_ = over;
  if (ended) {
    ++finished_.count;
    finished_.last = view;
  }
  return ended;
}

void GameLog::observe(const FinishedGames& finished) {
  if (finished.count == written_) return;
  // Games end minutes apart and the frame loop looks many times a second: the last one is the
  // only one not written yet.
  written_ = finished.count;
  if (file_ == nullptr) return;
  std::fputs((game::gameLogLine(finished.last) + "\n").c_str(), file_);
  std::fflush(file_);
}

}  // namespace lanivox
