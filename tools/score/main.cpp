// lanesim-score: scores a game of ten-pin bowling from the pins of each roll.
//
//   lanesim-score ROLL...      e.g. lanesim-score 10 7 3 9 0
//
// Prints the sheet on one line, each frame's ball marks and its running total ('?' while its
// bonus balls are still to come) separated by '|', then "total N" (the last known running
// total) and "over" or "not over". An impossible roll (more pins than stand, a roll after the
// last) is named on standard error, with exit status 1; a word that is not a count, status 2.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "sim/game/scoring.h"

namespace {

constexpr const char* kProgram = "lanesim-score";
constexpr const char* kUsage =
    "lanesim-score ROLL...\n"
    "Scores a game of ten-pin bowling from the pins each roll knocked down (0 to 10).\n"
    "Prints the frames (marks and running totals), the total, and whether the game is over.\n"
    "Exit status: 0 scored, 1 an impossible roll or standard output could not be written, 2 a bad\n"
    "command line.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace lanivox;
  std::vector<int> rolls;
  for (int i = 1; i < argc; ++i) {
    if (const std::optional<int> status = cli::standardOption(argv[i], kProgram, kUsage)) return *status;
    if (std::string(argv[i]).rfind("--", 0) == 0) {
      return cli::unknownOption(kProgram, argv[i]);
    }
    const cli::Parsed<std::int64_t> pins = cli::parseInteger(argv[i], 0, 10);
    if (!pins) return cli::usageError(kProgram, "roll " + std::to_string(i) + ": " + pins.error);
    rolls.push_back(static_cast<int>(pins.value));
  }
  game::ScoreSheet sheet;
  for (std::size_t r = 0; r < rolls.size(); ++r) {
    const int standing = sheet.standing();
    const game::RollError error = sheet.roll(rolls[r]);
    if (error != game::RollError::kNone) {
      std::fprintf(stderr, "%s: roll %zu: %s\n", kProgram, r + 1, game::describe(error, rolls[r], standing).c_str());
      return 1;
    }
  }
  std::string line;
  for (const game::Frame& frame : sheet.frames()) {
    if (frame.ballsBowled == 0) break;
    if (!line.empty()) line += '|';
    for (int b = 0; b < frame.ballsBowled; ++b) line += frame.balls[b].symbol;
    line += ' ';
    line += frame.total ? std::to_string(*frame.total) : "?";
  }
  std::printf("%s\ntotal %d\n%s\n", line.c_str(), sheet.knownTotal(), sheet.over() ? "over" : "not over");
  return cli::standardOutputWritten(kProgram) ? 0 : 1;
}
