// Measuring and laying out text in one baked face: whole pixels, y down, lines split at '\n'.
#pragma once

#include <string_view>
#include <vector>

#include "sim/text/font_atlas.h"

namespace lanivox {

enum class TextAlign { kLeft, kCentre, kRight };

struct TextSize {
  int width = 0;   // the widest line's advance
  int height = 0;  // lines * line height
};

// One line (no '\n'): the sum of its glyphs' advances and the kerning between neighbours.
int lineWidth(const FontFace& face, std::u32string_view line);
TextSize measureText(const FontFace& face, std::string_view utf8);

// A glyph placed on the screen: the destination rectangle has the atlas rectangle's size.
struct GlyphQuad {
  int x = 0, y = 0, width = 0, height = 0;  // top-left, pixels, y down
  int atlasX = 0, atlasY = 0;
};

// Places `utf8` with its first line's top (ascender) at `y`; each line starts at `x` (kLeft),
// is centred on it (kCentre) or ends at it (kRight). Glyphs without ink (spaces) give no quad.
std::vector<GlyphQuad> layoutText(const FontFace& face, std::string_view utf8, int x, int y,
                                  TextAlign align = TextAlign::kLeft);

}  // namespace lanivox
