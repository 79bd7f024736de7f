// Where the ball met the pins: the board it crossed the head pin's line on, and its entry angle
// there, from its positions at successive physics steps.
//
// Boards are counted as on a real lane for a right-handed bowler: 39 boards across the deck
// (x = -21 to 21, each 42/39 units wide), board 1 at the right edge as the bowler looks at the
// pins (x = 21) and board 39 at the left; the head pin stands on board 20. The entry angle is
// the angle in degrees between the ball's path and the lane's length, positive when the ball
// moves to the bowler's left (toward higher boards, as a right-hander's hook into the 1-3
// pocket does) and negative to the right.
#pragma once

#include <optional>

#include "sim/physics/world.h"

namespace lanivox::game {

inline constexpr int kBoards = 39;

struct ShotReading {
  bool inGutter = false;  // the ball passed the head pin's line in a gutter: no board
  float x = 0.0f;         // the ball's centre where it crossed
  int board = 0;          // 1 to 39, 0 in a gutter
  double entryAngle = 0.0;
};

// The board (1 to 39) under a point x across the deck; points off the deck count as its edge
// boards.
int boardAt(float x);

class ShotTracker {
 public:
  // Forget the last throw (at every rack).
  void reset();
  // The ball after one physics step.
  void observe(const BallState& ball);
  // The reading once the ball has crossed the head pin's line since the last reset.
  const std::optional<ShotReading>& reading() const { return reading_; }

 private:
  bool seen_ = false;
  float lastX_ = 0.0f;
  float lastZ_ = 0.0f;
  std::optional<ShotReading> reading_;
};

}  // namespace lanivox::game
