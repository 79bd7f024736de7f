#include "sim/text/utf8.h"

#include <gtest/gtest.h>

namespace lanivox {
namespace {

TEST(Utf8Test, DecodesWellFormedAndReplacesEachBadByte) {
  constexpr char32_t R = kReplacementCharacter;
  const struct {
    const char* bytes;
    std::u32string expected;
  } cases[] = {
      {"Ab 9", U"Ab 9"},
      {"45\xC2\xB0", U"45\u00B0"},             // two bytes
      {"\xE2\x88\x92" "1", U"\u22121"},        // three bytes
      {"\xF0\x9F\x8E\xB3", U"\U0001F3B3"},     // four bytes
      {"\xC0\x80x", {R, R, U'x'}},             // overlong: both bytes are bad
      {"\x80", {R}},                           // a continuation with no lead
      {"\xE2\x88", {R, R}},                    // cut short
      {"\xED\xA0\x80", {R, R, R}},             // a surrogate
      {"\xF4\x90\x80\x80", {R, R, R, R}},      // past U+10FFFF
      {"", U""},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.bytes;
}

}  // namespace
}  // namespace lanivox
