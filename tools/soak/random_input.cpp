#include "tools/soak/random_input.h"

#include "sim/app/input_recording.h"

namespace lanivox::soak {

void RandomInput::press(ControlState& state, int virtualKey, std::uint64_t tick,
                        std::uint32_t maxHold) {
  if (releaseAt_[virtualKey] != 0) return;
  recordKeyDown(state, virtualKey);
  releaseAt_[virtualKey] = tick + 1 + below(maxHold);
}

void RandomInput::releaseDue(ControlState& state, std::uint64_t tick) {
  for (int key = 0; key < kKeyCount; ++key) {
    if (releaseAt_[key] != 0 && releaseAt_[key] <= tick) {
      recordKeyUp(state, key);
      releaseAt_[key] = 0;
    }
  }
  if (leftUpAt_ != 0 && leftUpAt_ <= tick) {
    recordButtonUp(state, MouseButton::kLeft);
    leftUpAt_ = 0;
  }
  if (rightUpAt_ != 0 && rightUpAt_ <= tick) {
    recordButtonUp(state, MouseButton::kRight);
    rightUpAt_ = 0;
  }
}

void RandomInput::beforeTick(ControlState& state, std::uint64_t tick) {
  releaseDue(state, tick);

  // Steering: the mouse moves on a few ticks in ten, by up to 60 pixels either way.
  if (oneIn(8)) recordMouseMotion(state, static_cast<int>(below(121)) - 60);

  // A throw every few seconds; a click while the ball is gone asks for a second ball.
  if (leftUpAt_ == 0 && oneIn(2500)) {
    recordButtonDown(state, MouseButton::kLeft);
    leftUpAt_ = tick + 1 + below(200);
  }
  // Full racks and Enter racks now and then, at any moment of a throw.
  if (rightUpAt_ == 0 && oneIn(30000)) {
    recordButtonDown(state, MouseButton::kRight);
    rightUpAt_ = tick + 1 + below(200);
  }
  if (oneIn(20000)) press(state, vk::kEnter, tick, 500);

  // The view and the collision spheres.
  if (oneIn(5000)) press(state, vk::kAdd, tick, 2000);
  if (oneIn(5000)) press(state, vk::kSubtract, tick, 2000);
  if (oneIn(20000)) press(state, vk::kC, tick, 300);

  // Slow motion: Up and Down step it, digits set it. Mostly back to full speed, so that most
  // ticks still step the physics.
  if (oneIn(15000)) press(state, vk::kDown, tick, 3000);
  if (oneIn(15000)) press(state, vk::kUp, tick, 3000);
  if (oneIn(10000)) {
    const int digit = oneIn(2) ? 1 : static_cast<int>(below(10));
    press(state, vk::kDigit0 + digit, tick, 100);
  }
}

}  // namespace lanivox::soak
