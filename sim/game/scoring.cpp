#include "sim/game/scoring.h"

#include <algorithm>

namespace lanivox::game {
namespace {

BallMark markOf(int pins, int standingBefore, bool firstOnRack, bool split) {
  BallMark mark;
  mark.split = split;
  if (firstOnRack && pins == 10) {
    mark.symbol = 'X';
  } else if (!firstOnRack && pins == standingBefore) {
    mark.symbol = '/';
  } else if (pins == 0) {
    mark.symbol = '-';
  } else {
    mark.symbol = static_cast<char>('0' + pins);
  }
  return mark;
}

}  // namespace

std::string describe(RollError error, int pins, int standing) {
  switch (error) {
    case RollError::kNone:
      return "";
    case RollError::kNegative:
      return "a roll of " + std::to_string(pins) + " pins: a roll knocks down 0 or more";
    case RollError::kMoreThanStanding:
      return std::to_string(pins) + " pins is more than the " + std::to_string(standing) +
             " standing";
    case RollError::kGameOver:
      return "the game is over: no more rolls";
    case RollError::kSplitImpossible:
      return "a split is left only by a first ball on a full rack that leaves two pins or more";
  }
  return "";
}

RollError ScoreSheet::roll(int pins, bool split) {
  if (over_) return RollError::kGameOver;
  if (pins < 0) return RollError::kNegative;
  if (pins > standing_) return RollError::kMoreThanStanding;
  if (split && (!firstOnRack_ || pins < 1 || pins > 8)) return RollError::kSplitImpossible;

  // Never more than kMaxRolls: the game is over after them.
  rolls_[count_] = pins;
  standingBefore_[count_] = standing_;
  splits_[count_] = split;
  firstOnRacks_[count_] = firstOnRack_;
  ++count_;
  const int left = standing_ - pins;

  // A rack takes two balls at most: it is done when its pins are all down or after its second.
  const bool rackDone = left == 0 || !firstOnRack_;
  firstOnRack_ = rackDone;
  standing_ = rackDone ? 10 : left;

  if (frame_ < kFrames - 1) {
    if (rackDone) {
      ++frame_;
      ball_ = 0;
    } else {
      ball_ = 1;
    }
    return RollError::kNone;
  }
  // The tenth frame: a strike or a spare earns fill balls to make three.
  ++ball_;
  const std::size_t first = count_ - static_cast<std::size_t>(ball_);
  const bool open = ball_ == 2 && rolls_[first] != 10 && rolls_[first] + rolls_[first + 1] != 10;
  if (open || ball_ == 3) {
    over_ = true;
    standing_ = 0;
  }
  return RollError::kNone;
}

std::array<Frame, kFrames> ScoreSheet::frames() const {
  std::array<Frame, kFrames> frames{};
  const std::size_t count = count_;
  std::size_t index = 0;
  int running = 0;
  bool known = true;
  for (int f = 0; f < kFrames && index < count; ++f) {
    Frame& frame = frames[f];
    const int maxBalls = f == kFrames - 1 ? 3 : 2;
    const std::size_t start = index;
    // The balls of this frame.
    while (index < count && frame.ballsBowled < maxBalls) {
      frame.balls[frame.ballsBowled] = markOf(rolls_[index], standingBefore_[index], firstOnRacks_[index], splits_[index]);
      ++frame.ballsBowled;
      ++index;
      if (f < kFrames - 1 && (rolls_[start] == 10 || frame.ballsBowled == 2)) break;
    }
    // Its score: the pins of its own balls, plus the next two rolls after a strike or the next
    // one after a spare (in the tenth frame the fill balls are its own).
    std::size_t needed;
    if (f == kFrames - 1) {
      needed = start + (over_ ? count_ - start : 3);
    } else if (rolls_[start] == 10) {
      needed = start + 3;
    } else if (index - start == 2 && rolls_[start] + rolls_[start + 1] == 10) {
      needed = start + 3;
    } else {
      needed = start + 2;
    }
    if (!known || needed > count) {
      known = false;
      continue;
    }
    for (std::size_t r = start; r < needed; ++r) running += rolls_[r];
    frame.total = running;
  }
  return frames;
}

int ScoreSheet::knownTotal() const {
  int total = 0;
  for (const Frame& frame : frames()) {
    if (frame.total) total = *frame.total;
  }
  return total;
}

Game::Game(int players) : players_(std::clamp(players, 1, kMaxPlayers)) {}

RollError Game::roll(int pins, bool split) {
  ScoreSheet& sheet = sheets_[current_];
  const int frameBefore = sheet.frame();
  const RollError error = sheet.roll(pins, split);
  if (error != RollError::kNone) return error;
  if (sheet.frame() != frameBefore || sheet.over()) {
    // The next player whose game is not over (everyone bowls the same frames in turn).
    for (int step = 1; step <= players(); ++step) {
      const int next = (current_ + step) % players();
      if (!sheets_[next].over()) {
        current_ = next;
        break;
      }
    }
  }
  return RollError::kNone;
}

bool Game::over() const {
  return std::all_of(sheets_.begin(), sheets_.begin() + players_, [](const ScoreSheet& s) { return s.over(); });
}

}  // namespace lanivox::game
