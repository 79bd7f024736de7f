/*
 * Checks the command-line helpers: number and size parsing, escaping of text for messages, the
 * version string, the standard options and usage errors. A parser returns a Parsed that tests true
 * on success and otherwise carries an error text, so the table tests compare either the value or
 * the text. Functions that write to the standard streams run through capture, which forks a child,
 * sends its output to files and makes the function's return value the exit status.
 */
#include "cli/arguments.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <string>

namespace lanivox::cli {
namespace {

constexpr std::int64_t kI64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();

TEST(ParseInteger, AcceptsOnlyWholeDecimalStringsInRange) {
  struct Case {
    const char* text;
    std::int64_t min, max;
    bool ok;
    std::int64_t value;
    const char* error;
  };
  // The error column is searched for as a substring, so a row may give just a part, as the row one
  // past the int64 maximum does by leaving out the range. In the last row a real newline goes in
  // and a backslash and an n come out, which keeps the message on one line.
  const Case cases[] = {
      {"0", 0, 10, true, 0, ""},
      {"10", 0, 10, true, 10, ""},
      {"-7", -10, 10, true, -7, ""},
      {"007", 0, 10, true, 7, ""},
      {"-9223372036854775808", kI64Min, kI64Max, true, kI64Min, ""},
      {"9223372036854775807", kI64Min, kI64Max, true, kI64Max, ""},
      {"11", 0, 10, false, 0, "'11' is out of range (0 to 10)"},
      {"-1", 0, 10, false, 0, "'-1' is out of range (0 to 10)"},
      {"9223372036854775808", kI64Min, kI64Max, false, 0, "'9223372036854775808' is out of range"},
      {"", 0, 10, false, 0, "'' is not a whole number"},
      {"1x", 0, 10, false, 0, "'1x' is not a whole number"},
      {"+1", 0, 10, false, 0, "'+1' is not a whole number"},
      {" 1", 0, 10, false, 0, "' 1' is not a whole number"},
      {"1 ", 0, 10, false, 0, "'1 ' is not a whole number"},
      {"1.0", 0, 10, false, 0, "'1.0' is not a whole number"},
      {"0x10", 0, 100, false, 0, "'0x10' is not a whole number"},
      {"-", 0, 10, false, 0, "'-' is not a whole number"},
      {"1\n2", 0, 100, false, 0, "'1\\n2' is not a whole number"},
  };
  for (const Case& c : cases) {
    const Parsed<std::int64_t> got = parseInteger(c.text, c.min, c.max);
    EXPECT_EQ(bool(got), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(got.value, c.value) << c.text;
      EXPECT_EQ(got.error, "") << c.text;
    } else {
      EXPECT_NE(got.error.find(c.error), std::string::npos) << c.text << ": " << got.error;
    }
  }
}

TEST(ParseUnsigned, RefusesSignsAndValuesPastTheType) {
  struct Case {
    const char* text;
    std::uint64_t max;
    bool ok;
    std::uint64_t value;
  };
  // A minus sign is refused even in -0, instead of wrapping to a large value as strtoull would do.
  // 4294967296 fits the type but exceeds the row's maximum; 18446744073709551616 does not fit the
  // type at all.
  const Case cases[] = {
      {"18446744073709551615", kU64Max, true, kU64Max},
      {"4294967295", 4294967295u, true, 4294967295u},
      {"4294967296", 4294967295u, false, 0},
      {"18446744073709551616", kU64Max, false, 0},
      {"-1", kU64Max, false, 0},
      {"-0", kU64Max, false, 0},
      {"-99999999999999999999", kU64Max, false, 0},
      {"-1x", kU64Max, false, 0},
      {"", kU64Max, false, 0},
  };
  for (const Case& c : cases) {
    const Parsed<std::uint64_t> got = parseUnsigned(c.text, 0, c.max);
    EXPECT_EQ(bool(got), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(got.value, c.value) << c.text;
    } else {
      EXPECT_FALSE(got.error.empty()) << c.text;
    }
  }
}

TEST(ParseUnsigned, ANegativeNumberIsOutOfRangeAndJunkIsNoNumber) {
  // With a minus sign in front, the rest decides the message: digits alone make it out of range,
  // while -1x and a lone - are not numbers.
  EXPECT_EQ(parseUnsigned("-1", 1, 10).error, "'-1' is out of range (1 to 10)");
  EXPECT_EQ(parseUnsigned("-0", 1, 10).error, "'-0' is out of range (1 to 10)");
  EXPECT_EQ(parseUnsigned("-1x", 1, 10).error, "'-1x' is not a whole number");
  EXPECT_EQ(parseUnsigned("-", 1, 10).error, "'-' is not a whole number");
}

TEST(ParseNumber, AcceptsFiniteDecimalNumbersInRange) {
  struct Case {
    const char* text;
    bool ok;
    double value;
    const char* error;
  };
  // 1e400 overflows a double and is reported as not finite, whereas 1e20 is an ordinary double
  // that is merely above 3600. The upper bound itself is accepted. A leading + or space and
  // hexadecimal floats are refused, though strtod would take them.
  const Case cases[] = {
      {"2", true, 2.0, ""},
      {"0.5", true, 0.5, ""},
      {"1e3", true, 1000.0, ""},
      {"3600", true, 3600.0, ""},
      {"3600.5", false, 0, "'3600.5' is out of range (0 to 3600)"},
      {"-1", false, 0, "is out of range"},
      {"1e20", false, 0, "is out of range"},
      {"1e400", false, 0, "'1e400' is not a finite number"},
      {"nan", false, 0, "'nan' is not a finite number"},
      {"inf", false, 0, "'inf' is not a finite number"},
      {"-inf", false, 0, "'-inf' is not a finite number"},
      {"infinity", false, 0, "is not a finite number"},
      {"1x", false, 0, "'1x' is not a number"},
      {"+1", false, 0, "'+1' is not a number"},
      {"", false, 0, "'' is not a number"},
      {" 1", false, 0, "is not a number"},
      {"0x1p3", false, 0, "is not a number"},
  };
  for (const Case& c : cases) {
    const Parsed<double> got = parseNumber(c.text, 0.0, 3600.0);
    EXPECT_EQ(bool(got), c.ok) << c.text;
    if (c.ok) {
      // Exact comparison works here because 2, 0.5, 1000 and 3600 all have exact binary values.
      EXPECT_EQ(got.value, c.value) << c.text;
    } else {
      EXPECT_NE(got.error.find(c.error), std::string::npos) << c.text << ": " << got.error;
    }
  }
}

TEST(ParseSize, TakesTwoSidesJoinedByX) {
  struct Case {
    const char* text;
    bool ok;
    int width, height;
  };
  // The limit holds for each side and is inclusive, and the smallest side is 1. Unlike
  // parseInteger, a side out of range and a malformed text share one message.
  const Case cases[] = {
      {"800x600", true, 800, 600},
      {"1x1", true, 1, 1},
      {"8192x8192", true, 8192, 8192},
      {"8193x600", false, 0, 0},
      {"0x600", false, 0, 0},
      {"800x0", false, 0, 0},
      {"-800x600", false, 0, 0},
      {"800X600", false, 0, 0},
      {"800x600x3", false, 0, 0},
      {"800x", false, 0, 0},
      {"x600", false, 0, 0},
      {"800", false, 0, 0},
      {"800 x600", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    const Parsed<Size> got = parseSize(c.text, 8192);
    EXPECT_EQ(bool(got), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(got.value.width, c.width) << c.text;
      EXPECT_EQ(got.value.height, c.height) << c.text;
    } else {
      EXPECT_NE(got.error.find("is not a size WxH"), std::string::npos) << c.text << ": " << got.error;
    }
  }
}

TEST(Printable, EscapesControlBytesAndBackslashes) {
  struct Case {
    std::string in, out;
  };
  // The explicit length 6 keeps the zero byte inside the string; without it the text would stop
  // after the J. Backslashes are doubled so that a typed backslash and n stays distinct from an
  // escaped newline.
  const Case cases[] = {
      {"pin.bmp", "pin.bmp"},
      {"a\nb", "a\\nb"},
      {"\t\r", "\\t\\r"},
      {std::string("\x1b[2J\0x", 6), "\\x1b[2J\\x00x"},
      {"\x7f", "\\x7f"},
      {"back\\slash", "back\\\\slash"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},  // UTF-8 passes as it is
  };
  for (const Case& c : cases) EXPECT_EQ(printable(c.in), c.out);
}

TEST(Version, IsThreeNumbers) {
  const std::string v(version());
  int major = -1, minor = -1, patch = -1;
  char tail = 0;
  // The final %c must find nothing: 1.2.3 converts three items, 1.2.3x four and 1.2 only two.
  EXPECT_EQ(std::sscanf(v.c_str(), "%d.%d.%d%c", &major, &minor, &patch, &tail), 3) << v;
  EXPECT_GE(major, 1);
}

// Runs `body` in a child with standard output and error sent to files; returns the exit status.
struct Captured {
  // Stays -1 when the child did not exit normally, for example when a signal ended it, so it
  // matches none of the statuses the tests expect.
  int status = -1;
  std::string out, err;
};

// A file that cannot be opened gives an empty string, the same as one with no output.
std::string slurp(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

// A given stdoutPath takes the place of the temporary output file; it is then neither read back
// nor removed, and out stays empty.
template <class Body>
Captured capture(Body body, const char* stdoutPath = nullptr) {
  // The process id keeps test programs running side by side apart. Calls within one process reuse
  // the same names, which works because they run one after the other and each open truncates.
  const std::string base = ::testing::TempDir() + "cli-capture-" + std::to_string(::getpid());
  const std::string outPath = stdoutPath ? stdoutPath : base + ".out", errPath = base + ".err";
  // Text still buffered in the parent would be copied by the fork and could come out again in the
  // child's captured output.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  // The child leaves through _exit, which runs no exit handlers and flushes no stdio buffers, so
  // body itself has to flush what it prints to standard output.
  if (child == 0) {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::_exit(body());
  }
  Captured c;
  int status = 0;
  ::waitpid(child, &status, 0);
  c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (!stdoutPath) c.out = slurp(outPath);
  c.err = slurp(errPath);
  std::remove(errPath.c_str());
  if (!stdoutPath) std::remove(outPath.c_str());
  return c;
}

TEST(StandardOption, HelpAndVersionGoToStandardOutputWithStatusZero) {
  const Captured help = capture([] { return *standardOption("--help", "tool", "tool [--x N]"); });
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, "Usage: tool [--x N]\n");
  EXPECT_EQ(help.err, "");
  const Captured ver = capture([] { return *standardOption("--version", "tool", "usage"); });
  EXPECT_EQ(ver.status, 0);
  EXPECT_EQ(ver.out, "tool " + std::string(version()) + "\n");
  EXPECT_EQ(ver.err, "");
  // An empty optional leaves the argument to the tool itself; neither the longer --helpme nor the
  // short -h counts as help.
  for (const char* other : {"--helpme", "-h", "--x", "", "help"})
    EXPECT_FALSE(standardOption(other, "tool", "usage").has_value()) << other;
}

TEST(StandardOption, FailedWriteToStandardOutputIsStatusOne) {
  // On Linux /dev/full opens normally but fails every write for lack of space, so the error shows
  // only if the result of writing or flushing is checked.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  const Captured c = capture([] { return *standardOption("--help", "tool", "usage"); }, "/dev/full");
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(c.err, "tool: cannot write to standard output\n");
}

TEST(UsageError, AnUnknownOptionIsOneLineThatPointsToHelp) {
  // The option's text is escaped as well, so a newline in an argument cannot split the message.
  EXPECT_EQ(unknownOptionMessage("--bad\nname"), "unknown option '--bad\\nname' (see --help)");
  EXPECT_EQ(seeHelp("needs FILE"), "needs FILE (see --help)");
  const Captured c = capture([] { return unknownOption("tool", "-q"); });
  EXPECT_EQ(c.status, 2);
  EXPECT_EQ(c.out, "");
  EXPECT_EQ(c.err, "tool: unknown option '-q' (see --help)\n");
}

TEST(UsageError, OneLineOnStandardErrorAndStatusTwo) {
  const Captured c = capture([] { return usageError("tool", parseInteger("1x", 0, 9).error); });
  EXPECT_EQ(c.status, 2);
  EXPECT_EQ(c.out, "");
  EXPECT_EQ(c.err, "tool: '1x' is not a whole number\n");
}

}  // namespace
}  // namespace lanivox::cli
