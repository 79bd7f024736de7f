// UTF-8 to code points, for laying out text.
#pragma once

#include <string>
#include <string_view>

namespace lanivox {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Every code point of `text`; a byte that does not start a well-formed sequence (overlong,
// surrogate, past U+10FFFF, cut short) gives one U+FFFD and decoding goes on after it.
std::u32string decodeUtf8(std::string_view text);

}  // namespace lanivox
