// Cost of the physics step: a whole throw into the rack, and the worst step we can build.
//
//   build/bench/physics_bench
//
// Each figure is compared with the 1 ms tick the step must fit in at full speed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "sim/app/input_recording.h"
#include "sim/app/timer_tick.h"
#include "sim/physics/physics_step.h"
#include "sim/physics/rack.h"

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

}  // namespace
}  // namespace lanivox

BENCHMARK_MAIN();
