/*
 * Turns replay commands into script lines. formatCommand dispatches on the command's type and
 * joins a verb with its argument. Presses and releases go through keyLine, which asks keyName for
 * the key's word, and verify goes through hashText for a number of fixed width. Nothing here keeps
 * state, so a line depends only on its command.
 */
#include "sim/script/script_writer.h"

#include <array>
#include <charconv>

#include "sim/app/control_state.h"

namespace lanivox::replay {
namespace {

std::string keyLine(const char* verb, int virtualKey) {
  if (const auto name = keyName(virtualKey)) return std::string(verb) + " " + std::string(*name);
  return "# " + std::string(verb) + " of key code " + std::to_string(virtualKey) + ", which a script cannot name";
}

// Without a precision, to_chars writes the shortest decimal that reads back to the same float,
// whatever the locale: 0.1f gives "0.1". It adds no terminating zero, so the string is cut at
// result.ptr.
std::string floatText(float value) {
  std::array<char, 32> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  return std::string(text.data(), result.ptr);
}

}  // namespace

std::optional<std::string_view> keyName(int virtualKey) {
  static constexpr std::array<std::string_view, 10> kDigits{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  // Relies on the ten digit keys having consecutive codes: kDigit0 + 7 gives "7". The views
  // returned point at static text and stay valid after the call.
  if (virtualKey >= vk::kDigit0 && virtualKey <= vk::kDigit0 + 9) return kDigits[virtualKey - vk::kDigit0];
  switch (virtualKey) {
    case vk::kEscape: return "escape";
    case vk::kEnter: return "enter";
    case vk::kUp: return "up";
    case vk::kDown: return "down";
    case vk::kAdd: return "add";
    case vk::kSubtract: return "subtract";
    case vk::kC: return "c";
    case vk::kG: return "g";
    case vk::kR: return "r";
    default: return std::nullopt;
  }
}

std::string hashText(std::uint64_t hash) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  // Fills from the right, four bits a turn, so leading zeros stay: 0x1f gives fourteen zeros and
  // then "1f".
  for (int i = 15; i >= 0; --i, hash >>= 4) text[i] = kDigits[hash & 0xF];
  return text;
}

std::string formatCommand(const Command& command) {
  // The visitor needs one return type from all its lambdas, which is why bare literals are wrapped
  // in std::string.
  return std::visit(Overloaded{
                        [](const Seed& s) { return "seed " + std::to_string(s.value); },
                        [](const Mouse& m) { return "mouse " + std::to_string(m.dx); },
                        [](const Press& p) { return keyLine("press", p.virtualKey); },
                        [](const Release& r) { return keyLine("release", r.virtualKey); },
                        [](const Click& c) { return std::string(c.left ? "click left" : "click right"); },
                        [](const Tick& t) { return "tick " + std::to_string(t.count); },
                        [](const Dump&) { return std::string("dump"); },
                        [](const GameMode& g) { return "game " + std::to_string(g.players); },
                        [](const Place& p) { return "place " + floatText(p.x); },
                        [](const Players& p) { return "players " + std::to_string(p.count); },
                        [](const Verify& v) { return "verify " + hashText(v.hash); },
                    },
                    command);
}

}  // namespace lanivox::replay
