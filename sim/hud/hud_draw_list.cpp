/*
 * Builds the panel background the layouts share, and paints a finished list into an image on the
 * CPU in list order.
 */
#include "sim/hud/hud_draw_list.h"

namespace lanivox {

void addPanel(HudDrawList& list, int x, int y, int width, int height, float scale) {
  constexpr Rgba kFill{16, 24, 40, 215};
  constexpr Rgba kEdge{255, 255, 255, 200};
  list.items.push_back(HudRect{x, y, width, height, kFill, 0});
  // At least 1, because an outline of 0 means a filled rectangle, which would cover the panel: a
  // scale of 0.2 would round to 0.
  list.items.push_back(HudRect{x, y, width, height, kEdge, std::max(1, hudPixels(2 * scale))});
}

void drawHudList(RgbaImage& image, const HudDrawList& list, const FontAtlas& atlas) {
  for (const HudItem& item : list.items) {
    if (const HudRect* r = std::get_if<HudRect>(&item)) {
      if (r->outline > 0) {
        outlineRect(image, r->x, r->y, r->width, r->height, r->outline, r->colour);
      } else {
        fillRect(image, r->x, r->y, r->width, r->height, r->colour);
      }
    } else {
      const HudText& t = std::get<HudText>(item);
      drawText(image, atlas, atlas.face(t.style, t.pixelSize), t.text, t.x, t.y, t.colour, t.align);
    }
  }
}

}  // namespace lanivox
