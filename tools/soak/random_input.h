// Seeded random play: throws, steering, racks, divisor and pitch keys and clicks at any moment,
// fed to the control state the way the window's event handling records them.
#pragma once

#include <array>
#include <cstdint>
#include <random>

#include "sim/app/control_state.h"

namespace lanivox::soak {

class RandomInput {
 public:
  explicit RandomInput(std::uint64_t seed) : random_(seed) {}

  // The input events that reach the control state before tick number `tick`.
  void beforeTick(ControlState& state, std::uint64_t tick);

 private:
  // True with probability 1 / n; raw draws, so the same seed gives the same play everywhere.
  bool oneIn(std::uint32_t n) { return random_() % n == 0; }
  std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(random_() % n); }
  void press(ControlState& state, int virtualKey, std::uint64_t tick, std::uint32_t maxHold);
  void releaseDue(ControlState& state, std::uint64_t tick);

  std::mt19937_64 random_;
  std::array<std::uint64_t, kKeyCount> releaseAt_{};  // 0: not held
  std::uint64_t leftUpAt_ = 0;
  std::uint64_t rightUpAt_ = 0;
};

}  // namespace lanivox::soak
