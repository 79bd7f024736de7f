/*
 * Checks the draw lists of the score sheet and of the feedback after a delivery, without drawing a
 * pixel. Rolls go through a real game to a view, a layout function turns the view into rectangles
 * and texts, and the helpers pull these out again to compare words, colours and positions. The
 * atlas given to the layout also measures the glyphs afterwards, so both sides speak of the same
 * faces. Checks by rectangle index rest on draw order: the sheet's background comes first, the
 * highlights after it.
 */
#include "sim/hud/game_sheet_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "sim/hud/describe_hud.h"
#include "sim/hud/hud_layout.h"
#include "tests/text/font_fixture.h"

namespace lanivox {
namespace {

// The game itself decides whose ball comes next, so callers list the rolls interleaved by frame,
// not player by player. A refused roll fails the test but does not stop the loop.
game::GameView viewAfter(int players, const std::vector<std::pair<int, bool>>& rolls) {
  game::Game g(players);
  for (const auto& [pins, split] : rolls) EXPECT_EQ(g.roll(pins, split), game::RollError::kNone);
  return game::viewOf(g);
}

// Two players, frame 3 under way: P1 X, (8)1, 7; P2 5/ 3 6.
game::GameView twoPlayers() {
  // The strike ends P1's frame in one ball, so both fives are P2's; 8 and 1 go to P1, 3 and 6 to
  // P2, and the last 7 opens P1's frame 3.
  return viewAfter(2, {{10, false}, {5, false}, {5, false}, {8, true}, {1, false}, {3, false}, {6, false}, {7, false}});
}

// The pointers lead into `list`, which must outlive them and stay unchanged while they are in use.
std::vector<const HudText*> texts(const HudDrawList& list) {
  std::vector<const HudText*> found;
  for (const HudItem& item : list.items)
    if (const auto* t = std::get_if<HudText>(&item)) found.push_back(t);
  return found;
}

// A multiset, since the same text can rightly appear twice: "3" is both a column header and P2's
// ball.
std::multiset<std::string> textSet(const HudDrawList& list) {
  std::multiset<std::string> set;
  for (const HudText* t : texts(list)) set.insert(t->text);
  return set;
}

// Starts inside out, so the first `add` sets all four edges. A box nothing was added to is held by
// every other, so a text without glyphs passes `holds`.
struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
  void add(int x, int y, int w, int h) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + w), y1 = std::max(y1, y + h);
  }
  bool holds(const Box& b) const { return b.x0 >= x0 && b.y0 >= y0 && b.x1 <= x1 && b.y1 <= y1; }
};

Box inkOf(const HudText& t) {
  Box b;
  for (const GlyphQuad& q : layoutText(bakedAtlas().face(t.style, t.pixelSize), t.text, t.x, t.y, t.align))
    b.add(q.x, q.y, q.width, q.height);
  return b;
}

// The filled rectangles but the grid's lines, the first being the sheet's own background.
std::vector<HudRect> fills(const HudDrawList& list) {
  // Anything at most 4 pixels thick in one direction counts as a grid line. List order is kept,
  // because the tests pick highlights by index.
  std::vector<HudRect> found;
  for (const HudItem& item : list.items)
    if (const auto* r = std::get_if<HudRect>(&item); r && r->outline == 0 && r->width > 4 && r->height > 4)
      found.push_back(*r);
  return found;
}

// Equality works both ways: a missing mark fails, and so does a stray or doubled text.
TEST(GameSheet, ShowsEveryMarkAndKnownTotalAndNothingElse) {
  const game::GameView view = twoPlayers();
  HudDrawList list;
  layoutGameSheet(view, bakedAtlas(), 1024, 768, 1.0f, list);
  std::multiset<std::string> expected = {"Total"};
  for (int f = 1; f <= 10; ++f) expected.insert(std::to_string(f));
  for (int p = 0; p < view.players; ++p) {
    expected.insert("P" + std::to_string(p + 1));
    expected.insert(std::to_string(view.rows[p].total));
    for (const game::Frame& frame : view.rows[p].frames) {
      for (int b = 0; b < frame.ballsBowled; ++b) expected.insert(std::string(1, frame.balls[b].symbol));
      // A frame still waiting for balls has no total: P1's 7 in frame 3 adds a mark and no sum.
      if (frame.total) expected.insert(std::to_string(*frame.total));
    }
  }
  EXPECT_EQ(textSet(list), expected);
  // P1: X, 8 1 (a split), 7; P2: 5 / 3 6 — frame 1 of P1 waits for nothing, 19 after it.
  EXPECT_EQ(view.rows[0].frames[0].total, 19);
  EXPECT_EQ(expected.count("X"), 1u);
  // The split's count stands out from the other marks.
  const HudText* eight = nullptr;
  const HudText* seven = nullptr;
  // The last match wins, so the header's 8 and 7, which come first in the list, give way to the
  // ball marks.
  for (const HudText* t : texts(list)) {
    if (t->text == "8") eight = t;
    if (t->text == "7") seven = t;
  }
  ASSERT_TRUE(eight && seven);
  EXPECT_FALSE(eight->colour == seven->colour);
}

TEST(GameSheet, HighlightsTheCurrentPlayerAndFrameUntilTheGameIsOver) {
  const game::GameView view = twoPlayers();  // P1 to bowl frame 3, ball 2
  ASSERT_EQ(view.currentPlayer, 0);
  // Counted from 0: index 2 is the column headed 3.
  ASSERT_EQ(view.currentFrame, 2);
  HudDrawList list;
  layoutGameSheet(view, bakedAtlas(), 1024, 768, 1.0f, list);
  const std::vector<HudRect> filled = fills(list);
  ASSERT_EQ(filled.size(), 3u) << "the sheet, the player's name and the frame";
  const HudText* p1 = nullptr;
  const HudText* three = nullptr;
  for (const HudText* t : texts(list)) {
    if (t->text == "P1") p1 = t;
    if (t->text == "3" && !three) three = t;  // the header's 3 comes first
  }
  ASSERT_TRUE(p1 && three);
  for (const HudRect& highlight : {filled[1], filled[2]}) {
    const Box name = inkOf(*p1);
    EXPECT_LE(highlight.y, name.y0);
    EXPECT_GE(highlight.y + highlight.height, name.y1) << "both on P1's row";
  }
  EXPECT_LE(filled[1].x, inkOf(*p1).x0);
  EXPECT_LE(filled[2].x, three->x);
  EXPECT_GT(filled[2].x + filled[2].width, three->x) << "under frame 3";

  // Nine strikes and three more in the tenth frame finish a one-player game, which is what makes
  // the highlights go.
  std::vector<std::pair<int, bool>> perfect(12, {10, false});
  HudDrawList over;
  const int bottom = layoutGameSheet(viewAfter(1, perfect), bakedAtlas(), 1024, 768, 1.0f, over);
  // Used as yes or no, because the tenth frame's total and the row's total can both read 300.
  EXPECT_TRUE(textSet(over).count("300"));
  bool told = false;
  for (const HudText* t : texts(over)) told = told || t->text.find("new game") != std::string::npos;
  EXPECT_TRUE(told) << "the way to a new game is shown";
  EXPECT_EQ(fills(over).size(), 2u) << "the sheet and the game-over line's backing; no highlight";
  EXPECT_GT(bottom, 0);
}

TEST(GameSheet, FitsAndStaysReadableFrom640x480To1600x1200) {
  // Valid for either number of players: one player bowls X, 7/ and 9; with four, P1 has the X, P2
  // the spare and P3 the 9.
  const std::vector<std::pair<int, bool>> some = {{10, false}, {7, false}, {3, false}, {9, false}};
  for (int players : {1, 4}) {
    // Starts again for each number of players, as marks are only compared between windows of one
    // sheet. The sizes must therefore run from small to large.
    int lastMark = 0;
    for (const auto& [w, h] : {std::pair{640, 480}, {800, 600}, {1024, 768}, {1600, 1200}}) {
      SCOPED_TRACE(std::to_string(players) + " players at " + std::to_string(w) + "x" + std::to_string(h));
      const game::GameView view = viewAfter(players, some);
      HudDrawList list;
      const int bottom = layoutGameSheet(view, bakedAtlas(), w, h, hudScale(w, h), list);
      const HudRect sheet = fills(list).front();
      EXPECT_GE(sheet.x, 0);
      EXPECT_LE(sheet.x + sheet.width, w);
      EXPECT_LE(bottom, h * 4 / 10) << "the pins stay in sight";
      Box area;
      area.add(sheet.x, sheet.y, sheet.width, sheet.height);
      int smallest = 1 << 30;
      for (const HudText* t : texts(list)) {
        EXPECT_TRUE(area.holds(inkOf(*t))) << "'" << t->text << "' runs off the sheet";
        // Takes the size of the face the atlas hands back, which is what gets drawn, not the size
        // the layout asked for.
        smallest = std::min(smallest, bakedAtlas().face(t->style, t->pixelSize).pixelSize);
      }
      EXPECT_GE(smallest, 11);
      // Each ball box's mark stays inside its box: half a frame, a tenth of the row's width.
      const HudText* x = nullptr;
      for (const HudText* t : texts(list)) if (t->text == "X") x = t;
      ASSERT_TRUE(x);
      // Whole-number division: a 520-pixel sheet allows an X 20 pixels wide.
      EXPECT_LE(inkOf(*x).x1 - inkOf(*x).x0, sheet.width / 26);
      const int mark = bakedAtlas().face(x->style, x->pixelSize).pixelSize;
      EXPECT_GE(mark, lastMark) << "grows with the window";
      lastMark = mark;
    }
    EXPECT_GT(lastMark, 18);
  }
}

// Writes `last` over what the roll of 9 left in the view, so the pins, leave and shot under test
// need not agree with that roll.
game::GameView withDelivery(game::DeliveryFeedback last, std::int32_t ticksSince) {
  game::GameView view = viewAfter(1, {{9, false}});
  last.serial = 1;
  view.last = last;
  view.ticksSinceLast = ticksSince;
  return view;
}

TEST(DeliveryFeedback, ShownForAFewSecondsWithTheLeaveAndTheShot) {
  game::DeliveryFeedback split;
  split.pins = 8;
  // Pin n is bit n - 1. Two pins stand, hence two filled dots and eight hollow ones below.
  split.leave = game::PinSet::fromBits((1 << 6) | (1 << 9));  // 7-10
  split.split = true;
  split.shot = game::ShotReading{false, 3.0f, 18, 2.54};
  HudDrawList list;
  layoutDeliveryFeedback(withDelivery(split, 10), bakedAtlas(), 1024, 768, 1.0f, 100, list);
  const std::multiset<std::string> shown = textSet(list);
  EXPECT_EQ(shown.count("SPLIT"), 1u);
  EXPECT_EQ(shown.count("8 pins"), 1u);
  EXPECT_EQ(shown.count("\u25CF"), 2u) << "the standing pins filled";
  EXPECT_EQ(shown.count("\u25CB"), 8u) << "the others hollow";
  EXPECT_EQ(shown.count("board 18 \u00B7 entry 2.5\u00B0 \u2190"), 1u) << "moving left, toward the 1-3 pocket";
  EXPECT_EQ(shown.count("P1 \u00B7 frame 1, ball 1"), 1u);
  for (const HudItem& item : list.items)
    if (const auto* r = std::get_if<HudRect>(&item)) {
      EXPECT_GE(r->y, 100) << "under the sheet";
    }

  struct Case {
    bool strike, spare;
    int pins;
    const char* word;
    const char* count;
  };
  for (const Case& c : {Case{true, false, 10, "STRIKE", "10 pins"}, Case{false, true, 1, "SPARE", "1 pin"}}) {
    game::DeliveryFeedback d;
    d.strike = c.strike;
    d.spare = c.spare;
    d.pins = c.pins;
    // The sign turns into the arrow and the number is shown without it: -3.0 reads 3.0° with an
    // arrow to the right.
    d.shot = game::ShotReading{false, -1.0f, 21, -3.0};
    HudDrawList l;
    layoutDeliveryFeedback(withDelivery(d, 0), bakedAtlas(), 640, 480, hudScale(640, 480), 60, l);
    EXPECT_EQ(textSet(l).count(c.word), 1u);
    EXPECT_EQ(textSet(l).count(c.count), 1u);
    EXPECT_EQ(textSet(l).count("\u25CB"), 10u);
    EXPECT_EQ(textSet(l).count("board 21 \u00B7 entry 3.0\u00B0 \u2192"), 1u);
  }

  game::DeliveryFeedback gutter;
  gutter.shot = game::ShotReading{true, 23.0f, 0, 0.0};
  HudDrawList g;
  layoutDeliveryFeedback(withDelivery(gutter, 0), bakedAtlas(), 1024, 768, 1.0f, 100, g);
  EXPECT_EQ(textSet(g).count("in the gutter"), 1u);
  EXPECT_EQ(textSet(g).count("0 pins"), 1u);

  // The limit itself is already too late: feedback shows only while fewer than `kFeedbackTicks`
  // have passed.
  for (std::int32_t late : {game::kFeedbackTicks, game::kFeedbackTicks + 5000}) {
    HudDrawList gone;
    layoutDeliveryFeedback(withDelivery(split, late), bakedAtlas(), 1024, 768, 1.0f, 100, gone);
    EXPECT_TRUE(gone.empty()) << late;
  }
  HudDrawList none;
  layoutDeliveryFeedback(viewAfter(1, {}), bakedAtlas(), 1024, 768, 1.0f, 100, none);
  EXPECT_TRUE(none.empty()) << "no delivery yet";
}

TEST(GameSheet, DescribedWhileAGameIsOnWithTheCaptionsBelowIt) {
  ControlState state;
  game::GameView off;
  EXPECT_TRUE(describeHud(HudSources{&state, &off}).empty());
  const game::GameView on = twoPlayers();
  const HudFrame frame = describeHud(HudSources{&state, &on});
  ASSERT_TRUE(frame.game);
  EXPECT_EQ(frame.game->players, 2);
  HudFrame paused = frame;
  paused.captions.push_back("PAUSED");
  HudDrawList sheetOnly;
  // Measured at scale 1.0, so `bottom` speaks for the sheet inside `layoutHud` only while that
  // uses the same scale for this window.
  const int bottom = layoutGameSheet(on, bakedAtlas(), 1024, 768, 1.0f, sheetOnly);
  const HudDrawList list = layoutHud(paused, bakedAtlas(), 1024, 768);
  // Counted so that the position check cannot pass by never meeting the caption.
  int captions = 0;
  for (const HudText* t : texts(list)) {
    if (t->text != "PAUSED") continue;
    ++captions;
    EXPECT_GE(t->y, bottom);
  }
  EXPECT_EQ(captions, 1);
}

}  // namespace
}  // namespace lanivox
