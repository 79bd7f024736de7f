// Cost of the physics step: a whole throw into the rack, and the worst step we can build.
//
//   build/bench/physics_bench
//
// Each figure is compared with the 1 ms tick the step must fit in at full speed.
// BM_PlainOverReal runs the same throws through the plain step (sim/physics/reference) and the
// real one, side by side, and reports how many times faster the real one is:
//
//   build/bench/physics_bench --benchmark_filter=PlainOverReal --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

#include "sim/app/input_recording.h"
#include "sim/app/timer_tick.h"
#include "sim/physics/physics_step.h"
#include "sim/physics/rack.h"
#include "sim/physics/reference/plain_step.h"
#include "sim/physics/reference/same_bits.h"

namespace lanivox {
namespace {

constexpr int kThrowSteps = 30000;

// The ball steered to the middle of the lane and thrown at the head pin.
void throwAtTheHeadPin(World& world) {
  ControlState state;
  startSimulation(state, world, 1);
  recordMouseMotion(state, -100);
  for (int i = 0; i < 130; ++i) onTimerTick(state, world);
  recordMouseMotion(state, 52);
  onTimerTick(state, world);
  recordButtonDown(state, MouseButton::kLeft);
  recordButtonUp(state, MouseButton::kLeft);
  onTimerTick(state, world);
}

// Ten pins in play, each pressed against its neighbours, all moving and tipping.
World packedRack() {
  World world;
  ControlState state;
  startSimulation(state, world, 1);
  for (int i = 0; i < kPinCount; ++i) {
    PinState& pin = world.pins[i];
    pin.x = static_cast<float>((i % 5) * 4.5 - 9);
    pin.z = static_cast<float>((i / 5) * 4.5);
    pin.vx = 0.01f * static_cast<float>(i - 5);
    pin.vz = -0.02f;
    pin.tiltSpeedX = 0.1f;
  }
  world.ball.x = 0;
  world.ball.z = 6;
  world.ball.vz = 0.4f;
  return world;
}

void BM_ThrowIntoTheRack(benchmark::State& bench) {
  double worstStep = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    World world;
    throwAtTheHeadPin(world);
    bench.ResumeTiming();
    for (int i = 0; i < kThrowSteps; ++i) {
      const auto start = std::chrono::steady_clock::now();
      stepPhysics(world);
      const auto end = std::chrono::steady_clock::now();
      worstStep = std::max(worstStep, std::chrono::duration<double>(end - start).count());
    }
    benchmark::DoNotOptimize(world);
  }
  bench.counters["steps"] = kThrowSteps;
  bench.counters["mean_step_us"] = benchmark::Counter(
      static_cast<double>(kThrowSteps) * bench.iterations(),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
      benchmark::Counter::OneK::kIs1000);
  bench.counters["max_step_us"] = worstStep * 1e6;
  bench.counters["max_step_of_tick"] = worstStep / 1e-3;
}
BENCHMARK(BM_ThrowIntoTheRack)->Unit(benchmark::kMillisecond);

void BM_WorstStep(benchmark::State& bench) {
  const World start = packedRack();
  World world = start;
  int steps = 0;
  for (auto _ : bench) {
    // Restart often enough that the pins stay packed and in play.
    if (++steps % 50 == 0) world = start;
    stepPhysics(world);
    benchmark::DoNotOptimize(world);
  }
  bench.counters["share_of_tick"] = benchmark::Counter(
      static_cast<double>(bench.iterations()) * 1e-3,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorstStep)->Unit(benchmark::kMicrosecond);

// A throw as the lab sets it up: the ball placed at `startX` before the throw, then, while it is
// on the lane, the cursor moved `steer` pixels right in every step (as the controls read it).
struct Throw {
  const char* name;
  float startX;
  int steer;
};
constexpr std::array<Throw, 4> kThrows{{
    {"straight", 0.0f, 0},  // at the head pin
    {"pocket", 3.0f, 0},    // between the head pin and the 3 pin
    {"gutter", 10.0f, 20},  // steered hard right into the gutter
    {"hook", 9.0f, -1},     // curving left into the rack
}};

World rackedForThrow(const Throw& t) {
  World world;
  ControlState state;
  startSimulation(state, world, 1);
  world.ball.x = t.startX;
  world.ball.vz = 0.4f;  // the click
  return world;
}

template <typename Step>
double runThrow(const Throw& t, World& world, Step step) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kThrowSteps; ++i) {
    if (t.steer != 0 && world.ball.phase == 0) {
      world.ball.vx += -static_cast<double>(t.steer) * 0.15 * 0.025;
    }
    step(world);
  }
  const auto end = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(world);
  return std::chrono::duration<double>(end - start).count();
}

// Each iteration throws every throw once through each step, alternating which goes first; the
// counters are the summed times and their ratio over all iterations.
void BM_PlainOverReal(benchmark::State& bench) {
  std::array<double, kThrows.size()> plain{};
  std::array<double, kThrows.size()> real{};
  bool plainFirst = true;
  for (auto _ : bench) {
    for (std::size_t i = 0; i < kThrows.size(); ++i) {
      World p = rackedForThrow(kThrows[i]);
      World r = p;
      if (plainFirst) plain[i] += runThrow(kThrows[i], p, reference::plainStep);
      real[i] += runThrow(kThrows[i], r, stepPhysics);
      if (!plainFirst) plain[i] += runThrow(kThrows[i], p, reference::plainStep);
      const std::string difference = reference::firstDifference(p, r);
      if (!difference.empty()) {
        bench.SkipWithError(("the steps differ in " + difference).c_str());
        return;
      }
    }
    plainFirst = !plainFirst;
  }
  double plainSum = 0;
  double realSum = 0;
  for (std::size_t i = 0; i < kThrows.size(); ++i) {
    plainSum += plain[i];
    realSum += real[i];
    bench.counters[std::string("x_") + kThrows[i].name] = plain[i] / real[i];
  }
  const double throws = static_cast<double>(bench.iterations()) * kThrows.size();
  bench.counters["plain_ms"] = plainSum / throws * 1e3;
  bench.counters["real_ms"] = realSum / throws * 1e3;
  bench.counters["plain_over_real"] = plainSum / realSum;
}
BENCHMARK(BM_PlainOverReal)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lanivox

BENCHMARK_MAIN();
