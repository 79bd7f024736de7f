#include "tools/soak/soak_run.h"

#include <memory>

#include "sim/app/game_session.h"
#include "sim/app/input_recording.h"
#include "sim/app/timer_tick.h"
#include "sim/game/pins.h"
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

// In game mode: every tick on which the ball has not been thrown since the last rack stands the
// pins the sheet expects, all ten on a fresh rack.
std::optional<std::string> checkGame(const GameSession& session, const World& world) {
  if (!session.on() || world.ball.z != 20.0f || world.ball.vz != 0.0f) return std::nullopt;
  const game::PinSet standing = game::standingPins(world);
  const game::Game& g = session.game();
  const bool fresh = g.over() || g.currentSheet().freshRack();
  const int expected = g.over() ? 10 : g.currentSheet().standing();
  if (standing.count() != expected || (fresh && !standing.full())) {
    return "game: " + std::to_string(standing.count()) + " pins stand (" + standing.describe() + "), the sheet of P" +
           std::to_string(g.currentPlayer() + 1) + " expects " + std::to_string(expected);
  }
  return std::nullopt;
}

// Game mode is switched off with G at this tick of every period, and on again (a new game, on
// a full rack) a little later.
constexpr std::uint64_t kGamePeriod = 1'000'000;
constexpr std::uint64_t kGameOffAt = 900'000;
constexpr std::uint64_t kGameOnAt = 910'000;

}  // namespace

SoakResult runSoak(std::uint64_t seed, std::uint64_t ticks, int gamePlayers) {
  SoakResult result;
  auto state = std::make_unique<ControlState>();
  auto world = std::make_unique<World>();
  auto before = std::make_unique<World>();
  startSimulation(*state, *world, static_cast<std::uint32_t>(seed));
  RandomInput input(seed);
  GameSession session(gamePlayers > 0 ? gamePlayers : 1);
  if (gamePlayers > 0) {
    state->game = &session;
    session.startGame(*world, false);
  }
  std::uint64_t gameRolls = 0;

  for (std::uint64_t tick = 0; tick < ticks; ++tick) {
    input.beforeTick(*state, tick);
    bool racked = racksThisTick(*state, *world);
    if (gamePlayers > 0) {
      // A click after the last ball starts a new game; G turning game mode on racks too.
      if (session.on() && session.game().over() && state->leftClickPending.load(kRelaxed) != 0) racked = true;
      const std::uint64_t phase = tick % kGamePeriod;
      if (phase == kGameOffAt || phase == kGameOnAt) {
        recordKeyDown(*state, vk::kG);
        racked = racked || phase == kGameOnAt;
      } else if (phase == kGameOffAt + 1 || phase == kGameOnAt + 1) {
        recordKeyUp(*state, vk::kG);
      }
    }
    const bool wasOver = session.on() && session.game().over();
    std::uint64_t rollsBefore = 0;
    for (int p = 0; p < session.game().players(); ++p) rollsBefore += session.game().sheet(p).rolls().size();
    const float vzBefore = world->ball.vz;
    *before = *world;
    onTimerTick(*state, *world);

    result.ticks = tick + 1;
    result.racks += racked ? 1 : 0;
    result.throws += (vzBefore != 0.4f && world->ball.vz == 0.4f) ? 1 : 0;
    // The tick stepped on its count before the increment, by the divisor its controls left.
    const std::int32_t counted = static_cast<std::int32_t>(static_cast<std::uint32_t>(state->tickCount) - 1u);
    result.physicsSteps += counted % state->stepDivisor.load(kRelaxed) == 0 ? 1 : 0;
    std::optional<std::string> broken = checkWorld(*before, *world, racked);
    if (!broken && gamePlayers > 0) {
      broken = checkGame(session, *world);
      std::uint64_t rollsAfter = 0;
      for (int p = 0; p < session.game().players(); ++p) rollsAfter += session.game().sheet(p).rolls().size();
      if (rollsAfter > rollsBefore) gameRolls += rollsAfter - rollsBefore;
      if (!wasOver && session.on() && session.game().over()) ++result.games;
    }
    if (broken) {
      result.failure = "tick " + std::to_string(tick) + ": " + *broken;
      break;
    }
  }
  result.rolls = gameRolls;
  result.hash = fnv1a(replay::dumpJson(*state, *world, session.view(state->tickCount)).dump());
  return result;
}

}  // namespace lanivox::soak
