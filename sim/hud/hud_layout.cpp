/*
 * Turns the description of a frame into rectangles and text in window pixels, without drawing
 * them. layoutHud picks one scale and runs the parts from the top down: the bottom of the score
 * sheet limits where captions start, and the bottom of the captions is where the key list would
 * rather begin. All parts append to one list drawn in order, so the key list comes last and lies
 * over the rest.
 */
#include "sim/hud/hud_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sim/hud/game_sheet_layout.h"

namespace lanivox {
namespace {

constexpr Rgba kCaptionBacking{0, 0, 0, 150};
constexpr Rgba kCaptionText{255, 255, 255, 255};
constexpr Rgba kTitle{255, 210, 80, 255};
constexpr Rgba kKeyName{255, 230, 140, 255};
constexpr Rgba kSetting{150, 220, 255, 255};

constexpr float kCaptionSize = 64;  // pixels at a scale of 1
constexpr float kHelpTextSize = 18;
constexpr float kHelpTitleSize = 26;


// Returns the bottom of the last caption; the first goes no higher than `top`.
int layoutCaptions(const HudFrame& frame, const FontAtlas& atlas, int width, int height, float scale, int top,
                   HudDrawList& list) {
  // The atlas may return a face of another size than asked, so the spacing below follows the
  // face's own pixelSize.
  const FontFace& face = atlas.face(FontStyle::kBold, std::max(kCaptionSize * scale, kSmallestText));
  const int pad = std::max(2, face.pixelSize / 4);
  int y = std::max(hudPixels(float(height) * 0.1f), top);
  for (const std::string& caption : frame.captions) {
    const int textWidth = measureText(face, caption).width;
    list.items.push_back(HudRect{width / 2 - textWidth / 2 - pad, y - pad / 2, textWidth + 2 * pad,
                                 face.lineHeight + pad, kCaptionBacking, 0});
    list.items.push_back(HudText{caption, width / 2, y, FontStyle::kBold, float(face.pixelSize), kCaptionText,
                                 TextAlign::kCentre});
    // Leaves half a pad between backings: with a pad of 16, one ends 8 below its text line and the
    // next starts 8 above its own, 24 further down than the line height alone.
    y += face.lineHeight + pad * 3 / 2;
  }
  // Without captions this is still the starting y, which layoutHelp then receives as its `top`.
  return y;
}

std::string formatSettings(const HelpOverlay& help) {
  char line[160];
  std::snprintf(line, sizeof line,
                "Slow-motion divisor: %d (a physics step every %d ms)\nView pitch: %.1f\u00B0 (0 level, 90 straight down)",
                help.stepDivisor, help.stepDivisor, static_cast<double>(help.cameraPitch));
  return line;
}

void layoutHelp(const HelpOverlay& help, const FontAtlas& atlas, int width, int height, float scale, int top,
                HudDrawList& list) {
  const std::string title = "Keys";
  const std::string settings = formatSettings(help);
  // The largest size whose panel fits the window's width.
  float size = std::max(kHelpTextSize * scale, kSmallestText);
  const FontFace* keyFace = nullptr;
  const FontFace* textFace = nullptr;
  int keyWidth = 0, panelWidth = 0, pad = 0, inset = 0, gap = 0;
  // Measures everything at one size and shrinks by 0.85 until the panel fits with 8 pixels to
  // spare: 18, 15.3, 13.0, 11.05, then 11. The clamp to kSmallestText guarantees an end; at that
  // size the panel is taken even if too wide.
  for (;;) {
    keyFace = &atlas.face(FontStyle::kBold, size);
    textFace = &atlas.face(FontStyle::kRegular, size);
    keyWidth = 0;
    int effectWidth = measureText(*textFace, settings).width;
    for (const KeyHelp& key : help.keys) {
      keyWidth = std::max(keyWidth, measureText(*keyFace, key.keys).width);
      effectWidth = std::max(effectWidth, measureText(*textFace, key.effect).width);
    }
    pad = textFace->lineHeight;
    inset = pad * 2 / 3;
    gap = textFace->pixelSize;
    panelWidth = 2 * inset + keyWidth + gap + effectWidth;
    if (panelWidth <= width - 8 || size <= kSmallestText) break;
    size = std::max(size * 0.85f, kSmallestText);
  }
  const FontFace& titleFace = atlas.face(FontStyle::kBold, size * kHelpTitleSize / kHelpTextSize);
  const int row = textFace->lineHeight;
  const int settingsHeight = measureText(*textFace, settings).height;
  // This sum must match the steps `line` takes below; a row or gap added there has to be added
  // here too.
  const int panelHeight = inset + titleFace.lineHeight + row / 2 + row * int(help.keys.size()) + row / 2 +
                          settingsHeight + inset;
  const int x = (width - panelWidth) / 2;
  // Centred, but below the captions where the window leaves room for both.
  int y = (height - panelHeight) / 2;
  // In a 768-high window a 500-high panel centres at 134; with captions ending at 200 it moves
  // down to 200, as 700 still fits. A 600-high one would end at 800, so it stays centred at 84,
  // over the captions.
  if (y < top && top + panelHeight <= height) y = top;

  addPanel(list, x, y, panelWidth, panelHeight, scale);
  int line = y + inset;
  list.items.push_back(HudText{title, width / 2, line, FontStyle::kBold, float(titleFace.pixelSize), kTitle,
                               TextAlign::kCentre});
  line += titleFace.lineHeight + row / 2;
  const int keyX = x + inset;
  const int effectX = keyX + keyWidth + gap;
  for (const KeyHelp& key : help.keys) {
    list.items.push_back(HudText{std::string(key.keys), keyX, line, FontStyle::kBold, float(keyFace->pixelSize),
                                 kKeyName, TextAlign::kLeft});
    list.items.push_back(HudText{std::string(key.effect), effectX, line, FontStyle::kRegular,
                                 float(textFace->pixelSize), kPanelText, TextAlign::kLeft});
    line += row;
  }
  line += row / 2;
  list.items.push_back(HudText{settings, keyX, line, FontStyle::kRegular, float(textFace->pixelSize), kSetting,
                               TextAlign::kLeft});
}

}  // namespace

// The smaller ratio wins so that content fits both ways: 1280x720 gives min(1.25, 0.9375) =
// 0.9375.
float hudScale(int width, int height) {
  return std::max(0.25f, std::min(float(width) / 1024.0f, float(height) / 768.0f));
}

HudDrawList layoutHud(const HudFrame& frame, const FontAtlas& atlas, int width, int height) {
  HudDrawList list;
  if (frame.empty() || width <= 0 || height <= 0) return list;
  const float scale = hudScale(width, height);
  // The score sheet across the top; the captions below it.
  const int sheetBottom = frame.game ? layoutGameSheet(*frame.game, atlas, width, height, scale, list) : 0;
  // A sheetBottom of 0 means no sheet was placed, so the 8-pixel gap is left out too.
  const int captionsBottom =
      layoutCaptions(frame, atlas, width, height, scale, sheetBottom > 0 ? sheetBottom + 8 : 0, list);
  if (frame.game) layoutDeliveryFeedback(*frame.game, atlas, width, height, scale, sheetBottom, list);
  if (frame.help) layoutHelp(*frame.help, atlas, width, height, scale, captionsBottom, list);
  return list;
}

}  // namespace lanivox
