// lanesim-lab's command line.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/lab/sweep_grid.h"

namespace lanivox::lab {

extern const char* const kUsage;

struct LabOptions {
  bool merge = false;
  bool script = false;  // print one throw's replay script
  ThrowParams scriptThrow;
  Grid grid;
  Shard shard;
  int jobs = 0;  // 0: every core
  Metric metric = Metric::kStrikeRate;
  bool metricGiven = false;
  std::string outDir;
  std::string fontPath;                // empty: data/font.json beside the program
  std::vector<std::string> shardDirs;  // merge only
};

// Reads an environment variable; empty optional when unset.
using Environment = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> processEnvironment(const char* name);

// Reads the arguments after the program's name. The shard comes from --shard I/N, else from
// SLURM_ARRAY_TASK_ID (minus SLURM_ARRAY_TASK_MIN) of SLURM_ARRAY_TASK_COUNT, else from
// JOB_COMPLETION_INDEX of --shards N. Empty when read, else one line saying what is wrong.
std::string parseLabOptions(const std::vector<std::string>& args, const Environment& environment,
                            LabOptions& options);

}  // namespace lanivox::lab
