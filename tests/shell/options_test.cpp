/*
 * Passes argument lists to parseLanesimOptions and checks the outcome, the options read and the
 * wording of errors. Arguments are taken from left to right, and the first fault, help or version
 * request settles the outcome. Most tests are tables: one row is one command line with the values
 * expected from it. The last test checks that the usage text mentions the options and keys.
 */
#include "sim/app/shell/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lanivox {
namespace {

// Puts a program name in front, since the parser expects argv as main gets it, with the real
// arguments starting at index 1. The vector is a copy, so the caller's table stays as it was.
ParsedOptions parse(std::vector<const char*> args) {
  args.insert(args.begin(), "lanesim");
  return parseLanesimOptions(static_cast<int>(args.size()), args.data());
}

TEST(LanesimOptions, NoArgumentsKeepTheModeSwitchAndNoStats) {
  const ParsedOptions parsed = parse({});
  EXPECT_EQ(parsed.outcome, OptionsOutcome::kRun);
  EXPECT_EQ(parsed.options.display, DisplayKind::kModeSwitch);
  EXPECT_FALSE(parsed.options.stats);
  EXPECT_FALSE(parsed.options.userFolder);
  // Also shows that --user-folder takes no value: the argument after it is still read as an
  // option.
  EXPECT_TRUE(parse({"--user-folder", "--desktop"}).options.userFolder);
}

// width and height are the expected window size, which stays 1024 x 768 when no size is given,
// even for a display choice that is not a window.
struct RunCase {
  std::vector<const char*> args;
  DisplayKind display;
  int width, height;
  bool stats;
};

TEST(LanesimOptions, ReadsTheDisplayChoiceAndStats) {
  // A size may follow --windowed as the next argument or after an equals sign, and --windowed also
  // works without one when another option follows. 16384 is the largest side accepted, as the
  // errors below refuse 16385. Repeating --desktop is fine; only mixing it with --windowed is
  // refused.
  const std::vector<RunCase> cases = {
      {{"--windowed"}, DisplayKind::kWindowed, 1024, 768, false},
      {{"--windowed", "800x600"}, DisplayKind::kWindowed, 800, 600, false},
      {{"--windowed=1280x720"}, DisplayKind::kWindowed, 1280, 720, false},
      {{"--windowed", "--stats"}, DisplayKind::kWindowed, 1024, 768, true},
      {{"--stats", "--windowed", "64x16384"}, DisplayKind::kWindowed, 64, 16384, true},
      {{"--desktop"}, DisplayKind::kDesktop, 1024, 768, false},
      {{"--desktop", "--desktop"}, DisplayKind::kDesktop, 1024, 768, false},
      {{"--stats"}, DisplayKind::kModeSwitch, 1024, 768, true},
  };
  for (const RunCase& c : cases) {
    // front() needs at least one argument, so the empty command line has a test of its own above.
    SCOPED_TRACE(std::string(c.args.front()) + " ... (" + std::to_string(c.args.size()) + " arguments)");
    const ParsedOptions parsed = parse(c.args);
    ASSERT_EQ(parsed.outcome, OptionsOutcome::kRun) << parsed.error;
    EXPECT_EQ(parsed.options.display, c.display);
    EXPECT_EQ(parsed.options.windowSize.width, c.width);
    EXPECT_EQ(parsed.options.windowSize.height, c.height);
    EXPECT_EQ(parsed.options.stats, c.stats);
  }
}

struct ErrorCase {
  std::vector<const char*> args;
  std::string mentions;  // the error line names the fault
};

TEST(LanesimOptions, RefusesWhatItDoesNotKnowInOneLine) {
  // An argument after --windowed that starts with a dash is taken as the next option, but text
  // after an equals sign always belongs to --windowed, so '+800x600' is reported as a bad size.
  // 99999999999 does not fit a 32-bit int and must be refused, not wrapped. In the row with
  // --bogus and --help the unknown option comes first, so help is never reached.
  const std::vector<ErrorCase> cases = {
      {{"--fullscreen"}, "'--fullscreen'"},
      {{"-x"}, "'-x'"},
      {{"data"}, "'data'"},
      {{"--windowed", "800"}, "'800'"},
      {{"--windowed", "800x"}, "'800x'"},
      {{"--windowed", "x600"}, "'x600'"},
      {{"--windowed", "-800x600"}, "'-800x600'"},  // not a size: read as an unknown option
      {{"--windowed=+800x600"}, "'+800x600'"},
      {{"--windowed", "800x600x2"}, "'800x600x2'"},
      {{"--windowed", "800 x600"}, "'800 x600'"},
      {{"--windowed", "0x600"}, "'0x600'"},
      {{"--windowed", "800x16385"}, "'800x16385'"},
      {{"--windowed", "99999999999x600"}, "'99999999999x600'"},
      {{"--windowed="}, "''"},
      {{"--stats=yes"}, "--stats takes no value"},
      {{"--user-folder=/tmp"}, "--user-folder takes no value"},
      {{"--windowed", "--desktop"}, "exclude"},
      {{"--desktop", "--windowed"}, "exclude"},
      {{"--stats", "--bogus", "--help"}, "'--bogus'"},
      {{"--bad\nname"}, "'--bad\\nname'"},  // echoed on one line
  };
  for (const ErrorCase& c : cases) {
    std::string joined;
    for (const char* a : c.args) joined += std::string(a) + " ";
    SCOPED_TRACE(joined);
    const ParsedOptions parsed = parse(c.args);
    ASSERT_EQ(parsed.outcome, OptionsOutcome::kError);
    EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
    // An argument may itself contain a line break. It has to be echoed as a backslash and an n, or
    // the message would spread over two lines.
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
  }
}

TEST(LanesimOptions, AnUnknownOptionIsRefusedInTheWordsOfEveryProgram) {
  EXPECT_EQ(parse({"--fullscreen"}).error, "unknown option '--fullscreen' (see --help)");
  // The message names the option without its value, so both spellings give the same text.
  EXPECT_EQ(parse({"--fullscreen=yes"}).error, "unknown option '--fullscreen' (see --help)");
  EXPECT_EQ(parse({"-x"}).error, "unknown option '-x' (see --help)");
  EXPECT_EQ(parse({"--windowed", "-800x600"}).error, "unknown option '-800x600' (see --help)");
  // Without a leading dash the word is no option at all, and the message says so.
  EXPECT_EQ(parse({"data"}).error, "unexpected argument 'data' (see --help)");
  EXPECT_EQ(parse({"--stats=1"}).error, "--stats takes no value (see --help)");
}

TEST(LanesimOptions, GameModePlayersAndItsLog) {
  struct GameCase {
    std::vector<const char*> args;
    bool game;
    int players;
    const char* log;
  };
  // --players is kept even without --game, and the order of the two does not matter. In the last
  // row --game-log takes exactly one argument, so --windowed is still read as an option.
  const std::vector<GameCase> cases = {
      {{}, false, 1, ""},
      {{"--game"}, true, 1, ""},
      {{"--game", "--players", "4"}, true, 4, ""},
      {{"--players=2", "--game"}, true, 2, ""},
      {{"--players", "3"}, false, 3, ""},  // the players of a game started by G
      {{"--game", "--game-log", "games.txt", "--windowed"}, true, 1, "games.txt"},
  };
  for (const GameCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.args.size()) + " arguments");
    const ParsedOptions parsed = parse(c.args);
    ASSERT_EQ(parsed.outcome, OptionsOutcome::kRun) << parsed.error;
    EXPECT_EQ(parsed.options.game, c.game);
    EXPECT_EQ(parsed.options.players, c.players);
    EXPECT_EQ(parsed.options.gameLog, c.log);
  }
  // One to four players are allowed: 4 passes above, 0 and 5 fail here. '+2' is refused although
  // many number readers would accept the sign. A missing value and an empty one after the equals
  // sign are both errors.
  const std::vector<ErrorCase> errors = {
      {{"--players", "0"}, "--players"},   {{"--players", "5"}, "--players"},
      {{"--players", "two"}, "'two'"},     {{"--players"}, "needs a value"},
      {{"--players", "+2"}, "--players"},  {{"--game=1"}, "--game takes no value"},
      {{"--game-log"}, "needs a value"},   {{"--game-log="}, "--game-log"},
  };
  for (const ErrorCase& c : errors) {
    const ParsedOptions parsed = parse(c.args);
    ASSERT_EQ(parsed.outcome, OptionsOutcome::kError) << c.args.front();
    EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
  }
}

TEST(LanesimOptions, RecordTakesAFileName) {
  EXPECT_EQ(parse({}).options.record, "");
  EXPECT_EQ(parse({"--record", "session.replay", "--game"}).options.record, "session.replay");
  // After the equals sign the text is taken as it stands, so a file name may begin with a dash or
  // contain a space.
  EXPECT_EQ(parse({"--record=-odd name"}).options.record, "-odd name");
  // The first element spells out its type because a loop over a braced list cannot deduce one from
  // the bare braces of the second.
  for (const std::vector<const char*>& args : {std::vector<const char*>{"--record"}, {"--record="}}) {
    const ParsedOptions parsed = parse(args);
    ASSERT_EQ(parsed.outcome, OptionsOutcome::kError) << args.front();
    EXPECT_NE(parsed.error.find("--record"), std::string::npos) << parsed.error;
  }
}

TEST(LanesimOptions, HelpAndVersionEndTheParse) {
  EXPECT_EQ(parse({"--help"}).outcome, OptionsOutcome::kHelp);
  EXPECT_EQ(parse({"-h"}).outcome, OptionsOutcome::kHelp);
  // Help comes before the unknown option, so the parse ends there and --bogus is never judged.
  EXPECT_EQ(parse({"--windowed", "--help", "--bogus"}).outcome, OptionsOutcome::kHelp);
  EXPECT_EQ(parse({"--version"}).outcome, OptionsOutcome::kVersion);
  // Whichever of the two comes first wins.
  EXPECT_EQ(parse({"--version", "--help"}).outcome, OptionsOutcome::kVersion);
}

TEST(LanesimOptions, UsageListsEveryOptionAndTheKeys) {
  const std::string usage = lanesimUsage();
  // The spaces around G and R make the search find the key's own entry and not just the letter
  // inside a word.
  for (const char* word : {"--windowed [WxH]", "--desktop", "--stats", "--user-folder", "--help", "--version", "Escape", "Enter",
                           "collision spheres", "keypad +", "Up / Down", "left click", "right click", "--game",
                           "--players N", "--game-log FILE", "  G ", "--record FILE", "  R "}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace lanivox
