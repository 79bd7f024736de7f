// The grid of a sweep: start positions by steering by seeds, and the throws it holds.
//
// Throw i of the grid (its index, from 0) is cell (i / seeds) and seed firstSeed + i % seeds;
// cell c is start step c / steerSteps and steer step c % steerSteps. The steps of a range are
// spread evenly from its first to its last value, both included.
//
// The rack's seed only spins the pins for drawing, so the throws of one cell are equal unless
// the grid has a spread: then each seed also picks the bowler's error, an offset of up to
// startSpread units and steerSpread pixels per tick either way (a triangular distribution,
// most throws near the cell's own values). The same seed gives the same offsets in every cell.
#pragma once

#include <cstdint>
#include <string>

#include "sim/lab/throw_run.h"

namespace lanivox::lab {

struct Range {
  double first = 0.0;
  double last = 0.0;
  int steps = 1;

  double at(int step) const;
  friend bool operator==(const Range&, const Range&) = default;
};

enum class Metric { kStrikeRate, kMeanPinfall };

struct Grid {
  Range start{0.0, 0.0, 1};
  Range steer{0.0, 0.0, 1};
  std::uint32_t seeds = 1;
  std::uint32_t firstSeed = 1;
  double startSpread = 0.0;
  double steerSpread = 0.0;
  int maxTicks = kDefaultMaxTicks;

  std::uint64_t cells() const;
  std::uint64_t throws() const;
  friend bool operator==(const Grid&, const Grid&) = default;
};

// Limits of a grid the lab accepts.
inline constexpr int kMaxRangeSteps = 10000;
inline constexpr std::uint32_t kMaxSeeds = 100000;
inline constexpr double kMaxSteer = 1000.0;  // pixels per tick, either way
// The furthest a throw of such a grid steers: a steer at the limit and the largest spread.
inline constexpr double kMaxThrownSteer = 2 * kMaxSteer;
inline constexpr int kMaxTicksLimit = 10'000'000;

// Empty when the grid can be swept, else one line saying what is wrong.
std::string checkGrid(const Grid& grid);

// "FIRST:LAST:STEPS" or a single value; STEPS from 1, FIRST < LAST when STEPS > 1, FIRST == LAST
// when it is 1. Empty when parsed, else what is wrong (without the option's name).
std::string parseRange(const std::string& text, Range& range);

struct PlannedThrow {
  std::uint64_t index = 0;
  int startStep = 0;
  int steerStep = 0;
  double cellStart = 0.0;  // the cell's own values
  double cellSteer = 0.0;
  ThrowParams params;  // what is thrown: the cell's values plus the seed's offsets
};

PlannedThrow throwAt(const Grid& grid, std::uint64_t index);

// The seed's offsets, each in [-1, 1], before scaling by the spreads.
struct Offsets {
  double start = 0.0;
  double steer = 0.0;
};
Offsets seedOffsets(std::uint32_t seed);

// The part of a grid a shard runs: throws i with i % count == index.
struct Shard {
  std::uint32_t index = 0;
  std::uint32_t count = 1;
  bool holds(std::uint64_t throwIndex) const { return throwIndex % count == index; }
  std::uint64_t size(std::uint64_t throws) const;
  friend bool operator==(const Shard&, const Shard&) = default;
};

const char* metricName(Metric metric);
bool parseMetric(const std::string& name, Metric& metric);

}  // namespace lanivox::lab
