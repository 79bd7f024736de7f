/*
 * Turns a grid index into one fully decided throw, and checks the text and numbers a grid is made
 * from. throwAt expects a grid that passes checkGrid, since it divides by the seed count and the
 * steer steps. It splits the index into cell and seed, takes the cell's values from Range::at and
 * adds offsets drawn from the seed alone. No state is kept between calls, so throws can be
 * computed in any order and on any thread with the same result.
 */
#include "sim/lab/sweep_grid.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "cli/arguments.h"

namespace lanivox::lab {
namespace {

constexpr double kHuge = std::numeric_limits<double>::max();

// Advances the state by a fixed odd step and returns a scrambled copy, so that even neighbouring
// seeds give unrelated draws.
std::uint64_t splitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Uniform in [0, 1), from the top 53 bits.
double unit(std::uint64_t& state) { return static_cast<double>(splitMix(state) >> 11) * 0x1p-53; }

std::string describe(double value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string("?");
}

}  // namespace

// The ends are returned as given, not computed, so rounding can't push a value past the range. For
// -21 to 21 in 5 steps, step 1 is -21 + 42 * 1 / 4 = -10.5.
double Range::at(int step) const {
  if (steps <= 1 || step <= 0) return first;
  if (step >= steps - 1) return last;
  return first + (last - first) * static_cast<double>(step) / static_cast<double>(steps - 1);
}

std::uint64_t Grid::cells() const {
  return static_cast<std::uint64_t>(start.steps) * static_cast<std::uint64_t>(steer.steps);
}

std::uint64_t Grid::throws() const { return cells() * seeds; }

// The remainder goes one each to the lowest shards: 10 throws over 4 shards give 3, 3, 2 and 2.
std::uint64_t Shard::size(std::uint64_t throws) const {
  return throws / count + (index < throws % count ? 1 : 0);
}

std::string parseRange(const std::string& text, Range& range) {
  const auto firstColon = text.find(':');
  if (firstColon == std::string::npos) {
    const cli::Parsed<double> value = cli::parseNumber(text, -kHuge, kHuge);
    if (!value) return value.error;
    range = {value.value, value.value, 1};
    return {};
  }
  const auto secondColon = text.find(':', firstColon + 1);
  const std::string quoted = "'" + cli::printable(text) + "'";
  if (secondColon == std::string::npos) return quoted + " is not FIRST:LAST:STEPS";
  const cli::Parsed<double> first = cli::parseNumber(text.substr(0, firstColon), -kHuge, kHuge);
  const cli::Parsed<double> last =
      cli::parseNumber(text.substr(firstColon + 1, secondColon - firstColon - 1), -kHuge, kHuge);
  // Zero is let through here so that it gets its own message below.
  const cli::Parsed<std::int64_t> steps =
      cli::parseInteger(text.substr(secondColon + 1), 0, kMaxRangeSteps);
  if (!first) return "FIRST of " + quoted + ": " + first.error;
  if (!last) return "LAST of " + quoted + ": " + last.error;
  if (!steps) return "STEPS of " + quoted + ": " + steps.error;
  const Range parsed{first.value, last.value, static_cast<int>(steps.value)};
  if (parsed.steps < 1) return quoted + " has zero steps";
  if (parsed.steps == 1 && parsed.first != parsed.last) {
    return quoted + " has one step but two different values";
  }
  if (parsed.steps > 1 && !(parsed.first < parsed.last)) {
    return quoted + " is an empty range: FIRST must be below LAST";
  }
  // Written only after every check, so a failed parse leaves the caller's range as it was.
  range = parsed;
  return {};
}

std::string checkGrid(const Grid& grid) {
  const auto inside = [](const Range& r, double limit) {
    return r.first >= -limit && r.last <= limit;
  };
  if (!inside(grid.start, kLaneHalfWidth)) {
    return "--start must lie on the lane, from -21 to 21 (was " + describe(grid.start.first) +
           " to " + describe(grid.start.last) + ")";
  }
  if (!inside(grid.steer, kMaxSteer)) return "--steer must lie from -1000 to 1000 pixels per tick";
  if (grid.start.steps < 1 || grid.steer.steps < 1) return "a range has zero steps";
  if (grid.seeds < 1 || grid.seeds > kMaxSeeds) return "--seeds must be from 1 to 100000";
  // Subtracting from the maximum avoids the wrap that adding would risk; seeds is already known to
  // be at least 1. First seed 4294967295 passes with one seed and fails with two.
  if (grid.firstSeed > std::numeric_limits<std::uint32_t>::max() - (grid.seeds - 1)) {
    return "--first-seed plus --seeds runs past the largest seed, 4294967295";
  }
  // The negated form also refuses NaN, which fails both comparisons.
  if (!(grid.startSpread >= 0 && grid.startSpread <= 2 * kLaneHalfWidth)) {
    return "--start-spread must be from 0 to 42";
  }
  if (!(grid.steerSpread >= 0 && grid.steerSpread <= kMaxSteer)) {
    return "--steer-spread must be from 0 to 1000";
  }
  if (grid.maxTicks < 1 || grid.maxTicks > kMaxTicksLimit) {
    return "--max-ticks must be from 1 to 10000000";
  }
  return {};
}

Offsets seedOffsets(std::uint32_t seed) {
  std::uint64_t state = seed;
  Offsets offsets;
  // Two uniform draws summed, less 1, give the triangular shape around 0. Start takes the first
  // two draws and steer the next two; swapping these lines would change every spread throw.
  offsets.start = unit(state) + unit(state) - 1.0;
  offsets.steer = unit(state) + unit(state) - 1.0;
  return offsets;
}

PlannedThrow throwAt(const Grid& grid, std::uint64_t index) {
  PlannedThrow planned;
  planned.index = index;
  // Seeds vary fastest, then steer, then start. With 3 seeds and 4 steer steps, index 17 is cell 5
  // with seed firstSeed + 2, and cell 5 is start step 1, steer step 1.
  const std::uint64_t cell = index / grid.seeds;
  planned.startStep = static_cast<int>(cell / static_cast<std::uint64_t>(grid.steer.steps));
  planned.steerStep = static_cast<int>(cell % static_cast<std::uint64_t>(grid.steer.steps));
  planned.cellStart = grid.start.at(planned.startStep);
  planned.cellSteer = grid.steer.at(planned.steerStep);
  planned.params.seed = grid.firstSeed + static_cast<std::uint32_t>(index % grid.seeds);
  const Offsets offsets = seedOffsets(planned.params.seed);
  // A cell near the edge plus its offset could leave the lane, so the start is clamped. The steer
  // isn't, and may reach kMaxThrownSteer.
  const double start = std::clamp(planned.cellStart + grid.startSpread * offsets.start,
                                  -double{kLaneHalfWidth}, double{kLaneHalfWidth});
  planned.params.startX = static_cast<float>(start);
  planned.params.steer = planned.cellSteer + grid.steerSpread * offsets.steer;
  return planned;
}

const char* metricName(Metric metric) {
  return metric == Metric::kStrikeRate ? "strike" : "pinfall";
}

// An unknown name leaves metric untouched.
bool parseMetric(const std::string& name, Metric& metric) {
  if (name == "strike")
    metric = Metric::kStrikeRate;
  else if (name == "pinfall")
    metric = Metric::kMeanPinfall;
  else
    return false;
  return true;
}

}  // namespace lanivox::lab
