// The tick on a thread of its own while this thread records input and reads what the controls
// publish: every hand-over the running simulation relies on, in both directions. Under
// ThreadSanitizer a field shared without an atomic shows up as a report.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "sim/app/input_recording.h"
#include "sim/app/timer_tick.h"

namespace lanivox {
namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

// Waits for the tick thread to act; the limit only keeps a broken hand-over from hanging.
template <typename Done>
bool waitFor(Done done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(ControlStateThreads, InputReachesTheTickAndItsResultsComeBack) {
  auto state = std::make_unique<ControlState>();
  auto world = std::make_unique<World>();
  startSimulation(*state, *world, 12345);

  std::atomic<bool> stop{false};
  std::uint64_t ticks = 0;
  std::thread tick([&] {
    while (!stop.load(std::memory_order_acquire) && state->quitRequested.load(kRelaxed) == 0) {
      onTimerTick(*state, *world);
      ++ticks;
    }
  });

  // Steering while everything else goes on.
  std::thread mouse([&] {
    for (int i = 0; i < 20000 && !stop.load(std::memory_order_acquire); ++i) {
      recordMouseMotion(*state, (i % 7) - 3);
    }
  });

  // Down slows the steps: the divisor comes back changed.
  recordKeyDown(*state, vk::kDown);
  EXPECT_TRUE(waitFor([&] { return state->stepDivisor.load(kRelaxed) > 1; }));
  recordKeyUp(*state, vk::kDown);
  recordKeyDown(*state, vk::kDigit0 + 1);
  EXPECT_TRUE(waitFor([&] { return state->stepDivisor.load(kRelaxed) == 1; }));
  recordKeyUp(*state, vk::kDigit0 + 1);

  // C shows the spheres; + lowers the view.
  recordKeyDown(*state, vk::kC);
  EXPECT_TRUE(waitFor([&] { return state->showCollisionSpheres.load(kRelaxed) == 1; }));
  recordKeyUp(*state, vk::kC);
  recordKeyDown(*state, vk::kAdd);
  EXPECT_TRUE(waitFor([&] { return state->cameraPitch.load(kRelaxed) < 44.0f; }));
  recordKeyUp(*state, vk::kAdd);

  // A throw: the controls take the click.
  recordButtonDown(*state, MouseButton::kLeft);
  recordButtonUp(*state, MouseButton::kLeft);
  EXPECT_TRUE(waitFor([&] { return state->leftClickPending.load(kRelaxed) == 0; }));

  // Escape ends the tick loop from the tick thread's side.
  recordKeyDown(*state, vk::kEscape);
  EXPECT_TRUE(waitFor([&] { return state->quitRequested.load(kRelaxed) != 0; }));

  stop.store(true, std::memory_order_release);
  mouse.join();
  tick.join();

  EXPECT_GT(ticks, 0u);
  // The thrown ball has left its start (the unpaced ticks may have taken it into the pit).
  EXPECT_LT(world->ball.z, 20.0f);
}

}  // namespace
}  // namespace lanivox
