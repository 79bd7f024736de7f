/*
 * Draws into small pictures in memory and reads the pixels back. The text tests draw with a face
 * of the baked atlas on a flat background, find the box round every pixel that changed, and hold
 * it against what measureText and the face's metrics promise. The rectangle tests compare single
 * pixels, inside and just outside the edges, with colours worked out by hand.
 */
#include "sim/text/rgba_image.h"

#include <gtest/gtest.h>

#include "tests/text/font_fixture.h"

namespace lanivox {
namespace {

constexpr Rgba kBackground{10, 20, 30, 255};

// The corners start inside out, so the first inked pixel sets all four. They are inclusive: x1 and
// y1 are the last inked column and row. Without ink, count is 0 and the corners mean nothing.
struct InkBox {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  int count = 0;
};

// A pixel drawn in exactly the background's colour is not counted, so the text needs a different
// colour.
InkBox inkOf(const RgbaImage& image, Rgba background) {
  InkBox box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (!(image.at(x, y) == background)) {
        box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x), box.y1 = std::max(box.y1, y);
        ++box.count;
      }
  return box;
}

TEST(RgbaImageTest, TextPutsInkInsideItsLineAndNowhereElse) {
  const FontAtlas& atlas = bakedAtlas();
  for (int size : {13, 24, 54}) {
    const FontFace& f = atlas.face(FontStyle::kRegular, float(size));
    RgbaImage image(400, 200, kBackground);
    const std::string text = "Strike 10";
    const TextSize measured = measureText(f, text);
    drawText(image, atlas, f, text, 30, 40, Rgba{255, 255, 0, 255});
    const InkBox ink = inkOf(image, kBackground);
    // Stops here if there is too little ink, as the box checks below need a real box.
    ASSERT_GT(ink.count, size * 4) << size;
    // Inside the line: from the pen to the advance, from the top to the bottom of the line.
    EXPECT_GE(ink.x0, 30) << size;
    EXPECT_LE(ink.x1, 30 + measured.width) << size;
    EXPECT_GE(ink.y0, 40) << size;
    EXPECT_LT(ink.y1, 40 + f.lineHeight) << size;
    // And across most of it: capitals reach near the top, the string near its width.
    EXPECT_LT(ink.y0, 40 + f.ascender / 2) << size;
    EXPECT_GT(ink.x1, 30 + measured.width * 9 / 10) << size;
    // Fully covered pixels are the text's colour exactly.
    int solid = 0;
    for (int y = ink.y0; y <= ink.y1; ++y)
      for (int x = ink.x0; x <= ink.x1; ++x) solid += image.at(x, y) == Rgba{255, 255, 0, 255};
    EXPECT_GT(solid, size / 2) << size;
  }
}

TEST(RgbaImageTest, TextIsClippedAtTheEdgesAndAlignedRight) {
  const FontAtlas& atlas = bakedAtlas();
  const FontFace& f = atlas.face(FontStyle::kBold, 30);
  RgbaImage image(120, 60, kBackground);
  drawText(image, atlas, f, "WWWWWWWWWW", -50, -10, Rgba{255, 255, 255, 255});  // off two edges
  // Clipping must still leave the part that falls inside the picture, not drop the whole string.
  EXPECT_GT(inkOf(image, kBackground).count, 100);

  RgbaImage right(200, 60, kBackground);
  drawText(right, atlas, f, "42", 190, 5, Rgba{255, 255, 255, 255}, TextAlign::kRight);
  const InkBox ink = inkOf(right, kBackground);
  // With right alignment x is where the text ends, so the ink lies between 190 less the width and
  // 190.
  EXPECT_LE(ink.x1, 190);
  EXPECT_GE(ink.x0, 190 - measureText(f, "42").width);
}

TEST(RgbaImageTest, RectanglesBlendByAlphaInsideTheirBounds) {
  RgbaImage image(40, 30, Rgba{0, 0, 255, 255});
  fillRect(image, 5, 5, 10, 8, Rgba{255, 0, 0, 128});
  // Alpha 128 of 255 gives red 255 * 128 / 255 = 128 and leaves blue 255 * 127 / 255 = 127; the
  // opaque picture stays opaque.
  EXPECT_EQ(image.at(5, 5), (Rgba{128, 0, 127, 255}));
  // 10 wide from x 5 and 8 high from y 5 ends at (14, 12), the last pixel inside; x 15 and y 13
  // are the first outside.
  EXPECT_EQ(image.at(14, 12), (Rgba{128, 0, 127, 255}));
  EXPECT_EQ(image.at(15, 12), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(image.at(14, 13), (Rgba{0, 0, 255, 255}));

  // Into a transparent picture, alpha adds up.
  RgbaImage clear(4, 4);
  fillRect(clear, 0, 0, 4, 4, Rgba{255, 255, 255, 128});
  EXPECT_EQ(clear.at(1, 1).a, 128);
  fillRect(clear, 0, 0, 4, 4, Rgba{255, 255, 255, 128});
  // The second layer covers part of what the first left open: 128 + 128 * 127 / 255 = 191.75,
  // rounded to 192.
  EXPECT_EQ(clear.at(1, 1).a, 192);

  RgbaImage frame(20, 20, kBackground);
  // Covers x 2 to 11 and y 3 to 10. The border, 2 thick, grows inwards and leaves x 4 to 9 and y 5
  // to 8 untouched, so (4, 5) is clear and (9, 9) is green.
  outlineRect(frame, 2, 3, 10, 8, 2, Rgba{0, 255, 0, 255});
  const Rgba green{0, 255, 0, 255};
  for (const auto& [x, y, inked] : {std::tuple{2, 3, true}, {11, 10, true}, {3, 4, true}, {4, 5, false},
                                    {6, 6, false}, {1, 3, false}, {12, 10, false}, {9, 9, true}})
    EXPECT_EQ(frame.at(x, y) == green, inked) << x << "," << y;
  // Drawing off the picture does nothing, and a fully transparent colour changes nothing.
  fillRect(frame, -30, -30, 10, 10, green);
  fillRect(frame, 0, 0, 20, 20, Rgba{255, 0, 0, 0});
  // This corner lies outside the outline, so it would show a mark from either fill.
  EXPECT_EQ(frame.at(0, 0), kBackground);
}

}  // namespace
}  // namespace lanivox
