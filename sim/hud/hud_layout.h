// The overlay's content laid out for a window of a given size: sizes follow the window, so
// the text reads the same from 640x480 to 1600x1200.
#pragma once

#include "sim/hud/hud_draw_list.h"
#include "sim/hud/hud_frame.h"
#include "sim/text/font_atlas.h"

namespace lanivox {

// 1 at 1024x768, the smaller of the two ratios elsewhere (never below 0.25).
float hudScale(int width, int height);

// An empty frame gives an empty list.
HudDrawList layoutHud(const HudFrame& frame, const FontAtlas& atlas, int width, int height);

}  // namespace lanivox
