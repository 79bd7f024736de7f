// Running a shard of a grid on worker threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "sim/lab/sweep_grid.h"

namespace lanivox::lab {

struct ThrowRecord {
  PlannedThrow planned;
  ThrowResult result;
};

// Worker threads to run by default: the cores this process may run on (at least 1).
int defaultJobs();

// Runs every throw of the grid the shard holds, on `jobs` threads (fewer when the system gives
// no more), and returns them in grid order. Each worker takes the next throw not yet taken and writes only that throw's record;
// the records are read once every worker has finished. `progress`, when given, is called on
// the calling thread about every `progressPeriodMs` with the throws done so far, and once at
// the end.
std::vector<ThrowRecord> runSweep(const Grid& grid, const Shard& shard, int jobs,
                                  const std::function<void(std::uint64_t done)>& progress = {},
                                  int progressPeriodMs = 200);

}  // namespace lanivox::lab
