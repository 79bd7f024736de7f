/*
 * Turns script text into a list of numbered commands, stopping at the first bad line. A line goes
 * through a bounded read, comment removal, a split into words, a parse of one command by its verb,
 * and then a check of its place among the commands before it. The parse sees one line alone; the
 * order rules for seed, players and game rest on three flags kept across lines.
 */
#include "sim/script/replay_script.h"

#include <charconv>
#include <limits>
#include <sstream>
#include <string_view>

#include "sim/app/control_state.h"

namespace lanivox::replay {
namespace {

// Longest run one tick command may ask for.
constexpr std::uint64_t kMaxTicks = 1'000'000'000'000ull;

// Succeeds only if the whole word is a number that fits Int: 12x stops at the x and fails,
// 4294967296 is out of range for 32 unsigned bits, and -1 is refused for an unsigned type.
template <typename Int>
bool parseInteger(const std::string& text, Int& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') return false;
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last;
}

// Takes bare digits of either case; a 0x prefix fails because reading stops at the x. The length
// is left to the caller to check.
bool parseHex(const std::string& text, std::uint64_t& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, error] = std::from_chars(first, last, value, 16);
  return error == std::errc() && end == last;
}

// A decimal number read straight to the nearest float, as to_chars writes them.
bool parseNumber(const std::string& text, float& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first == last || *first == '+') return false;
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last;
}

// Names must match exactly, in lower case. A digit key is found by its offset, so 7 gives
// vk::kDigit0 + 7. On failure virtualKey is left as it was.
bool parseKey(const std::string& name, int& virtualKey) {
  static const struct {
    const char* name;
    int code;
  } kKeys[] = {{"escape", vk::kEscape}, {"enter", vk::kEnter},       {"up", vk::kUp},
               {"down", vk::kDown},     {"add", vk::kAdd},           {"subtract", vk::kSubtract},
               {"c", vk::kC},           {"g", vk::kG},               {"r", vk::kR}};
  for (const auto& key : kKeys) {
    if (name == key.name) {
      virtualKey = key.code;
      return true;
    }
  }
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
    virtualKey = vk::kDigit0 + (name[0] - '0');
    return true;
  }
  return false;
}

// Parses one command's words; returns an empty string or what is wrong.
std::string parseCommand(const std::vector<std::string>& words, Command& command) {
  const std::string& verb = words[0];
  // The verb is words[0], so one argument means two words. Tested first in each condition below,
  // it also keeps words[1] from being read when there is none.
  const auto needs = [&](std::size_t count) { return words.size() == count + 1; };
  if (verb == "dump") {
    if (!needs(0)) return "dump takes no argument";
    command = Dump{};
  } else if (verb == "seed") {
    std::uint32_t value;
    if (!needs(1) || !parseInteger(words[1], value)) return "seed needs an unsigned 32-bit number";
    command = Seed{value};
  } else if (verb == "mouse") {
    std::int32_t dx;
    if (!needs(1) || !parseInteger(words[1], dx)) return "mouse needs a whole number of pixels";
    command = Mouse{dx};
  } else if (verb == "press" || verb == "release") {
    int key;
    if (!needs(1) || !parseKey(words[1], key)) {
      return verb + " needs a key: escape enter up down add subtract c g r 0-9";
    }
    if (verb == "press") command = Press{key};
    else command = Release{key};
  } else if (verb == "click") {
    if (!needs(1) || (words[1] != "left" && words[1] != "right")) {
      return "click needs left or right";
    }
    command = Click{words[1] == "left"};
  } else if (verb == "place") {
    float x;
    // Written as a negated range so that nan, which from_chars accepts, fails the comparisons and
    // is refused.
    if (!needs(1) || !parseNumber(words[1], x) || !(x >= -21.0f && x <= 21.0f)) {
      return "place needs an x from -21 to 21";
    }
    command = Place{x};
  } else if (verb == "tick") {
    std::uint64_t count;
    if (!needs(1) || !parseInteger(words[1], count) || count > kMaxTicks) {
      return "tick needs a count from 0 to " + std::to_string(kMaxTicks);
    }
    command = Tick{count};
  } else if (verb == "game") {
    int players;
    if (!needs(1) || !parseInteger(words[1], players) || players < 1 || players > 4) {
      return "game needs a number of players from 1 to 4";
    }
    command = GameMode{players};
  } else if (verb == "players") {
    int players;
    if (!needs(1) || !parseInteger(words[1], players) || players < 1 || players > 4) {
      return "players needs a number of players from 1 to 4";
    }
    command = Players{players};
  } else if (verb == "verify") {
    std::uint64_t hash;
    if (!needs(1) || words[1].size() != 16 || !parseHex(words[1], hash)) {
      return "verify needs a hash of 16 hexadecimal digits";
    }
    command = Verify{hash};
  } else {
    return "unknown command '" + verb + "'";
  }
  return {};
}

enum class LineRead { kLine, kEnd, kTooLong };

// The next line without its '\n', holding at most `limit` bytes of it: a longer line is
// refused as soon as it passes the limit, before the rest of it is read.
LineRead readLine(std::streambuf& in, std::string& text, std::size_t limit) {
  text.clear();
  using Traits = std::char_traits<char>;
  for (Traits::int_type c = in.sbumpc();; c = in.sbumpc()) {
    // A last line with no newline still counts; only an end with nothing read before it reports
    // kEnd.
    if (Traits::eq_int_type(c, Traits::eof())) return text.empty() ? LineRead::kEnd : LineRead::kLine;
    if (Traits::to_char_type(c) == '\n') return LineRead::kLine;
    // Tested after the newline, so a line of exactly limit bytes passes and one more byte is what
    // refuses it.
    if (text.size() == limit) return LineRead::kTooLong;
    text.push_back(Traits::to_char_type(c));
  }
}

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

ParseResult parseScript(std::istream& in) {
  ParseResult result;
  std::string text;
  std::uint64_t number = 0;
  bool started = false;  // a command other than seed has been seen
  bool ticked = false;   // a tick command has been seen
  bool game = false;     // a game command has been seen
  std::streambuf* buffer = in.rdbuf();
  for (;;) {
    // A stream without a buffer reads as an empty script, which succeeds with no lines.
    const LineRead read = buffer ? readLine(*buffer, text, kMaxLineLength) : LineRead::kEnd;
    if (read == LineRead::kEnd) break;
    ++number;
    if (read == LineRead::kTooLong) {
      result.error = "line " + std::to_string(number) + ": longer than " + std::to_string(kMaxLineLength) + " bytes";
      return result;
    }
    // Editors that save UTF-8 may put a byte-order mark first; it is no part of the command.
    if (number == 1 && text.starts_with(kUtf8ByteOrderMark)) text.erase(0, kUtf8ByteOrderMark.size());
    if (const auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream wordsIn(text);
    std::vector<std::string> words;
    // Splitting at white space also drops the carriage return of a CRLF line end.
    for (std::string word; wordsIn >> word;) words.push_back(word);
    if (words.empty()) continue;

    Command command;
    std::string error = parseCommand(words, command);
    // Several seeds in a row are accepted, as a seed does not set started.
    if (error.empty() && std::holds_alternative<Seed>(command) && started) {
      error = "seed must come before any other command";
    }
    if (error.empty() && std::holds_alternative<Players>(command)) {
      if (ticked) error = "players must come before the first tick";
      else if (game) error = "players must come before game";
    }
    if (error.empty() && std::holds_alternative<GameMode>(command)) {
      // The flags still describe only earlier commands here, so a first game does not trip over
      // itself. A second one is reported as given twice even when a tick came between.
      if (game) error = "game given twice";
      else if (ticked) error = "game must come before the first tick";
    }
    if (!error.empty()) {
      // ok stays false on this path, while the script keeps the commands accepted before the bad
      // line.
      result.error = "line " + std::to_string(number) + ": " + error;
      return result;
    }
    started = started || !std::holds_alternative<Seed>(command);
    ticked = ticked || std::holds_alternative<Tick>(command);
    game = game || std::holds_alternative<GameMode>(command);
    result.script.lines.push_back({number, command});
  }
  result.ok = true;
  return result;
}

}  // namespace lanivox::replay
