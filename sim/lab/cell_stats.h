// What the throws of each cell of a grid add up to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/lab/sweep_run.h"

namespace lanivox::lab {

struct CellStats {
  int startStep = 0;
  int steerStep = 0;
  double start = 0.0;
  double steer = 0.0;
  std::uint64_t throws = 0;
  std::uint64_t strikes = 0;
  std::uint64_t gutters = 0;
  std::uint64_t pinfall = 0;  // summed
  // Leaves (standing pins, bit n - 1 for pin n) by how often they came, most common first,
  // ties by the lower bits; strikes (no pin standing) included.
  std::vector<std::pair<std::uint16_t, std::uint64_t>> leaves;

  double strikeRate() const;
  double meanPinfall() const;
  double gutterRate() const;
  double value(Metric metric) const;
};

// One entry per cell of the grid, in cell order; cells with no throw among the records have
// throws == 0.
std::vector<CellStats> summarise(const Grid& grid, const std::vector<ThrowRecord>& records);

// Throws by where they met the pins: the board crossed at the head pin's line and the entry
// angle, in whole degrees (the angle's floor, so bin -5 holds -5 to -4 degrees). Gutter balls and
// throws with no reading are left out.
struct EntryBin {
  int board = 0;
  int angle = 0;
  std::uint64_t throws = 0;
  std::uint64_t strikes = 0;
  double strikeRate() const;
};
std::vector<EntryBin> entryBins(const std::vector<ThrowRecord>& records);

// The bin of the highest strike rate among those of at least `minThrows` throws (more throws
// first on a tie); nullopt when there is none.
std::optional<EntryBin> bestEntry(const std::vector<EntryBin>& bins, std::uint64_t minThrows);

// Where strikes met the pins, on average: the board as a position (the board's own number at
// its middle, so 17.5 is the line between boards 17 and 18) and the angle in degrees.
struct StrikeEntry {
  std::uint64_t strikes = 0;
  double board = 0.0;
  double angle = 0.0;
};
StrikeEntry meanStrikeEntry(const std::vector<ThrowRecord>& records);
// The position along the boards of a point x across the deck, as in StrikeEntry.
double boardPosition(float x);

// The pins of a leave in ascending order joined by '-' ("7-10"), "" for none.
std::string leaveText(std::uint16_t standing);
// The reverse; false for anything but pin numbers 1 to 10, ascending, joined by '-'.
bool parseLeave(const std::string& text, std::uint16_t& standing);

}  // namespace lanivox::lab
