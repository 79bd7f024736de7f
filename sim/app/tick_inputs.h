// What one tick took of the input: the keys as the controls read them, the cursor offset a
// mouse tick took, the clicks the controls acted on. A tick that is watched (ControlState's
// inputTap) reports every read here, and this turns them into the fewest events that make a
// replayed control state give the same reads: a press when a key reads down that a replay would
// read up, a release the other way round, the offset and the clicks as they were taken. Tick
// thread only.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "sim/app/control_state.h"

namespace lanivox {

struct TickInput {
  enum class Kind : std::uint8_t { kPress, kRelease, kMouse, kClickLeft, kClickRight };
  Kind kind = Kind::kPress;
  std::int32_t value = 0;  // the key of a press or release, the offset of a mouse move

  friend bool operator==(const TickInput&, const TickInput&) = default;
};

class TickInputs {
 public:
  // More reads than a tick makes (about twenty keys, one offset, two clicks).
  static constexpr int kMaxPerTick = 64;

  // A new tick: no events yet.
  void begin() { count_ = 0; }
  // The tick ran: its events stand. A tick that did not run (paused) is discarded: whatever it
  // read is forgotten, as a replay never sees it.
  void commit() {}
  void discard();

  void keyRead(int virtualKey, bool down);
  void cursorTaken(std::int32_t offset);
  void clickTaken(bool left);

  std::span<const TickInput> events() const { return {events_.data(), static_cast<std::size_t>(count_)}; }
  // Each key as a replay holds it after the committed ticks: 1 pressed, 0 released.
  const std::array<std::uint8_t, kKeyCount>& replayKeys() const { return down_; }

 private:
  void add(TickInput::Kind kind, std::int32_t value);

  std::array<TickInput, kMaxPerTick> events_{};
  int count_ = 0;
  std::array<std::uint8_t, kKeyCount> down_{};
};

// Applies a tick's events to a control state as a replay script's commands do (press, release,
// mouse, click), before the tick that took them.
void applyTickInputs(ControlState& state, std::span<const TickInput> events);

}  // namespace lanivox
