/*
 * Feeds lists of pin counts to ScoreSheet and Game and compares the marks, totals, turns and
 * refusals that come out. Most sheet tests start from play(), which expects each roll to be
 * accepted, and several compare sheets as the text sheetLine() makes. The Game tests add turns
 * between players, and the last part checks the copy and log line taken from a running game.
 * Frames, balls and players are indexed from 0, so frames()[9] is the tenth frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/game/game_view.h"
#include "sim/game/scoring.h"

namespace lanivox::game {
namespace {

// Bowls the rolls in order on a new sheet. A refused roll is reported without stopping the others,
// so later failures may only follow from the first.
ScoreSheet play(const std::vector<int>& rolls) {
  ScoreSheet sheet;
  for (std::size_t i = 0; i < rolls.size(); ++i) {
    const RollError error = sheet.roll(rolls[i]);
    EXPECT_EQ(error, RollError::kNone) << "roll " << i << ": " << describe(error, rolls[i], sheet.standing());
  }
  return sheet;
}

// n gutter balls; 18 of them fill nine open frames and leave the sheet at the start of the tenth.
std::vector<int> zeros(int n) { return std::vector<int>(static_cast<std::size_t>(n), 0); }

// Takes `a` by value, so it appends to its own copy.
std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The sheet as one line: each frame's ball boxes, then its total or '?', e.g. "X 20|7/ 39|...".
std::string sheetLine(const ScoreSheet& sheet) {
  std::string line;
  for (const Frame& frame : sheet.frames()) {
    if (!line.empty()) line += '|';
    for (int b = 0; b < frame.ballsBowled; ++b) line += frame.balls[b].symbol;
    line += ' ';
    line += frame.total ? std::to_string(*frame.total) : "?";
  }
  return line;
}

// One complete game: its rolls must end the tenth frame exactly, since the test expects the game
// to be over after them and every roll to be accepted.
struct GameCase {
  const char* name;
  std::vector<int> rolls;
  int total;
  const char* tenthFrame;  // the tenth frame's ball boxes
};

TEST(ScoreSheet, WellKnownGames) {
  // Bonuses are counted in the frame that earned them. Spare then strike: 5 + 5 + 10 = 20, then 10
  // + 0 + 0 = 10, making 30. Three strikes: 30 + 20 + 10 = 60. In the tenth the fill balls only
  // add their own pins: 5 + 5 + 7 = 17. Ten pins after a gutter are a spare, not a strike, hence
  // "-/X".
  const std::vector<GameCase> cases = {
      {"all gutters", zeros(20), 0, "--"},
      {"all nines", {9, 0, 9, 0, 9, 0, 9, 0, 9, 0, 9, 0, 9, 0, 9, 0, 9, 0, 9, 0}, 90, "9-"},
      {"a spare then a strike", concat({5, 5, 10}, zeros(16)), 30, "--"},
      {"three strikes in a row", concat({10, 10, 10}, zeros(14)), 60, "--"},
      {"perfect game", std::vector<int>(12, 10), 300, "XXX"},
      {"all spares of five", std::vector<int>(21, 5), 150, "5/5"},
      {"tenth: spare and a fill", concat(zeros(18), {5, 5, 7}), 17, "5/7"},
      {"tenth: strike, then a spare", concat(zeros(18), {10, 3, 7}), 20, "X3/"},
      {"tenth: two strikes and a count", concat(zeros(18), {10, 10, 4}), 24, "XX4"},
      {"tenth: strike, then an open pair", concat(zeros(18), {10, 0, 0}), 10, "X--"},
      {"tenth: gutter then a spare by ten", concat(zeros(18), {0, 10, 10}), 20, "-/X"},
      {"the classic 167", {10, 7, 3, 9, 0, 10, 0, 8, 8, 2, 0, 6, 10, 10, 10, 8, 1}, 167, "X81"},
  };
  for (const GameCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScoreSheet sheet = play(c.rolls);
    EXPECT_TRUE(sheet.over());
    EXPECT_EQ(sheet.knownTotal(), c.total);
    const Frame tenth = sheet.frames()[9];
    std::string boxes;
    for (int b = 0; b < tenth.ballsBowled; ++b) boxes += tenth.balls[b].symbol;
    EXPECT_EQ(boxes, c.tenthFrame);
    ASSERT_TRUE(tenth.total.has_value());
    // Frame totals are running totals, so the tenth frame's equals the whole game's.
    EXPECT_EQ(*tenth.total, c.total);
    EXPECT_EQ(sheet.roll(0), RollError::kGameOver) << "no roll after the last";
  }
}

TEST(ScoreSheet, EveryFrameOfTheClassicGame) {
  const ScoreSheet sheet = play({10, 7, 3, 9, 0, 10, 0, 8, 8, 2, 0, 6, 10, 10, 10, 8, 1});
  // The first strike takes the next two balls, 10 + 7 + 3 = 20; the spare takes one, 20 + 10 + 9 =
  // 39. Near the end, the ninth frame's strike reaches into the tenth: 120 + 10 + 10 + 8 = 148,
  // and 10 + 8 + 1 brings 167.
  EXPECT_EQ(sheetLine(sheet), "X 20|7/ 39|9- 48|X 66|-8 74|8/ 84|-6 90|X 120|X 148|X81 167");
}

TEST(ScoreSheet, RunningTotalsWaitForTheirBonus) {
  ScoreSheet sheet = play({10});
  EXPECT_EQ(sheetLine(sheet).substr(0, 4), "X ?|");
  // knownTotal() counts only frames whose bonus is in, so a lone strike still gives 0.
  EXPECT_EQ(sheet.knownTotal(), 0);
  sheet.roll(10);
  EXPECT_FALSE(sheet.frames()[0].total.has_value()) << "a double still needs one more roll";
  sheet.roll(3);
  EXPECT_EQ(sheet.frames()[0].total, 23);
  EXPECT_FALSE(sheet.frames()[1].total.has_value()) << "strike, 3: one roll to go";
  // This ball settles two frames at once: the second strike gets 10 + 3 + 6 = 19, for 42, and the
  // open frame 3 + 6 adds 9, for 51.
  sheet.roll(6);
  EXPECT_EQ(sheet.frames()[1].total, 42);
  EXPECT_EQ(sheet.frames()[2].total, 51);
  sheet.roll(4);
  EXPECT_FALSE(sheet.frames()[3].total.has_value()) << "a frame in progress";
  sheet.roll(6);
  EXPECT_FALSE(sheet.frames()[3].total.has_value()) << "a spare waits for the next ball";
  EXPECT_EQ(sheet.knownTotal(), 51);
}

TEST(ScoreSheet, NextBallFrameAndStandingPins) {
  // One sheet is carried through the whole test, so each block depends on the rolls before it.
  ScoreSheet sheet;
  EXPECT_EQ(sheet.frame(), 0);
  EXPECT_EQ(sheet.ball(), 0);
  EXPECT_EQ(sheet.standing(), 10);
  EXPECT_TRUE(sheet.freshRack());
  sheet.roll(7);
  EXPECT_FALSE(sheet.freshRack());
  EXPECT_EQ(sheet.ball(), 1);
  EXPECT_EQ(sheet.standing(), 3);
  sheet.roll(1);
  EXPECT_EQ(sheet.frame(), 1);
  EXPECT_EQ(sheet.standing(), 10);
  sheet.roll(10);
  EXPECT_EQ(sheet.frame(), 2) << "a strike ends the frame";
  EXPECT_EQ(sheet.ball(), 0);
  // Seven open frames, indices 2 to 8, bring the sheet to the tenth at index 9.
  for (int i = 0; i < 7 * 2; ++i) sheet.roll(0);
  EXPECT_EQ(sheet.frame(), 9);
  sheet.roll(10);
  EXPECT_EQ(sheet.ball(), 1);
  EXPECT_EQ(sheet.standing(), 10) << "a strike in the tenth: a full rack for the fill";
  EXPECT_TRUE(sheet.freshRack());
  sheet.roll(6);
  EXPECT_EQ(sheet.ball(), 2);
  EXPECT_EQ(sheet.standing(), 4) << "the second fill is on the pins left";
  EXPECT_FALSE(sheet.over());
  // The 4 clears what the 6 left, so the last fill ball is marked as a spare although the frame
  // began with a strike.
  sheet.roll(4);
  EXPECT_TRUE(sheet.over());
  EXPECT_EQ(sheet.frames()[9].balls[2].symbol, '/');
}

// Each case plays `before`, then tries one roll of `pins`, flagged as a split or not, and expects
// `error`.
TEST(ScoreSheet, ImpossibleRollsAreRefusedAndChangeNothing) {
  struct Refused {
    const char* name;
    std::vector<int> before;
    int pins;
    bool split;
    RollError error;
  };
  // A split needs a ball on a fresh rack that takes the head pin and leaves at least two pins.
  // That rules out 0 down, 9 down (one pin left) and 10 down, as well as any second ball at a rack
  // already hit. For the pin counts, 7 leaves 3 standing, so 4 is one too many.
  const std::vector<Refused> cases = {
      {"negative", {}, -1, false, RollError::kNegative},
      {"eleven pins", {}, 11, false, RollError::kMoreThanStanding},
      {"more than the second ball finds", {7}, 4, false, RollError::kMoreThanStanding},
      {"more than a tenth-frame fill finds", concat(zeros(18), {10, 7}), 4, false,
       RollError::kMoreThanStanding},
      {"after an open tenth", zeros(20), 0, false, RollError::kGameOver},
      {"after the fill ball", concat(zeros(18), {5, 5, 5}), 1, false, RollError::kGameOver},
      {"split on a second ball", {3}, 2, true, RollError::kSplitImpossible},
      {"split on a second ball after a gutter", {0}, 5, true, RollError::kSplitImpossible},
      {"split by a strike", {}, 10, true, RollError::kSplitImpossible},
      {"split by nine down", {}, 9, true, RollError::kSplitImpossible},
      {"split with the head pin standing by nothing down", {}, 0, true, RollError::kSplitImpossible},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    ScoreSheet sheet = play(c.before);
    // The text before the refused roll, kept to show that neither marks nor totals moved.
    const std::string line = sheetLine(sheet);
    EXPECT_EQ(sheet.roll(c.pins, c.split), c.error);
    EXPECT_EQ(sheet.rolls().size(), c.before.size());
    EXPECT_EQ(sheetLine(sheet), line);
    EXPECT_FALSE(describe(c.error, c.pins, sheet.standing()).empty());
  }
}

TEST(ScoreSheet, SplitsAreMarkedOnTheirBall) {
  ScoreSheet sheet;
  ASSERT_EQ(sheet.roll(8, true), RollError::kNone);
  sheet.roll(1);
  const Frame first = sheet.frames()[0];
  // The split flag belongs to the ball that left it; the next ball of the frame does not inherit
  // it.
  EXPECT_EQ(first.balls[0], (BallMark{'8', true}));
  EXPECT_EQ(first.balls[1], (BallMark{'1', false}));
  // In the tenth frame a fill ball on a fresh rack can leave a split too.
  ScoreSheet tenth = play(concat(zeros(18), {10}));
  EXPECT_EQ(tenth.roll(7, true), RollError::kNone);
  EXPECT_TRUE(tenth.frames()[9].balls[1].split);
}

// Game.roll() takes no player: each roll goes to the current one, and the turn passes when that
// player's frame ends.
TEST(Game, PlayersTakeWholeFramesInTurn) {
  Game game(3);
  EXPECT_EQ(game.players(), 3);
  EXPECT_EQ(game.currentPlayer(), 0);
  game.roll(3);
  EXPECT_EQ(game.currentPlayer(), 0) << "the second ball of the frame";
  game.roll(4);
  EXPECT_EQ(game.currentPlayer(), 1);
  game.roll(10);
  EXPECT_EQ(game.currentPlayer(), 2) << "a strike ends the turn";
  game.roll(0);
  game.roll(0);
  EXPECT_EQ(game.currentPlayer(), 0);
  // Back at player 0, whose sheet already stands at the second frame.
  EXPECT_EQ(game.sheet(0).frame(), 1);
  EXPECT_EQ(std::vector<int>(game.sheet(1).rolls().begin(), game.sheet(1).rolls().end()), (std::vector<int>{10}));
}

TEST(Game, EndsWhenEveryPlayerHasBowledTheTenth) {
  Game game(2);
  // Player 1 strikes every ball, player 2 rolls gutters.
  int rolls = 0;
  // The limit of 100 ends the loop even if the game never reports its end.
  while (!game.over() && rolls < 100) {
    ASSERT_EQ(game.roll(game.currentPlayer() == 0 ? 10 : 0), RollError::kNone);
    ++rolls;
  }
  EXPECT_TRUE(game.over());
  // A perfect game takes 12 balls and a game of gutters 20, as the gutter player gets no fill
  // ball.
  EXPECT_EQ(rolls, 12 + 20);
  EXPECT_EQ(game.sheet(0).knownTotal(), 300);
  EXPECT_EQ(game.sheet(1).knownTotal(), 0);
  EXPECT_EQ(game.roll(0), RollError::kGameOver);
}

TEST(GameView, CopiesTheSheetsAndWritesALogLine) {
  Game game(2);
  // Player 1 strikes; player 2 bowls 3 and 4; player 1 spares and waits for the bonus.
  for (int pins : {10, 3, 4, 7, 3}) ASSERT_EQ(game.roll(pins), RollError::kNone);
  // The strike is settled by the 7 and 3, giving 20, while the spare still waits. The spare also
  // ended the frame, so the view shows player index 1 about to bowl the first ball of frame index
  // 1.
  const GameView view = viewOf(game);
  EXPECT_TRUE(view.on);
  EXPECT_EQ(view.players, 2);
  EXPECT_EQ(view.currentPlayer, 1);
  EXPECT_EQ(view.currentFrame, 1);
  EXPECT_EQ(view.currentBall, 0);
  EXPECT_EQ(view.rows[0].rollCount, 3);
  EXPECT_EQ(view.rows[0].total, 20);
  EXPECT_FALSE(view.rows[0].frames[1].total.has_value());
  EXPECT_EQ(view.rows[1].frames[0].balls[1].symbol, '4');
  // The log lists raw rolls and known totals for the two players in the game; the open spare adds
  // nothing to the 20.
  EXPECT_EQ(gameLogLine(view), "{\"players\":2,\"rolls\":[[10,7,3],[3,4]],\"totals\":[20,7]}");
}

// Counts out of range are moved to the nearest limit instead of being refused: 0 gives 1 and 9
// gives kMaxPlayers.
TEST(Game, PlayerCountIsClampedToOneToFour) {
  EXPECT_EQ(Game(0).players(), 1);
  EXPECT_EQ(Game(4).players(), 4);
  EXPECT_EQ(Game(9).players(), kMaxPlayers);
}

}  // namespace
}  // namespace lanivox::game
