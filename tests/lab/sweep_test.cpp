/*
 * Tests the library under the lab program, from reading a range to writing files. A Grid is
 * numbered throw by throw with throwAt, runSweep plays the throws of a shard into ThrowRecords,
 * and the statistics and the CSV functions work on those records. Many tests share smallGrid(),
 * and the expected counts follow from its size. Some tests change limits, a signal handler or the
 * cores of the process; they put them back or do it in a child, so that later tests are not
 * affected.
 */
#include <gtest/gtest.h>
#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "sim/game/shot_feedback.h"
#include "sim/lab/cell_stats.h"
#include "sim/lab/sweep_files.h"
#include "sim/lab/sweep_grid.h"
#include "sim/lab/sweep_run.h"
#include "tests/support/test_folder.h"

namespace lanivox::lab {
namespace {

TEST(Range, ReadsSingleValuesAndInclusiveSteps) {
  Range range;
  ASSERT_EQ(parseRange("-3:5:5", range), "");
  EXPECT_EQ(range, (Range{-3, 5, 5}));
  EXPECT_EQ(range.at(0), -3);
  // Both ends belong to the range, so five values make four steps: (5 - -3) / 4 = 2, and at(2) is
  // -3 + 2 * 2 = 1.
  EXPECT_EQ(range.at(2), 1);
  EXPECT_EQ(range.at(4), 5);
  ASSERT_EQ(parseRange("0.25", range), "");
  EXPECT_EQ(range, (Range{0.25, 0.25, 1}));
  // Equal ends are fine with one step; with two they are refused below, as two steps need two
  // values.
  ASSERT_EQ(parseRange("2:2:1", range), "");
}

TEST(Range, RefusesEmptyRangesZeroStepsAndJunk) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The bounds named for STEPS begin at 0 although 0 is refused: it passes as a number and then
  // gets its own message about zero steps.
  const Case cases[] = {
      {"5:1:3", "'5:1:3' is an empty range: FIRST must be below LAST"},
      {"1:1:2", "'1:1:2' is an empty range: FIRST must be below LAST"},
      {"0:1:0", "'0:1:0' has zero steps"},
      {"0:1:1", "'0:1:1' has one step but two different values"},
      {"0:1", "'0:1' is not FIRST:LAST:STEPS"},
      {"a:1:2", "FIRST of 'a:1:2': 'a' is not a number"},
      {"0:1:2.5", "STEPS of '0:1:2.5': '2.5' is not a whole number"},
      {"0:1:-2", "STEPS of '0:1:-2': '-2' is out of range (0 to 10000)"},
      {"", "'' is not a number"},
  };
  for (const Case& c : cases) {
    Range range;
    EXPECT_EQ(parseRange(c.text, range), c.error) << c.text;
  }
}

// Three starts, two steers and three seeds make 6 cells and 18 throws, with the seeds 5, 6 and 7.
// Changing any of these changes the numbers expected further down.
Grid smallGrid() {
  Grid grid;
  grid.start = {-6, 6, 3};
  grid.steer = {-0.1, 0.1, 2};
  grid.seeds = 3;
  grid.firstSeed = 5;
  grid.startSpread = 0.5;
  grid.steerSpread = 0.02;
  return grid;
}

TEST(Grid, OrdersThrowsByStartThenSteerThenSeed) {
  const Grid grid = smallGrid();
  ASSERT_EQ(grid.throws(), 18u);
  // The seed changes fastest and the start slowest: 10 = 1 * 6 + 1 * 3 + 1, the last 1 being added
  // to the first seed 5.
  const PlannedThrow planned = throwAt(grid, 10);  // cell 3: start step 1, steer step 1; seed 6
  EXPECT_EQ(planned.startStep, 1);
  EXPECT_EQ(planned.steerStep, 1);
  EXPECT_EQ(planned.params.seed, 6u);
  EXPECT_EQ(planned.cellStart, 0.0);
  EXPECT_EQ(planned.cellSteer, 0.1);
}

TEST(Grid, ASeedsErrorIsTheSameInEveryCellAndWithinTheSpread) {
  const Grid grid = smallGrid();
  for (std::uint64_t i = 0; i < grid.throws(); ++i) {
    const PlannedThrow planned = throwAt(grid, i);
    // The remainder picks the throw with the same seed in cell 0, whose error every other cell
    // must repeat.
    const PlannedThrow first = throwAt(grid, i % grid.seeds);
    // The start is a float, so its rounding needs more room than that of the steer, which is a
    // double.
    EXPECT_LE(std::fabs(planned.params.startX - planned.cellStart), grid.startSpread + 1e-6);
    EXPECT_LE(std::fabs(planned.params.steer - planned.cellSteer), grid.steerSpread + 1e-12);
    EXPECT_NEAR(planned.params.steer - planned.cellSteer, first.params.steer - first.cellSteer,
                1e-12);
  }
  Grid exact = grid;
  exact.startSpread = exact.steerSpread = 0;
  const PlannedThrow planned = throwAt(exact, 7);
  // Without a spread nothing may be added, not even a rounding error, hence equality; the start is
  // still narrowed to float.
  EXPECT_EQ(planned.params.startX, static_cast<float>(planned.cellStart));
  EXPECT_EQ(planned.params.steer, planned.cellSteer);
}

TEST(Shard, TheShardsHoldEveryThrowOnce) {
  // 0 throws and 1 throw over 7 shards leave some shards empty, which size() has to report as 0.
  for (const std::uint64_t throws : {0ull, 1ull, 17ull, 18ull, 100ull}) {
    for (std::uint32_t count : {1u, 2u, 3u, 7u}) {
      std::uint64_t held = 0;
      for (std::uint32_t index = 0; index < count; ++index) {
        const Shard shard{index, count};
        std::uint64_t mine = 0;
        for (std::uint64_t i = 0; i < throws; ++i) mine += shard.holds(i) ? 1 : 0;
        EXPECT_EQ(shard.size(throws), mine);
        held += mine;
      }
      EXPECT_EQ(held, throws);
    }
  }
}

// Compares the text of the CSV, and so the fields that a sweep writes to its file.
bool sameResults(const std::vector<ThrowRecord>& a, const std::vector<ThrowRecord>& b) {
  return throwsCsv(a) == throwsCsv(b);
}

TEST(Sweep, GivesTheSameThrowsOnAnyNumberOfJobsAndInShards) {
  const Grid grid = smallGrid();
  const std::vector<ThrowRecord> one = runSweep(grid, {}, 1);
  ASSERT_EQ(one.size(), grid.throws());
  // Records come back in the order of the grid, whichever thread finished first.
  for (std::size_t i = 0; i < one.size(); ++i) EXPECT_EQ(one[i].planned.index, i);
  EXPECT_TRUE(sameResults(runSweep(grid, {}, 4), one));
  // More jobs than the 18 throws.
  EXPECT_TRUE(sameResults(runSweep(grid, {}, 64), one));

  std::vector<ThrowRecord> joined;
  for (std::uint32_t s = 0; s < 4; ++s) {
    const auto part = runSweep(grid, {s, 4}, 2);
    joined.insert(joined.end(), part.begin(), part.end());
  }
  // The parts were joined shard by shard, so they go back into the grid's order before they are
  // compared.
  std::sort(joined.begin(), joined.end(),
            [](const auto& a, const auto& b) { return a.planned.index < b.planned.index; });
  EXPECT_TRUE(sameResults(joined, one));
}

TEST(Sweep, RunsOnTheThreadsTheSystemGivesWhenItGivesFewer) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit leaves";
#else
  const Grid grid = smallGrid();
  // Worked out before the child is made, so it is played without the limit.
  const std::string one = throwsCsv(runSweep(grid, {}, 1));
  // In a child: an address-space limit with room for the process as it is and a few threads'
  // stacks, so that the system refuses most of the 18 threads asked for (EAGAIN, as a process
  // or container limit does), or with no room for any.
  for (const long room : {64L << 20, 0L}) {
    // The child reads its present size in pages from statm and sets the soft limit to that size
    // plus the room. One malloc arena for all threads keeps the allocator from reserving more
    // address space for each of them. The child exits with 0 if its rows match those of the parent
    // and with 3 if they do not, so a crash or an uncaught exception fails the test too.
    EXPECT_EXIT(
        {
          mallopt(M_ARENA_MAX, 1);
          long pages = 0;
          std::ifstream("/proc/self/statm") >> pages;
          rlimit limit{};
          getrlimit(RLIMIT_AS, &limit);
          limit.rlim_cur = static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE) + room);
          setrlimit(RLIMIT_AS, &limit);
          std::_Exit(throwsCsv(runSweep(grid, {}, 64)) == one ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "")
        << "room " << room;
  }
#endif
}

TEST(Sweep, RunsOnTheCoresTheProcessMayUseByDefault) {
  cpu_set_t cores;
  ASSERT_EQ(sched_getaffinity(0, sizeof cores, &cores), 0);
  EXPECT_EQ(defaultJobs(), CPU_COUNT(&cores));
  // Held to one core, as a batch scheduler may hold it.
  cpu_set_t one;
  CPU_ZERO(&one);
  // Takes the first core from the allowed set, since core 0 need not be in it.
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (CPU_ISSET(c, &cores)) {
      CPU_SET(c, &one);
      break;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(defaultJobs(), 1);
  // Gives the cores back, or the tests after this one would run on a single core.
  ASSERT_EQ(sched_setaffinity(0, sizeof cores, &cores), 0);
}

TEST(Sweep, ReportsProgressUpToTheWholeShard) {
  std::vector<std::uint64_t> seen;
  // Shard 1 of 2 has half of the 18 throws, hence the 9 below. The callback adds to a plain vector
  // without a lock, so it relies on runSweep not calling it from two threads at once.
  runSweep(
      smallGrid(), {1, 2}, 3, [&](std::uint64_t done) { seen.push_back(done); }, 1);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 9u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(Cells, AddUpTheirThrows) {
  const Grid grid = smallGrid();
  // Six of the grid's 18 throws fill cells 0 and 1 and leave the other four cells without any.
  std::vector<ThrowRecord> records(6);
  for (std::size_t i = 0; i < records.size(); ++i) records[i].planned = throwAt(grid, i);
  // Cell 0: a strike, a 7-10 and another 7-10; cell 1: a gutter ball leaving everything.
  records[0].result.pinfall = 10;
  for (int i : {1, 2}) {
    records[i].result.pinfall = 8;
    // Bit n - 1 stands for pin n, so bits 6 and 9 are pins 7 and 10.
    records[i].result.standing = (1u << 6) | (1u << 9);
  }
  for (int i : {3, 4, 5}) {
    records[i].result.standing = 0x3FF;
    records[i].result.gutter = true;
  }
  const std::vector<CellStats> cells = summarise(grid, records);
  // Cells without throws are listed too, which keeps a cell's place in the list equal to its
  // number.
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_DOUBLE_EQ(cells[0].strikeRate(), 1.0 / 3);
  // Ten pins and twice eight: 26 over three throws.
  EXPECT_DOUBLE_EQ(cells[0].meanPinfall(), 26.0 / 3);
  ASSERT_EQ(cells[0].leaves.size(), 2u);
  EXPECT_EQ(leaveText(cells[0].leaves[0].first), "7-10");
  EXPECT_EQ(cells[0].leaves[0].second, 2u);
  EXPECT_EQ(cells[1].gutterRate(), 1.0);
  EXPECT_EQ(cells[1].meanPinfall(), 0.0);
  EXPECT_EQ(cells[2].throws, 0u);
  const std::string csv = cellsCsv(cells);
  // Leaves go from the most frequent down, so the split seen twice stands before the strike, which
  // is written as X.
  EXPECT_NE(csv.find("\n0,0,-6,-0.1,3,0.3333,8.6667,0.0000,7-10:2 X:1\n"), std::string::npos)
      << csv;
}

TEST(Entry, BoardPositionsAgreeWithTheBoardsTheGameReads) {
  EXPECT_DOUBLE_EQ(boardPosition(0.0f), 20.0);  // the head pin's board, at its middle
  EXPECT_DOUBLE_EQ(boardPosition(21.0f), 0.5);  // the right edge of board 1
  EXPECT_DOUBLE_EQ(boardPosition(-21.0f), 39.5);
  // Whole numbers are the middles of boards, so adding a half and rounding down gives the board.
  // The step is smaller than a board's width of 42/39, so no board is passed over.
  for (float x = -20.9f; x < 21.0f; x += 0.37f) {
    EXPECT_EQ(static_cast<int>(std::floor(boardPosition(x) + 0.5)), game::boardAt(x)) << x;
  }
}

TEST(Entry, BinsThrowsByBoardAndWholeDegreeAndFindsTheBestStrikeRate) {
  // Hides the library's throwAt inside this test. The x is the middle of the board: board 17 lies
  // at 21 - 16.5 * 42 / 39, about 3.23.
  const auto throwAt = [](int board, double angle, int pinfall, bool gutter = false) {
    ThrowRecord record;
    record.result.pinfall = pinfall;
    record.result.gutter = gutter;
    game::ShotReading reading;
    reading.board = board;
    reading.entryAngle = angle;
    reading.x = static_cast<float>(21.0 - (board - 0.5) * 42.0 / 39.0);
    record.result.entry = reading;
    return record;
  };
  // Angles are rounded down, not toward zero: -5.5 and -5.1 fall into -6 and -4.9 into -5, while
  // 0.0, 0.2 and 0.7 share bin 0.
  const std::vector<ThrowRecord> records{
      throwAt(17, -5.5, 10),    throwAt(17, -5.1, 10), throwAt(17, -4.9, 9),  // bins -6 and -5
      throwAt(20, 0.2, 10),     throwAt(20, 0.7, 7),   throwAt(20, 0.0, 8),
      throwAt(3, 1.0, 10, true)};  // a gutter ball: in no bin
  const std::vector<EntryBin> bins = entryBins(records);
  ASSERT_EQ(bins.size(), 3u);
  EXPECT_EQ(bins[0].board, 17);
  EXPECT_EQ(bins[0].angle, -6);
  EXPECT_EQ(bins[0].throws, 2u);
  EXPECT_EQ(bins[1].angle, -5);
  EXPECT_EQ(bins[2].throws, 3u);
  // The second argument is the fewest throws a bin needs to be considered. With 2 the bin with two
  // strikes in two throws wins; with 3 just board 20 is left, at one in three; with 4 there is
  // none.
  const auto best = bestEntry(bins, 2);
  ASSERT_TRUE(best.has_value());
  EXPECT_EQ(best->board, 17);
  EXPECT_EQ(best->angle, -6);
  EXPECT_EQ(bestEntry(bins, 3)->board, 20);
  EXPECT_FALSE(bestEntry(bins, 4).has_value());

  EXPECT_EQ(entriesCsv(bins),
            "board,angle,throws,strikes,strike_rate\n17,-6,2,2,1.0000\n17,-5,1,0,0.0000\n"
            "20,0,3,1,0.3333\n");

  const StrikeEntry mean = meanStrikeEntry(records);
  EXPECT_EQ(mean.strikes, 4u);  // the gutter ball's strike counts where it met the pins
  EXPECT_NEAR(mean.board, (17 + 17 + 20 + 3) / 4.0, 1e-5);
  // -9.4 over four strikes, or -2.35; throws without a strike do not count.
  EXPECT_NEAR(mean.angle, (-5.5 - 5.1 + 0.2 + 1.0) / 4, 1e-12);
}

TEST(Leave, ReadsBackWhatItWrites) {
  for (std::uint16_t bits = 0; bits < 1024; ++bits) {
    // No leave has this value, so a parse that succeeds without writing its result is caught.
    std::uint16_t read = 0xFFFF;
    ASSERT_TRUE(parseLeave(leaveText(bits), read)) << leaveText(bits);
    EXPECT_EQ(read, bits);
  }
  std::uint16_t read;
  // Besides numbers that are no pin, these are dashes with nothing beside them, pins out of order
  // or named twice, and a sign.
  for (const char* bad : {"0", "11", "7-", "-7", "10-7", "7--10", "7-7", "x", "+1"}) {
    EXPECT_FALSE(parseLeave(bad, read)) << bad;
  }
}

TEST(ThrowsCsv, ReadsBackEveryRowBitForBit) {
  const Grid grid = smallGrid();
  const std::vector<ThrowRecord> records = runSweep(grid, {}, 4);
  const std::string text = throwsCsv(records);
  std::vector<ThrowRecord> read;
  ASSERT_EQ(readThrowsCsv(text, grid, read), "");
  EXPECT_EQ(throwsCsv(read), text);
}

TEST(ThrowsCsv, RefusesRowsThatAreNotTheGrids) {
  const Grid grid = smallGrid();
  const std::string header = throwsCsvHeader() + "\n";
  // One shard of many is enough to get a real row without playing the whole grid.
  const std::string row = throwsCsvRow(runSweep(grid, {2, 18}, 1).at(0));
  std::vector<ThrowRecord> read;
  EXPECT_EQ(readThrowsCsv(header + row + "\n", grid, read), "");
  Grid other = grid;
  // Moves every seed up by one, so the row's seed no longer fits its number in the grid.
  other.firstSeed = 6;
  EXPECT_NE(readThrowsCsv(header + row + "\n", other, read), "");
  std::string wrongPinfall = row;
  const auto field = [&](int n) {  // where field n starts
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) at = wrongPinfall.find(',', at) + 1;
    return at;
  };
  wrongPinfall.insert(field(8), "1");  // pinfall 1x: no longer what the leave says
  EXPECT_EQ(readThrowsCsv(header + wrongPinfall + "\n", grid, read),
            "line 2: the result does not add up");
  EXPECT_EQ(readThrowsCsv("throw\n", grid, read), "line 1: not the header of a throws file");
}

TEST(SweepDescription, ReadsBackWhatItWrites) {
  const SweepDescription sweep{smallGrid(), {3, 8}, Metric::kMeanPinfall};
  SweepDescription read;
  ASSERT_EQ(readSweep(describeSweep(sweep), read), "");
  EXPECT_EQ(read, sweep);
  // Well-formed JSON without the members of a sweep is refused.
  EXPECT_NE(readSweep("{}", read), "");
  EXPECT_EQ(throwsFileName({3, 8}), "throws-shard-3-of-8.csv");
  // The default shard is the whole grid and adds nothing to the name.
  EXPECT_EQ(sweepFileName({}), "sweep.json");
}

// A file is replaced whole or not at all, and no temporary file stays behind, whatever fails:
// the write (here the process's file size limit), the rename, or the folder.
TEST(WriteFileAtomically, ReplacesTheFileWholeOrLeavesItAsItWas) {
  namespace fs = std::filesystem;
  const fs::path folder = test_support::makeTestFolder("lab-write");
  // Lists the whole folder in order, so a temporary file left behind under any name makes the
  // comparison fail.
  const auto names = [&] {
    std::vector<std::string> found;
    for (const fs::path& entry : fs::directory_iterator(folder)) {
      found.push_back(entry.filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  };
  const auto contentOf = [](const std::string& path) {
    std::string content;
    // EXPECT and not ASSERT, which returns without a value and so does not compile in a function
    // that gives one back.
    EXPECT_EQ(readWholeFile(path, content), "");
    return content;
  };
  const std::string path = (folder / "throws.csv").string();
  ASSERT_EQ(writeFileAtomically(path, "old\n"), "");
  ASSERT_EQ(writeFileAtomically(path, "new\n"), "");
  EXPECT_EQ(contentOf(path), "new\n");
  EXPECT_EQ(names(), std::vector<std::string>{"throws.csv"});

  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  // The copy keeps the hard limit and lowers just the soft one, so the old value can be set again
  // afterwards.
  rlimit small = limit;
  small.rlim_cur = 4096;
  // Going over the size limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
  // the write fail with an error that can be reported.
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string tooBig = writeFileAtomically(path, std::string(1 << 20, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, handler);
  // The message names the temporary file: the text is written beside the target first, and the
  // target is touched by the rename alone.
  EXPECT_EQ(tooBig.rfind("cannot write " + path + ".tmp-", 0), 0u) << tooBig;
  EXPECT_EQ(contentOf(path), "new\n");
  EXPECT_EQ(names(), std::vector<std::string>{"throws.csv"});

  const fs::path inTheWay = folder / "map.png";
  // A file cannot be renamed onto a folder, so here the write succeeds and the last step fails.
  fs::create_directory(inTheWay);
  const std::string notRenamed = writeFileAtomically(inTheWay.string(), "png");
  EXPECT_EQ(notRenamed.rfind("cannot rename ", 0), 0u) << notRenamed;
  EXPECT_EQ(names(), (std::vector<std::string>{"map.png", "throws.csv"}));

  // The temporary file belongs in the same folder as the target, so without that folder the
  // writing itself fails.
  const std::string noFolder = writeFileAtomically((folder / "none" / "cells.csv").string(), "x");
  EXPECT_EQ(noFolder.rfind("cannot write ", 0), 0u) << noFolder;
  test_support::removeTestFolder(folder);
}

}  // namespace
}  // namespace lanivox::lab
