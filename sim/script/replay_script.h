// The replay script: one command a line (at most 4096 bytes), '#' starts a comment, blank lines
// are ignored.
//
//   seed N           unsigned 32-bit; only before any other command (default 0)
//   mouse DX         the cursor moves DX pixels right (negative: left)
//   game N           game mode for N players (1 to 4); once, before the first tick
//   players N        the players (1 to 4) of the games G starts; before game and the first
//                    tick
//   press KEY        KEY: escape enter up down add subtract c g r 0..9
//   release KEY
//   click left|right a whole press and release
//   place X          the ball at x = X (-21 to 21) with no sideways speed
//   tick N           N timer ticks
//   dump             the world as one JSON line
//   verify HASH      the world's hash (16 hex digits, world_hash.h) must be HASH here, or the
//                    run fails
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <variant>
#include <vector>

namespace lanivox::replay {

struct Seed {
  std::uint32_t value;
};
struct Mouse {
  std::int32_t dx;
};
struct Press {
  int virtualKey;
};
struct Release {
  int virtualKey;
};
struct Click {
  bool left;
};
struct Tick {
  std::uint64_t count;
};
struct Dump {};
struct GameMode {
  int players;
};

struct Place {
  float x;
};
struct Players {
  int count;
};
struct Verify {
  std::uint64_t hash;
};

using Command = std::variant<Seed, Mouse, Press, Release, Click, Tick, Dump, GameMode, Place, Players, Verify>;

// One handler a command for std::visit: Overloaded{[](const Seed&) {...}, [](const Mouse&) {...}, ...}.
template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
// Clang 14 (the fuzz build) does not deduce aggregate template arguments by itself.
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

struct Line {
  std::uint64_t number;  // 1-based line of the script
  Command command;
};

struct Script {
  std::vector<Line> lines;
};

struct ParseResult {
  bool ok = false;
  Script script;
  std::string error;  // "line N: ..." when not ok
};

// The longest line a script may have, without its '\n'.
inline constexpr std::size_t kMaxLineLength = 4096;

// Reads the whole script; the first bad line makes it fail with its line number. A line longer
// than kMaxLineLength is refused as soon as it is seen to be. A UTF-8 byte-order mark at the
// start of the script is skipped.
ParseResult parseScript(std::istream& in);

}  // namespace lanivox::replay
