/*
 * Checks which parts of a run worldHash covers by starting a simulation, changing something and
 * hashing again. Control state, world and game must move the hash, while the memo and the raw
 * input fields must leave it alone. Where no game view is passed, Started::hash supplies an empty
 * one, so the first two tests see only the control state and the world.
 */
#include "sim/script/world_hash.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "sim/app/game_session.h"
#include "sim/app/timer_tick.h"

namespace lanivox::replay {
namespace {

// The constructor body runs after both members' initialisers, so the pointers declared below it
// are already set.
struct Started {
  Started() { startSimulation(*state, *world, 7); }
  std::uint64_t hash(const game::GameView& game = {}) const { return worldHash(*state, *world, game); }
  std::unique_ptr<ControlState> state = std::make_unique<ControlState>();
  std::unique_ptr<World> world = std::make_unique<World>();
};

TEST(WorldHash, EveryPartOfTheStateChangesIt) {
  const std::uint64_t base = Started().hash();
  // Two separate starts must agree, or the inequalities below would prove nothing.
  EXPECT_EQ(Started().hash(), base);
  const struct {
    const char* what;
    std::function<void(Started&)> change;
  } cases[] = {
      {"tick", [](Started& s) { s.state->tickCount = 1; }},
      {"divisor", [](Started& s) { s.state->stepDivisor = 2; }},
      {"pitch", [](Started& s) { s.state->cameraPitch = 45.1f; }},
      {"spheres", [](Started& s) { s.state->showCollisionSpheres = 1; }},
      {"c latch", [](Started& s) { s.state->cKeyLatch = 1; }},
      {"up repeat", [](Started& s) { s.state->upRepeat = 3; }},
      {"ball x", [](Started& s) { s.world->ball.x = 0.5f; }},
      {"ball orientation", [](Started& s) { s.world->ball.orientation.z = 1e-300; }},
      {"last pin's sphere", [](Started& s) { s.world->pins[9].spheres[3].y += 1.0; }},
      {"pin tilt", [](Started& s) { s.world->pins[4].tiltSpeedX = -0.0f; }},
      {"generator", [](Started& s) { s.world->random.state ^= 1; }},
  };
  // Each row gets a fresh start, so a change is compared with the base on its own. Two rows are
  // subtle: 1e-300 would become zero in a float, and -0.0f compares equal to 0.0f though its bits
  // differ.
  for (const auto& c : cases) {
    Started changed;
    c.change(changed);
    EXPECT_NE(changed.hash(), base) << c.what;
  }
}

TEST(WorldHash, TheMemoAndTheRawKeysAreNoPartOfIt) {
  Started a;
  const std::uint64_t before = a.hash();
  a.world->memo.counter = 12345;
  a.world->memo.ball.valid = true;
  a.state->keyDown[vk::kC] = 1;
  a.state->cursorOffsetX = 40;
  EXPECT_EQ(a.hash(), before);
}

TEST(WorldHash, AGameOnCountsItsSheet) {
  Started s;
  GameSession game(2);
  const std::uint64_t off = s.hash(game.view(0));
  game.startGame(*s.world, false);
  const std::uint64_t fresh = s.hash(game.view(0));
  EXPECT_NE(fresh, off);
  // A delivery that knocks nothing down still goes on the sheet.
  s.world->ball.vz = 0.4f;
  EXPECT_TRUE(game.takeRack(*s.state, *s.world));
  EXPECT_NE(s.hash(game.view(0)), fresh);
}

}  // namespace
}  // namespace lanivox::replay
