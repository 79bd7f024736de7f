// The 1 ms tick allocates and frees nothing (an allocation may wait on the allocator's locks),
// in game mode and with the instant replay watching it: whole games for two players, a new game
// by a click and by G, and a replay shown and ended. Its own program: every allocation of the
// process is counted while the ticks run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "sim/app/control_state.h"
#include "sim/app/game_session.h"
#include "sim/app/input_recording.h"
#include "sim/app/tick_inputs.h"
#include "sim/app/timer_tick.h"
#include "sim/instant_replay/instant_replay.h"
#include "sim/physics/world.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gCalls{0};

void count() {
  if (gCounting.load(std::memory_order_relaxed)) gCalls.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

void* operator new(std::size_t size) {
  count();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  if (p != nullptr) count();
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace lanivox {
namespace {

class TickAllocation : public ::testing::Test {
 protected:
  void SetUp() override {
    startSimulation(*state, *world, 42);
    state->game = &game;
    game.startGame(*world, false);
  }

  // `n` ticks of lanesim's tick thread, every allocation and free counted.
  void ticks(int n) {
    gCounting = true;
    for (int i = 0; i < n; ++i) replay->tick(*state, *world, &game, *inputs);
    gCounting = false;
  }
  void click() {
    recordButtonDown(*state, MouseButton::kLeft);
    recordButtonUp(*state, MouseButton::kLeft);
  }
  void tap(int key) {
    recordKeyDown(*state, key);
    recordKeyUp(*state, key);
  }
  // A throw from x, to the pit, and the click that ends the delivery.
  void delivery(float x) {
    world->ball.x = x;
    click();
    ticks(1);
    for (int i = 0; i < 30000 && world->ball.z >= -20; ++i) ticks(1);
    ticks(200);
    click();
    ticks(1);
  }

  std::unique_ptr<ControlState> state = std::make_unique<ControlState>();
  std::unique_ptr<World> world = std::make_unique<World>();
  GameSession game{2};
  std::unique_ptr<InstantReplay> replay = std::make_unique<InstantReplay>();
  std::unique_ptr<TickInputs> inputs = std::make_unique<TickInputs>();
};

TEST_F(TickAllocation, NoTickAllocatesOrFrees) {
  int deliveries = 0;
  for (int g = 0; g < 2; ++g) {
    while (!game.game().over() && deliveries < 100) {
      delivery(static_cast<float>(deliveries % 7) - 3.0f);
      ++deliveries;
      if (deliveries == 3) {
        tap(vk::kR);  // the instant replay of that delivery, and back
        ticks(400);
        tap(vk::kR);
        ticks(2);
      }
    }
    click();  // a new game
    ticks(1);
  }
  tap(vk::kG);  // game mode off, and on with a new game
  ticks(2);
  tap(vk::kG);
  ticks(2);
  EXPECT_GE(deliveries, 2 * 2 * 11) << "two whole games for two players";
  EXPECT_TRUE(game.on());
  EXPECT_EQ(gCalls.load(), 0) << "allocations and frees in the ticks";
}

}  // namespace
}  // namespace lanivox
