#include "tools/soak/soak_run.h"

#include <memory>

#include "sim/app/timer_tick.h"
#include "tools/replay/world_json.h"
#include "tools/soak/random_input.h"
#include "tools/soak/world_invariants.h"

namespace lanivox::soak {
namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// Whether the controls will re-rack in the coming tick: read before it, on the one thread.
bool racksThisTick(const ControlState& state, const World& world) {
  if (state.rightClickPending.load(kRelaxed) != 0) return true;
  if (state.leftClickPending.load(kRelaxed) != 0 && world.ball.z < -20) return true;
  const bool enter = state.keyDown[vk::kEnter].load(kRelaxed) == 1 || state.keyPressed[vk::kEnter].load(kRelaxed) == 1;
  return enter && state.enterLatch == 0;
}

}  // namespace

SoakResult runSoak(std::uint64_t seed, std::uint64_t ticks) {
  SoakResult result;
  auto state = std::make_unique<ControlState>();
  auto world = std::make_unique<World>();
  auto before = std::make_unique<World>();
  startSimulation(*state, *world, static_cast<std::uint32_t>(seed));
  RandomInput input(seed);

  for (std::uint64_t tick = 0; tick < ticks; ++tick) {
    input.beforeTick(*state, tick);
    const bool racked = racksThisTick(*state, *world);
    const float vzBefore = world->ball.vz;
    *before = *world;
    onTimerTick(*state, *world);

    result.ticks = tick + 1;
    result.racks += racked ? 1 : 0;
    result.throws += (vzBefore != 0.4f && world->ball.vz == 0.4f) ? 1 : 0;
    // The tick stepped on its count before the increment, by the divisor its controls left.
    const std::int32_t counted = static_cast<std::int32_t>(static_cast<std::uint32_t>(state->tickCount) - 1u);
    result.physicsSteps += counted % state->stepDivisor.load(kRelaxed) == 0 ? 1 : 0;
    if (auto broken = checkWorld(*before, *world, racked)) {
      result.failure = "tick " + std::to_string(tick) + ": " + *broken;
      break;
    }
  }
  result.hash = fnv1a(replay::dumpJson(*state, *world).dump());
  return result;
}

}  // namespace lanivox::soak
