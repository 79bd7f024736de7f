/*
 * Decodes UTF-8 in one pass that moves on by at least one byte each turn, so malformed input
 * cannot stall it.
 */
#include "sim/text/utf8.h"

namespace lanivox {

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t code = 0;
    // The smallest code that needs this length; C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    char32_t least = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07, least = 0x10000;
    }
    // A length of 0 means a stray continuation byte or an invalid lead.
    bool ok = length != 0 && i + std::size_t(length) <= text.size();
    for (int k = 1; ok && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + std::size_t(k)]);
      ok = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    ok = ok && code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    if (ok) {
      out.push_back(code);
      i += std::size_t(length);
    } else {
      out.push_back(kReplacementCharacter);
      // Skips only the first byte: E2 82 41 gives two replacements and then 'A'.
      ++i;
    }
  }
  return out;
}

}  // namespace lanivox
