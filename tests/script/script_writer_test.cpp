/*
 * Sends a table of script commands through formatCommand, joins the lines into one text and gives
 * it to parseScript, then compares what comes back with the table by position. A second test pins
 * the text itself: the width and case of hashes, and what a key without a name turns into.
 */
#include "sim/script/script_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "sim/app/control_state.h"

namespace lanivox::replay {
namespace {

// Every command the writer writes, in an order the parser accepts.
const Command kCommands[] = {
    Seed{4294967295u}, Players{3},       GameMode{3},     Mouse{-2147483647 - 1}, Mouse{17},
    Press{vk::kEscape}, Press{vk::kEnter}, Press{vk::kUp}, Press{vk::kDown},       Press{vk::kAdd},
    Press{vk::kSubtract}, Press{vk::kC},  Press{vk::kG},   Press{vk::kR},          Press{vk::kDigit0},
    Release{vk::kDigit0 + 9}, Click{true}, Click{false},   Place{-20.999999f},     Place{0.1f},
    Tick{1'000'000'000'000ull}, Dump{},  Verify{0},       Verify{0xfedcba9876543210ull},
};

TEST(ScriptWriter, EveryCommandReadsBackAsItself) {
  std::string text;
  for (const Command& command : kCommands) text += formatCommand(command) + "\n";
  std::istringstream in(text);
  const ParseResult parsed = parseScript(in);
  ASSERT_TRUE(parsed.ok) << parsed.error << "\n" << text;
  // The loop below pairs line i with command i, so a dropped or extra line has to stop the test
  // here.
  ASSERT_EQ(parsed.script.lines.size(), std::size(kCommands));
  for (std::size_t i = 0; i < std::size(kCommands); ++i) {
    const Command& back = parsed.script.lines[i].command;
    EXPECT_EQ(back.index(), kCommands[i].index()) << i;
    // Same line again: the command read back is the one written.
    EXPECT_EQ(formatCommand(back), formatCommand(kCommands[i])) << i;
  }
  // Equal text cannot show a value that was rounded once on writing, so a float and a full 64-bit
  // hash are also compared as values. 18 and 23 are their places in kCommands, counted from 0.
  EXPECT_EQ(std::get<Place>(parsed.script.lines[18].command).x, -20.999999f);
  EXPECT_EQ(std::get<Verify>(parsed.script.lines[23].command).hash, 0xfedcba9876543210ull);
}

TEST(ScriptWriter, HashesAreSixteenLowercaseDigitsAndUnnamedKeysBecomeComments) {
  EXPECT_EQ(hashText(0), "0000000000000000");
  EXPECT_EQ(hashText(0xABCull), "0000000000000abc");
  EXPECT_EQ(formatCommand(Verify{~0ull}), "verify ffffffffffffffff");
  EXPECT_FALSE(keyName(vk::kP).has_value());
  const std::string line = formatCommand(Press{vk::kP});
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line[0], '#');
}

}  // namespace
}  // namespace lanivox::replay
