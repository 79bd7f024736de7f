// soak: seeded random play through the real controls and physics, the world checked after every
// tick, run twice to show that the same seed gives the same final world.
//
//   soak [--ticks N] [--seed S]      defaults: 300000 ticks, seed 1
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/soak/soak_run.h"

namespace {

int usage() {
  std::cerr << "usage: soak [--ticks N] [--seed S]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t ticks = 300000;
  std::uint64_t seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return usage();
    char* end = nullptr;
    const unsigned long long value = std::strtoull(argv[++i], &end, 10);
    if (end == nullptr || *end != '\0') return usage();
    if (arg == "--ticks") {
      ticks = value;
    } else if (arg == "--seed") {
      seed = value;
    } else {
      return usage();
    }
  }

  using Clock = std::chrono::steady_clock;
  lanivox::soak::SoakResult runs[2];
  for (int r = 0; r < 2; ++r) {
    const auto start = Clock::now();
    runs[r] = lanivox::soak::runSoak(seed, ticks);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const auto& run = runs[r];
    std::cout << "run " << r + 1 << ": seed " << seed << ", " << run.ticks << " ticks, "
              << run.physicsSteps << " physics steps, " << run.throws << " throws, " << run.racks
              << " racks, " << seconds << " s, hash " << std::hex << run.hash << std::dec << "\n";
    if (run.failure) {
      std::cout << "FAIL: seed " << seed << ", " << *run.failure << "\n";
      return 1;
    }
  }
  if (runs[0].hash != runs[1].hash) {
    std::cout << "FAIL: the two runs of seed " << seed << " end in different worlds\n";
    return 1;
  }
  std::cout << "ok: invariants held on every tick, both runs end in the same world\n";
  return 0;
}
