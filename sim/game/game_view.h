// A game as the screen and the dumps show it: a plain copy of every sheet and the feedback on
// the last delivery, cheap to hand from the tick thread to the drawing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "sim/game/pins.h"
#include "sim/game/scoring.h"
#include "sim/game/shot_feedback.h"

namespace lanivox::game {

// How long the feedback on a delivery stays on the screen, in 1 ms ticks.
inline constexpr std::int32_t kFeedbackTicks = 4000;

// What one delivery did.
struct DeliveryFeedback {
  int serial = 0;  // 1 for the first delivery of the session, then counting up; 0 for none yet
  int player = 0;  // who bowled it, from 0
  int frame = 0;   // its frame (0 to 9) and ball (0 to 2)
  int ball = 0;
  int pins = 0;    // knocked down by it
  PinSet leave;    // standing after it
  bool strike = false;
  bool spare = false;
  bool split = false;
  std::optional<ShotReading> shot;  // where the ball met the head pin's line, if it did
};

struct PlayerRow {
  std::array<int, kMaxRolls> rolls{};  // pins of each roll, in order
  int rollCount = 0;
  std::array<Frame, kFrames> frames{};
  int total = 0;  // the last known running total
};

struct GameView {
  bool on = false;  // false: no game, nothing of it is shown
  int players = 0;
  std::array<PlayerRow, kMaxPlayers> rows{};
  int currentPlayer = 0;
  int currentFrame = 0;  // of the current player: the frame and ball to bowl next
  int currentBall = 0;
  bool over = false;
  DeliveryFeedback last;
  std::int32_t ticksSinceLast = 0;  // since the last delivery ended
};

// The sheets of `game`; the caller fills in the feedback.
GameView viewOf(const Game& game);

// One line for a log of finished games: {"players":N,"rolls":[[pins,...],...],"totals":[...]},
// a list of rolls and a total per player, no newline.
std::string gameLogLine(const GameView& view);

}  // namespace lanivox::game
