// A whole game through lanesim-replay: the sheet in the dumps against the scoring library's
// sheet for the pinfall the dumps' pins show.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "sim/game/pins.h"
#include "sim/game/scoring.h"

namespace lanivox::replay {
namespace {

using nlohmann::json;

// Runs the replay program on a script file through the shell and parses its standard output as one
// JSON dump for each line. The pipe is read to its end before pclose, which then gives the exit
// status.
std::vector<json> dumpsOf(const std::string& script) {
  const std::string command = std::string(REPLAY_PROGRAM) + " " + script;
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0);
  std::vector<json> dumps;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) dumps.push_back(json::parse(line));
  return dumps;
}

// A pin counts as down when it is out of play or has the least tilt on either axis. One that slid
// but stayed upright still stands. The dump lists pins by rack index, so the index is turned into
// a pin number first.
game::PinSet standingIn(const json& dump) {
  game::PinSet standing;
  for (int i = 0; i < 10; ++i) {
    const json& pin = dump["pins"][i];
    const bool down = pin["inPlay"] == 0 || pin["tiltX"] != 0.0 || pin["tiltZ"] != 0.0;
    if (!down) standing.add(game::pinNumberOfRackIndex(i));
  }
  return standing;
}

std::string markText(const game::BallMark& mark) {
  const std::string symbol(1, mark.symbol);
  return mark.split ? "(" + symbol + ")" : symbol;
}

// The script dumps once at the start, then for each delivery once with the ball in the pit and
// once after the rack that counted it.
TEST(ReplayGame, AWholeGameScoresThePinfallItsDumpsShow) {
  const std::vector<json> dumps = dumpsOf(std::string(REPLAY_SCRIPTS_DIR) + "/game_one_player.replay");
  // Nine strikes and an open tenth frame make the shortest game, 9 + 2 = 11 deliveries.
  ASSERT_GE(dumps.size(), 1u + 2 * 11) << "eleven deliveries at least";
  ASSERT_EQ(dumps.size() % 2, 1u);
  game::ScoreSheet expected;
  // The dump after one delivery's rack is also the start of the next, so d moves by two: d - 1 is
  // the rack before the throw, d the pit and d + 1 the counted result.
  for (std::size_t d = 1; d + 1 < dumps.size(); d += 2) {
    const json& atStart = dumps[d - 1];
    const json& inPit = dumps[d];
    ASSERT_FALSE(expected.over()) << "no delivery after the last";
    ASSERT_FALSE(atStart["game"]["over"].get<bool>());
    // The expected sheet counts frames and balls from 0, the dump from 1.
    EXPECT_EQ(atStart["game"]["currentFrame"], expected.frame() + 1);
    EXPECT_EQ(atStart["game"]["currentBall"], expected.ball() + 1);
    EXPECT_EQ(standingIn(atStart).count(), expected.standing()) << "the rack stands what the rules call for";
    const game::PinSet leave = standingIn(inPit);
    const int pins = standingIn(atStart).without(leave).count();
    // A split needs a fresh rack, and roll() moves the sheet on, so this has to be asked before
    // the roll.
    const bool split = expected.freshRack() && game::isSplit(leave);
    ASSERT_EQ(expected.roll(pins, split), game::RollError::kNone);
    const json& last = dumps[d + 1]["game"]["last"];
    EXPECT_EQ(last["pins"], pins);
    EXPECT_EQ(last["split"], split);
    EXPECT_TRUE(last["board"].is_number()) << "every throw here meets the head pin's line";
  }
  ASSERT_TRUE(expected.over()) << "the script plays the whole game";
  const json& sheet = dumps.back()["game"];
  EXPECT_TRUE(sheet["over"].get<bool>());
  EXPECT_TRUE(sheet["currentFrame"].is_null());
  ASSERT_EQ(sheet["sheets"].size(), 1u);
  EXPECT_EQ(sheet["sheets"][0]["rolls"], json(std::vector<int>(expected.rolls().begin(), expected.rolls().end())));
  EXPECT_EQ(sheet["sheets"][0]["total"], expected.knownTotal());
  const auto frames = expected.frames();
  for (int f = 0; f < game::kFrames; ++f) {
    const json& frame = sheet["sheets"][0]["frames"][f];
    ASSERT_TRUE(frames[f].total.has_value());
    EXPECT_EQ(frame["total"], *frames[f].total) << "frame " << f + 1;
    std::vector<std::string> marks;
    // The later entries of balls hold no delivery, so only those bowled are compared.
    for (int b = 0; b < frames[f].ballsBowled; ++b) marks.push_back(markText(frames[f].balls[b]));
    EXPECT_EQ(frame["marks"], json(marks)) << "frame " << f + 1;
  }
  // The script was made to show the marks that matter.
  const std::string all = sheet["sheets"][0]["frames"].dump();
  // The quotes tie each search to the start of a whole JSON string. The split mark has no closing
  // quote here because its symbol follows the parenthesis.
  for (const char* mark : {"\"X\"", "\"/\"", "\"-\"", "\"("}) EXPECT_NE(all.find(mark), std::string::npos) << mark;
}

// Takes the script as text by way of a temporary file, named with the process id so that test
// processes running side by side do not share it. The unnamed stream closes at the end of its
// statement, so the text is on disk before the program opens it.
std::vector<json> dumpsOfScript(const std::string& name, const std::string& script) {
  const std::string path = ::testing::TempDir() + name + "-" + std::to_string(::getpid()) + ".replay";
  std::ofstream(path) << script;
  std::vector<json> dumps = dumpsOf(path);
  std::remove(path.c_str());
  return dumps;
}

// G acts on the tick after its press: the first press starts a game for one player with nothing
// thrown yet, the second takes the game out of the dump.
TEST(ReplayGame, TheGKeySwitchesGameModeAsInLanesim) {
  const std::vector<json> dumps = dumpsOfScript(
      "g-key", "dump\npress g\ntick 1\nrelease g\ntick 1\ndump\npress g\ntick 1\nrelease g\ndump\n");
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_FALSE(dumps[0].contains("game"));
  ASSERT_TRUE(dumps[1].contains("game"));
  EXPECT_EQ(dumps[1]["game"]["players"], 1);
  EXPECT_EQ(dumps[1]["game"]["currentFrame"], 1);
  EXPECT_TRUE(dumps[1]["game"]["last"].is_null());
  EXPECT_FALSE(dumps[2].contains("game")) << "G again: off";
}

TEST(ReplayGame, NoGameCommandNoGameKey) {
  for (const json& dump : dumpsOf(std::string(REPLAY_SCRIPTS_DIR) + "/second_ball.replay")) {
    EXPECT_FALSE(dump.contains("game"));
  }
}

}  // namespace
}  // namespace lanivox::replay
