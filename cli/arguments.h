// What every command-line program here shares: strict parsing of numeric option values, and
// the conventions for --help, --version and a bad command line.
//
// Conventions:
//   --help     prints "Usage: " and the usage to standard output, exit status 0
//   --version  prints "PROGRAM VERSION" to standard output, exit status 0
//   either exits with status 1 instead when standard output cannot be written
//   a bad command line (unknown option, missing or bad value) prints one line
//   "PROGRAM: message" to standard error, exit status 2, before any work is done; an unknown
//   option is "PROGRAM: unknown option 'ARG' (see --help)".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lanivox::cli {

// A parsed value, or the reason it was refused (a phrase such as "'1x' is not a whole number",
// ready to follow the option's name).
template <class T>
struct Parsed {
  T value{};
  std::string error;  // empty when value holds the parsed value
  explicit operator bool() const { return error.empty(); }
};

// The whole of `text` as a decimal integer in [min, max]: an optional '-' and digits only; no
// '+', no spaces, nothing after the digits.
Parsed<std::int64_t> parseInteger(std::string_view text, std::int64_t min, std::int64_t max);
Parsed<std::uint64_t> parseUnsigned(std::string_view text, std::uint64_t min, std::uint64_t max);

// The whole of `text` as a finite decimal number in [min, max] ("2", "0.5", "1e3"); no '+', no
// spaces, no "nan" or "inf", nothing after the number.
Parsed<double> parseNumber(std::string_view text, double min, double max);

struct Size {
  int width = 0;
  int height = 0;
};

// "WxH": two whole numbers in [1, maxSide] joined by a lower-case 'x'.
Parsed<Size> parseSize(std::string_view text, int maxSide);

// `text` with control bytes, DEL and backslashes written as escapes (\n, \t, \\, \xNN), so
// that a name read from a file or the command line prints on one line as what it is.
std::string printable(std::string_view text);

// The project's version, "MAJOR.MINOR.PATCH".
std::string_view version();

// The standard options: "--help" prints "Usage: " and `usage` (which starts with the program's
// name and its arguments) to standard output, "--version" prints "PROGRAM VERSION"; either then
// gives the exit status (0, or 1 when standard output cannot be written). Anything else gives
// nothing.
std::optional<int> standardOption(std::string_view arg, std::string_view program,
                                  std::string_view usage);

// Flushes standard output. When something written to it was lost (a full disk, /dev/full, a
// pipe nobody reads where SIGPIPE is ignored) says "PROGRAM: cannot write to standard output" on standard error and
// returns false: a program whose output is its result then ends with status 1.
bool standardOutputWritten(std::string_view program);

// Prints "PROGRAM: message" as one line on standard error and returns 2, the exit status of a
// bad command line. The message is printed as given: pass text from the command line through
// printable() (the parsers' errors already are).
int usageError(std::string_view program, std::string_view message);

// `message` followed by " (see --help)": a refusal of the command line that the usage answers
// (an unknown option, arguments missing or too many).
std::string seeHelp(std::string_view message);

// "unknown option 'ARG' (see --help)", with ARG passed through printable(): the message for an
// argument that is no option of the program.
std::string unknownOptionMessage(std::string_view arg);

// usageError(program, unknownOptionMessage(arg)). Returns 2.
int unknownOption(std::string_view program, std::string_view arg);

}  // namespace lanivox::cli
