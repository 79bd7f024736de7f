// Writing replay scripts: each command as the one line the parser reads back to the same
// command (replay_script.h), and the name of each key the parser knows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim/script/replay_script.h"

namespace lanivox::replay {

// The parser's name of a virtual-key code ("escape", "c", "7", ...), or nothing for a key a
// script cannot press.
std::optional<std::string_view> keyName(int virtualKey);

// The command as one line without its '\n'; a press or release of a key with no name gives a
// comment that says so, which the parser skips.
std::string formatCommand(const Command& command);

// A hash as verify writes it: 16 lowercase hexadecimal digits.
std::string hashText(std::uint64_t hash);

}  // namespace lanivox::replay
