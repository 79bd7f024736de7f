// lanesim-lab: sweeps of throws over a grid, on every core; see kUsage.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "locations/program_files.h"
#include "sim/lab/cell_stats.h"
#include "sim/lab/heat_map.h"
#include "sim/lab/sweep_files.h"
#include "sim/lab/sweep_run.h"
#include "sim/lab/throw_script.h"
#include "tools/lab/lab_options.h"

namespace lanivox::lab {
namespace {

// Runs one of three commands picked from the parsed options: a sweep of one shard, a merge of
// shard folders, or the replay script of one throw. A sweep turns the shard into throw records; a
// run holding the whole grid goes on to cell statistics, a heat map and a printed summary, while a
// shard leaves its throws and a description for a later merge. The merge checks that the shards
// make up one complete grid, joins their records in index order and passes them through the same
// writer and summary. Errors travel as strings, empty meaning success, and become the exit status
// in the command functions.
constexpr const char* kProgram = "lanesim-lab";

// Returns 1 so that a command can report and leave in one statement. Command line, font and output
// folder problems go through cli::usageError instead.
int fail(const std::string& message) {
  std::cerr << kProgram << ": " << message << '\n';
  return 1;
}

std::string inDir(const std::string& dir, const std::string& name) {
  return (std::filesystem::path(dir) / name).string();
}

// A bar, the throws done and the time left, redrawn in place on the terminal.
class ProgressBar {
 public:
  // The clock starts here, so the bar should be built just before the work begins or the time left
  // comes out too long.
  explicit ProgressBar(std::uint64_t total) : total_(total), begin_(Clock::now()) {}

  void show(std::uint64_t done) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - begin_).count();
    // An empty run counts as complete, which also avoids dividing by zero.
    const double fraction = total_ == 0 ? 1.0 : static_cast<double>(done) / total_;
    constexpr int kWidth = 40;
    // Rounds down: 1 of 3 throws fills 13 of the 40 places. done must not exceed total_, or the
    // bar would be longer than kWidth before resize cuts it.
    const int filled = static_cast<int>(fraction * kWidth);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kWidth, '.');
    char left[32] = "--";
    if (done > 0 && done < total_) {
      // Assumes the rest goes at the average pace so far: 30 s spent at a quarter done gives 120 s
      // in total, so 90 s left, shown as 1m30s. The test for done > 0 keeps the fraction from
      // being zero here.
      const double remaining = elapsed / fraction - elapsed;
      std::snprintf(left, sizeof left, "%dm%02ds", static_cast<int>(remaining) / 60,
                    static_cast<int>(remaining) % 60);
    } else if (done == total_) {
      std::snprintf(left, sizeof left, "0m00s");
    }
    // The carriage return redraws over the previous line without clearing it. The trailing space
    // covers the character left over when the time shrinks by one, as from 10m00s to 9m59s.
    std::fprintf(stderr, "\r[%s] %3d%% %llu/%llu throws, %s left ", bar.c_str(),
                 static_cast<int>(fraction * 100), static_cast<unsigned long long>(done),
                 static_cast<unsigned long long>(total_), left);
    // The line is ended at the last throw, so that later output starts on a line of its own.
    if (done == total_) std::fputc('\n', stderr);
    std::fflush(stderr);
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::uint64_t total_;
  Clock::time_point begin_;
};

// The map's font: --font, else font.json in the program's data folder (data/ beside it in a
// build folder, the installed data folder otherwise).
std::unique_ptr<FontAtlas> loadFont(const std::string& given, std::string& error) {
  std::string path = given;
  if (path.empty()) {
    path = (std::filesystem::path(findProgramFiles(executableFolder()).dataFolder) / "font.json")
               .lexically_normal()
               .string();
  }
  // The error is set just when the result is null, and names the path tried, which the user may
  // not have given.
  std::string why;
  std::unique_ptr<FontAtlas> font = FontAtlas::load(path, why);
  if (!font) error = "cannot load the font " + path + ": " + why;
  return font;
}

// The files of a whole grid: throws, cells, the description and the picture.
std::string writeWholeGrid(const std::string& dir, const SweepDescription& sweep,
                           const std::vector<ThrowRecord>& records,
                           const std::vector<CellStats>& cells, const FontAtlas& font) {
  // Each step returns the first error it meets and skips the rest; files already written stay in
  // the folder.
  if (auto e = writeFileAtomically(inDir(dir, "throws.csv"), throwsCsv(records)); !e.empty()) {
    return e;
  }
  if (auto e = writeFileAtomically(inDir(dir, "cells.csv"), cellsCsv(cells)); !e.empty()) return e;
  if (auto e = writeFileAtomically(inDir(dir, "entries.csv"), entriesCsv(entryBins(records)));
      !e.empty()) {
    return e;
  }
  const RgbaImage picture = drawHeatMap(sweep.grid, cells, sweep.metric, font);
  const std::vector<std::uint8_t> png = encodePng(picture);
  if (png.empty()) return "cannot encode the heat map as PNG";
  // Built from iterators, not from a C string, because PNG data contains zero bytes.
  if (auto e = writeFileAtomically(inDir(dir, "map.png"), std::string(png.begin(), png.end()));
      !e.empty()) {
    return e;
  }
  // The description goes last, since a merge finds a run by it: a run that stops earlier has not
  // written one.
  return writeFileAtomically(inDir(dir, "sweep.json"), describeSweep(sweep));
}

void printSummary(const SweepDescription& sweep, const std::vector<CellStats>& cells,
                  const std::vector<ThrowRecord>& records) {
  std::uint64_t throws = 0, strikes = 0, gutters = 0, pinfall = 0;
  for (const CellStats& cell : cells) {
    throws += cell.throws;
    strikes += cell.strikes;
    gutters += cell.gutters;
    pinfall += cell.pinfall;
  }
  // Leaves before the divisions below, which need at least one throw.
  if (throws == 0) return;
  // Rates are taken over the summed throws, not averaged over cells: 5 strikes in 10 throws and 6
  // in 30 give 11/40 = 0.275, not 0.35.
  std::printf("cells: %zu, throws: %llu, strike rate %.4f, mean pinfall %.3f, gutter rate %.4f\n",
              cells.size(), static_cast<unsigned long long>(throws),
              static_cast<double>(strikes) / throws, static_cast<double>(pinfall) / throws,
              static_cast<double>(gutters) / throws);
  // Pointers are sorted instead of the cells, so the caller's order stays as it is. They are valid
  // as long as cells is.
  std::vector<const CellStats*> best;
  for (const CellStats& cell : cells) best.push_back(&cell);
  // Highest value first; the stable sort leaves cells with equal values in the order they came in.
  std::stable_sort(best.begin(), best.end(), [&](const CellStats* a, const CellStats* b) {
    return a->value(sweep.metric) > b->value(sweep.metric);
  });
  std::printf("best cells by %s:\n", metricName(sweep.metric));
  std::printf("  %10s %10s %8s %8s %8s  %s\n", "start", "steer", "strikes", "pinfall", "gutters",
              "common leaves");
  for (std::size_t i = 0; i < best.size() && i < 5; ++i) {
    const CellStats& cell = *best[i];
    std::string leaves;
    // Takes the first three leaves in the order the cell holds them. Each is a pair of standing
    // pins and count; nothing standing is a strike, so the pair (0, 12) prints as X:12.
    for (std::size_t k = 0; k < cell.leaves.size() && k < 3; ++k) {
      const std::uint16_t standing = cell.leaves[k].first;
      leaves += (standing == 0 ? std::string("X") : leaveText(standing)) + ":" +
                std::to_string(cell.leaves[k].second) + " ";
    }
    std::printf("  %10.4g %10.4g %8.4f %8.3f %8.4f  %s\n", cell.start, cell.steer,
                cell.strikeRate(), cell.meanPinfall(), cell.gutterRate(), leaves.c_str());
  }
  // Without a strike there is no average entry to print, so the line is left out.
  const StrikeEntry entry = meanStrikeEntry(records);
  if (entry.strikes > 0) {
    std::printf("strikes met the pins at board %.2f and %.2f degrees on average (%llu strikes)\n",
                entry.board, entry.angle, static_cast<unsigned long long>(entry.strikes));
  }
  // The head pin stands on board 20: the 1-3 pocket lies to its right, the 1-2 to its left.
  constexpr std::uint64_t kMinBinThrows = 20;
  const std::vector<EntryBin> bins = entryBins(records);
  for (const bool right : {true, false}) {
    std::vector<EntryBin> side;
    for (const EntryBin& bin : bins) {
      // Board 19 falls to the right and 21 to the left; a bin on board 20 itself belongs to
      // neither side.
      if (right ? bin.board < 20 : bin.board > 20) side.push_back(bin);
    }
    // A side with no result from bestEntry prints nothing. This best is a bin and hides the list
    // of cells above.
    if (const auto best = bestEntry(side, kMinBinThrows)) {
      // Bins are one degree wide: angle 4 prints as 4 to 5 degrees.
      std::printf(
          "best entry %s of the head pin (bins of %llu or more throws): board %d at %d "
          "to %d degrees, strike rate %.4f of %llu\n",
          right ? "right" : "left", static_cast<unsigned long long>(kMinBinThrows), best->board,
          best->angle, best->angle + 1, best->strikeRate(),
          static_cast<unsigned long long>(best->throws));
    }
  }
}

// Whatever can be refused early (size, font, output folder) is checked before the sweep, so that a
// long run is not lost to a bad option.
int runSweepCommand(const LabOptions& options) {
  const SweepDescription sweep{options.grid, options.shard, options.metric};
  // This is the shard's share of the throws, so the limit below applies to one run and a larger
  // grid can pass once it is split.
  const std::uint64_t total = sweep.shard.size(sweep.grid.throws());
  constexpr std::uint64_t kMaxThrowsPerRun = 20'000'000;
  if (total > kMaxThrowsPerRun) {
    return cli::usageError(kProgram, "a run holds at most 20000000 throws: use --shard");
  }
  std::unique_ptr<FontAtlas> font;
  // A single shard of a larger grid draws no map and needs no font. The same condition guards the
  // use of *font after the sweep; keep the two in step.
  if (sweep.shard.count == 1) {
    std::string error;
    font = loadFont(options.fontPath, error);
    if (!font) return cli::usageError(kProgram, cli::printable(error));
  }
  if (std::string error = prepareOutputDir(options.outDir); !error.empty()) {
    return cli::usageError(kProgram, cli::printable(error));
  }
  const int jobs = options.jobs > 0 ? options.jobs : defaultJobs();
  ProgressBar bar(total);
  std::function<void(std::uint64_t)> progress;
  // Left empty when standard error is not a terminal, so a log file gets no redrawn lines. The
  // lambda refers to bar, which must outlive the sweep.
  if (::isatty(STDERR_FILENO)) progress = [&](std::uint64_t done) { bar.show(done); };

  const auto begin = std::chrono::steady_clock::now();
  const std::vector<ThrowRecord> records = runSweep(sweep.grid, sweep.shard, jobs, progress);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::uint64_t ticks = 0;
  for (const ThrowRecord& record : records)
    ticks += static_cast<std::uint64_t>(record.result.ticks);

  std::string error;
  if (sweep.shard.count == 1) {
    error = writeWholeGrid(options.outDir, sweep, records, summarise(sweep.grid, records), *font);
  } else {
    // Throws first, description second, and no description if the throws failed: the merge looks
    // for descriptions and then expects the throws file beside each.
    error =
        writeFileAtomically(inDir(options.outDir, throwsFileName(sweep.shard)), throwsCsv(records));
    if (error.empty()) {
      error = writeFileAtomically(inDir(options.outDir, sweepFileName(sweep.shard)),
                                  describeSweep(sweep));
    }
  }
  if (!error.empty()) return fail(error);

  std::printf(
      "shard %u of %u: %llu throws in %.2f s on %d jobs: %.1f throws per second, "
      "%.0f ticks per throw\n",
      sweep.shard.index, sweep.shard.count, static_cast<unsigned long long>(total), seconds, jobs,
      seconds > 0 ? total / seconds : 0.0, total > 0 ? static_cast<double>(ticks) / total : 0.0);
  // A shard prints just the line above; the summary of a split grid comes from the merge.
  if (sweep.shard.count == 1) printSummary(sweep, summarise(sweep.grid, records), records);
  return cli::standardOutputWritten(kProgram) ? 0 : 1;
}

// Every shard description in `dir`.
std::vector<std::string> shardDescriptions(const std::string& dir, std::string& error) {
  std::vector<std::string> found;
  std::optional<std::string> whole;
  std::error_code code;
  // With the error code, a folder that cannot be opened gives an empty loop instead of an
  // exception; the code is turned into a message below.
  for (const auto& entry : std::filesystem::directory_iterator(dir, code)) {
    const std::string name = entry.path().filename().string();
    if (name == "sweep.json") {
      // Searching backwards from position 0 can match at the start alone, so this tests for the
      // prefix.
      whole = entry.path().string();
    } else if (name.rfind("sweep-shard-", 0) == 0 && name.size() > 5 &&
               name.compare(name.size() - 5, 5, ".json") == 0) {
      found.push_back(entry.path().string());
    }
  }
  if (code) error = "cannot read the folder " + dir + ": " + code.message();
  // A whole grid's run counts as its one shard; beside shards it is their merge, made into
  // their own folder, and counts for nothing.
  if (whole && found.empty()) found.push_back(*whole);
  // Folder order is unspecified; sorting makes the first description read, and the first error
  // reported, the same from run to run.
  std::sort(found.begin(), found.end());
  return found;
}

// Works in three passes: collect the descriptions and check that they fit together, read and check
// each shard's throws, then sort and number-check the whole. Nothing but the output folder is
// prepared before these checks pass.
int runMergeCommand(const LabOptions& options) {
  std::string fontError;
  const std::unique_ptr<FontAtlas> font = loadFont(options.fontPath, fontError);
  if (!font) return cli::usageError(kProgram, cli::printable(fontError));
  if (std::string error = prepareOutputDir(options.outDir); !error.empty()) {
    return cli::usageError(kProgram, cli::printable(error));
  }
  // Set from the first description read: its grid and metric, and the shard count that the others
  // must share.
  std::optional<SweepDescription> whole;
  std::map<std::uint32_t, std::string> shardFiles;  // shard index -> its throws file
  for (const std::string& dir : options.shardDirs) {
    std::string error;
    const std::vector<std::string> descriptions = shardDescriptions(dir, error);
    if (!error.empty()) return fail(error);
    if (descriptions.empty()) return fail("no shard in " + dir);
    for (const std::string& path : descriptions) {
      std::string text;
      SweepDescription sweep;
      if (auto e = readWholeFile(path, text); !e.empty()) return fail(e);
      if (auto e = readSweep(text, sweep); !e.empty()) return fail(path + ": " + e);
      SweepDescription asWhole = sweep;
      asWhole.shard = {};
      // Grid and shard count must agree, but the metric may differ, as it affects the ranking and
      // the map, not the throws.
      if (whole && !(asWhole.grid == whole->grid && sweep.shard.count == whole->shard.count)) {
        return fail(path + ": a shard of another grid");
      }
      if (!whole) {
        whole = asWhole;
        whole->shard.count = sweep.shard.count;
      }
      const std::string throwsPath =
          inDir(std::filesystem::path(path).parent_path().string(), throwsFileName(sweep.shard));
      // emplace does nothing when the index is already there. The same path again is accepted, so
      // a folder may be named twice; another path for that index is refused.
      if (!shardFiles.emplace(sweep.shard.index, throwsPath).second &&
          shardFiles[sweep.shard.index] != throwsPath) {
        return fail(path + ": shard " + std::to_string(sweep.shard.index) + " is there twice");
      }
    }
  }
  // Needs at least one folder in shardDirs: each folder either yields a description, which sets
  // whole, or ends the merge above.
  const std::uint32_t count = whole->shard.count;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (shardFiles.count(i) == 0) {
      return fail("shard " + std::to_string(i) + " of " + std::to_string(count) + " is missing");
    }
  }
  std::vector<ThrowRecord> all;
  for (const auto& [index, path] : shardFiles) {
    std::string text;
    if (auto e = readWholeFile(path, text); !e.empty()) return fail(e);
    std::vector<ThrowRecord> records;
    if (auto e = readThrowsCsv(text, whole->grid, records); !e.empty())
      return fail(path + ": " + e);
    const Shard shard{index, count};
    // Catches a throws file that was cut short or has extra rows, before its records are mixed
    // with the others.
    if (records.size() != shard.size(whole->grid.throws())) {
      return fail(path + ": holds " + std::to_string(records.size()) + " throws, not its shard's " +
                  std::to_string(shard.size(whole->grid.throws())));
    }
    for (const ThrowRecord& record : records) {
      if (!shard.holds(record.planned.index)) return fail(path + ": a throw of another shard");
    }
    all.insert(all.end(), records.begin(), records.end());
  }
  std::sort(all.begin(), all.end(), [](const ThrowRecord& a, const ThrowRecord& b) {
    return a.planned.index < b.planned.index;
  });
  // After sorting, each index must equal its position, which finds gaps and repeats alike: 0, 1,
  // 1, 3 fails at position 2.
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].planned.index != i)
      return fail("throw " + std::to_string(i) + " is missing or twice");
  }
  SweepDescription merged = *whole;
  merged.shard = {};
  // options.metric holds a default even when none was asked for, so metricGiven decides whether it
  // replaces the shards' own.
  if (options.metricGiven) merged.metric = options.metric;
  const std::vector<CellStats> cells = summarise(merged.grid, all);
  if (auto e = writeWholeGrid(options.outDir, merged, all, cells, *font); !e.empty())
    return fail(e);
  std::printf("merged %u shards: %zu throws\n", count, all.size());
  printSummary(merged, cells, all);
  return cli::standardOutputWritten(kProgram) ? 0 : 1;
}

// One throw's replay script on standard output, run first to learn where it ends.
int runScriptCommand(const LabOptions& options) {
  // The run is bounded by the grid's maxTicks, though no grid is swept here; the ticks it really
  // took set the script's length.
  const ThrowResult result = runThrow(options.scriptThrow, options.grid.maxTicks);
  std::fputs(throwScript(options.scriptThrow, result.ticks).c_str(), stdout);
  return cli::standardOutputWritten(kProgram) ? 0 : 1;
}

}  // namespace
}  // namespace lanivox::lab

int main(int argc, char** argv) {
  using namespace lanivox;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& arg : args) {
    // Standard options are looked for in all arguments before any parsing, so they are answered
    // even when the rest of the line is wrong.
    if (const auto status = cli::standardOption(arg, lab::kProgram, lab::kUsage)) return *status;
  }
  lab::LabOptions options;
  if (std::string error = lab::parseLabOptions(args, lab::processEnvironment, options);
      !error.empty()) {
    return cli::usageError(lab::kProgram, error);
  }
  // Script is tested first and so wins over merge if both are set; with neither, the program
  // sweeps.
  if (options.script) return lab::runScriptCommand(options);
  return options.merge ? lab::runMergeCommand(options) : lab::runSweepCommand(options);
}
