/*
 * Checks the overlay in three stages: what is to be shown for a given control state and replay,
 * where the layout puts it, and which pixels the CPU drawing then changes. Key presses and stored
 * settings go into the state, `describeHud` turns them into a frame, and `layoutHud` turns a frame
 * into rectangles and texts for one window size. The layout tests build their frames by hand, so
 * they do not depend on the key handling.
 */
#include "sim/hud/hud_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "sim/app/input_recording.h"
#include "sim/hud/describe_hud.h"
#include "tests/text/font_fixture.h"

namespace lanivox {
namespace {

// Keeps draw order. The pointers are good only as long as `list` lives unchanged.
std::vector<const HudText*> texts(const HudDrawList& list) {
  std::vector<const HudText*> found;
  for (const HudItem& item : list.items)
    if (const auto* t = std::get_if<HudText>(&item)) found.push_back(t);
  return found;
}

// Finds the first text in draw order that contains `part`, so a short part can match inside a
// longer text. Gives null when there is none, which callers must check before reading a position.
const HudText* textContaining(const HudDrawList& list, const std::string& part) {
  for (const HudText* t : texts(list))
    if (t->text.find(part) != std::string::npos) return t;
  return nullptr;
}

// Inside out until the first `add`, which then sets every edge; bounds of an empty list stay that
// way.
struct Bounds {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
  void add(int x, int y, int w, int h) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + w), y1 = std::max(y1, y + h);
  }
};

// Where the list's text puts glyphs, laid out as the drawing lays it out.
Bounds inkBounds(const HudDrawList& list) {
  Bounds b;
  for (const HudText* t : texts(list))
    for (const GlyphQuad& q : layoutText(bakedAtlas().face(t->style, t->pixelSize), t->text, t->x, t->y, t->align))
      b.add(q.x, q.y, q.width, q.height);
  return b;
}

// One outline around all rectangles together, gaps between them included.
Bounds rectBounds(const HudDrawList& list) {
  Bounds b;
  for (const HudItem& item : list.items)
    if (const auto* r = std::get_if<HudRect>(&item)) b.add(r->x, r->y, r->width, r->height);
  return b;
}

TEST(DescribeHud, NothingUnlessPausedOrAskedForHelp) {
  ControlState state;
  // Holds a pointer to `state`, so the same `sources` sees each later key press and stored value.
  const HudSources sources{&state};
  EXPECT_TRUE(describeHud(sources).empty());
  EXPECT_TRUE(describeHud(HudSources{}).empty());
  EXPECT_TRUE(layoutHud(describeHud(sources), bakedAtlas(), 1024, 768).empty());

  recordKeyDown(state, vk::kP);
  HudFrame paused = describeHud(sources);
  EXPECT_EQ(paused.captions, std::vector<std::string>{"PAUSED"});
  EXPECT_FALSE(paused.help);

  recordKeyUp(state, vk::kP);
  // The same key pauses and resumes, so the captions must be empty again while the help opened
  // next is shown.
  recordKeyDown(state, vk::kP);  // resumed
  recordKeyDown(state, vk::kF1);
  state.stepDivisor.store(7);
  state.cameraPitch.store(52.5f);
  const HudFrame help = describeHud(sources);
  EXPECT_TRUE(help.captions.empty());
  ASSERT_TRUE(help.help);
  EXPECT_EQ(help.help->stepDivisor, 7);
  EXPECT_EQ(help.help->cameraPitch, 52.5f);
  EXPECT_EQ(help.help->keys.size(), keyHelp().size());
}

TEST(DescribeHud, AReplayShownSaysSoAboveThePauseAndTheHelpGivesItsDivisorAndPitch) {
  // The replay is drawn with the pitch the delivery had (30°), the live view has another.
  ControlState state;
  state.cameraPitch.store(52.5f);
  ReplayCaption replay{false, 6, 30.0f};
  // `replay` is held by pointer too: changing `shown` below is enough to switch the replay on and
  // off.
  const HudSources sources{&state, nullptr, &replay};
  EXPECT_TRUE(describeHud(sources).empty());
  replay.shown = true;
  EXPECT_EQ(describeHud(sources).captions, std::vector<std::string>{"REPLAY"});
  recordKeyDown(state, vk::kP);
  recordKeyDown(state, vk::kF1);
  const HudFrame both = describeHud(sources);
  // The order is part of the check: captions are listed from top to bottom, the replay above the
  // pause.
  EXPECT_EQ(both.captions, (std::vector<std::string>{"REPLAY", "PAUSED"}));
  ASSERT_TRUE(both.help);
  // While a replay is shown its own divisor and pitch win over the live ones, 30 here and not
  // 52.5.
  EXPECT_EQ(both.help->stepDivisor, 6);
  EXPECT_EQ(both.help->cameraPitch, 30.0f);
  replay.shown = false;
  ASSERT_TRUE(describeHud(sources).help);
  EXPECT_EQ(describeHud(sources).help->cameraPitch, 52.5f) << "the live view's again";
}

TEST(HudLayout, TheHelpListsEveryKeyAndTheCurrentSettings) {
  const HudFrame frame{{}, HelpOverlay{keyHelp(), 7, 52.5f}};
  const HudDrawList list = layoutHud(frame, bakedAtlas(), 1024, 768);
  for (const KeyHelp& key : keyHelp()) {
    const HudText* name = textContaining(list, std::string(key.keys));
    const HudText* effect = textContaining(list, std::string(key.effect));
    ASSERT_TRUE(name) << key.keys;
    ASSERT_TRUE(effect) << key.effect;
    // Equal y puts a key and its effect on one row; the smaller x puts the key on the left.
    EXPECT_EQ(name->y, effect->y) << key.keys << ": one row";
    EXPECT_LT(name->x, effect->x);
  }
  for (const char* key : {"P", "F1", "Escape"}) EXPECT_TRUE(textContaining(list, key)) << key;
  EXPECT_TRUE(textContaining(list, "Slow-motion divisor: 7"));
  EXPECT_TRUE(textContaining(list, "52.5\u00B0"));
}

TEST(HudLayout, FitsTheWindowAndGrowsWithItFrom640x480To1600x1200) {
  const HudFrame frame{{"PAUSED"}, HelpOverlay{keyHelp(), 1, 45.0f}};
  int lastCaption = 0, lastText = 0;
  // Must run from small to large, since each size is compared with the one before. 1280x1024 is
  // the one window that is not 4:3.
  for (const auto& [w, h] : {std::pair{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}}) {
    const HudDrawList list = layoutHud(frame, bakedAtlas(), w, h);
    const Bounds ink = inkBounds(list);
    const Bounds boxes = rectBounds(list);
    EXPECT_GE(boxes.x0, 0) << w;
    EXPECT_GE(boxes.y0, 0) << w;
    EXPECT_LE(boxes.x1, w) << w;
    EXPECT_LE(boxes.y1, h) << w;
    // Every glyph lies on a box drawn under it.
    EXPECT_GE(ink.x0, boxes.x0) << w;
    EXPECT_GE(ink.y0, boxes.y0) << w;
    EXPECT_LE(ink.x1, boxes.x1) << w;
    EXPECT_LE(ink.y1, boxes.y1) << w;
    const HudText* caption = textContaining(list, "PAUSED");
    const HudText* row = textContaining(list, "quit");
    // Fatal because both are dereferenced next. It also shows the list has text, as empty bounds
    // would pass the comparisons above.
    ASSERT_TRUE(caption && row);
    const int captionSize = bakedAtlas().face(caption->style, caption->pixelSize).pixelSize;
    const int rowSize = bakedAtlas().face(row->style, row->pixelSize).pixelSize;
    EXPECT_GE(rowSize, 11) << w;
    EXPECT_GE(captionSize, lastCaption) << w;
    EXPECT_GE(rowSize, lastText) << w;
    // Sizes may stay equal between neighbouring windows but never shrink; the checks after the
    // loop make sure they have grown by the largest.
    lastCaption = captionSize, lastText = rowSize;
  }
  EXPECT_GT(lastCaption, 60);
  EXPECT_GT(lastText, 20);
}

TEST(HudLayout, PausedIsDrawnCentredNearTheTopAndNowhereElse) {
  const FontAtlas& a = bakedAtlas();
  // Has no white in it, so every pure white pixel counted below belongs to the caption.
  const Rgba background{0, 90, 0, 255};
  RgbaImage image(800, 600, background);
  drawHudList(image, layoutHud(HudFrame{{"PAUSED"}, {}}, a, 800, 600), a);
  // `left` and `right` start at the opposite sides, so the first white pixel sets both.
  int white = 0, changedBelow = 0, left = 800, right = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const Rgba p = image.at(x, y);
      if (p == Rgba{255, 255, 255, 255}) {
        ++white;
        left = std::min(left, x), right = std::max(right, x);
      }
      if (y > 200 && !(p == background)) ++changedBelow;
    }
  EXPECT_GT(white, 500);
  EXPECT_EQ(changedBelow, 0);
  // Half of 800 is 400; the 3 pixels leave room for glyphs whose ink is not symmetric.
  EXPECT_NEAR((left + right) / 2, 400, 3);
}

}  // namespace
}  // namespace lanivox
