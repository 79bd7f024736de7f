/*
 * Turns option text into checked values and prints the standard replies and refusals. The parsers
 * hand back either a value or an error phrase in which the offending text has already gone through
 * printable(), so the phrase can be passed on to usageError() as it is. standardOption() and
 * usageError() return an exit status for the caller to pass on; nothing here ends the process.
 */
#include "cli/arguments.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>
#include <type_traits>

#ifndef LANIVOX_VERSION
#error "LANIVOX_VERSION must be defined by the build"
#endif

namespace lanivox::cli {
namespace {

std::string quoted(std::string_view text) { return "'" + printable(text) + "'"; }

// Shared by the signed and unsigned parsers. Malformed text and a well-formed number outside the
// range get different messages, so the syntax must be judged before the range.
template <class T>
Parsed<T> parseWhole(std::string_view text, T min, T max) {
  Parsed<T> parsed;
  T value{};
  const char* const end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value, 10);
  // from_chars takes neither '+' nor spaces, and an unsigned type no '-': a negative number is
  // still a number, out of an unsigned range.
  if constexpr (std::is_unsigned_v<T>) {
    // For an unsigned type the first from_chars stops at the '-' and reports bad syntax. Parsing
    // again as signed tells "-5", reported as out of range, from "-5x", which doesn't reach the
    // end and stays "not a whole number". The size test leaves a lone "-" in the second group.
    if (text.size() > 1 && text[0] == '-') {
      std::int64_t ignored = 0;
      const auto negative = std::from_chars(text.data(), end, ignored, 10);
      if ((negative.ec == std::errc() || negative.ec == std::errc::result_out_of_range) && negative.ptr == end) {
        stop = end;
        error = std::errc::result_out_of_range;
      }
    }
  }
  // On overflow from_chars still moves past all the digits, so the end test works there too: a
  // number too long for the type is out of range, but with a trailing letter it is not a number at
  // all.
  if (text.empty() || (error != std::errc() && error != std::errc::result_out_of_range) || stop != end) {
    parsed.error = quoted(text) + " is not a whole number";
  } else if (error == std::errc::result_out_of_range || value < min || value > max) {
    parsed.error = quoted(text) + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")";
  } else {
    parsed.value = value;
  }
  return parsed;
}

std::string shortest(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

Parsed<std::int64_t> parseInteger(std::string_view text, std::int64_t min, std::int64_t max) {
  return parseWhole(text, min, max);
}

Parsed<std::uint64_t> parseUnsigned(std::string_view text, std::uint64_t min, std::uint64_t max) {
  return parseWhole(text, min, max);
}

Parsed<double> parseNumber(std::string_view text, double min, double max) {
  Parsed<double> parsed;
  double value = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (text.empty() || (error != std::errc() && error != std::errc::result_out_of_range) || stop != end) {
    // from_chars accepts "inf" and "nan" as numbers, so they pass the syntax test and must be
    // refused here. This has to precede the range test, since a NaN compares false with both
    // bounds and would get through.
    parsed.error = quoted(text) + " is not a number";
  } else if (error == std::errc::result_out_of_range || !std::isfinite(value)) {
    parsed.error = quoted(text) + " is not a finite number";
  } else if (value < min || value > max) {
    parsed.error = quoted(text) + " is out of range (" + shortest(min) + " to " + shortest(max) + ")";
  } else {
    parsed.value = value;
  }
  return parsed;
}

Parsed<Size> parseSize(std::string_view text, int maxSide) {
  Parsed<Size> parsed;
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) {
    parsed.error = quoted(text) + " is not a size WxH";
    return parsed;
  }
  // The split is at the first 'x', so "640x480x2" leaves "480x2" as the height, which parseInteger
  // refuses. A missing side, as in "x480", is empty text and is refused too.
  const auto width = parseInteger(text.substr(0, x), 1, maxSide);
  const auto height = parseInteger(text.substr(x + 1), 1, maxSide);
  if (!width || !height) {
    parsed.error = quoted(text) + " is not a size WxH with sides 1 to " + std::to_string(maxSide);
    return parsed;
  }
  parsed.value = {static_cast<int>(width.value), static_cast<int>(height.value)};
  return parsed;
}

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control bytes. As
    // unsigned they fall through to the last branch, so UTF-8 text is copied unchanged, while an
    // escape byte becomes \x1b.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

std::string_view version() { return LANIVOX_VERSION; }

std::optional<int> standardOption(std::string_view arg, std::string_view program, std::string_view usage) {
  std::string text;
  if (arg == "--help") {
    text = "Usage: " + std::string(usage);
    if (!text.empty() && text.back() != '\n') text += '\n';
  } else if (arg == "--version") {
    text = std::string(program) + " " + std::string(version()) + "\n";
  } else {
    return std::nullopt;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  // The result of fwrite can be ignored because a failed write leaves the stream's error flag set,
  // which this call tests after flushing.
  return standardOutputWritten(program) ? 0 : 1;
}

bool standardOutputWritten(std::string_view program) {
  // Both tests are needed: an earlier write may have failed and left nothing to flush, in which
  // case only the error flag still tells of it.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  std::fprintf(stderr, "%.*s: cannot write to standard output\n", int(program.size()), program.data());
  return false;
}

int usageError(std::string_view program, std::string_view message) {
  const std::string line = std::string(program) + ": " + std::string(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return 2;
}

std::string seeHelp(std::string_view message) { return std::string(message) + " (see --help)"; }

std::string unknownOptionMessage(std::string_view arg) {
  return seeHelp("unknown option '" + printable(arg) + "'");
}

int unknownOption(std::string_view program, std::string_view arg) {
  return usageError(program, unknownOptionMessage(arg));
}

}  // namespace lanivox::cli
