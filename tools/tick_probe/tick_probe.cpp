// Runs the 1 ms tick (the real controls and physics on a racked world, a throw every two
// seconds) for a while and reports how many ticks ran and how late they woke.
//
// Usage: tick_probe [SECONDS]   (default 10)
// Run it beside a running lanesim to see the figures while the scene is drawn.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <thread>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "sim/app/control_state.h"
#include "sim/app/shell/snapshot_buffer.h"
#include "sim/app/shell/tick_thread.h"
#include "sim/app/timer_tick.h"
#include "sim/physics/world.h"

namespace {

struct Snapshot {
  lanivox::BallState ball;
  std::array<lanivox::PinState, lanivox::kPinCount> pins;
};

double percentile(const std::vector<std::int64_t>& sorted, double p) {
  if (sorted.empty()) return 0;
  const auto i = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1));
  return static_cast<double>(sorted[i]) / 1e6;
}

constexpr const char* kProgram = "tick_probe";
constexpr double kMaxSeconds = 3600;
constexpr const char* kUsage =
    "tick_probe [SECONDS]\n"
    "Runs the 1 ms tick as lanesim does for SECONDS (more than 0, at most 3600; default 10) and\n"
    "prints the ticks run and their lateness against the deadlines.\n"
    "Exit status: 0 done, 1 standard output could not be written, 2 a bad command line.\n";

}  // namespace

int main(int argc, char** argv) {
  using lanivox::cli::unknownOption;
  using lanivox::cli::usageError;
  double seconds = 10.0;
  bool haveSeconds = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (const auto status = lanivox::cli::standardOption(arg, kProgram, kUsage)) return *status;
    if (arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9') && arg[1] != '.')
      return unknownOption(kProgram, arg);
    if (haveSeconds) return usageError(kProgram, lanivox::cli::seeHelp("one SECONDS only"));
    const auto value = lanivox::cli::parseNumber(arg, -std::numeric_limits<double>::max(),
                                                 std::numeric_limits<double>::max());
    if (!value) return usageError(kProgram, "SECONDS: " + value.error);
    if (!(value.value > 0 && value.value <= kMaxSeconds))
      return usageError(kProgram, "SECONDS: '" + std::string(arg) + "' is out of range (more than 0, at most 3600)");
    seconds = value.value;
    haveSeconds = true;
  }
  auto state = std::make_unique<lanivox::ControlState>();
  auto world = std::make_unique<lanivox::World>();
  auto snapshots = std::make_unique<lanivox::SnapshotBuffer<Snapshot>>();
  lanivox::startSimulation(*state, *world, 1);

  std::vector<std::int64_t> lateness;
  lateness.reserve(static_cast<std::size_t>(seconds * 1100));
  std::int64_t ticks = 0;
  lanivox::TickThread thread;
  const std::int64_t start = lanivox::monotonicNowNs();
  // The same work per tick as lanesim's: controls, physics, publishing the snapshot.
  thread.start([&](std::int64_t late) {
    if (ticks % 2000 == 0) state->leftClickPending.store(1);
    if (ticks % 2000 == 1500) state->rightClickPending.store(1);
    lanivox::onTimerTick(*state, *world);
    snapshots->publish(Snapshot{world->ball, world->pins});
    lateness.push_back(late);
    ++ticks;
  });
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  thread.stop();
  const double elapsed = static_cast<double>(lanivox::monotonicNowNs() - start) / 1e9;

  std::sort(lateness.begin(), lateness.end());
  std::printf("ticks %lld in %.3f s (%.1f per second; %lld expected)\n", static_cast<long long>(ticks), elapsed,
              static_cast<double>(ticks) / elapsed, static_cast<long long>(seconds * 1000));
  std::printf("lateness ms: median %.3f  p99 %.3f  p99.9 %.3f  max %.3f\n", percentile(lateness, 0.5),
              percentile(lateness, 0.99), percentile(lateness, 0.999), percentile(lateness, 1.0));
  // The figures are the whole result: when they cannot be written, the run has failed.
  return lanivox::cli::standardOutputWritten(kProgram) ? 0 : 1;
}
