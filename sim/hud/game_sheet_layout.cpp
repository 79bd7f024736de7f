/*
 * Lays out the score sheet and the panel about the last delivery as rectangles and texts appended
 * to a HudDrawList. Both functions work out sizes first, from the window, the scale and the font
 * faces, then push rectangles to the list and hold the texts back in a TextList until the end.
 * layoutGameSheet returns the y where its drawing ends, and layoutDeliveryFeedback takes a `top`
 * to start below.
 */
#include "sim/hud/game_sheet_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "sim/text/text_layout.h"

namespace lanivox {
namespace {

constexpr Rgba kSheet{245, 245, 240, 255};
constexpr Rgba kGrid{60, 60, 80, 255};
constexpr Rgba kInk{20, 20, 30, 255};
constexpr Rgba kHeaderInk{90, 90, 110, 255};
constexpr Rgba kCurrentPlayer{255, 205, 60, 255};
constexpr Rgba kCurrentFrame{255, 236, 150, 255};
constexpr Rgba kSplit{205, 30, 30, 255};
constexpr Rgba kStrikeWord{255, 210, 80, 255};
constexpr Rgba kSplitWord{255, 110, 90, 255};
constexpr Rgba kStanding{250, 250, 250, 255};
constexpr Rgba kDown{130, 140, 160, 255};
constexpr Rgba kOverBacking{0, 0, 0, 160};
constexpr Rgba kOverText{255, 255, 255, 255};

constexpr float kFrameWidth = 72;  // pixels at a scale of 1
// The row across, in frame widths: name, nine frames, the wider tenth, total.
constexpr float kNameWidth = 1.3f;
constexpr float kTenthWidth = 1.5f;
constexpr float kTotalWidth = 1.3f;
// 13.1 frame widths in all, so at a scale of 1 the full-size sheet is about 943 pixels wide.
constexpr float kRowAcross = kNameWidth + 9 + kTenthWidth + kTotalWidth;
constexpr float kRowHeight = 0.8f;     // of a frame width
constexpr float kBallStrip = 0.42f;    // of a row: the ball boxes on top, the total below
constexpr float kHeaderHeight = 0.3f;  // of a frame width: the frame numbers

// The largest baked face whose text height fits `boxHeight` (and never below the smallest).
const FontFace& fittingFace(const FontAtlas& atlas, FontStyle style, float boxHeight) {
  return atlas.face(style, std::max(kSmallestText, boxHeight));
}

// The y that centres one line of `face` in a box from `top` of `height`.
int centredTop(const FontFace& face, int top, int height) {
  // The descender counts as negative, below the baseline: with 15 and -5 the text is 20 high, and
  // a box of 30 puts its top 5 pixels down.
  return top + (height - (face.ascender - face.descender)) / 2;
}

// Text goes after every rectangle of its part (none of which it overlaps), so the drawing
// switches between untextured and textured quads once rather than at every item.
using TextList = std::vector<HudText>;

void text(TextList& texts, std::string s, int x, int y, const FontFace& face, Rgba colour,
          TextAlign align = TextAlign::kCentre) {
  texts.push_back(HudText{std::move(s), x, y, face.style, float(face.pixelSize), colour, align});
}

// Moves the strings out, so `texts` is spent afterwards. Call it once, after the last rectangle.
void appendTexts(HudDrawList& list, TextList& texts) {
  for (HudText& t : texts) list.items.push_back(std::move(t));
}

std::string markText(const game::BallMark& mark) { return std::string(1, mark.symbol); }

}  // namespace

// Returns the y just below the sheet, or below the "Game over" line when there is one, and 0 when
// no game is shown. Sizes all derive from one frame width, `fw`, so the sheet shrinks as a whole.
int layoutGameSheet(const game::GameView& game, const FontAtlas& atlas, int width, int height, float scale,
                    HudDrawList& list) {
  if (!game.on || game.players <= 0) return 0;
  const int margin = std::max(4, hudPixels(8 * scale));
  // A frame's width: the scaled size, narrowed to fit the window's width and, with several
  // players, a third of its height.
  float fw = std::min(kFrameWidth * scale, float(width - 2 * margin) / kRowAcross);
  // Four players in a window 600 high: 200 / (0.3 + 0.8 * 4) gives about 57 pixels a frame instead
  // of 72. One player would be allowed 181, so the other limits decide.
  fw = std::min(fw, float(height) / 3.0f / (kHeaderHeight + kRowHeight * float(game.players)));
  const int rowHeight = hudPixels(fw * kRowHeight);
  const int stripHeight = hudPixels(float(rowHeight) * kBallStrip);
  const int headerHeight = hudPixels(fw * kHeaderHeight);
  const int nameWidth = hudPixels(fw * kNameWidth);
  const int totalWidth = hudPixels(fw * kTotalWidth);
  // Each left edge is converted from the whole product rather than by adding up converted widths,
  // so rounding does not build up across the row. frameWidth takes the difference of two edges, so
  // neighbouring frames meet without a gap even when their widths differ by a pixel.
  auto frameX = [&](int f) { return nameWidth + hudPixels(fw * float(f)); };
  auto frameWidth = [&](int f) { return f == game::kFrames - 1 ? hudPixels(fw * kTenthWidth) : frameX(f + 1) - frameX(f); };
  const int sheetWidth = frameX(game::kFrames - 1) + hudPixels(fw * kTenthWidth) + totalWidth;
  const int sheetHeight = headerHeight + rowHeight * game.players;
  const int x0 = (width - sheetWidth) / 2;
  const int y0 = margin;
  // At least one pixel, or the grid would vanish at small scales.
  const int line = std::max(1, hudPixels(scale));

  const FontFace& headerFace = fittingFace(atlas, FontStyle::kRegular, float(headerHeight) * 0.8f);
  const FontFace& markFace = fittingFace(atlas, FontStyle::kBold, float(stripHeight) * 0.75f);
  const FontFace& totalFace = fittingFace(atlas, FontStyle::kBold, float(rowHeight - stripHeight) * 0.7f);
  const FontFace& nameFace = fittingFace(atlas, FontStyle::kBold, float(rowHeight) * 0.4f);

  TextList texts;
  // The background goes in first; the highlights and grid lines pushed later lie over it.
  list.items.push_back(HudRect{x0, y0, sheetWidth, sheetHeight, kSheet, 0});
  for (int f = 0; f < game::kFrames; ++f) {
    text(texts, std::to_string(f + 1), x0 + frameX(f) + frameWidth(f) / 2, centredTop(headerFace, y0, headerHeight),
         headerFace, kHeaderInk);
  }
  text(texts, "Total", x0 + sheetWidth - totalWidth / 2, centredTop(headerFace, y0, headerHeight), headerFace,
       kHeaderInk);

  for (int p = 0; p < game.players; ++p) {
    const game::PlayerRow& row = game.rows[p];
    const int top = y0 + headerHeight + rowHeight * p;
    // Once the game is over nobody is to bowl, so no row is highlighted.
    const bool current = !game.over && p == game.currentPlayer;
    if (current) {
      list.items.push_back(HudRect{x0, top, nameWidth, rowHeight, kCurrentPlayer, 0});
      list.items.push_back(
          HudRect{x0 + frameX(game.currentFrame), top, frameWidth(game.currentFrame), rowHeight, kCurrentFrame, 0});
    }
    // The grid as lines: the row's top, the foot of the ball boxes, the lines between the boxes;
    // the frames' sides run through every row and are drawn once, after the rows.
    const int tx = x0 + sheetWidth - totalWidth;
    list.items.push_back(HudRect{x0, top, sheetWidth, line, kGrid, 0});
    // Runs from the first frame to the total column only: the name and the total fill the full
    // height of their row.
    list.items.push_back(HudRect{x0 + frameX(0), top + stripHeight - line, tx - x0 - frameX(0), line, kGrid, 0});
    text(texts, "P" + std::to_string(p + 1), x0 + nameWidth / 2, centredTop(nameFace, top, rowHeight), nameFace, kInk);

    for (int f = 0; f < game::kFrames; ++f) {
      const game::Frame& frame = row.frames[f];
      const int fx = x0 + frameX(f);
      const int fwid = frameWidth(f);
      // The ball boxes along the top right: two, three in the tenth, each half a frame wide.
      const int boxes = f == game::kFrames - 1 ? 3 : 2;
      const int boxWidth = hudPixels(fw / 2);
      // A strike in frames 1 to 9 goes in the right-hand box, as sheets show it.
      const bool strikeRight = f < game::kFrames - 1 && frame.ballsBowled == 1 && frame.balls[0].symbol == 'X';
      for (int b = 0; b < boxes; ++b) {
        // Counted back from the frame's right edge, so any rounding remainder falls on the left.
        // With fw at 72 a box is 36 wide: offsets 0 and 36 in frames 1 to 9, and 0, 36 and 72 in
        // the tenth, which is 108 wide.
        const int bx = fx + fwid - boxWidth * (boxes - b);
        // The first box needs no line of its own; the frame's side serves.
        if (b > 0) list.items.push_back(HudRect{bx, top, line, stripHeight, kGrid, 0});
        // For a strike on the right, box 0 maps to ball -1 and stays empty, and box 1 maps to ball
        // 0, the X.
        const int ball = strikeRight ? b - 1 : b;
        if (ball < 0 || ball >= frame.ballsBowled) continue;
        const game::BallMark& mark = frame.balls[ball];
        if (mark.split) {
          // Inset by a line's width on every side, so the mark stays clear of the grid lines.
          list.items.push_back(HudRect{bx + line, top + line, boxWidth - 2 * line, stripHeight - 2 * line, kSplit,
                                       std::max(1, hudPixels(2 * scale))});
        }
        text(texts, markText(mark), bx + boxWidth / 2, centredTop(markFace, top, stripHeight), markFace,
             mark.split ? kSplit : kInk);
      }
      // Left blank while bonus rolls are due: after a strike and a 3, frame 1 has no total until
      // the next ball.
      if (frame.total) {
        text(texts, std::to_string(*frame.total), fx + fwid / 2,
             centredTop(totalFace, top + stripHeight, rowHeight - stripHeight), totalFace, kInk);
      }
    }
    text(texts, std::to_string(row.total), tx + totalWidth / 2, centredTop(nameFace, top, rowHeight), nameFace, kInk);
  }

  const int gridTop = y0 + headerHeight;
  const int gridBottom = y0 + sheetHeight;
  list.items.push_back(HudRect{x0, gridBottom - line, sheetWidth, line, kGrid, 0});
  for (int f = 0; f < game::kFrames; ++f) {
    // Starts below the header, so the frame numbers stand without lines between them.
    list.items.push_back(HudRect{x0 + frameX(f), gridTop, line, gridBottom - gridTop, kGrid, 0});
  }
  // The sheet's left side, the left of the total column, and the right side, drawn one line inward
  // to stay within the sheet.
  for (int edge : {x0, x0 + sheetWidth - totalWidth, x0 + sheetWidth - line}) {
    list.items.push_back(HudRect{edge, gridTop, line, gridBottom - gridTop, kGrid, 0});
  }

  int bottom = y0 + sheetHeight;
  if (game.over) {
    const FontFace& face = fittingFace(atlas, FontStyle::kBold, 22 * scale);
    const std::string words = "Game over \u2013 left click for a new game";
    // Measured before anything is placed, as the backing takes its width from the words.
    const int textWidth = measureText(face, words).width;
    const int pad = std::max(2, face.pixelSize / 3);
    const int top = bottom + margin;
    list.items.push_back(HudRect{width / 2 - textWidth / 2 - pad, top, textWidth + 2 * pad, face.lineHeight + pad,
                                 kOverBacking, 0});
    text(texts, words, width / 2, top + pad / 2, face, kOverText);
    bottom = top + face.lineHeight + pad;
  }
  appendTexts(list, texts);
  return bottom;
}

// Draws nothing unless a delivery ended within the last kFeedbackTicks. The panel's size is worked
// out in full before the first item is pushed, because its position and whether it fits depend on
// it.
void layoutDeliveryFeedback(const game::GameView& game, const FontAtlas& atlas, int width, int height, float scale,
                            int top, HudDrawList& list) {
  const game::DeliveryFeedback& last = game.last;
  // Shown for ticks 0 to 3999 after the delivery; serial 0 means none has been bowled.
  if (!game.on || last.serial == 0 || game.ticksSinceLast < 0 || game.ticksSinceLast >= game::kFeedbackTicks) return;
  const int margin = std::max(4, hudPixels(8 * scale));
  const FontFace& small = fittingFace(atlas, FontStyle::kRegular, 15 * scale);
  const FontFace& word = fittingFace(atlas, FontStyle::kBold, 34 * scale);
  const FontFace& count = fittingFace(atlas, FontStyle::kBold, 24 * scale);
  const FontFace& pin = fittingFace(atlas, FontStyle::kRegular, 22 * scale);

  char who[64];
  // The view counts from 0, people from 1: player 0, frame 9, ball 2 reads "P1 · frame 10, ball
  // 3".
  std::snprintf(who, sizeof who, "P%d \u00B7 frame %d, ball %d", last.player + 1, last.frame + 1, last.ball + 1);
  const char* mark = last.strike ? "STRIKE" : last.spare ? "SPARE" : last.split ? "SPLIT" : nullptr;
  std::string pins = last.pins == 1 ? "1 pin" : std::to_string(last.pins) + " pins";
  std::string shot;
  if (last.shot && last.shot->inGutter) {
    shot = "in the gutter";
  } else if (last.shot) {
    char line[64];
    const double angle = last.shot->entryAngle;
    // The arrow carries the sign, so the angle is printed without it. The 0.05 limit matches the
    // one decimal shown: 4.26 reads 4.3° with a left arrow, while -0.03 reads 0.0° with none.
    const char* arrow = angle > 0.05 ? " \u2190" : angle < -0.05 ? " \u2192" : "";
    std::snprintf(line, sizeof line, "board %d \u00B7 entry %.1f\u00B0%s", last.shot->board, std::fabs(angle), arrow);
    shot = line;
  }

  // The leave as the bowler sees it: the back row (7 to 10) on top, the head pin at the bottom.
  const int spacing = std::max(pin.pixelSize, hudPixels(24 * scale));
  const int rowStep = hudPixels(float(spacing) * 0.8f);
  const int diagramWidth = spacing * 4;
  // Four rows are three steps apart from first to last, plus the height of the last row's own
  // text.
  const int diagramHeight = rowStep * 3 + pin.lineHeight;

  const int pad = small.lineHeight * 2 / 3;
  int inner = std::max({measureText(small, who).width, measureText(count, pins).width, diagramWidth,
                        measureText(small, shot).width});
  if (mark) inner = std::max(inner, measureText(word, mark).width);
  const int panelWidth = inner + 2 * pad;
  // Must add up the same heights as the lineTop steps below; a line added in one place needs
  // adding in the other, or the text runs out of the panel.
  int panelHeight = pad + small.lineHeight + count.lineHeight + pad / 2 + diagramHeight + pad;
  if (mark) panelHeight += word.lineHeight;
  if (!shot.empty()) panelHeight += small.lineHeight;
  const int x = margin;
  // Moved up when the panel would pass the window's foot, but not above 0. With top 90, margin 8,
  // height 400 and a panel of 330, y is 62 rather than 98.
  const int y = std::min(top + margin, std::max(0, height - panelHeight - margin));
  // Leaves before the list is touched, so a panel too wide for the window adds no items.
  if (panelWidth > width) return;

  TextList texts;
  addPanel(list, x, y, panelWidth, panelHeight, scale);
  const int centre = x + panelWidth / 2;
  int lineTop = y + pad;
  text(texts, who, centre, lineTop, small, kPanelText);
  lineTop += small.lineHeight;
  if (mark) {
    text(texts, mark, centre, lineTop, word, last.split ? kSplitWord : kStrikeWord);
    lineTop += word.lineHeight;
  }
  text(texts, pins, centre, lineTop, count, kPanelText);
  lineTop += count.lineHeight + pad / 2;
  // The zeros only pad the rows. The inner loop stops at 4 - r entries, so has() is not called
  // with 0, which would shift by a negative amount.
  static constexpr int kRows[4][4] = {{7, 8, 9, 10}, {4, 5, 6, 0}, {2, 3, 0, 0}, {1, 0, 0, 0}};
  for (int r = 0; r < 4; ++r) {
    const int inRow = 4 - r;
    for (int k = 0; k < inRow; ++k) {
      const int number = kRows[r][k];
      // Centres each row, which sets the rows half a step apart like the pins. With a spacing of
      // 24, four pins sit at -36, -12, 12 and 36 from the centre and three at -24, 0 and 24.
      const int px0 = centre - (inRow - 1) * spacing / 2 + k * spacing;
      const bool standing = last.leave.has(number);
      text(texts, standing ? "\u25CF" : "\u25CB", px0, lineTop + r * rowStep, pin, standing ? kStanding : kDown);
    }
  }
  lineTop += diagramHeight;
  if (!shot.empty()) text(texts, shot, centre, lineTop, small, kPanelText);
  appendTexts(list, texts);
}

}  // namespace lanivox
