// The files of a sweep: the throws and cells as CSV, the grid's description, and writing a
// file whole or not at all.
//
// throws.csv has one row per throw in grid order, under a header naming the columns:
//   throw       the throw's index in the grid, from 0
//   start_step, steer_step, cell_start, cell_steer   the cell: its steps and values
//   seed        the rack's seed (and the bowler's error, with a spread)
//   start       the ball's x before the throw (a float; -21 to 21, + to the right)
//   steer       the cursor motion in pixels per tick (+ to the right)
//   pinfall     pins down, 0 to 10
//   leave       the pins standing by number, ascending, joined by '-' ("7-10"); empty: none
//   strike, gutter, settled   0 or 1
//   ticks       ticks the throw ran, click included
//   entry_x, board, angle   where the ball crossed the head pin's line: its x, the board
//               (1 to 39 from the right gutter; empty in a gutter) and the entry angle in
//               degrees (+ toward the left)
// Numbers are written in the shortest form that reads back to the same bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/lab/cell_stats.h"
#include "sim/lab/sweep_run.h"

namespace lanivox::lab {

std::string throwsCsvHeader();
std::string throwsCsvRow(const ThrowRecord& record);
std::string throwsCsv(const std::vector<ThrowRecord>& records);

// Reads rows written by throwsCsv for `grid`: each row's cell, seed, start and steer must be
// those the grid gives its index, and its result must add up. Empty when read, else what is
// wrong, with the line number.
std::string readThrowsCsv(const std::string& text, const Grid& grid,
                          std::vector<ThrowRecord>& records);

// cells.csv: one row per cell, in cell order: its steps and values, throws, strike rate, mean
// pinfall, gutter rate and its three most common leaves with their counts ("7-10:3 10:1";
// "X" for a strike).
std::string cellsCsv(const std::vector<CellStats>& cells);

// entries.csv: one row per board and whole degree of entry that some throw met the pins at
// (gutter balls left out): board, angle (the bin's lower degree), throws, strikes, strike rate.
std::string entriesCsv(const std::vector<EntryBin>& bins);

struct SweepDescription {
  Grid grid;
  Shard shard;
  Metric metric = Metric::kStrikeRate;
  friend bool operator==(const SweepDescription&, const SweepDescription&) = default;
};
std::string describeSweep(const SweepDescription& sweep);
std::string readSweep(const std::string& text, SweepDescription& sweep);

// Names of a shard's files: "throws.csv" and "sweep.json" for a whole grid,
// "throws-shard-I-of-N.csv" and "sweep-shard-I-of-N.json" for shard I of N.
std::string throwsFileName(const Shard& shard);
std::string sweepFileName(const Shard& shard);

// Writes `content` to a temporary file beside `path` and renames it over `path`, so `path`
// holds either its old content or the new one whole. Empty when written, else what went wrong.
std::string writeFileAtomically(const std::string& path, const std::string& content);
// Creates `dir` (and its parents) when missing and checks that a file can be created in it.
std::string prepareOutputDir(const std::string& dir);
std::string readWholeFile(const std::string& path, std::string& content);

}  // namespace lanivox::lab
