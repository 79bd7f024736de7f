/*
 * Turns a tick's reads of keys, cursor and clicks into a short event list, and plays such a list
 * into a control state. down_ holds each key as a replay would and carries over from tick to tick,
 * while the event list starts again with each. A tick that did not run must therefore also have
 * its key changes rolled back.
 */
#include "sim/app/tick_inputs.h"

#include "sim/app/input_recording.h"

namespace lanivox {

void TickInputs::add(TickInput::Kind kind, std::int32_t value) {
  // A full tick keeps its first events; no tick reads this much.
  if (count_ < kMaxPerTick) events_[count_++] = {kind, value};
}

void TickInputs::keyRead(int virtualKey, bool down) {
  if (virtualKey < 0 || virtualKey >= kKeyCount) return;
  // Only a change is recorded: a key read down five times over gives one press.
  if (down == (down_[virtualKey] != 0)) return;
  down_[virtualKey] = down ? 1 : 0;
  add(down ? TickInput::Kind::kPress : TickInput::Kind::kRelease, virtualKey);
}

void TickInputs::cursorTaken(std::int32_t offset) {
  if (offset != 0) add(TickInput::Kind::kMouse, offset);
}

void TickInputs::clickTaken(bool left) { add(left ? TickInput::Kind::kClickLeft : TickInput::Kind::kClickRight, 0); }

void TickInputs::discard() {
  // Undo the key changes, latest first.
  for (int i = count_ - 1; i >= 0; --i) {
    // The order matters when a key changed twice: press then release is undone to 1, then to 0, as
    // it was before.
    const TickInput& e = events_[i];
    if (e.kind == TickInput::Kind::kPress) down_[e.value] = 0;
    if (e.kind == TickInput::Kind::kRelease) down_[e.value] = 1;
  }
  count_ = 0;
}

void noteKeyRead(TickInputs& inputs, int virtualKey, bool down) { inputs.keyRead(virtualKey, down); }

void applyTickInputs(ControlState& state, std::span<const TickInput> events) {
  for (const TickInput& e : events) {
    switch (e.kind) {
      case TickInput::Kind::kPress: recordKeyDown(state, e.value); break;
      case TickInput::Kind::kRelease: recordKeyUp(state, e.value); break;
      case TickInput::Kind::kMouse: recordMouseMotion(state, e.value); break;
      case TickInput::Kind::kClickLeft:
      case TickInput::Kind::kClickRight: {
        const MouseButton button = e.kind == TickInput::Kind::kClickLeft ? MouseButton::kLeft : MouseButton::kRight;
        recordButtonDown(state, button);
        recordButtonUp(state, button);
        break;
      }
    }
  }
}

}  // namespace lanivox
