// soak: seeded random play through the real controls and physics, the world checked after every
// tick, run twice to show that the same seed gives the same final world.
//
//   soak [--ticks N] [--seed S] [--game P]      defaults: 300000 ticks, seed 1, no game
#include <chrono>
#include <cstdint>
#include <iostream>
#include <limits>
#include <string>
#include <string_view>

#include "cli/arguments.h"
#include "tools/soak/soak_run.h"

namespace {

constexpr const char* kProgram = "soak";
// As many ticks as a replay's tick command may ask for: about 32 years of play.
constexpr std::uint64_t kMaxTicks = 1'000'000'000'000ull;
constexpr const char* kUsage =
    "soak [--ticks N] [--seed S] [--game P]\n"
    "Plays seeded random input through the real controls and physics, checks the world after\n"
    "every tick, runs twice and compares the final worlds.\n"
    "  --ticks N   ticks per run, 1 to 1000000000000 (default 300000)\n"
    "  --seed S    the seed, 0 to 18446744073709551615 (default 1)\n"
    "  --game P    play in game mode for P players (1 to 4) and check the racks against the sheet\n"
    "Exit status: 0 the invariants held and both runs agree, 1 they did not or standard output\n"
    "could not be written, 2 a bad command line.\n";

}  // namespace

int main(int argc, char** argv) {
  using lanivox::cli::unknownOption;
  using lanivox::cli::usageError;
  std::uint64_t ticks = 300000;
  std::uint64_t seed = 1;
  // 0 stands for no game and cannot be typed, since --game takes 1 to 4; runSoak tests for a value
  // above 0.
  int gamePlayers = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Arguments are handled in order, so a bad one before --help is reported first. In "--ticks
    // --help" the second word is consumed as the value and never gets here.
    if (const auto status = lanivox::cli::standardOption(arg, kProgram, kUsage)) return *status;
    if (arg != "--ticks" && arg != "--seed" && arg != "--game")
      return unknownOption(kProgram, arg);
    if (i + 1 >= argc) return usageError(kProgram, std::string(arg) + " needs a value");
    if (arg == "--game") {
      const auto players = lanivox::cli::parseInteger(argv[++i], 1, 4);
      if (!players) return usageError(kProgram, "--game: " + players.error);
      gamePlayers = static_cast<int>(players.value);
      continue;
    }
    // Ticks and seed share the parsing below and differ in range: 0 is a valid seed but not a
    // valid tick count. A repeated option keeps its last value.
    const bool isTicks = arg == "--ticks";
    const auto value = isTicks ? lanivox::cli::parseUnsigned(argv[++i], 1, kMaxTicks)
                               : lanivox::cli::parseUnsigned(argv[++i], 0, std::numeric_limits<std::uint64_t>::max());
    if (!value) return usageError(kProgram, std::string(arg) + ": " + value.error);
    (isTicks ? ticks : seed) = value.value;
  }

  using Clock = std::chrono::steady_clock;
  lanivox::soak::SoakResult runs[2];
  for (int r = 0; r < 2; ++r) {
    const auto start = Clock::now();
    // runSoak builds its own state, world and input on each call, so only the arguments link the
    // two runs. The input generator takes the full seed but the simulation only its low 32 bits:
    // seeds 1 and 4294967297 start the simulation alike, yet play different input.
    runs[r] = lanivox::soak::runSoak(seed, ticks, gamePlayers);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const auto& run = runs[r];
    std::cout << "run " << r + 1 << ": seed " << seed << ", " << run.ticks << " ticks, "
              << run.physicsSteps << " physics steps, " << run.throws << " throws, " << run.racks
              << " racks, ";
    if (gamePlayers > 0) std::cout << run.rolls << " rolls, " << run.games << " games over, ";
    // std::hex stays set on the stream, so without std::dec the second run's 300000 ticks would
    // print as 493e0. The time is printed but is not part of the hash.
    std::cout << seconds << " s, hash " << std::hex << run.hash << std::dec << "\n";
    // A broken run ends the program before any second run. Its tick in the message counts from 0,
    // so "tick 41" goes with 42 ticks in the line above.
    if (run.failure) {
      std::cout << "FAIL: seed " << seed << ", " << *run.failure << "\n";
      return 1;
    }
  }
  // Only the final dumps are compared, through their hashes; runs that differed midway but ended
  // alike would pass.
  if (runs[0].hash != runs[1].hash) {
    std::cout << "FAIL: the two runs of seed " << seed << " end in different worlds\n";
    return 1;
  }
  std::cout << "ok: invariants held on every tick, both runs end in the same world\n";
  return lanivox::cli::standardOutputWritten(kProgram) ? 0 : 1;
}
