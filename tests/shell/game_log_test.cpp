/*
 * Feeds game views to a GameEndWatch, which notices when a game ends, and hands its finished()
 * result to a GameLog, which appends a line to a file. The two are split because see() is called
 * for each tick and observe() for each frame, and a game may end and be replaced between two
 * frames. Other tests check that a started program does not inherit the open log and that a failed
 * open is reported.
 */
#include "sim/app/shell/game_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "sim/app/shell/config_launch.h"
#include "sim/game/scoring.h"
#include "tests/support/test_folder.h"

namespace lanivox {
namespace {

// Opens the file anew on each call, so it sees only what the log has already flushed. A missing
// file reads as empty text.
std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Rolls the same count until the game is over. Use 10 or at most 5, so that two balls never exceed
// the ten pins of a frame: 4 gives 20 balls and 80 points, 10 gives twelve strikes and 300.
game::GameView finished(int pinsEachBall) {
  game::Game game(1);
  while (!game.over()) game.roll(pinsEachBall);
  return game::viewOf(game);
}

TEST(GameLog, OneLineForEachFinishedGameAppended) {
  const std::string path = ::testing::TempDir() + "game-log-" + std::to_string(::getpid()) + ".txt";
  // An earlier line in the file shows whether open() appends or truncates.
  std::ofstream(path) << "kept\n";
  {
    GameLog log;
    GameEndWatch watch;
    std::string error;
    ASSERT_TRUE(log.open(path, error)) << error;
    // Each view as the tick takes it and the frame loop then looks.
    const auto frame = [&](const game::GameView& view) {
      watch.see(view);
      log.observe(watch.finished());
    };
    frame(game::GameView{});             // no game
    frame(game::viewOf(game::Game(1)));  // a game under way
    const game::GameView fours = finished(4);
    frame(fours);
    frame(fours);  // still on screen: not again
    // A view of a game under way ends the finished one, so the next finished view counts as a new
    // end.
    frame(game::viewOf(game::Game(1)));
    frame(finished(10));
    // Read while the log is still open: a line left in a buffer until closing would fail here.
    EXPECT_EQ(readAll(path), "kept\n" + game::gameLogLine(fours) + "\n" + game::gameLogLine(finished(10)) + "\n")
        << "written as each game ends";
  }
  EXPECT_NE(readAll(path).find("\"totals\":[300]"), std::string::npos);
  std::remove(path.c_str());
}

TEST(GameLog, AGameFollowedByANewOneBeforeTheNextFrameIsStillLogged) {
  const std::string path = ::testing::TempDir() + "game-log-between-" + std::to_string(::getpid()) + ".txt";
  std::remove(path.c_str());
  GameLog log;
  GameEndWatch watch;
  std::string error;
  ASSERT_TRUE(log.open(path, error)) << error;
  // The tick's views between two frames: the last ball, then a click that starts a new game, or
  // G off and on again.
  const game::GameView tens = finished(10);
  const game::GameView fours = finished(4);
  EXPECT_FALSE(watch.see(game::viewOf(game::Game(1))));
  // see() returns true only for the view in which a game is first found over.
  EXPECT_TRUE(watch.see(tens));
  EXPECT_FALSE(watch.see(tens)) << "the same game, still over";
  EXPECT_FALSE(watch.see(game::viewOf(game::Game(1))));
  // The latest view is already a new game, yet finished() still carries the tens game. The second
  // call stands for a frame with no new end and must write nothing.
  log.observe(watch.finished());
  log.observe(watch.finished());
  EXPECT_TRUE(watch.see(fours));
  EXPECT_FALSE(watch.see(game::GameView{}));
  EXPECT_FALSE(watch.see(game::viewOf(game::Game(1))));
  log.observe(watch.finished());
  EXPECT_EQ(watch.finished().count, 2u);
  EXPECT_EQ(readAll(path), game::gameLogLine(tens) + "\n" + game::gameLogLine(fours) + "\n");
  std::remove(path.c_str());
}

TEST(GameLog, AProgramStartedWhileTheLogIsOpenDoesNotHoldIt) {
  const std::filesystem::path folder = test_support::makeTestFolder("lanivox-game-log");
  const std::string path = (folder / "games.txt").string();
  const std::string seen = (folder / "seen.txt").string();
  GameLog log;
  std::string error;
  ASSERT_TRUE(log.open(path, error)) << error;
  // What every descriptor of the started program points at, as config would hold it.
  const std::string program = test_support::writeShellScript(
      folder / "config", "for fd in /proc/$$/fd/*; do readlink \"$fd\"; done > '" + seen + "'");
  ASSERT_EQ(runProgramAndWait(program.c_str()), ConfigRun::kEnded);
  const std::string descriptors = readAll(seen);
  // Checks the listing itself first: the program's output goes to this file, so its path must
  // appear. Without that, an empty listing would pass the next check.
  EXPECT_NE(descriptors.find(seen), std::string::npos) << "the program's own output is listed: " << descriptors;
  EXPECT_EQ(descriptors.find(path), std::string::npos) << "the program holds the log: " << descriptors;
  test_support::removeTestFolder(folder);
}

TEST(GameLog, AFileThatCannotBeOpenedIsNamed) {
  GameLog log;
  std::string error;
  EXPECT_FALSE(log.open("/nonexistent-folder/games.txt", error));
  EXPECT_NE(error.find("/nonexistent-folder/games.txt"), std::string::npos) << error;
  GameEndWatch watch;
  watch.see(finished(0));
  log.observe(watch.finished());  // nothing to write to, no crash
}

}  // namespace
}  // namespace lanivox
