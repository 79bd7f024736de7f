// Pins by their numbers as a bowler knows them, leaves, and splits.
//
// Numbering: seen from the foul line, pin 1 is the head pin, 2 and 3 the second row (2 on the
// left), 4 to 6 the third, 7 to 10 the back row (7 on the far left). The rack's index i (its
// spots are listed head pin first, left to right within each row, x growing to the bowler's
// right) is pin i + 1.
#pragma once

#include <cstdint>
#include <string>

#include "sim/physics/world.h"

namespace lanivox::game {

// A set of pins by number: bit n - 1 stands for pin n.
class PinSet {
 public:
  constexpr PinSet() = default;
  static constexpr PinSet all() { return PinSet(0x3FF); }
  static constexpr PinSet fromBits(std::uint16_t bits) { return PinSet(bits & 0x3FF); }

  constexpr bool has(int pinNumber) const { return (bits_ >> (pinNumber - 1)) & 1u; }
  constexpr void add(int pinNumber) { bits_ = static_cast<std::uint16_t>(bits_ | (1u << (pinNumber - 1))); }
  constexpr std::uint16_t bits() const { return bits_; }
  int count() const;
  constexpr bool empty() const { return bits_ == 0; }
  constexpr PinSet without(PinSet other) const { return PinSet(bits_ & ~other.bits_); }
  constexpr bool full() const { return bits_ == 0x3FF; }

  // The numbers in ascending order joined by '-', e.g. "7-10"; "" for none.
  std::string describe() const;

  friend constexpr bool operator==(PinSet, PinSet) = default;

 private:
  constexpr explicit PinSet(std::uint16_t bits) : bits_(bits) {}
  std::uint16_t bits_ = 0;
};

constexpr int pinNumberOfRackIndex(int index) { return index + 1; }
constexpr int rackIndexOfPinNumber(int number) { return number - 1; }

// The pins still standing in the world, by the rack's own down test.
PinSet standingPins(const World& world);

// A split: the head pin is down, two or more pins stand, and at least one pin is down between
// them or immediately ahead of and between them (7-10, 4-5, 2-7, 5-6). Two pins stand together
// when they are neighbours on a diagonal (2 and 4) or one stands straight behind the other
// (2 and 8, the sleeper); neighbours across a row (4 and 5) only through the pin ahead of them.
// The leave is a split when its standing pins do not all stand together.
bool isSplit(PinSet standing);

}  // namespace lanivox::game
