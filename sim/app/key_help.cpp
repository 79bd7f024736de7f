/*
 * Keeps the controls and their effects in one constant table and hands it out as a read-only view,
 * in the order written here.
 */
#include "sim/app/key_help.h"

namespace lanivox {
namespace {

// The size is deduced from the rows and the span takes its length from it, so a new row needs no
// count changed.
constexpr KeyHelp kKeyHelp[] = {
    {"mouse left/right", "steer the ball while it is on the lane"},
    {"left click", "throw the ball; once it is past the lane, rack for the second ball"},
    {"right click", "a full rack of ten pins"},
    {"Enter", "re-rack (full before a throw, else for the second ball)"},
    {"C", "show or hide the pins' collision spheres"},
    {"keypad + / -", "tilt the view toward level / toward straight down"},
    {"Up / Down", "faster / slower simulation (slow-motion divisor -1 / +1)"},
    {"1 ... 9, 0", "slow-motion divisor 1 ... 9, or 50 for 0"},
    {"G", "game mode on (a new game) or off"},
    {"R", "replay the last delivery in slow motion; R, Escape or a click ends it"},
    {"P", "pause or resume the simulation"},
    {"F1", "show or hide this list of keys"},
    {"Escape, Alt+F4", "quit"},
};

}  // namespace

std::span<const KeyHelp> keyHelp() { return kKeyHelp; }

}  // namespace lanivox
