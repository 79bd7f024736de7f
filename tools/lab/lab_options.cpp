/*
 * Turns the command line of lanesim-lab into a LabOptions for a sweep, a merge or a single
 * scripted throw. parseLabOptions hands `script` to its own parser; otherwise it reads the options
 * in one pass, then checks what is missing or in conflict, takes the shard from the environment if
 * --shard did not name one, and has the finished grid checked. The parsers return an empty string
 * for success and otherwise the message to show. Both public parsers fill a local copy and assign
 * it to the caller's options only at the end, so a refused command line changes nothing.
 */
#include "tools/lab/lab_options.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string_view>

#include "cli/arguments.h"

namespace lanivox::lab {

// The text starts with the program's name because "Usage: " is printed in front of it; the seven
// spaces before the merge and script lines align them with that first name.
const char* const kUsage =
    "lanesim-lab --start X0:X1:N --steer S0:S1:N --out DIR [options]\n"
    "       lanesim-lab merge --out DIR SHARD_DIR...\n"
    "       lanesim-lab script --start X --steer S [--seed K] [--max-ticks T]\n"
    "\n"
    "Throws the ball over a grid of start positions and steering, on the real controls and\n"
    "physics, and writes DIR/throws.csv (one row per throw), DIR/cells.csv (one row per cell),\n"
    "DIR/entries.csv (strike rates by board and degree of entry), DIR/sweep.json (the grid)\n"
    "and DIR/map.png (a heat map of the cells).\n"
    "\n"
    "  --start X0:X1:N     the ball's x before the throw (-21 to 21, + right), N steps from X0 to\n"
    "                      X1 both included; a single value is one step\n"
    "  --steer S0:S1:N     the cursor's motion in pixels per tick during the throw (+ right)\n"
    "  --seeds K           throws per cell, seeds FIRST to FIRST + K - 1 (default 1)\n"
    "  --first-seed B      the first seed (default 1)\n"
    "  --start-spread D    each seed moves the start by up to D units either way (default 0)\n"
    "  --steer-spread D    each seed changes the steer by up to D pixels per tick (default 0)\n"
    "  --max-ticks T       a throw not over after T ticks stops there (default 30000)\n"
    "  --metric M          the map's figure: strike (strike rate, default) or pinfall (mean)\n"
    "  --jobs J            worker threads (default: every core this process may use, as nproc)\n"
    "  --shard I/N         run only shard I (0 to N-1) of N: writes DIR/throws-shard-I-of-N.csv\n"
    "                      and DIR/sweep-shard-I-of-N.json; merge joins them\n"
    "  --shards N          N shards, this one's index from JOB_COMPLETION_INDEX; Slurm array\n"
    "                      jobs need neither (SLURM_ARRAY_TASK_ID and _COUNT are read)\n"
    "  --out DIR           the folder written (created when missing)\n"
    "  --font FILE         the baked font of the map's text (default: font.json in data/\n"
    "                      beside the program, as the build writes it, or in the installed\n"
    "                      data folder)\n"
    "  --help, --version\n"
    "\n"
    "merge reads every shard's files in the SHARD_DIRs, checks that they make up one whole\n"
    "grid, and writes DIR as a run of the whole grid would (--metric overrides the shards';\n"
    "--font as above). A whole grid's folder counts as one shard: merge redraws its map.\n"
    "\n"
    "script prints the lanesim-replay script of one throw (start and steer as thrown, as in\n"
    "throws.csv; seed default 1), to its end: replay it, dump it or draw it with --png.\n"
    "\n"
    "Exit status: 0 done, 1 a file or standard output could not be read or written, 2 a bad\n"
    "command line.\n";

// Copies the value, so the result does not depend on later changes to the environment. A variable
// that is set but empty comes back as an empty string, not as unset.
std::optional<std::string> processEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

namespace {

// Also keeps the arithmetic below in range: a first task id of at most 32 bits plus this many
// shards cannot overflow 64 bits, and counts and indices fit the 32-bit fields of Shard.
constexpr std::uint32_t kMaxShards = 1'000'000;

// Every option of a sweep and a merge, each with a value.
constexpr std::string_view kOptions[] = {
    "--out",   "--metric", "--font",         "--start",        "--steer",
    "--seeds", "--first-seed", "--start-spread", "--steer-spread", "--max-ticks",
    "--jobs",  "--shard",  "--shards"};

// Both parsers use this to choose the message: an option listed here is known but may be
// misplaced, one not listed is unknown.
bool isOption(std::string_view arg) {
  return std::find(std::begin(kOptions), std::end(kOptions), arg) != std::end(kOptions);
}

std::string unexpectedArgument(std::string_view arg) {
  return cli::seeHelp("unexpected argument '" + cli::printable(arg) + "'");
}

// Reads I/N and writes the shard only when both halves are good.
std::string parseShard(const std::string& text, Shard& shard) {
  const auto slash = text.find('/');
  if (slash == std::string::npos) return "--shard needs I/N, e.g. 0/8";
  const cli::Parsed<std::uint64_t> count =
      cli::parseUnsigned(text.substr(slash + 1), 1, kMaxShards);
  if (!count) return "--shard N: " + count.error;
  const cli::Parsed<std::uint64_t> index =
      cli::parseUnsigned(text.substr(0, slash), 0, count.value - 1);
  if (!index) return "--shard I: " + index.error;
  shard = {static_cast<std::uint32_t>(index.value), static_cast<std::uint32_t>(count.value)};
  return {};
}

// Finds this process's shard from the job system. A Slurm task id wins over JOB_COMPLETION_INDEX,
// and with neither a task id nor --shards the shard keeps the value it came with.
std::string shardFromEnvironment(const Environment& environment, std::uint32_t shardsOption,
                                 Shard& shard) {
  if (const auto id = environment("SLURM_ARRAY_TASK_ID")) {
    const auto countText = environment("SLURM_ARRAY_TASK_COUNT");
    // Zero means that --shards was not given; the option itself accepts nothing below 1.
    std::uint64_t count = shardsOption;
    if (countText) {
      const auto parsed = cli::parseUnsigned(*countText, 1, kMaxShards);
      if (!parsed) return "SLURM_ARRAY_TASK_COUNT: " + parsed.error;
      // Two counts that disagree would split the grid differently from what one of them says, so
      // neither is preferred.
      if (shardsOption != 0 && parsed.value != shardsOption) {
        return "--shards " + std::to_string(shardsOption) + " is not SLURM_ARRAY_TASK_COUNT " +
               std::to_string(parsed.value);
      }
      count = parsed.value;
    }
    if (count == 0)
      return "SLURM_ARRAY_TASK_ID is set but neither SLURM_ARRAY_TASK_COUNT nor --shards";
    std::uint64_t first = 0;
    if (const auto minText = environment("SLURM_ARRAY_TASK_MIN")) {
      const auto parsed =
          cli::parseUnsigned(*minText, 0, std::numeric_limits<std::uint32_t>::max());
      if (!parsed) return "SLURM_ARRAY_TASK_MIN: " + parsed.error;
      first = parsed.value;
    }
    // Task ids need not start at 0, so they are shifted by the lowest one. With a minimum of 3 and
    // a count of 4, ids 3 to 6 are accepted and id 5 becomes shard 2 of 4. This counts on ids that
    // follow each other without gaps.
    const auto parsed = cli::parseUnsigned(*id, first, first + count - 1);
    if (!parsed) return "SLURM_ARRAY_TASK_ID: " + parsed.error;
    shard = {static_cast<std::uint32_t>(parsed.value - first), static_cast<std::uint32_t>(count)};
    return {};
  }
  // Without --shards a JOB_COMPLETION_INDEX on its own is ignored, as it does not say how many
  // shards there are.
  if (shardsOption == 0) return {};
  const auto index = environment("JOB_COMPLETION_INDEX");
  if (!index)
    return "--shards needs JOB_COMPLETION_INDEX or SLURM_ARRAY_TASK_ID to say which shard";
  const auto parsed = cli::parseUnsigned(*index, 0, shardsOption - 1);
  if (!parsed) return "JOB_COMPLETION_INDEX: " + parsed.error;
  shard = {static_cast<std::uint32_t>(parsed.value), shardsOption};
  return {};
}

}  // namespace

// The options of `script`: one throw.
std::string parseScriptOptions(const std::vector<std::string>& args, LabOptions& options) {
  LabOptions read;
  read.script = true;
  bool startGiven = false, steerGiven = false;
  // Starts at 1 because args[0] is the word `script` itself.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Three refusals follow: a plain word is unexpected, an option no mode knows is unknown, and
    // one that belongs to a sweep, such as --out, is told which options script takes.
    if (arg != "--start" && arg != "--steer" && arg != "--seed" && arg != "--max-ticks") {
      if (arg.empty() || arg[0] != '-') return unexpectedArgument(arg);
      if (!isOption(arg)) return cli::unknownOptionMessage(arg);
      return "script takes --start, --steer, --seed and --max-ticks, not " + cli::printable(arg);
    }
    if (i + 1 >= args.size()) return arg + " needs a value";
    // The next argument is the value whatever it looks like, so that a negative start such as -3
    // can be given.
    const std::string& value = args[++i];
    if (arg == "--start") {
      // Read straight to the nearest float, as throws.csv writes the start.
      float x = 0;
      // from_chars stops at the first character it cannot use, so the end is compared to refuse
      // "3x". It also accepts "nan", which the range test catches: both comparisons are false for
      // it, and the negation turns that into a refusal.
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), x);
      if (value.empty() || value[0] == '+' || error != std::errc() ||
          end != value.data() + value.size() || !(x >= -kLaneHalfWidth && x <= kLaneHalfWidth)) {
        return "--start needs an x from -21 to 21, not '" + cli::printable(value) + "'";
      }
      read.scriptThrow.startX = x;
      startGiven = true;
    } else if (arg == "--steer") {
      // Any row's steer as thrown, the seed's error included.
      const auto parsed = cli::parseNumber(value, -kMaxThrownSteer, kMaxThrownSteer);
      if (!parsed) return "--steer: " + parsed.error;
      read.scriptThrow.steer = parsed.value;
      steerGiven = true;
    } else if (arg == "--seed") {
      const auto parsed = cli::parseUnsigned(value, 0, std::numeric_limits<std::uint32_t>::max());
      if (!parsed) return "--seed: " + parsed.error;
      read.scriptThrow.seed = static_cast<std::uint32_t>(parsed.value);
    } else if (arg == "--max-ticks") {
      const auto parsed = cli::parseUnsigned(value, 1, kMaxTicksLimit);
      if (!parsed) return "--max-ticks: " + parsed.error;
      // The tick limit is kept in the grid for a script too, although the throw itself is in
      // scriptThrow.
      read.grid.maxTicks = static_cast<int>(parsed.value);
    }
  }
  // Flags record that the options were given, since 0 is a valid start and a valid steer.
  if (!startGiven) return "--start is missing";
  if (!steerGiven) return "--steer is missing";
  options = read;
  return {};
}

// The mode word counts only as the first argument; after an option, `merge` is refused as an
// unexpected argument. When an option is repeated, the last value stands.
std::string parseLabOptions(const std::vector<std::string>& args, const Environment& environment,
                            LabOptions& options) {
  if (!args.empty() && args[0] == "script") return parseScriptOptions(args, options);
  LabOptions read;
  std::size_t i = 0;
  if (!args.empty() && args[0] == "merge") {
    read.merge = true;
    i = 1;
  }
  bool startGiven = false, steerGiven = false, shardGiven = false;
  std::uint32_t shardsOption = 0;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.empty() || arg[0] != '-') {
      // Only a merge takes plain arguments. They are its shard folders, kept in the order given,
      // and may stand between options.
      if (!read.merge) return unexpectedArgument(arg);
      read.shardDirs.push_back(arg);
      continue;
    }
    // Tested before the value is looked for, so a misspelt option at the end of the line is called
    // unknown and not short of a value.
    if (!isOption(arg)) return cli::unknownOptionMessage(arg);
    if (i + 1 >= args.size()) return cli::printable(arg) + " needs a value";
    const std::string& value = args[++i];
    const auto number = [&](double max) { return cli::parseNumber(value, 0.0, max); };
    const auto whole = [&](std::uint64_t min, std::uint64_t max) {
      return cli::parseUnsigned(value, min, max);
    };
    // Branches that only know what is wrong with the value leave it here, and the option's name is
    // added once below the chain. They store the parsed value even after a failure, which does no
    // harm because `read` is then dropped.
    std::string error;
    if (arg == "--out") {
      if (value.empty()) return "--out needs a folder";
      read.outDir = value;
    } else if (arg == "--metric") {
      if (!parseMetric(value, read.metric)) {
        return "--metric must be strike or pinfall, not '" + cli::printable(value) + "'";
      }
      // Lets a metric that was asked for be told from the default, since in a merge it overrides
      // the one of the shards.
      read.metricGiven = true;
    } else if (arg == "--font") {
      if (value.empty()) return "--font needs a file";
      read.fontPath = value;
    } else if (read.merge) {
      // The place in the chain matters: the three options a merge takes are handled above, so
      // whatever gets here belongs to a sweep.
      return "merge takes only --out, --metric and --font, not " + cli::printable(arg);
    } else if (arg == "--start") {
      error = parseRange(value, read.grid.start);
      startGiven = true;
    } else if (arg == "--steer") {
      error = parseRange(value, read.grid.steer);
      steerGiven = true;
    } else if (arg == "--seeds") {
      const auto parsed = whole(1, kMaxSeeds);
      if (!parsed) error = parsed.error;
      read.grid.seeds = static_cast<std::uint32_t>(parsed.value);
    } else if (arg == "--first-seed") {
      const auto parsed = whole(0, std::numeric_limits<std::uint32_t>::max());
      if (!parsed) error = parsed.error;
      read.grid.firstSeed = static_cast<std::uint32_t>(parsed.value);
    } else if (arg == "--start-spread") {
      const auto parsed = number(2 * kLaneHalfWidth);
      if (!parsed) error = parsed.error;
      read.grid.startSpread = parsed.value;
    } else if (arg == "--steer-spread") {
      const auto parsed = number(kMaxSteer);
      if (!parsed) error = parsed.error;
      read.grid.steerSpread = parsed.value;
    } else if (arg == "--max-ticks") {
      const auto parsed = whole(1, kMaxTicksLimit);
      if (!parsed) error = parsed.error;
      read.grid.maxTicks = static_cast<int>(parsed.value);
    } else if (arg == "--jobs") {
      const auto parsed = whole(1, 4096);
      if (!parsed) error = parsed.error;
      read.jobs = static_cast<int>(parsed.value);
    } else if (arg == "--shard") {
      // parseShard names the option in its own messages, so they are returned as they are, without
      // the prefix added below.
      if (std::string wrong = parseShard(value, read.shard); !wrong.empty()) return wrong;
      shardGiven = true;
    } else if (arg == "--shards") {
      const auto parsed = whole(1, kMaxShards);
      if (!parsed) error = parsed.error;
      shardsOption = static_cast<std::uint32_t>(parsed.value);
    } else {
      // Reached only by an option that is listed in kOptions but has no branch in this chain.
      return cli::unknownOptionMessage(arg);
    }
    if (!error.empty()) return arg + ": " + error;
  }
  if (read.outDir.empty()) return "--out DIR is missing";
  if (read.merge) {
    if (read.shardDirs.empty()) return "merge needs at least one SHARD_DIR";
  } else {
    if (!startGiven) return "--start is missing";
    if (!steerGiven) return "--steer is missing";
    // One names the shard outright and the other leaves its index to the environment, so together
    // they could contradict each other.
    if (shardGiven && shardsOption != 0) return "--shard and --shards exclude each other";
    if (!shardGiven) {
      // Waits until the loop is over because --shards may come anywhere on the line. An explicit
      // --shard skips this, so job variables that happen to be set do not matter then.
      if (std::string error = shardFromEnvironment(environment, shardsOption, read.shard);
          !error.empty()) {
        return error;
      }
    }
    // Checked last, when start, steer, seeds and spreads are all known, whatever order they came
    // in. A merge has no grid options and skips this.
    if (std::string error = checkGrid(read.grid); !error.empty()) return error;
  }
  options = read;
  return {};
}

}  // namespace lanivox::lab
