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

void GameLog::observe(const game::GameView& view) {
  const bool over = view.on && view.over;
  if (over && !written_ && file_ != nullptr) {
    std::fputs((game::gameLogLine(view) + "\n").c_str(), file_);
    std::fflush(file_);
  }
  written_ = over;
}

}  // namespace lanivox
