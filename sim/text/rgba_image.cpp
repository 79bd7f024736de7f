/*
 * Draws into a picture of four bytes a pixel. Rectangles, frames and text all end in
 * RgbaImage::blend, which ignores pixels outside the picture: outlineRect splits its frame with
 * outlineBands and fills each band with fillRect, while drawText takes its quads from layoutText
 * and each pixel's strength from the atlas.
 */
#include "sim/text/rgba_image.h"

#include <algorithm>

namespace lanivox {

// Negative sizes become 0 and give an empty picture. The buffer's size is computed from the
// clamped members, so pixels_ has to stay declared after width_ and height_.
RgbaImage::RgbaImage(int width, int height, Rgba fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(std::size_t(width_) * std::size_t(height_) * 4) {
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = fill.r;
    pixels_[i + 1] = fill.g;
    pixels_[i + 2] = fill.b;
    pixels_[i + 3] = fill.a;
  }
}

// Unlike set and blend, this does no range check; x and y must lie inside the picture.
Rgba RgbaImage::at(int x, int y) const {
  const std::size_t i = (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4;
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void RgbaImage::set(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const std::size_t i = (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4;
  pixels_[i] = c.r;
  pixels_[i + 1] = c.g;
  pixels_[i + 2] = c.b;
  pixels_[i + 3] = c.a;
}

void RgbaImage::blend(int x, int y, Rgba c, int coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
  // Adding 127 before dividing by 255 rounds to the nearest value instead of down.
  const int a = (std::min(coverage, 255) * c.a + 127) / 255;
  if (a == 0) return;
  const std::size_t i = (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4;
  // With a = 128, 200 over 100 gives (25600 + 12700 + 127) / 255 = 150.
  const auto mix = [a](int src, int dst) { return std::uint8_t((src * a + dst * (255 - a) + 127) / 255); };
  pixels_[i] = mix(c.r, pixels_[i]);
  pixels_[i + 1] = mix(c.g, pixels_[i + 1]);
  pixels_[i + 2] = mix(c.b, pixels_[i + 2]);
  // An opaque pixel stays opaque: a = 128 over 255 gives 128 + 127 = 255.
  pixels_[i + 3] = std::uint8_t(a + (pixels_[i + 3] * (255 - a) + 127) / 255);
}

void fillRect(RgbaImage& image, int x, int y, int width, int height, Rgba colour) {
  // Clipping first keeps the loops off pixels that blend would drop: x = -3 with width 5 visits
  // only columns 0 and 1.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + width, image.width()), y1 = std::min(y + height, image.height());
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) image.blend(px, py, colour);
}

std::vector<PixelRect> outlineBands(int x, int y, int width, int height, int thickness) {
  const int t = std::min({thickness, width / 2, height / 2});
  // With a positive thickness, t is 0 when a side is one pixel long; the whole rectangle is then
  // the frame.
  if (t <= 0) return width > 0 && height > 0 && thickness > 0 ? std::vector<PixelRect>{{x, y, width, height}}
                                                              : std::vector<PixelRect>{};
  // The side bands leave the corners to the top and bottom ones, as a translucent colour would
  // show darker or denser where it blended twice. For 10 by 8 with t = 2, each side band is 2 by
  // 4.
  return {{x, y, width, t}, {x, y + height - t, width, t}, {x, y + t, t, height - 2 * t},
          {x + width - t, y + t, t, height - 2 * t}};
}

void outlineRect(RgbaImage& image, int x, int y, int width, int height, int thickness, Rgba colour) {
  for (const PixelRect& r : outlineBands(x, y, width, height, thickness))
    fillRect(image, r.x, r.y, r.width, r.height, colour);
}

void drawText(RgbaImage& image, const FontAtlas& atlas, const FontFace& face, std::string_view utf8, int x,
              int y, Rgba colour, TextAlign align) {
  // Coverage is read without a bounds check, so `face` has to come from `atlas`, whose glyph
  // rectangles were checked on loading.
  for (const GlyphQuad& q : layoutText(face, utf8, x, y, align))
    for (int row = 0; row < q.height; ++row)
      for (int col = 0; col < q.width; ++col)
        image.blend(q.x + col, q.y + row, colour, atlas.coverageAt(q.atlasX + col, q.atlasY + row));
}

}  // namespace lanivox
