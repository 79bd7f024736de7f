#include "sim/app/controls.h"

#include "sim/app/game_hooks.h"
#include "sim/app/tick_inputs.h"
#include "sim/physics/rack.h"

namespace lanivox {
namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;
constexpr int kRepeatPeriod = 250;  // ticks between repeats of a held Up or Down

bool held(ControlState& state, int virtualKey) { return keyDownThisTick(state, virtualKey); }

// Signed 32-bit remainder, as the tick uses it.
bool isStepTick(const ControlState& state, std::int16_t divisor) {
  return state.tickCount % divisor == 0;
}

void steerWithMouse(ControlState& state, World& world) {
  // Reading the cursor's offset puts it back home.
  const std::int32_t offset = state.cursorOffsetX.exchange(0, kRelaxed);
  if (state.inputTap != nullptr) state.inputTap->cursorTaken(offset);
  if (world.ball.phase == 0) {
    // (320 - x) for a cursor at x = 320 + offset; left of home steers toward negative x.
    world.ball.vx += -static_cast<double>(offset) * 0.15 * 0.025;
  }
}

void tiltView(ControlState& state) {
  float pitch = state.cameraPitch.load(kRelaxed);
  if (held(state, vk::kAdd)) {
    pitch -= 0.1;
    if (pitch < 0) pitch = 0;
  }
  if (held(state, vk::kSubtract)) {
    pitch += 0.1;
    if (pitch > 90) pitch = 90;
  }
  state.cameraPitch.store(pitch, kRelaxed);
}

void rerack(ControlState& state, World& world, std::int16_t fullRack) {
  if (state.game == nullptr || !state.game->takeRack(state, world)) rackPins(world, kPinY, fullRack);
  state.showCollisionSpheres.store(0, kRelaxed);
}

// Up and Down act on the press and then every 250 ticks while held.
void stepDivisorByKey(ControlState& state, int virtualKey, std::int16_t& repeat, int change) {
  if (!held(state, virtualKey)) {
    repeat = 0;
    return;
  }
  if (repeat != 0) return;
  int divisor = state.stepDivisor.load(kRelaxed) + change;
  if (divisor < 1) divisor = 1;
  if (divisor > 100) divisor = 100;
  state.stepDivisor.store(static_cast<std::int16_t>(divisor), kRelaxed);
  repeat = 1;
}

void advanceRepeat(std::int16_t& repeat) {
  if (repeat > 0) {
    ++repeat;
    if (repeat > kRepeatPeriod) repeat = 0;
  }
}

}  // namespace

void applyControls(ControlState& state, World& world) {
  if (state.game != nullptr) state.game->beforeControls(state, world);
  if (isStepTick(state, state.stepDivisor.load(kRelaxed))) steerWithMouse(state, world);

  if (held(state, vk::kEscape)) state.quitRequested.store(1, kRelaxed);

  tiltView(state);

  if (held(state, vk::kC)) {
    if (state.cKeyLatch == 0) {
      state.cKeyLatch = 1;
      const std::int16_t shown = state.showCollisionSpheres.load(kRelaxed);
      state.showCollisionSpheres.store(shown == 0 ? 1 : 0, kRelaxed);
    }
  } else {
    state.cKeyLatch = 0;
  }

  if (held(state, vk::kEnter)) {
    if (state.enterLatch == 0) {
      // Full rack while the ball has not left its start since the last rack.
      rerack(state, world, world.ball.z == 20 ? 1 : 0);
      state.enterLatch = 1;
    }
  } else {
    state.enterLatch = 0;
  }

  stepDivisorByKey(state, vk::kUp, state.upRepeat, -1);
  stepDivisorByKey(state, vk::kDown, state.downRepeat, +1);

  // Keys 1 to 9 set their digit, 0 sets 50; the last held in this order wins.
  for (int digit : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
    if (held(state, vk::kDigit0 + digit)) {
      state.stepDivisor.store(static_cast<std::int16_t>(digit == 0 ? 50 : digit), kRelaxed);
    }
  }

  advanceRepeat(state.upRepeat);
  advanceRepeat(state.downRepeat);

  if (state.leftClickPending.exchange(0, kRelaxed) != 0) {
    if (state.inputTap != nullptr) state.inputTap->clickTaken(true);
    if (state.game != nullptr && state.game->takeLeftClick(state, world)) {
      // the game's own use of the click
    } else if (world.ball.z < -20) {
      rerack(state, world, 0);  // the ball is gone: a second ball
    } else {
      // A throw from the start; a click while the ball rolls only sets its speed again. A rack
      // earlier in this tick (Enter, G) put the ball back there: this throw is a new delivery.
      if (world.ball.z == 20.0f && world.ball.vz == 0.0f) ++state.throws;
      world.ball.vz = 0.4f;
    }
  }
  if (state.rightClickPending.exchange(0, kRelaxed) != 0) {
    if (state.inputTap != nullptr) state.inputTap->clickTaken(false);
    rerack(state, world, 1);
  }
}

}  // namespace lanivox
