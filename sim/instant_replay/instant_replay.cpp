#include "sim/instant_replay/instant_replay.h"
#include <algorithm>

#include "sim/app/input_recording.h"
#include "sim/app/pause_and_help.h"
#include "sim/app/timer_tick.h"

namespace lanivox {
namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;
constexpr int kRepeatPeriod = 250;  // as the live controls repeat a held Up or Down

// Every key the live controls read.
constexpr int kControlKeys[] = {vk::kEscape,     vk::kEnter,      vk::kUp,         vk::kDown,       vk::kAdd,
                                vk::kSubtract,   vk::kC,          vk::kG,          vk::kDigit0,     vk::kDigit0 + 1,
                                vk::kDigit0 + 2, vk::kDigit0 + 3, vk::kDigit0 + 4, vk::kDigit0 + 5, vk::kDigit0 + 6,
                                vk::kDigit0 + 7, vk::kDigit0 + 8, vk::kDigit0 + 9};

// The ball has left its start since the last rack (a throw sets its speed down the lane).
bool thrown(const BallState& ball) { return ball.z != 20.0f || ball.vz != 0.0f; }

void takeClicksAndMotion(ControlState& live) {
  live.leftClickPending.exchange(0, kRelaxed);
  live.rightClickPending.exchange(0, kRelaxed);
  live.cursorOffsetX.exchange(0, kRelaxed);
}

}  // namespace

void copyTickFields(const ControlState& from, ControlState& to) {
  to.cameraPitch.store(from.cameraPitch.load(kRelaxed), kRelaxed);
  to.showCollisionSpheres.store(from.showCollisionSpheres.load(kRelaxed), kRelaxed);
  to.stepDivisor.store(from.stepDivisor.load(kRelaxed), kRelaxed);
  to.quitRequested.store(from.quitRequested.load(kRelaxed), kRelaxed);
  to.cKeyLatch = from.cKeyLatch;
  to.enterLatch = from.enterLatch;
  to.upRepeat = from.upRepeat;
  to.downRepeat = from.downRepeat;
  to.tickCount = from.tickCount;
}

InstantReplay::InstantReplay()
    : throwState_(std::make_unique<ControlState>()),
      throwWorld_(std::make_unique<World>()),
      shownState_(std::make_unique<ControlState>()),
      shownWorld_(std::make_unique<World>()) {
  inputs_.reserve(kMaxInputs);
}

game::GameView InstantReplay::shownGame() const {
  return shownState_->game != nullptr ? shownGame_.view(shownState_->tickCount) : game::GameView{};
}

InstantReplay::Tick InstantReplay::tick(ControlState& live, World& world, GameSession* game, TickInputs& inputs) {
  // R is no key of the live controls: it is read here, outside the watched tick. While paused it
  // is read as no key is (a tap is dropped): held at the resume, it acts then, as held keys do.
  const bool rDown = keyDownThisTick(live, vk::kR);
  const bool paused = isPaused(live);
  const bool rPress = rDown && !rLatch_ && !paused;
  if (showing_) {
    if (!paused) rLatch_ = rDown;
    replayTick(live, rPress);
    return Tick::kReplay;
  }
  if (resuming_ && waitingForKeys(live)) {
    // While the live world waits, R is read as the live keys are not: pressed meanwhile and
    // still held when the wait is over, it acts then (a tap is dropped).
    if (!rDown) rLatch_ = false;
    return Tick::kReplay;
  }
  if (!paused) rLatch_ = rDown;
  if (rPress && available()) {
    start(live, inputs);
    return Tick::kReplay;
  }

  const std::uint32_t throwsBefore = live.throws;
  TickInputs* const previous = live.inputTap;
  inputs.begin();
  live.inputTap = &inputs;
  const bool ran = onLiveTick(live, world);
  live.inputTap = previous;
  if (!ran) {
    inputs.discard();
    return Tick::kPaused;
  }
  inputs.commit();
  keep(live.throws != throwsBefore, live, world, game, inputs);
  return Tick::kLive;
}

void InstantReplay::keep(bool threw, const ControlState& live, const World& world, const GameSession* game,
                         const TickInputs& inputs) {
  // Counted by the click that throws, not seen from the ball: a rack and a throw in one tick
  // (Enter and a click together) end one delivery and start the next. A throw racked again in
  // its own tick (a right click with it) rolls nothing to show.
  if (threw && thrown(world.ball)) {
    // A throw: a new delivery, from the world its tick left.
    *throwWorld_ = world;
    copyTickFields(live, *throwState_);
    for (int k = 0; k < kKeyCount; ++k) throwState_->keyDown[k].store(inputs.replayKeys()[k], kRelaxed);
    throwHadGame_ = game != nullptr;
    if (game != nullptr) throwGame_ = *game;
    inputs_.clear();
    steps_ = 0;
    delivery_ = Delivery::kOpen;
    return;
  }
  if (delivery_ != Delivery::kOpen) return;
  // The rack that ends the delivery is no part of it.
  if (!thrown(world.ball)) {
    delivery_ = Delivery::kClosed;
    return;
  }
  const auto events = inputs.events();
  if (inputs_.size() + events.size() > kMaxInputs) {
    delivery_ = Delivery::kClosed;
    return;
  }
  for (const TickInput& input : events) inputs_.push_back({steps_, input});
  ++steps_;
}

void InstantReplay::start(ControlState& live, const TickInputs& inputs) {
  *shownWorld_ = *throwWorld_;
  ControlState& shown = *shownState_;
  copyTickFields(*throwState_, shown);
  for (int k = 0; k < kKeyCount; ++k) {
    shown.keyDown[k].store(throwState_->keyDown[k].load(kRelaxed), kRelaxed);
    shown.keyPressed[k].store(0, kRelaxed);
  }
  shown.leftClickPending.store(0, kRelaxed);
  shown.rightClickPending.store(0, kRelaxed);
  shown.cursorOffsetX.store(0, kRelaxed);
  shown.leftButtonDown = 0;
  shown.rightButtonDown = 0;
  shown.paused.store(0, kRelaxed);
  shown.inputTap = nullptr;
  shownGame_ = throwGame_;
  shown.game = throwHadGame_ ? &shownGame_ : nullptr;
  nextInput_ = 0;
  step_ = 0;
  sinceStep_ = 0;
  upRepeat_ = 0;
  downRepeat_ = 0;
  // Held for the live world: down, and read down by the last live tick. A key pressed since (with
  // R, between the same two ticks) is the replay's, as one pressed while it plays.
  for (const int key : kControlKeys)
    heldAtStart_[key] = live.keyDown[key].load(kRelaxed) != 0 && inputs.replayKeys()[key] != 0 ? 1 : 0;
  pressedDuring_ = {};
  // The cursor's motion no live tick has taken yet (a slow-motion tick takes it only on its
  // steps) is the live world's: kept for it, as motion during the replay is not.
  keptOffset_ = live.cursorOffsetX.exchange(0, kRelaxed);
  showing_ = true;
}

void InstantReplay::replayTick(ControlState& live, bool rPress) {
  if (isPaused(live)) {
    quitOnEscape(live);
    return;
  }
  // A key held for the live world since before R is the live world's until let go: its press
  // acted there, and the replay does not take it again.
  // The keys pressed during the replay are those the live world waits for once it ends: only
  // while they are still down (one let go meanwhile and pressed after the end is the live
  // world's).
  std::array<bool, kKeyCount> down{};
  for (const int key : kControlKeys) {
    const bool read = keyDownThisTick(live, key);
    if (!read) {
      heldAtStart_[key] = 0;
      pressedDuring_[key] = 0;
    } else if (heldAtStart_[key] == 0) {
      pressedDuring_[key] = 1;
    }
    down[key] = read && heldAtStart_[key] == 0;
  }
  const bool click = live.leftClickPending.exchange(0, kRelaxed) != 0;
  const bool rightClick = live.rightClickPending.exchange(0, kRelaxed) != 0;
  live.cursorOffsetX.exchange(0, kRelaxed);  // steers nothing, now or later
  if (rPress || down[vk::kEscape] || click || rightClick) {
    showing_ = false;
    resuming_ = true;
    return;
  }

  // The replay's own divisor, by the keys that set the live one.
  const auto byKey = [&](int key, std::int16_t& repeat, int change) {
    if (!down[key]) {
      repeat = 0;
      return;
    }
    if (repeat == 0) {
      divisor_ = std::clamp(divisor_ + change, 1, 100);
      repeat = 1;
    }
  };
  byKey(vk::kUp, upRepeat_, -1);
  byKey(vk::kDown, downRepeat_, +1);
  for (int digit : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
    if (down[vk::kDigit0 + digit]) divisor_ = digit == 0 ? 50 : digit;
  }
  for (std::int16_t* repeat : {&upRepeat_, &downRepeat_}) {
    if (*repeat > 0 && ++*repeat > kRepeatPeriod) *repeat = 0;
  }

  if (step_ >= steps_) return;  // the end: it stays shown
  if (++sinceStep_ < divisor_) return;
  sinceStep_ = 0;
  while (nextInput_ < inputs_.size() && inputs_[nextInput_].step == step_) {
    applyTickInputs(*shownState_, std::span<const TickInput>(&inputs_[nextInput_].input, 1));
    ++nextInput_;
  }
  onTimerTick(*shownState_, *shownWorld_);
  ++step_;
}

bool InstantReplay::waitingForKeys(ControlState& live) {
  bool waiting = false;
  for (const int key : kControlKeys) {
    if (pressedDuring_[key] == 0) continue;
    if (live.keyDown[key].load(kRelaxed) != 0) waiting = true;
    else pressedDuring_[key] = 0;
  }
  if (!waiting) {
    resuming_ = false;
    addCursorOffset(live, keptOffset_);
    keptOffset_ = 0;
    return false;
  }
  // Escape pressed anew while they are let go quits, paused or not, as it does at any other time.
  if (pressedDuring_[vk::kEscape] == 0) quitOnEscape(live);
  for (const int key : kControlKeys) keyDownThisTick(live, key);
  takeClicksAndMotion(live);
  return true;
}

}  // namespace lanivox
