#include "sim/hud/hud_draw_list.h"

namespace lanivox {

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
