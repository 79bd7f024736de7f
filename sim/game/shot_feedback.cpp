#include "sim/game/shot_feedback.h"

#include <cmath>
#include <numbers>

#include "sim/physics/rack.h"

namespace lanivox::game {
namespace {

constexpr float kDeckHalfWidth = 21.0f;
constexpr float kHeadPinLine = kRackSpots[0].z;

}  // namespace

int boardAt(float x) {
  const double width = 2.0 * kDeckHalfWidth / kBoards;
  // Boards counted from 0 at the right edge, clamped before the conversion to int, which a
  // point far off the deck would overflow.
  const double across = std::floor((kDeckHalfWidth - static_cast<double>(x)) / width);
  if (!(across >= 0.0)) return 1;
  if (across >= kBoards - 1) return kBoards;
  return static_cast<int>(across) + 1;
}

void ShotTracker::reset() {
  seen_ = false;
  reading_.reset();
}

void ShotTracker::observe(const BallState& ball) {
  if (seen_ && !reading_ && lastZ_ > kHeadPinLine && ball.z <= kHeadPinLine) {
    const double dx = static_cast<double>(ball.x) - lastX_;
    const double dz = static_cast<double>(ball.z) - lastZ_;  // negative: toward the pins
    const double along = (kHeadPinLine - static_cast<double>(lastZ_)) / dz;
    ShotReading reading;
    reading.x = static_cast<float>(lastX_ + along * dx);
    reading.inGutter = ball.gutter != 0 || std::fabs(reading.x) > kDeckHalfWidth;
    reading.board = reading.inGutter ? 0 : boardAt(reading.x);
    // Moving toward negative x is moving to the bowler's left.
    reading.entryAngle = std::atan2(-dx, -dz) * 180.0 / std::numbers::pi + 0.0;  // no -0
    reading_ = reading;
  }
  seen_ = true;
  lastX_ = ball.x;
  lastZ_ = ball.z;
}

}  // namespace lanivox::game
