/*
 * Measures text and turns it into glyph rectangles. Both paths decode the UTF-8, split it into
 * lines and walk each line with a pen. layoutText uses lineWidth to find where a centred or
 * right-aligned line starts, so the two must add advances and kerning in the same way or such
 * lines would be misplaced.
 */
#include "sim/text/text_layout.h"

#include <algorithm>

#include "sim/text/utf8.h"

namespace lanivox {
namespace {

// The views point into `text`, which must outlive them. There is one line more than there are
// '\n's: empty text gives one empty line, and "a\n" gives two.
std::vector<std::u32string_view> splitLines(const std::u32string& text) {
  std::vector<std::u32string_view> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(U'\n', start);
    lines.emplace_back(std::u32string_view(text).substr(start, end == std::u32string::npos ? end : end - start));
    if (end == std::u32string::npos) return lines;
    start = end + 1;
  }
}

}  // namespace

int lineWidth(const FontFace& face, std::u32string_view line) {
  int width = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    width += face.glyph(line[i]).advance;
    if (i + 1 < line.size()) width += face.kerning(line[i], line[i + 1]);
  }
  return width;
}

TextSize measureText(const FontFace& face, std::string_view utf8) {
  const std::u32string text = decodeUtf8(utf8);
  TextSize size;
  const auto lines = splitLines(text);
  for (std::u32string_view line : lines) size.width = std::max(size.width, lineWidth(face, line));
  size.height = int(lines.size()) * face.lineHeight;
  return size;
}

std::vector<GlyphQuad> layoutText(const FontFace& face, std::string_view utf8, int x, int y, TextAlign align) {
  const std::u32string text = decodeUtf8(utf8);
  std::vector<GlyphQuad> quads;
  // With y = 100 and an ascender of 12 the baseline is 112, and a glyph whose top is 9 starts at
  // 103.
  int baseline = y + face.ascender;
  for (std::u32string_view line : splitLines(text)) {
    int pen = x;
    if (align != TextAlign::kLeft) {
      const int width = lineWidth(face, line);
      pen -= align == TextAlign::kCentre ? width / 2 : width;
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
      const Glyph& g = face.glyph(line[i]);
      if (g.width > 0 && g.height > 0)
        quads.push_back(GlyphQuad{pen + g.left, baseline - g.top, g.width, g.height, g.x, g.y});
      // Runs for glyphs without ink too, so that spaces still move the pen.
      pen += g.advance;
      if (i + 1 < line.size()) pen += face.kerning(line[i], line[i + 1]);
    }
    baseline += face.lineHeight;
  }
  return quads;
}

}  // namespace lanivox
