// What the throws of each cell of a grid add up to.
#pragma once

#include <cstdint>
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

// The pins of a leave in ascending order joined by '-' ("7-10"), "" for none.
std::string leaveText(std::uint16_t standing);
// The reverse; false for anything but pin numbers 1 to 10, ascending, joined by '-'.
bool parseLeave(const std::string& text, std::uint16_t& standing);

}  // namespace lanivox::lab
