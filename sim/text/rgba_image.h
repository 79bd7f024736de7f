// An RGBA picture in memory and the CPU drawing of rectangles and text into it, blended over
// what is there (for pictures written without GL, and for checking text by its pixels).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "sim/text/font_atlas.h"
#include "sim/text/text_layout.h"

namespace lanivox {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};

class RgbaImage {
 public:
  RgbaImage(int width, int height, Rgba fill = {0, 0, 0, 0});

  int width() const { return width_; }
  int height() const { return height_; }
  // width * height * 4 bytes, rows top first.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  Rgba at(int x, int y) const;
  void set(int x, int y, Rgba colour);
  // `colour` over the pixel with `coverage` (0 to 255) times its alpha; outside does nothing.
  void blend(int x, int y, Rgba colour, int coverage = 255);

 private:
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
};

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The bands of a frame `thickness` pixels wide just inside the rectangle: top, bottom, left,
// right, none overlapping (none at all for a thickness of 0 or less).
std::vector<PixelRect> outlineBands(int x, int y, int width, int height, int thickness);

// A rectangle blended over the picture (clipped to it).
void fillRect(RgbaImage& image, int x, int y, int width, int height, Rgba colour);
// A frame `thickness` pixels wide just inside the rectangle.
void outlineRect(RgbaImage& image, int x, int y, int width, int height, int thickness, Rgba colour);
// Text laid out as layoutText does, each glyph's coverage blending `colour` in.
void drawText(RgbaImage& image, const FontAtlas& atlas, const FontFace& face, std::string_view utf8, int x,
              int y, Rgba colour, TextAlign align = TextAlign::kLeft);

}  // namespace lanivox
