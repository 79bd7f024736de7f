// lanesim-lab as a program: the same rows on any number of jobs and in shards, rows that
// lanesim-replay gives too when the throws are replayed through real scripts, bad grids refused.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "sim/game/shot_feedback.h"
#include "sim/lab/heat_map.h"
#include "sim/lab/sweep_files.h"
#include "sim/lab/throw_script.h"
#include "tests/lab/decoded_png.h"

namespace lanivox::lab {
namespace {

namespace fs = std::filesystem;

// A status of -1 stands for a command that could not be started or did not exit by itself;
// otherwise it is the exit code the shell passed on.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string slurp(const fs::path& path) {
  // Binary mode keeps the bytes of a PNG as they are. A file that cannot be opened gives an empty
  // text, not an error.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test a new folder and runs the programs in it, so relative names such as "--out one"
// land there and go away with it.
class LabTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose over the X's, so the pattern must be a writable array and
    // not a string literal.
    char pattern[] = "/tmp/lab-tool-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // `command` through the shell, in the test's folder.
  Outcome run(const std::string& command) {
    Outcome result;
    // An absolute path, and one file for all runs: each run writes over the last one's messages,
    // which is why they are copied into the Outcome.
    const std::string errPath = (dir_ / "stderr.txt").string();
    FILE* pipe = ::popen(("cd " + dir_.string() + " && " + command + " 2>" + errPath).c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    // Reads to the end before waiting for the command, as a command that fills the pipe would
    // otherwise wait for a reader while pclose waited for it. With stderr going to a file there is
    // just this one stream to empty.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      result.out.append(buffer, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = slurp(errPath);
    return result;
  }

  fs::path dir_;
};

const std::string kLab = LAB_PROGRAM;
// Starts with a space because it is put straight after the program's path.
const std::string kGrid =
    " --start -6:6:4 --steer -0.1:0.1:3 --seeds 2 --start-spread 0.5 --steer-spread 0.02";

// The same grid as kGrid in a form the library's functions take. The two must change together,
// since the rows of a sweep are read back against this one. It has 4 * 3 * 2 = 24 throws.
Grid theGrid() {
  Grid grid;
  grid.start = {-6, 6, 4};
  grid.steer = {-0.1, 0.1, 3};
  grid.seeds = 2;
  grid.startSpread = 0.5;
  grid.steerSpread = 0.02;
  return grid;
}

TEST_F(LabTool, GivesTheSameFilesOnOneJobOnSeveralAndInShardsMerged) {
  // The run on one job is the reference for the rest of the test: whatever way the others take,
  // their files must match it byte for byte.
  ASSERT_EQ(run(kLab + kGrid + " --jobs 1 --out one").status, 0);
  ASSERT_EQ(run(kLab + kGrid + " --jobs 5 --out five").status, 0);
  for (const char* name : {"throws.csv", "cells.csv", "entries.csv", "map.png", "sweep.json"}) {
    EXPECT_EQ(slurp(dir_ / "five" / name), slurp(dir_ / "one" / name)) << name;
  }
  // Three shards the three ways a shard learns its place, in two folders.
  ASSERT_EQ(run(kLab + kGrid + " --shard 0/3 --out a").status, 0);
  // Task 2 of an array that starts at 1 is shard 1, counted from 0; the file name checked below
  // shows it.
  ASSERT_EQ(run("SLURM_ARRAY_TASK_ID=2 SLURM_ARRAY_TASK_MIN=1 SLURM_ARRAY_TASK_COUNT=3 " + kLab +
                kGrid + " --out a")
                .status,
            0);
  ASSERT_EQ(run("JOB_COMPLETION_INDEX=2 " + kLab + kGrid + " --shards 3 --out b").status, 0);
  EXPECT_TRUE(fs::exists(dir_ / "a" / "throws-shard-1-of-3.csv"));
  // A shard by itself has just part of the throws, so it leaves the map to the merge.
  EXPECT_FALSE(fs::exists(dir_ / "a" / "map.png"));

  // Rerunning a shard replaces its own files only.
  const std::string shard0 = slurp(dir_ / "a" / "throws-shard-0-of-3.csv");
  // The content alone would not show a rewrite, as the same throws give the same bytes. The time
  // of the last write does.
  const auto shard0Time = fs::last_write_time(dir_ / "a" / "throws-shard-0-of-3.csv");
  ASSERT_EQ(run(kLab + kGrid + " --shard 1/3 --out a").status, 0);
  EXPECT_EQ(fs::last_write_time(dir_ / "a" / "throws-shard-0-of-3.csv"), shard0Time);
  EXPECT_EQ(slurp(dir_ / "a" / "throws-shard-0-of-3.csv"), shard0);

  // No grid is given here: the merge has to learn it from the descriptions that the shards left in
  // their folders.
  const Outcome merged = run(kLab + " merge --out all a b");
  ASSERT_EQ(merged.status, 0) << merged.err;
  for (const char* name : {"throws.csv", "cells.csv", "entries.csv", "map.png", "sweep.json"}) {
    EXPECT_EQ(slurp(dir_ / "all" / name), slurp(dir_ / "one" / name)) << name;
  }
  for (const fs::path& entry : fs::directory_iterator(dir_ / "all")) {
    EXPECT_EQ(entry.filename().string().find(".tmp"), std::string::npos) << entry;
  }

  // Merged into a folder of shards, and merged from there again: the merge's own sweep.json
  // beside the shards is no shard of its own.
  for (int time = 0; time < 2; ++time) {
    // The first round leaves throws.csv and sweep.json in b, so the second reads a folder that
    // holds both shard files and merged ones.
    const Outcome again = run(kLab + " merge --out b a b");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(slurp(dir_ / "b" / "throws.csv"), slurp(dir_ / "one" / "throws.csv"));
  }

  // Folder a holds shards 0 and 1, so the one to be named is 2. The status is 1, unlike the 2 that
  // a bad command line gives.
  const Outcome missing = run(kLab + " merge --out part a");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "lanesim-lab: shard 2 of 3 is missing\n");
}

// Installed, the program has no data/ beside it: it draws the map with the installed font, as
// the build's program draws it, for a sweep and for a merge.
TEST_F(LabTool, AnInstalledProgramFindsItsFontInTheInstalledDataFolder) {
  const fs::path bin = dir_ / "prefix" / "bin";
  // The ".." parts are folded away in the text of the path, which works before either folder
  // exists.
  const fs::path data = (bin / DATA_FROM_BIN).lexically_normal();
  fs::create_directories(bin);
  fs::create_directories(data);
  // copy_file takes the permissions along, so the copy can be run.
  fs::copy_file(kLab, bin / "lanesim-lab");
  for (const char* name : {"font.json", "font.png"}) {
    fs::copy_file(fs::path(BUILD_DATA_DIR) / name, data / name);
  }
  const std::string installed = (bin / "lanesim-lab").string();
  // The build's program draws the reference. The other maps come from the same throws, so what
  // could make them differ is the font.
  ASSERT_EQ(run(kLab + kGrid + " --out built").status, 0);
  const Outcome sweep = run(installed + kGrid + " --out installed");
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  EXPECT_EQ(slurp(dir_ / "installed" / "map.png"), slurp(dir_ / "built" / "map.png"));
  // A folder with a whole sweep is taken by merge as well, as a sweep of one shard.
  const Outcome merged = run(installed + " merge --out merged installed");
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(slurp(dir_ / "merged" / "map.png"), slurp(dir_ / "built" / "map.png"));
}

TEST_F(LabTool, ShowsProgressOnlyOnATerminal) {
  // run() sends stderr to a file, which is no terminal, so the program has to keep quiet there.
  const Outcome piped = run(kLab + " --start -6:6:4 --steer 0 --out piped");
  ASSERT_EQ(piped.status, 0);
  EXPECT_EQ(piped.err, "");
  // script(1) gives the program a terminal of its own and copies what it writes there.
  if (run("script -qfec true /dev/null").status != 0) GTEST_SKIP() << "no pseudo-terminal here";
  // The program's own stdout is thrown away inside the terminal, so what script copies out is what
  // went to stderr. Four starts, one steer and three seeds make the 12 throws looked for below.
  // The -e option passes the program's exit status on.
  const Outcome terminal =
      run("script -qfec '" + kLab +
          " --start -6:6:4 --steer 0 --seeds 3 --out tty >/dev/null' /dev/null");
  ASSERT_EQ(terminal.status, 0) << terminal.err;
  // The carriage return takes the cursor back to the start of the line, so that the bar is drawn
  // over itself.
  EXPECT_NE(terminal.out.find("\r["), std::string::npos) << terminal.out;
  EXPECT_NE(terminal.out.find("] 100% 12/12 throws, 0m00s left"), std::string::npos)
      << terminal.out;
}

TEST_F(LabTool, AShardKilledWhileItThrowsLeavesTheLastWholeFile) {
  // A finished run of the same shard number and count comes first, so that the killed run below
  // aims at the very same file name.
  ASSERT_EQ(run(kLab + kGrid + " --shard 0/2 --out a").status, 0);
  const std::string whole = slurp(dir_ / "a" / "throws-shard-0-of-2.csv");
  // A larger grid on one job runs for seconds: killed long before it writes.
  const Outcome killed = run("timeout -s KILL 0.5 " + kLab +
                             " --start -6:6:40 --steer -0.1:0.1:40 --jobs 1 --shard 0/2 --out a");
  // 128 + 9, the status for an end by SIGKILL. It also shows that the time ran out before the
  // program was done; a finished run would give its own status.
  EXPECT_EQ(killed.status, 137);
  EXPECT_EQ(slurp(dir_ / "a" / "throws-shard-0-of-2.csv"), whole);
  int files = 0;
  for (const fs::path& entry : fs::directory_iterator(dir_ / "a")) {
    ++files;
    EXPECT_EQ(entry.filename().string().find(".tmp"), std::string::npos) << entry;
  }
  EXPECT_EQ(files, 2);  // the shard's throws and its description
}

// Checks the sweep against another program. A few throws are written out as scripts,
// lanesim-replay plays them, and a row is built again from the state it prints. The row must match
// the sweep's as text, so the comparison is at the precision of the file.
TEST_F(LabTool, RowsAreWhatLanesimReplayGivesForTheSameThrows) {
  ASSERT_EQ(run(kLab + kGrid + " --out sweep").status, 0);
  const Grid grid = theGrid();
  std::vector<ThrowRecord> records;
  ASSERT_EQ(readThrowsCsv(slurp(dir_ / "sweep" / "throws.csv"), grid, records), "");
  ASSERT_EQ(records.size(), grid.throws());

  // A few throws: the first, a strike, and the one with the most pins standing.
  std::vector<std::size_t> chosen{0};
  std::size_t leastPins = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The size limit lets in just the first strike. If throw 0 is itself a strike, it is chosen
    // twice, which does no more than replay it again.
    if (records[i].result.pinfall == 10 && chosen.size() < 2) chosen.push_back(i);
    // The strict comparison keeps the first of several throws with equally low pinfall.
    if (records[i].result.pinfall < records[leastPins].result.pinfall) leastPins = i;
  }
  chosen.push_back(leastPins);
  // Without a strike the list would hold two throws.
  ASSERT_EQ(chosen.size(), 3u) << "the grid has a strike";

  constexpr int kTraceTicks = 200;  // the ball crosses the head pin's line by then
  for (const std::size_t i : chosen) {
    const ThrowRecord& record = records[i];
    const std::string script = (dir_ / ("throw-" + std::to_string(i) + ".replay")).string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the replay opens the file.
    std::ofstream(script) << throwScript(record.planned.params, record.result.ticks, kTraceTicks);
    const Outcome replay = run(std::string(REPLAY_PROGRAM) + " " + script);
    ASSERT_EQ(replay.status, 0) << replay.err;

    std::istringstream lines(replay.out);
    game::ShotTracker tracker;
    BallState ball;
    ball.x = record.planned.params.startX;
    ball.z = 20;
    // The tracker gets the ball at its starting place first, then the positions from the output in
    // order, so that it has a point to come from.
    tracker.observe(ball);
    nlohmann::json last;
    for (std::string line; std::getline(lines, line);) {
      last = nlohmann::json::parse(line);
      ball.x = last["ball"]["x"].get<float>();
      ball.z = last["ball"]["z"].get<float>();
      ball.gutter = last["ball"]["gutter"].get<std::int16_t>();
      // Later lines, such as the one for the end of the throw, are kept in `last` but not shown to
      // the tracker: a jump from tick 200 to the end is not a step of the ball.
      if (last["tick"].get<int>() <= kTraceTicks) tracker.observe(ball);
    }
    // The final state is worth comparing only if both programs stopped at the same tick.
    ASSERT_EQ(last["tick"].get<int>(), record.result.ticks);
    std::uint16_t standing = 0;
    for (int p = 0; p < 10; ++p) {
      const auto& pin = last["pins"][p];
      // A pin counts as standing when it is in play and both tilts are exactly zero; the smallest
      // lean puts it down. Bit p stands for entry p of the list, so entry 0 sets the lowest bit.
      const bool down = pin["inPlay"].get<int>() == 0 || pin["tiltX"].get<float>() != 0 ||
                        pin["tiltZ"].get<float>() != 0;
      if (!down) standing = static_cast<std::uint16_t>(standing | (1u << p));
    }
    // lanesim-lab script writes the same throw from the row's own text.
    std::istringstream row(throwsCsvRow(record));
    std::vector<std::string> fields;
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    // Counted from 0, field 5 of a row is the seed, 6 the start and 7 the steer. They are passed
    // on as the text in the file, so this also shows that a row has enough digits to repeat its
    // throw.
    const Outcome printed = run(kLab + " script --start " + fields[6] + " --steer " + fields[7] +
                                " --seed " + fields[5]);
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(printed.out, throwScript(record.planned.params, record.result.ticks));

    // Starts from the sweep's record and puts in what the replay measured. The planned throw and
    // the tick count stay, the latter having been compared above.
    ThrowRecord replayed = record;
    replayed.result.standing = standing;
    replayed.result.pinfall = last["pinsDown"].get<int>();
    replayed.result.gutter = last["ball"]["gutter"].get<int>() != 0;
    replayed.result.entry = tracker.reading();
    EXPECT_EQ(throwsCsvRow(replayed), throwsCsvRow(record));
  }
}

TEST_F(LabTool, TheMapDecodesWithEveryCellsColour) {
  ASSERT_EQ(run(kLab + kGrid + " --metric pinfall --out sweep").status, 0);
  const std::string png = slurp(dir_ / "sweep" / "map.png");
  const Decoded picture = decodePng(png.data(), png.size());
  ASSERT_EQ(picture.width, kMapWidth);
  ASSERT_EQ(picture.height, kMapHeight);
  // Each cell's mean pinfall from cells.csv is painted at the middle of its place.
  std::istringstream cells(slurp(dir_ / "sweep" / "cells.csv"));
  std::string line;
  std::getline(cells, line);
  const PlotArea area = plotArea();
  int rows = 0;
  while (std::getline(cells, line)) {
    int startStep, steerStep;
    double start, steer, strikeRate, meanPinfall;
    int throws;
    // Reads the first seven fields and leaves the rest of the line alone. A count below 7 means
    // that the row has another shape.
    ASSERT_EQ(std::sscanf(line.c_str(), "%d,%d,%lf,%lf,%d,%lf,%lf", &startStep, &steerStep, &start,
                          &steer, &throws, &strikeRate, &meanPinfall),
              7)
        << line;
    const int x = area.left + (2 * startStep + 1) * area.width / 8;
    // Three rows of cells give sixths of the height, counted from the top while steer goes up:
    // step 0 has its middle at 5/6, step 2 at 1/6. Across, start step 1 of 4 lies at 3/8.
    const int y = area.top + (2 * (2 - steerStep) + 1) * area.height / 6;
    const auto p = rgbAt(picture, x, y);
    const auto expected = scaleColour(meanPinfall, 10.0);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], expected[c], 2) << line;  // cells.csv rounds
    ++rows;
  }
  EXPECT_EQ(rows, 12);
}

TEST_F(LabTool, RefusesABadGridWithOneLineBeforeAnyWork) {
  struct Case {
    std::string args;
    std::string error;
  };
  // Nobody can make a folder in /proc, not even root, so that case fails for any user. The font's
  // message is cut before its reason, because the check below compares just the beginning.
  const Case cases[] = {
      {" --start 6:-6:4 --steer 0 --out d",
       "--start: '6:-6:4' is an empty range: FIRST must be below LAST"},
      {" --start 0 --steer 0:1:0 --out d", "--steer: '0:1:0' has zero steps"},
      {" --start 0 --steer 0 --metric spares --out d",
       "--metric must be strike or pinfall, not 'spares'"},
      {" --start 0 --steer 0 --out /proc/d", "cannot create /proc/d: No such file or directory"},
      {" --start 0 --steer 0 --font missing.json --out d", "cannot load the font missing.json: "},
  };
  for (const Case& c : cases) {
    const Outcome result = run(kLab + c.args);
    EXPECT_EQ(result.status, 2) << c.args;
    EXPECT_EQ(result.err.rfind("lanesim-lab: " + c.error, 0), 0u) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(result.out, "");
    // The folder must not be there even when the font is what fails, so the font has to be loaded
    // before the folder is made.
    EXPECT_FALSE(fs::exists(dir_ / "d"));
  }
  std::ofstream(dir_ / "file") << "x";  // a file where the folder should be
  const Outcome onFile = run(kLab + " --start 0 --steer 0 --out file/d");
  EXPECT_EQ(onFile.status, 2);
  EXPECT_NE(onFile.err.find("cannot create file/d"), std::string::npos) << onFile.err;
}

}  // namespace
}  // namespace lanivox::lab
