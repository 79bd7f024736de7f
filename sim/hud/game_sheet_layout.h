// The score sheet and the feedback on the last delivery, laid out for the overlay.
//
// The sheet runs across the top of the window: a row per player (name, ten frames, total)
// under a line of frame numbers; each frame has a small box per ball with its mark (X, /, -,
// a count; a split's count in red inside a red ring of its box) over the running total. The
// current player's name and the frame to bowl are highlighted. Its size follows the window
// (hudScale) and shrinks to fit the width and, with more players, a third of the height.
//
// The feedback, for a few seconds after each delivery, is a panel at the left under the sheet:
// who bowled which ball, STRIKE / SPARE / SPLIT, the pin count, the leave (the ten pins as the
// bowler sees them, standing ones filled) and where the ball crossed the head pin's line (board
// and entry angle, an arrow showing which way the ball was going).
#pragma once

#include "sim/game/game_view.h"
#include "sim/hud/hud_draw_list.h"
#include "sim/text/font_atlas.h"

namespace lanivox {

// Lays the sheet out at the top; returns the bottom of what it placed (0 when the game is off).
int layoutGameSheet(const game::GameView& game, const FontAtlas& atlas, int width, int height, float scale,
                    HudDrawList& list);

// The last delivery's panel while its few seconds last, its top at `top`; nothing otherwise.
void layoutDeliveryFeedback(const game::GameView& game, const FontAtlas& atlas, int width, int height, float scale,
                            int top, HudDrawList& list);

}  // namespace lanivox
