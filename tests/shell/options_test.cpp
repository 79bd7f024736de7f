#include "sim/app/shell/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lanivox {
namespace {

ParsedOptions parse(std::vector<const char*> args) {
  args.insert(args.begin(), "lanesim");
  return parseLanesimOptions(static_cast<int>(args.size()), args.data());
}

TEST(LanesimOptions, NoArgumentsKeepTheModeSwitchAndNoStats) {
  const ParsedOptions parsed = parse({});
  EXPECT_EQ(parsed.outcome, OptionsOutcome::kRun);
  EXPECT_EQ(parsed.options.display, DisplayKind::kModeSwitch);
  EXPECT_FALSE(parsed.options.stats);
}

struct RunCase {
  std::vector<const char*> args;
  DisplayKind display;
  int width, height;
  bool stats;
};

TEST(LanesimOptions, ReadsTheDisplayChoiceAndStats) {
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
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
  }
}

TEST(LanesimOptions, HelpAndVersionEndTheParse) {
  EXPECT_EQ(parse({"--help"}).outcome, OptionsOutcome::kHelp);
  EXPECT_EQ(parse({"-h"}).outcome, OptionsOutcome::kHelp);
  EXPECT_EQ(parse({"--windowed", "--help", "--bogus"}).outcome, OptionsOutcome::kHelp);
  EXPECT_EQ(parse({"--version"}).outcome, OptionsOutcome::kVersion);
  EXPECT_EQ(parse({"--version", "--help"}).outcome, OptionsOutcome::kVersion);
}

TEST(LanesimOptions, UsageListsEveryOptionAndTheKeys) {
  const std::string usage = lanesimUsage();
  for (const char* word : {"--windowed [WxH]", "--desktop", "--stats", "--help", "--version", "Escape", "Enter",
                           "collision spheres", "keypad +", "Up / Down", "left click", "right click"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace lanivox
