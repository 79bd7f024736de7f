// The overlay laid out: rectangles and text in window pixels (y down from the top-left), drawn
// in order, each blended over what is below it. The GL drawing and the CPU drawing take the same
// list, so a layout can be checked without a display.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "sim/text/font_atlas.h"
#include "sim/text/rgba_image.h"
#include "sim/text/text_layout.h"

namespace lanivox {

struct HudRect {
  int x = 0, y = 0, width = 0, height = 0;
  Rgba colour;
  int outline = 0;  // 0 fills it; otherwise a frame this many pixels wide inside its edge
};

struct HudText {
  std::string text;  // UTF-8, '\n' between lines
  int x = 0, y = 0;  // as layoutText takes them: the first line's top, aligned on x
  FontStyle style = FontStyle::kRegular;
  float pixelSize = 16;  // drawn with the nearest baked face
  Rgba colour;
  TextAlign align = TextAlign::kLeft;
};

using HudItem = std::variant<HudRect, HudText>;

struct HudDrawList {
  std::vector<HudItem> items;
  bool empty() const { return items.empty(); }
};

// What the layouts share: the smallest face the font is baked at (no text is laid out smaller),
// the text colour on a panel, and a value in window pixels rounded to the nearest.
inline constexpr float kSmallestText = 11;
inline constexpr Rgba kPanelText{235, 235, 235, 255};
inline int hudPixels(float v) { return static_cast<int>(std::lround(v)); }

// A panel of the overlay (the key list, the last delivery): a dark fill with a light edge as
// wide as the layout's scale.
void addPanel(HudDrawList& list, int x, int y, int width, int height, float scale);

// The list drawn into `image` on the CPU, as the GL drawing does it.
void drawHudList(RgbaImage& image, const HudDrawList& list, const FontAtlas& atlas);

}  // namespace lanivox
