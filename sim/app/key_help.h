// Every key and mouse control lanesim answers to, with what it does: the one list that
// `lanesim --help` prints and the help overlay (F1) shows. A control that is added gets its row.
#pragma once

#include <span>
#include <string_view>

namespace lanivox {

struct KeyHelp {
  std::string_view keys;    // as a player names them: "Up / Down", "left click"
  std::string_view effect;  // what they do, short enough for one line of the overlay
};

std::span<const KeyHelp> keyHelp();

}  // namespace lanivox
