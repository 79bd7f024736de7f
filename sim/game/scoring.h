// Ten-pin scoring: rolls in, frames out.
//
// A ScoreSheet is one player's game: each roll is the number of pins it knocked down (and
// whether it left a split). The sheet knows which frame and ball come next, how many pins stand
// for it, the marks of every ball box and each frame's running total once its bonus rolls are
// in. A Game is one to four sheets played in turn, a frame each (hot-seat).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lanivox::game {

inline constexpr int kFrames = 10;
inline constexpr int kMaxPlayers = 4;
inline constexpr int kMaxRolls = 21;  // of one player's game: two balls a frame, three in the tenth

enum class RollError {
  kNone,
  kNegative,          // fewer than 0 pins
  kMoreThanStanding,  // more pins than stand for this ball
  kGameOver,          // the sheet's last frame is complete
  kSplitImpossible,   // a split marked on a ball that cannot leave one
};
// One line for a person, e.g. "7 pins is more than the 3 standing".
std::string describe(RollError error, int pins, int standing);

// A ball box: 'X' strike, '/' spare, '-' no pin, '1'..'9' the count; ' ' not bowled. A split
// (a first ball on a full rack leaving one) is shown marked, as a circled count would be.
struct BallMark {
  char symbol = ' ';
  bool split = false;

  friend bool operator==(const BallMark&, const BallMark&) = default;
};

struct Frame {
  std::array<BallMark, 3> balls{};  // the third box only in the tenth frame
  int ballsBowled = 0;
  std::optional<int> total;         // the running total, once this frame's bonus is known
};

class ScoreSheet {
 public:
  RollError roll(int pins, bool split = false);

  // The frame (0 to 9) and ball (0 to 2) of the next roll; past the end: 9 and the balls bowled.
  int frame() const { return frame_; }
  int ball() const { return ball_; }
  // Pins standing for the next roll: 10 on a full rack.
  int standing() const { return standing_; }
  // Whether the next roll is the first on its rack (a full rack of ten).
  bool freshRack() const { return firstOnRack_ && !over_; }
  bool over() const { return over_; }

  std::span<const int> rolls() const { return {rolls_.data(), count_}; }
  std::array<Frame, kFrames> frames() const;
  // The last known running total (0 before any is known).
  int knownTotal() const;

 private:
  // Of fixed size, so that the tick thread that plays a game, and copies it at every throw for
  // the instant replay, never allocates.
  std::array<int, kMaxRolls> rolls_{};
  std::array<int, kMaxRolls> standingBefore_{};
  std::array<bool, kMaxRolls> splits_{};
  std::array<bool, kMaxRolls> firstOnRacks_{};
  std::size_t count_ = 0;  // rolls so far
  bool firstOnRack_ = true;
  int frame_ = 0;
  int ball_ = 0;
  int standing_ = 10;
  bool over_ = false;
};

class Game {
 public:
  // players: 1 to kMaxPlayers (clamped).
  explicit Game(int players = 1);

  // The current player's roll; after a completed frame the turn passes to the next player.
  RollError roll(int pins, bool split = false);

  int players() const { return players_; }
  int currentPlayer() const { return current_; }
  const ScoreSheet& sheet(int player) const { return sheets_[player]; }
  const ScoreSheet& currentSheet() const { return sheets_[current_]; }
  bool over() const;

 private:
  int players_;
  std::array<ScoreSheet, kMaxPlayers> sheets_{};  // the first players_ of them
  int current_ = 0;
};

}  // namespace lanivox::game
