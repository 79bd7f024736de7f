// The replay program end to end: real scripts through the real controls and physics.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tools/replay/replay_runner.h"
#include "sim/script/replay_script.h"
#include "sim/script/script_writer.h"
#include "sim/script/world_hash.h"

namespace lanivox::replay {
namespace {

using nlohmann::json;

// One finished run: its exit code, and its standard output and standard error merged into one
// text.
struct ProgramResult {
  int status;
  std::string out;
};

// The arguments go to the shell as they are, so a caller can also pass a redirection or a quoted
// empty name. Text in input reaches the program as its standard input; without it the program
// keeps the test's own.
ProgramResult runProgram(const std::string& arguments, const std::string& input = "") {
  std::string command = std::string(REPLAY_PROGRAM) + " " + arguments;
  if (!input.empty()) {
    // One file per test and process: CTest runs the tests side by side.
    const std::string inputFile = ::testing::TempDir() + "replay-input-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                  "-" + std::to_string(::getpid()) + ".txt";
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // shell opens it.
    std::ofstream(inputFile) << input;
    command += " < " + inputFile;
  }
  command += " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  // pclose gives a wait status, not the exit code itself; WEXITSTATUS takes the code out of it.
  return {WEXITSTATUS(status), out};
}

// Standard error is merged into the output, so a run that should give dumps must print nothing
// else: any message would be parsed as JSON too.
std::vector<json> dumpsOf(const std::string& scriptName) {
  const ProgramResult run = runProgram(std::string(REPLAY_SCRIPTS_DIR) + "/" + scriptName);
  EXPECT_EQ(run.status, 0) << run.out;
  std::vector<json> dumps;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) dumps.push_back(json::parse(line));
  return dumps;
}

// Any tilt at all counts as down, and so does a pin out of play, which a rack may have set upright
// again.
bool isDown(const json& pin) {
  return pin["inPlay"] == 0 || pin["tiltX"] != 0.0 || pin["tiltZ"] != 0.0;
}

TEST(ReplayRun, StraightThrowKnocksPinsDown) {
  const auto dumps = dumpsOf("straight_throw.replay");
  ASSERT_EQ(dumps.size(), 1u);
  const json& world = dumps[0];
  EXPECT_GE(world["pinsDown"].get<int>(), 7);
  EXPECT_TRUE(isDown(world["pins"][0])) << "the head pin goes down";
  EXPECT_EQ(world["ball"]["phase"], 2) << "the ball ends in the pit";
  EXPECT_EQ(world["tick"], 130 + 1 + 12000);
}

TEST(ReplayRun, GutterBallTouchesOnlyTheCornerPinOnItsSide) {
  const auto dumps = dumpsOf("gutter_ball.replay");
  ASSERT_EQ(dumps.size(), 1u);
  const json& world = dumps[0];
  EXPECT_EQ(world["ball"]["gutter"], 1);
  EXPECT_EQ(world["ball"]["gutterRoll"], 89.0);
  // Rolling along x = 21 the ball passes 3 from the base of the corner pin at x = 18, inside
  // the reach of its collision spheres; every other pin stays untouched.
  for (int i = 0; i < 9; ++i) {
    EXPECT_FALSE(isDown(world["pins"][i])) << i;
    // Index 9, the corner pin on the ball's side, is left out of the loop. A speed of exactly 0
    // also rules out a light touch that did not tip the pin.
    EXPECT_EQ(world["pins"][i]["vx"], 0.0) << i;
  }
}

TEST(ReplayRun, SecondBallRackSweepsTheFallenPins) {
  const auto dumps = dumpsOf("second_ball.replay");
  ASSERT_EQ(dumps.size(), 2u);
  const json& first = dumps[0];
  const json& rack = dumps[1];
  // With no pin down the checks on the sweep below would pass without showing anything.
  ASSERT_GT(first["pinsDown"].get<int>(), 0);
  ASSERT_LT(first["ball"]["z"].get<double>(), -20);
  EXPECT_EQ(rack["pinsDown"], first["pinsDown"]) << "the fallen stay out of play";
  for (int i = 0; i < 10; ++i) {
    const json& pin = rack["pins"][i];
    // A pin down in the first dump must be out of play after the rack, and one that stood must
    // still be in play. All ten have lost their tilt by then, so inPlay alone tells them apart.
    EXPECT_EQ(pin["inPlay"], isDown(first["pins"][i]) ? 0 : 1) << i;
    EXPECT_EQ(pin["spin"], first["pins"][i]["spin"]) << "no new spins for a second ball";
    EXPECT_EQ(pin["tiltX"], 0.0);
  }
  EXPECT_EQ(rack["ball"]["z"], 20.0);
}

TEST(ReplayRun, SameScriptSameBytes) {
  const std::string script = std::string(REPLAY_SCRIPTS_DIR) + "/straight_throw.replay";
  const ProgramResult a = runProgram(script);
  const ProgramResult b = runProgram(script);
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.out, b.out);
}

// Runs the same commands twice, once to keep the world in memory and once to dump it, and compares
// the two. This leans on equal scripts giving equal worlds. A number written with too few digits
// would read back as a neighbouring value and fail the exact comparison.
TEST(ReplayRun, NumbersReadBackBitForBit) {
  std::istringstream in("seed 9\nmouse -7\ntick 1\nclick left\ntick 9000\n");
  const ParseResult parsed = parseScript(in);
  ASSERT_TRUE(parsed.ok);
  std::ostringstream ignored;
  ReplayRunner runner(ignored);
  runner.run(parsed.script);
  const World& world = runner.world();

  std::ostringstream out;
  ReplayRunner again(out);
  std::istringstream in2("seed 9\nmouse -7\ntick 1\nclick left\ntick 9000\ndump\n");
  again.run(parseScript(in2).script);
  const json dump = json::parse(out.str());
  for (int i = 0; i < kPinCount; ++i) {
    const json& pin = dump["pins"][i];
    EXPECT_EQ(pin["x"].get<float>(), world.pins[i].x);
    EXPECT_EQ(pin["tiltSpeedX"].get<float>(), world.pins[i].tiltSpeedX);
    // The dump's arrays are not indexed from x: index 1 of an orientation is its x, and index 2 of
    // a sphere is its y.
    EXPECT_EQ(pin["orientation"][1].get<double>(), world.pins[i].orientation.x);
    EXPECT_EQ(pin["spheres"][3][2].get<double>(), world.pins[i].spheres[3].y);
  }
  EXPECT_EQ(dump["ball"]["vx"].get<float>(), world.ball.vx);
}

// No tick runs between the seed and the dump, so these are the values the start-up itself sets.
// With no script named on the command line, the program reads standard input.
TEST(ReplayRun, StartUpRunsEvenForAnEmptyScriptAndStdinWorks) {
  const ProgramResult run = runProgram("", "seed 5\ndump\n");
  ASSERT_EQ(run.status, 0) << run.out;
  const json world = json::parse(run.out);
  EXPECT_EQ(world["tick"], 0);
  EXPECT_EQ(world["stepDivisor"], 1);
  EXPECT_EQ(world["cameraPitch"], 45.0);
  EXPECT_EQ(world["ball"]["z"], 20.0);
  EXPECT_EQ(world["pinsDown"], 0);
}

// The hash a verify checks, as the runner computes it at the end of `script`.
std::string hashAtEnd(const std::string& script) {
  // Runs in this process, not through the program, so a test can write the expected hash into a
  // script and let the program check it.
  std::istringstream in(script);
  const ParseResult parsed = parseScript(in);
  EXPECT_TRUE(parsed.ok) << parsed.error;
  std::ostringstream out;
  ReplayRunner runner(out);
  EXPECT_TRUE(runner.run(parsed.script)) << runner.error();
  return hashText(worldHash(runner.state(), runner.world(), runner.gameView()));
}

TEST(ReplayRun, VerifyPassesOnTheSameWorldAndStopsTheRunOnAnother) {
  // A game, a throw and a second ball: ball, pins and sheet all count.
  const std::string script = "seed 9\ngame 2\nmouse -40\ntick 5\nclick left\ntick 3000\nclick right\ntick 10\n";
  const std::string hash = hashAtEnd(script);
  const ProgramResult pass = runProgram("", script + "verify " + hash + "\ndump\n");
  EXPECT_EQ(pass.status, 0) << pass.out;
  // A verify that holds prints nothing, which leaves the dump as the whole output for the parse
  // below.
  EXPECT_EQ(pass.out.find("verify"), std::string::npos);
  EXPECT_EQ(json::parse(pass.out)["game"]["players"], 2);

  // Each case changes one thing in the script and must end in another hash. The offsets cut whole
  // pieces off its front: "seed 9" is 6 characters, and the first two lines with their line ends
  // are 7 + 7 = 14.
  struct Case {
    const char* why;
    std::string script;
  } cases[] = {
      {"one tick more", script + "tick 1\n"},
      {"another seed", "seed 10" + script.substr(6)},
      {"one pixel less", "seed 9\ngame 2\nmouse -39" + script.substr(std::string("seed 9\ngame 2\nmouse -40").size())},
      {"no game", "seed 9\n" + script.substr(14)},
  };
  for (const Case& c : cases) {
    const int verifyLine = static_cast<int>(std::count(c.script.begin(), c.script.end(), '\n')) + 1;
    const ProgramResult fail = runProgram("", c.script + "verify " + hash + "\ndump\n");
    EXPECT_EQ(fail.status, 1) << c.why;
    // Nothing after the failed verify runs: no dump.
    EXPECT_EQ(fail.out, "lanesim-replay: <stdin>: line " + std::to_string(verifyLine) +
                            ": verify failed: the world's hash here is " + hashAtEnd(c.script) +
                            ", the script expects " + hash + "\n")
        << c.why;
  }
}

TEST(ReplayRun, BadScriptPrintsOnlyTheErrorAndFails) {
  const ProgramResult run = runProgram("", "dump\ntick 5\nfly away\ndump\n");
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.out, "lanesim-replay: <stdin>: line 3: unknown command 'fly'\n");
  const ProgramResult missing = runProgram("/nonexistent/script");
  EXPECT_NE(missing.status, 0);
}

}  // namespace
}  // namespace lanivox::replay

namespace lanivox::replay {
namespace {

// What cannot be read or written is an error with a message, never a silent success.
TEST(ReplayProgram, ReadAndWriteFailuresAreErrorsWithAMessage) {
  const std::string script = std::string(REPLAY_SCRIPTS_DIR) + "/straight_throw.replay";
  struct Case {
    std::string arguments;
    int status;
    std::string output;  // all of it, standard output and error
  };
  const std::string folder = ::testing::TempDir();
  // The second case uses the shell to open the folder as standard input, so the failure comes from
  // reading and the message names <stdin> instead of a path.
  std::vector<Case> cases = {
      {folder, 1, "lanesim-replay: cannot read " + folder + ": Is a directory\n"},
      {"< " + folder, 1, "lanesim-replay: cannot read <stdin>: Is a directory\n"},
      {folder + "/no-such.replay", 1,
       "lanesim-replay: cannot read " + folder + "/no-such.replay: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    const ProgramResult run = runProgram(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_EQ(run.out, c.output) << c.arguments;
  }
  // Where the system has no such device, the test ends here with the read failures checked.
  if (::access("/dev/full", W_OK) != 0) return;
  // Standard error to the pipe, standard output to a device that is always full.
  const std::string command = std::string(REPLAY_PROGRAM) + " " + script + " 2>&1 >/dev/full";
  // The shell applies redirections from left to right: standard error takes the pipe first, then
  // standard output alone moves to the device. The other way round the message would go to the
  // full device as well.
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 1);
  EXPECT_EQ(out, "lanesim-replay: cannot write to standard output: No space left on device\n");
}

// A command line the program cannot accept gives status 2, apart from the 1 of a failed read,
// write or verify.
TEST(ReplayProgram, CommandLine) {
  struct Case {
    const char* arguments;
    int status;
    const char* start;  // how the output starts
  };
  const Case cases[] = {
      {"--help", 0, "Usage: lanesim-replay [--png DIR [--fps N] [--size WxH]] [SCRIPT]\n"},
      {"--version", 0, "lanesim-replay 1."},
      {"--bogus", 2, "lanesim-replay: unknown option '--bogus' (see --help)\n"},
      {"--png", 2, "lanesim-replay: --png needs a folder\n"},
      {"--png ''", 2, "lanesim-replay: --png needs a folder, not an empty name\n"},
      {"a b", 2, "lanesim-replay: one SCRIPT only (see --help)\n"},
  };
  for (const Case& c : cases) {
    const ProgramResult run = runProgram(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    // rfind with position 0 can match only at the start, so this compares a prefix and leaves the
    // rest of the help and the version free to change.
    EXPECT_EQ(run.out.rfind(c.start, 0), 0u) << c.arguments << ": " << run.out;
    if (c.status == 2) {
      EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    }
  }
  // --png's data folder, as the help tells it, is where an installed copy looks too.
  const ProgramResult help = runProgram("--help");
  // The line break and the indent are part of the text searched for, so wrapping this part of the
  // help differently fails here.
  EXPECT_NE(help.out.find("in the installed\n              share/lanivox/data"), std::string::npos) << help.out;
}

// A huge cursor move saturates: a second move the same way never turns it into one the other way.
TEST(ReplayProgram, ALargeMoveNeverReverses) {
  // Each call is a new run from the same start, so the ball's sideways speed after ten ticks
  // depends on the moves alone.
  const auto vx = [](const std::string& moves) {
    const ProgramResult run = runProgram("", moves + "tick 10\ndump\n");
    EXPECT_EQ(run.status, 0) << run.out;
    return json::parse(run.out)["ball"]["vx"].get<double>();
  };
  const double right = vx("mouse 2147483647\n");
  const double left = vx("mouse -2147483648\n");
  // If the ball did not move sideways, the comparisons below would hold for any sum.
  ASSERT_NE(right, 0.0);
  EXPECT_EQ(left < 0, right > 0) << "the two ways steer opposite ways";
  EXPECT_EQ(vx("mouse 2147483647\nmouse 1\n"), right);
  EXPECT_EQ(vx("mouse 2147483647\nmouse 2147483647\n"), right);
  // The sum, 2147484000, is 353 above the largest 32-bit value. Wrapped round it would be negative
  // and steer left; held at the limit it gives the same speed as the single largest move.
  EXPECT_EQ(vx("mouse 2147483000\nmouse 1000\n"), right);
  EXPECT_EQ(vx("mouse -2147483648\nmouse -1\n"), left);
  // The small move comes first here, so the limit has to hold whichever of the two is added last.
  EXPECT_EQ(vx("mouse -1\nmouse -2147483648\n"), left);
}

}  // namespace
}  // namespace lanivox::replay
