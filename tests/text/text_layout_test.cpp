#include "sim/text/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "sim/text/utf8.h"
#include "tests/text/font_fixture.h"

namespace lanivox {
namespace {

int advances(const FontFace& f, std::u32string_view s) {
  int sum = 0;
  for (char32_t c : s) sum += f.glyph(c).advance;
  return sum;
}

// A pair of printable ASCII letters the face kerns, or none.
std::u32string kernedPair(const FontFace& f) {
  for (char32_t a = U'A'; a <= U'z'; ++a)
    for (char32_t b = U'A'; b <= U'z'; ++b)
      if (f.kerning(a, b) != 0) return {a, b};
  return {};
}

TEST(TextLayoutTest, WidthIsTheSumOfAdvancesAndKerning) {
  for (const FontFace& f : bakedAtlas().faces()) {
    for (const char32_t* s : {U"Hello, lane!", U"0123456789", U"x", U""})
      EXPECT_EQ(lineWidth(f, s), advances(f, s) + [&] {
        int k = 0;
        for (std::size_t i = 0; s[i] && s[i + 1]; ++i) k += f.kerning(s[i], s[i + 1]);
        return k;
      }()) << f.pixelSize;
  }
  // DejaVu kerns pairs such as "AV" and "To"; the baked kerning changes the width.
  const FontFace& f = bakedAtlas().face(FontStyle::kRegular, 30);
  const std::u32string pair = kernedPair(f);
  ASSERT_EQ(pair.size(), 2u) << "no kerned pair baked";
  EXPECT_EQ(lineWidth(f, pair), advances(f, pair) + f.kerning(pair[0], pair[1]));
  EXPECT_NE(lineWidth(f, pair), advances(f, pair));
  EXPECT_EQ(f.kerning(U' ', U' '), 0);
}

TEST(TextLayoutTest, WiderStringsAndLargerFacesMeasureWider) {
  const FontAtlas& atlas = bakedAtlas();
  const FontFace& small = atlas.face(FontStyle::kRegular, 13);
  const FontFace& large = atlas.face(FontStyle::kRegular, 44);
  EXPECT_LT(measureText(small, "iii").width, measureText(small, "WWW").width);
  EXPECT_LT(measureText(small, "PAUSE").width, measureText(small, "PAUSED").width);
  EXPECT_LT(measureText(small, "PAUSED").width, measureText(large, "PAUSED").width);
  EXPECT_EQ(measureText(small, "").width, 0);
  // Lines: the widest one, and one line height each.
  const TextSize two = measureText(small, "ab\nlonger line");
  EXPECT_EQ(two.width, measureText(small, "longer line").width);
  EXPECT_EQ(two.height, 2 * small.lineHeight);
  EXPECT_EQ(measureText(small, "one").height, small.lineHeight);
}

TEST(TextLayoutTest, QuadsFollowThePenAndTheAlignment) {
  const FontFace& f = bakedAtlas().face(FontStyle::kBold, 24);
  const std::string text = "AV W";
  const int width = measureText(f, text).width;
  const std::vector<GlyphQuad> left = layoutText(f, text, 100, 50, TextAlign::kLeft);
  ASSERT_EQ(left.size(), 3u);  // the space has no ink
  // Each quad sits where the pen is, offset by its glyph's bearing, its atlas rectangle's size.
  const Glyph& a = f.glyph(U'A');
  EXPECT_EQ(left[0].x, 100 + a.left);
  EXPECT_EQ(left[0].y, 50 + f.ascender - a.top);
  EXPECT_EQ(left[0].width, a.width);
  EXPECT_EQ(left[0].atlasX, a.x);
  const Glyph& v = f.glyph(U'V');
  EXPECT_EQ(left[1].x, 100 + a.advance + f.kerning(U'A', U'V') + v.left);
  const Glyph& w = f.glyph(U'W');
  EXPECT_EQ(left[2].x, 100 + width - w.advance + w.left);

  for (const auto& [align, shift] : {std::pair{TextAlign::kCentre, -width / 2}, std::pair{TextAlign::kRight, -width}}) {
    const std::vector<GlyphQuad> moved = layoutText(f, text, 100, 50, align);
    ASSERT_EQ(moved.size(), left.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
      EXPECT_EQ(moved[i].x, left[i].x + shift);
      EXPECT_EQ(moved[i].y, left[i].y);
    }
  }
  // A second line starts again at x, one line height lower; centred lines each on their own.
  const std::vector<GlyphQuad> two = layoutText(f, "A\nA", 10, 0);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].x, two[0].x);
  EXPECT_EQ(two[1].y, two[0].y + f.lineHeight);
  const std::vector<GlyphQuad> centred = layoutText(f, "AAAA\nA", 200, 0, TextAlign::kCentre);
  EXPECT_EQ(centred.back().x, 200 - a.advance / 2 + a.left);
}

}  // namespace
}  // namespace lanivox
