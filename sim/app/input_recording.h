// Recording of key and button events into the control state, as the window's event handling
// does it; the controls act on it on the tick thread.
#pragma once

#include <cstdint>

#include "sim/app/control_state.h"

namespace lanivox {

enum class MouseButton { kLeft, kRight };

// Codes of 256 or more are ignored. A key's press (down after up; not a held key's repeats)
// also acts on P and F1 (pause_and_help.h).
void recordKeyDown(ControlState& state, int virtualKey);
void recordKeyUp(ControlState& state, int virtualKey);

// A press sets the click pending only on its edge: holding the button gives one click. While
// the simulation is paused, presses and motion are dropped (and key presses are not kept for
// the tick): nothing waits to act on the resume.
void recordButtonDown(ControlState& state, MouseButton button);
void recordButtonUp(ControlState& state, MouseButton button);

// Horizontal cursor motion in pixels; positive to the right. Moves add up until the controls
// take them, saturating at the ends of 32 bits.
void recordMouseMotion(ControlState& state, int dx);
// The same add to the cursor offset, paused or not (the instant replay gives back what it kept).
void addCursorOffset(ControlState& state, std::int32_t dx);

// What setting up the GL state does to the button fields.
void clearButtons(ControlState& state);

}  // namespace lanivox
