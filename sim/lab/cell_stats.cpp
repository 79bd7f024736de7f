/*
 * Adds up single throws into figures: totals and leaves for each grid cell, strike counts by board
 * and angle of entry, and the average entry of the strikes. summarise lays out the whole grid
 * first and then adds each record to its cell, so records may come in any order and cover only
 * part of the grid. entryBins groups the records without regard to cells, and bestEntry chooses
 * among its bins.
 */
#include "sim/lab/cell_stats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>

#include "sim/game/pins.h"
#include "sim/game/shot_feedback.h"

namespace lanivox::lab {

double CellStats::strikeRate() const {
  return throws == 0 ? 0.0 : static_cast<double>(strikes) / static_cast<double>(throws);
}
double CellStats::meanPinfall() const {
  return throws == 0 ? 0.0 : static_cast<double>(pinfall) / static_cast<double>(throws);
}
double CellStats::gutterRate() const {
  return throws == 0 ? 0.0 : static_cast<double>(gutters) / static_cast<double>(throws);
}
double CellStats::value(Metric metric) const {
  return metric == Metric::kStrikeRate ? strikeRate() : meanPinfall();
}

std::vector<CellStats> summarise(const Grid& grid, const std::vector<ThrowRecord>& records) {
  std::vector<CellStats> cells(grid.cells());
  std::vector<std::map<std::uint16_t, std::uint64_t>> leaves(cells.size());
  for (std::size_t c = 0; c < cells.size(); ++c) {
    CellStats& cell = cells[c];
    // Steering varies fastest in the cell order: with 5 steering steps, cell 13 is start step 2
    // and steering step 3. The index worked out for each record below must keep to this.
    cell.startStep = static_cast<int>(c / static_cast<std::size_t>(grid.steer.steps));
    cell.steerStep = static_cast<int>(c % static_cast<std::size_t>(grid.steer.steps));
    cell.start = grid.start.at(cell.startStep);
    cell.steer = grid.steer.at(cell.steerStep);
  }
  for (const ThrowRecord& record : records) {
    const std::size_t c = static_cast<std::size_t>(record.planned.startStep) *
                              static_cast<std::size_t>(grid.steer.steps) +
                          static_cast<std::size_t>(record.planned.steerStep);
    // at() throws for an index past the last cell, which also covers the unchecked leaves[c]
    // below, a vector of the same size.
    CellStats& cell = cells.at(c);
    ++cell.throws;
    cell.strikes += record.result.pinfall == kPinCount ? 1 : 0;
    cell.gutters += record.result.gutter ? 1 : 0;
    cell.pinfall += static_cast<std::uint64_t>(record.result.pinfall);
    ++leaves[c][record.result.standing];
  }
  for (std::size_t c = 0; c < cells.size(); ++c) {
    auto& sorted = cells[c].leaves;
    sorted.assign(leaves[c].begin(), leaves[c].end());
    // The map yields ascending bits and a stable sort keeps that order among equal counts;
    // std::sort would not.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
  }
  return cells;
}

double EntryBin::strikeRate() const {
  return throws == 0 ? 0.0 : static_cast<double>(strikes) / static_cast<double>(throws);
}

std::vector<EntryBin> entryBins(const std::vector<ThrowRecord>& records) {
  std::map<std::pair<int, int>, EntryBin> bins;
  for (const ThrowRecord& record : records) {
    const auto& entry = record.result.entry;
    if (!entry || entry->inGutter || record.result.gutter) continue;
    // A plain cast would round toward zero, putting -4.3 in bin -4 and both -0.5 and 0.5 in bin 0.
    const int angle = static_cast<int>(std::floor(entry->entryAngle));
    EntryBin& bin = bins[{entry->board, angle}];
    bin.board = entry->board;
    bin.angle = angle;
    ++bin.throws;
    bin.strikes += record.result.pinfall == kPinCount ? 1 : 0;
  }
  std::vector<EntryBin> sorted;
  for (const auto& [key, bin] : bins) sorted.push_back(bin);
  return sorted;
}

std::optional<EntryBin> bestEntry(const std::vector<EntryBin>& bins, std::uint64_t minThrows) {
  std::optional<EntryBin> best;
  for (const EntryBin& bin : bins) {
    if (bin.throws < minThrows) continue;
    // Compared as strikes * other throws, exactly.
    if (!best || bin.strikes * best->throws > best->strikes * bin.throws ||
        (bin.strikes * best->throws == best->strikes * bin.throws && bin.throws > best->throws)) {
      // 3 strikes in 4 throws beat 5 in 7, as 3 * 7 = 21 exceeds 5 * 4 = 20.
      best = bin;
    }
  }
  return best;
}

// Boards count up as x falls: x = kLaneHalfWidth gives 0.5, the outer edge of board 1, and the
// opposite edge gives kBoards + 0.5.
double boardPosition(float x) {
  const double width = 2.0 * kLaneHalfWidth / game::kBoards;
  return (kLaneHalfWidth - static_cast<double>(x)) / width + 0.5;
}

StrikeEntry meanStrikeEntry(const std::vector<ThrowRecord>& records) {
  StrikeEntry mean;
  for (const ThrowRecord& record : records) {
    const auto& entry = record.result.entry;
    if (record.result.pinfall != kPinCount || !entry) continue;
    ++mean.strikes;
    mean.board += boardPosition(entry->x);
    mean.angle += entry->entryAngle;
  }
  if (mean.strikes > 0) {
    mean.board /= static_cast<double>(mean.strikes);
    mean.angle /= static_cast<double>(mean.strikes);
  }
  return mean;
}

std::string leaveText(std::uint16_t standing) {
  return game::PinSet::fromBits(standing).describe();
}

bool parseLeave(const std::string& text, std::uint16_t& standing) {
  std::uint16_t bits = 0;
  int last = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t dash = std::min(text.find('-', at), text.size());
    int pin = 0;
    const char* first = text.data() + at;
    const char* end = text.data() + dash;
    const auto [stop, error] = std::from_chars(first, end, pin);
    // `last` starts at 0, so pin <= last refuses zero and negative numbers as well as repeats and
    // descending order. In "7-10" the two passes set bits 6 and 9.
    if (first == end || *first == '+' || error != std::errc() || stop != end || pin <= last ||
        pin > kPinCount) {
      return false;
    }
    bits = static_cast<std::uint16_t>(bits | (1u << (pin - 1)));
    last = pin;
    at = dash + 1;
    // Without this the loop would simply end here and "7-" would pass as "7".
    if (dash + 1 == text.size() && dash < text.size()) return false;  // a trailing '-'
  }
  standing = bits;
  return true;
}

}  // namespace lanivox::lab
