/*
 * Feeds replay scripts held in memory to the parser and checks the commands it yields, the exact
 * error texts, and its limits on line length. Scripts normally go through parse(), while the
 * over-long line test gives parseScript its own stream buffer to measure how much input is taken.
 * Commands are read back with std::get, which throws if the parser chose another alternative, so a
 * wrong command type fails the test too. The scripts are only parsed, not run.
 */
#include "sim/script/replay_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <type_traits>

#include "sim/app/control_state.h"

namespace lanivox::replay {
namespace {

ParseResult parse(const std::string& text) {
  std::istringstream in(text);
  return parseScript(in);
}

TEST(ReplayScript, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
  const ParseResult result = parse(
      "# a comment\n"
      "seed 4294967295\n"
      "\n"
      "   mouse -30   # trailing comment\n"
      "press add\nrelease 7\nclick right\ntick 0\ntick 1000\ndump\n");
  ASSERT_TRUE(result.ok) << result.error;
  const auto& lines = result.script.lines;
  // Ten lines of text go in; the comment line and the blank one yield no entry, which leaves
  // eight.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(std::get<Seed>(lines[0].command).value, 4294967295u);
  // Numbers count lines of the text from 1, skipped ones included, so the first entry carries 2.
  EXPECT_EQ(lines[0].number, 2);
  EXPECT_EQ(std::get<Mouse>(lines[1].command).dx, -30);
  EXPECT_EQ(std::get<Press>(lines[2].command).virtualKey, vk::kAdd);
  EXPECT_EQ(std::get<Release>(lines[3].command).virtualKey, vk::kDigit0 + 7);
  EXPECT_FALSE(std::get<Click>(lines[4].command).left);
  EXPECT_EQ(std::get<Tick>(lines[6].command).count, 1000u);
  EXPECT_TRUE(std::holds_alternative<Dump>(lines[7].command));
}

TEST(ReplayScript, BadLinesAreNamedByNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Numeric cases sit just past an end of their range: 4294967296 is 2^32 and 2147483648 is 2^31.
  // The last two verify cases have the full 16 characters but one that is no hexadecimal digit, so
  // a check of length alone would let them through. The order rules differ: a mouse line may
  // precede game, but a tick may not.
  const Case cases[] = {
      {"tick 1\nseed 3\n", "line 2: seed must come before any other command"},
      {"seed -1\n", "line 1: seed needs an unsigned 32-bit number"},
      {"seed 4294967296\n", "line 1: seed needs an unsigned 32-bit number"},
      {"\n\njump 3\n", "line 3: unknown command 'jump'"},
      {"press shift\n", "line 1: press needs a key: escape enter up down add subtract c g r 0-9"},
      {"release\n", "line 1: release needs a key: escape enter up down add subtract c g r 0-9"},
      {"click middle\n", "line 1: click needs left or right"},
      {"tick -5\n", "line 1: tick needs a count from 0 to 1000000000000"},
      {"tick 10x\n", "line 1: tick needs a count from 0 to 1000000000000"},
      {"mouse 2147483648\n", "line 1: mouse needs a whole number of pixels"},
      {"mouse +4\n", "line 1: mouse needs a whole number of pixels"},
      {"dump now\n", "line 1: dump takes no argument"},
      {"game 0\n", "line 1: game needs a number of players from 1 to 4"},
      {"game 5\n", "line 1: game needs a number of players from 1 to 4"},
      {"game\n", "line 1: game needs a number of players from 1 to 4"},
      {"game 2\ngame 2\n", "line 2: game given twice"},
      {"mouse 3\ntick 1\ngame 1\n", "line 3: game must come before the first tick"},
      {"place 21.5\n", "line 1: place needs an x from -21 to 21"},
      {"place nan\n", "line 1: place needs an x from -21 to 21"},
      {"place +3\n", "line 1: place needs an x from -21 to 21"},
      {"place\n", "line 1: place needs an x from -21 to 21"},
      {"verify 12345\n", "line 1: verify needs a hash of 16 hexadecimal digits"},
      {"verify 0123456789abcdeg\n", "line 1: verify needs a hash of 16 hexadecimal digits"},
      {"verify -123456789abcdef\n", "line 1: verify needs a hash of 16 hexadecimal digits"},
      {"players 5\n", "line 1: players needs a number of players from 1 to 4"},
      {"tick 1\nplayers 2\n", "line 2: players must come before the first tick"},
      {"game 2\nplayers 2\n", "line 2: players must come before game"},
  };
  for (const Case& c : cases) {
    const ParseResult result = parse(c.text);
    EXPECT_FALSE(result.ok) << c.text;
    // The whole message is compared, so rewording an error in the parser means changing this
    // table.
    EXPECT_EQ(result.error, c.error) << c.text;
  }
}

TEST(ReplayScript, GameModeAndItsKey) {
  const ParseResult result = parse("seed 3\ngame 4\nmouse 2\npress g\nrelease g\ntick 1\n");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(std::get<GameMode>(result.script.lines[1].command).players, 4);
  EXPECT_EQ(std::get<Press>(result.script.lines[3].command).virtualKey, vk::kG);
}

// Compares exactly, with no tolerance: 0.1 has no exact float, so a parser that rounded
// differently from the compiler's 0.1f would fail. Both ends, -21 and 21, are allowed values.
TEST(ReplayScript, PlaceReadsTheNearestFloatOfItsNumber) {
  const ParseResult result = parse("place -21\nplace 0.1\nplace 21\nplace 3.3333333\n");
  ASSERT_TRUE(result.ok) << result.error;
  const auto& lines = result.script.lines;
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(std::get<Place>(lines[0].command).x, -21.0f);
  EXPECT_EQ(std::get<Place>(lines[1].command).x, 0.1f);
  EXPECT_EQ(std::get<Place>(lines[2].command).x, 21.0f);
  EXPECT_EQ(std::get<Place>(lines[3].command).x, 3.3333333f);
}

// Unlike game, seed may be repeated, as long as no other command has come before it.
TEST(ReplayScript, SeveralSeedsBeforeTheFirstCommandAreAllowed) {
  const ParseResult result = parse("seed 1\nseed 2\ntick 1\n");
  EXPECT_TRUE(result.ok) << result.error;
}

}  // namespace
}  // namespace lanivox::replay

namespace lanivox::replay {
namespace {

// An endless line with no newline: the parser must give up after the limit, not read on.
class EndlessLine : public std::streambuf {
 public:
  // Bytes handed out so far, counted by whole chunks rather than by characters consumed.
  std::size_t given = 0;

 protected:
  int_type underflow() override {
    // Static because the stream goes on reading from this memory after underflow returns.
    static char chunk[1024];
    std::fill(std::begin(chunk), std::end(chunk), 'x');
    given += sizeof chunk;
    setg(chunk, chunk, chunk + sizeof chunk);
    return 'x';
  }
};

TEST(ReplayScript, AnOverLongLineIsRefusedBeforeTheRestOfItIsRead) {
  EndlessLine endless;
  std::istream in(&endless);
  const ParseResult result = parseScript(in);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "line 1: longer than 4096 bytes");
  // Input arrives in chunks of 1024, so noticing byte 4097 takes a fifth chunk: 5120 bytes, the
  // limit plus 1024.
  EXPECT_LE(endless.given, kMaxLineLength + 1024);

  // The newline is not part of the length: four letters plus the padding make exactly the limit,
  // and the one extra space below goes over it.
  const std::string longest = "dump" + std::string(kMaxLineLength - 4, ' ');
  EXPECT_TRUE(parse(longest + "\n").ok) << "a line of exactly the limit is fine";
  EXPECT_EQ(parse("dump\n" + longest + " \ndump\n").error, "line 2: longer than 4096 bytes");
}

TEST(ReplayScript, AByteOrderMarkAtTheStartIsSkipped) {
  const ParseResult marked = parse("\xEF\xBB\xBFseed 3\ndump\n");
  ASSERT_TRUE(marked.ok) << marked.error;
  ASSERT_EQ(marked.script.lines.size(), 2u);
  EXPECT_EQ(std::get<Seed>(marked.script.lines[0].command).value, 3u);
  // In the check below the literal is split before "dump" because a hex escape swallows every hex
  // digit after it, and d is one.
  EXPECT_TRUE(parse("\xEF\xBB\xBF\ndump\n").ok) << "a mark alone on the first line";
  // Anywhere else it is no command.
  EXPECT_EQ(parse("dump\n\xEF\xBB\xBF" "dump\n").error.rfind("line 2: unknown command", 0), 0u);
}

// Line numbers count on past 2^31 (a script of that many lines is 2 GB, so this is a property of
// the type rather than a run).
static_assert(std::is_same_v<decltype(Line::number), std::uint64_t>);

}  // namespace
}  // namespace lanivox::replay
