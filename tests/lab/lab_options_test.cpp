/*
 * Feeds argument lists and made-up environment variables to parseLabOptions and compares the error
 * text it returns, where an empty text means success. After a success the tests read the filled
 * LabOptions. The three forms of the command line are covered: a sweep over a grid, "merge" and
 * "script". One test goes further and takes its arguments from throwAt, so that the limits of the
 * grid and those of the script form are held together.
 */
#include "tools/lab/lab_options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "sim/lab/shortest_number.h"

namespace lanivox::lab {
namespace {

using Variables = std::map<std::string, std::string>;

// Looks variables up in the given map instead of the real environment, so a test gives the same
// answer inside a batch job. A name not in the map comes back as nullopt, which is how an unset
// variable looks to the parser.
std::string parse(const std::vector<std::string>& args, const Variables& variables,
                  LabOptions& options) {
  return parseLabOptions(
      args,
      [&](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
      },
      options);
}

const std::vector<std::string> kGrid{"--start", "-3:3:4", "--steer", "0", "--out", "d"};

// Works on a copy, so kGrid stays as it is for the next test. The extra options come after the
// grid's own.
std::vector<std::string> withGrid(std::vector<std::string> more) {
  std::vector<std::string> args = kGrid;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(LabOptions, ReadsAGridWithItsDefaults) {
  LabOptions options;
  ASSERT_EQ(parse(withGrid({"--seeds", "5", "--metric", "pinfall", "--jobs", "3"}), {}, options),
            "");
  EXPECT_FALSE(options.merge);
  EXPECT_EQ(options.grid.start, (Range{-3, 3, 4}));
  // A single value reads as a range of one step with both ends equal: "0" gives {0, 0, 1}.
  EXPECT_EQ(options.grid.steer, (Range{0, 0, 1}));
  EXPECT_EQ(options.grid.seeds, 5u);
  EXPECT_EQ(options.grid.firstSeed, 1u);
  EXPECT_EQ(options.grid.maxTicks, kDefaultMaxTicks);
  EXPECT_EQ(options.metric, Metric::kMeanPinfall);
  EXPECT_EQ(options.jobs, 3);
  EXPECT_EQ(options.shard, (Shard{0, 1}));
  EXPECT_EQ(options.outDir, "d");
}

TEST(LabOptions, TakesTheShardFromTheCommandLineOrTheBatchScheduler) {
  struct Case {
    std::vector<std::string> more;
    Variables variables;
    Shard shard;
  };
  // An explicit --shard wins over the scheduler's variables, as the second case shows. Task ids
  // need not start at 0, so the lowest id is taken off: id 4 with a minimum of 1 is shard 3 of 8,
  // while id 4 without a minimum is shard 4. A completion index says nothing about how many shards
  // there are, so without --shards it is left aside and the whole grid is run.
  const Case cases[] = {
      {{"--shard", "2/5"}, {}, {2, 5}},
      {{"--shard", "2/5"}, {{"SLURM_ARRAY_TASK_ID", "0"}, {"SLURM_ARRAY_TASK_COUNT", "3"}}, {2, 5}},
      {{}, {{"SLURM_ARRAY_TASK_ID", "4"}, {"SLURM_ARRAY_TASK_COUNT", "8"}}, {4, 8}},
      {{},
       {{"SLURM_ARRAY_TASK_ID", "4"},
        {"SLURM_ARRAY_TASK_COUNT", "8"},
        {"SLURM_ARRAY_TASK_MIN", "1"}},
       {3, 8}},
      {{"--shards", "6"}, {{"JOB_COMPLETION_INDEX", "5"}}, {5, 6}},
      {{}, {{"JOB_COMPLETION_INDEX", "5"}}, {0, 1}},  // a Kubernetes job without --shards
  };
  for (const Case& c : cases) {
    LabOptions options;
    ASSERT_EQ(parse(withGrid(c.more), c.variables, options), "");
    EXPECT_EQ(options.shard, c.shard);
  }
}

TEST(LabOptions, RefusesABadCommandLineWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    Variables variables;
    const char* error;
  };
  // The texts are compared whole, so they also fix which check comes first. "--speed" without a
  // value is an unknown option, not one that needs a value, so the name is looked up before the
  // value. Shard numbers count from 0, which makes 5/5 and index 4 of 4 one too many. Where
  // --shards and the scheduler both give a count, the two must agree.
  const Case cases[] = {
      {{"--start", "1:0:3", "--steer", "0", "--out", "d"},
       {},
       "--start: '1:0:3' is an empty range: FIRST must be below LAST"},
      {{"--start", "0", "--steer", "0:1:0", "--out", "d"}, {}, "--steer: '0:1:0' has zero steps"},
      {withGrid({"--metric", "spares"}), {}, "--metric must be strike or pinfall, not 'spares'"},
      {{"--start", "-22:0:3", "--steer", "0", "--out", "d"},
       {},
       "--start must lie on the lane, from -21 to 21 (was -22 to 0)"},
      {{"--start", "0", "--steer", "0"}, {}, "--out DIR is missing"},
      {{"--steer", "0", "--out", "d"}, {}, "--start is missing"},
      {withGrid({"--seeds", "0"}), {}, "--seeds: '0' is out of range (1 to 100000)"},
      {withGrid({"--shard", "5/5"}), {}, "--shard I: '5' is out of range (0 to 4)"},
      {withGrid({"--shard", "1"}), {}, "--shard needs I/N, e.g. 0/8"},
      {withGrid({"--shards", "4"}),
       {},
       "--shards needs JOB_COMPLETION_INDEX or SLURM_ARRAY_TASK_ID to say which shard"},
      {withGrid({"--shards", "4"}),
       {{"JOB_COMPLETION_INDEX", "4"}},
       "JOB_COMPLETION_INDEX: '4' is out of range (0 to 3)"},
      {withGrid({"--shards", "4"}),
       {{"SLURM_ARRAY_TASK_ID", "1"}, {"SLURM_ARRAY_TASK_COUNT", "3"}},
       "--shards 4 is not SLURM_ARRAY_TASK_COUNT 3"},
      {withGrid({"--jobs"}), {}, "--jobs needs a value"},
      {withGrid({"--speed", "2"}), {}, "unknown option '--speed' (see --help)"},
      {withGrid({"--speed"}), {}, "unknown option '--speed' (see --help)"},
      {withGrid({"--seed", "2"}), {}, "unknown option '--seed' (see --help)"},
      {withGrid({"extra"}), {}, "unexpected argument 'extra' (see --help)"},
      {{"merge", "--out", "d"}, {}, "merge needs at least one SHARD_DIR"},
      {{"merge", "--out", "d", "--seeds", "3", "a"},
       {},
       "merge takes only --out, --metric and --font, not --seeds"},
  };
  for (const Case& c : cases) {
    LabOptions options;
    EXPECT_EQ(parse(c.args, c.variables, options), c.error);
  }
}

TEST(LabOptions, ReadsOneThrowForItsScript) {
  LabOptions options;
  ASSERT_EQ(
      parse({"script", "--start", "-5.843828", "--steer", "0.10830723941285138", "--seed", "3"}, {},
            options),
      "");
  EXPECT_TRUE(options.script);
  // The start is kept as a float and the steer as a double, so the expected start has the f
  // suffix: compared with the plain double it would differ by the rounding.
  EXPECT_EQ(options.scriptThrow.startX, -5.843828f);
  EXPECT_EQ(options.scriptThrow.steer, 0.10830723941285138);
  EXPECT_EQ(options.scriptThrow.seed, 3u);
  EXPECT_EQ(parse({"script", "--start", "22", "--steer", "0"}, {}, options),
            "--start needs an x from -21 to 21, not '22'");
  EXPECT_EQ(parse({"script", "--start", "1"}, {}, options), "--steer is missing");
  // --out is a known option that has no place here, so the answer lists what script does take;
  // --bogus below is known nowhere and gets the general answer.
  EXPECT_EQ(parse({"script", "--start", "1", "--steer", "0", "--out", "d"}, {}, options),
            "script takes --start, --steer, --seed and --max-ticks, not --out");
  EXPECT_EQ(parse({"script", "--start", "1", "--steer", "0", "--bogus"}, {}, options),
            "unknown option '--bogus' (see --help)");
  EXPECT_EQ(parse({"script", "--start", "1", "--steer", "0", "extra"}, {}, options),
            "unexpected argument 'extra' (see --help)");
}

// Every row of a grid at the limits, its steer moved past them by the seeds' error, reads back
// as the throw it was.
TEST(LabOptions, ScriptTakesEveryThrowAGridCanMake) {
  for (const double steer : {kMaxSteer, -kMaxSteer}) {
    Grid grid;
    grid.start = {-kLaneHalfWidth, kLaneHalfWidth, 2};
    grid.steer = {steer, steer, 1};
    grid.seeds = 20;
    // The spreads are made large on purpose: a steer at the limit with an error of up to the same
    // size can come near twice the limit. The script form refuses a start off the lane, so the
    // parse below also needs throwAt to keep the start on it.
    grid.startSpread = 2 * kLaneHalfWidth;
    grid.steerSpread = kMaxSteer;
    ASSERT_EQ(checkGrid(grid), "");
    // Guards the test itself: if no seed pushed the steer past the limit, the loop would pass
    // without having tried the case it is for.
    bool beyond = false;
    for (std::uint64_t i = 0; i < grid.throws(); ++i) {
      const ThrowParams thrown = throwAt(grid, i).params;
      beyond = beyond || std::fabs(thrown.steer) > kMaxSteer;
      LabOptions options;
      // The numbers travel as text, and the checks after this compare them for equality, so
      // shortest() must write enough digits to give back the same float or double.
      ASSERT_EQ(parse({"script", "--start", shortest(thrown.startX), "--steer",
                       shortest(thrown.steer), "--seed", std::to_string(thrown.seed)},
                      {}, options),
                "")
          << "throw " << i;
      EXPECT_EQ(options.scriptThrow.startX, thrown.startX);
      EXPECT_EQ(options.scriptThrow.steer, thrown.steer);
      EXPECT_EQ(options.scriptThrow.seed, thrown.seed);
    }
    EXPECT_TRUE(beyond) << "no throw steered past the grid's limit";
  }
  LabOptions options;
  // The script form has a limit of its own, wider than the grid's, since it must take the grid's
  // steer with the error added.
  EXPECT_EQ(parse({"script", "--start", "0", "--steer", "2001"}, {}, options),
            "--steer: '2001' is out of range (-2000 to 2000)");
}

TEST(LabOptions, ReadsAMerge) {
  LabOptions options;
  // The option after the folders shows that order is free: "pinfall" is taken as the value of
  // --metric, not as a third folder.
  ASSERT_EQ(parse({"merge", "--out", "all", "a", "b", "--metric", "pinfall"}, {}, options), "");
  EXPECT_TRUE(options.merge);
  EXPECT_EQ(options.outDir, "all");
  EXPECT_EQ(options.shardDirs, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(options.metricGiven);
}

}  // namespace
}  // namespace lanivox::lab
