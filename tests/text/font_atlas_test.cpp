/*
 * Tests the baked atlas as data (metrics, glyph rectangles, the choice of a face by size), then
 * the loader against files that are broken on purpose. The first tests share the one atlas that
 * bakedAtlas() loads and only read it. The loader tests work in a folder of their own, with a copy
 * of the real image beside a font.json written for the case. A refusal is an empty result together
 * with a message in `error`, and the tests look at both.
 */
#include "sim/text/font_atlas.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/text/font_fixture.h"

namespace lanivox {
namespace {

// The set sorts the sizes and drops duplicates, so front() is the smallest, back() the largest,
// and neighbours in the result are neighbouring sizes.
std::vector<int> sizesOf(const FontAtlas& atlas, FontStyle style) {
  std::set<int> sizes;
  for (const FontFace& f : atlas.faces())
    if (f.style == style) sizes.insert(f.pixelSize);
  return {sizes.begin(), sizes.end()};
}

TEST(FontAtlasTest, EveryFaceHoldsPrintableAsciiInsideTheAtlas) {
  const FontAtlas& atlas = bakedAtlas();
  ASSERT_GT(atlas.width(), 0);
  // One coverage value for each pixel. Both sides are widened before multiplying, so the product
  // is not limited to an int.
  EXPECT_EQ(atlas.coverage().size(), std::size_t(atlas.width()) * std::size_t(atlas.height()));
  for (const FontFace& f : atlas.faces()) {
    EXPECT_GT(f.ascender, 0);
    EXPECT_LT(f.descender, 0);
    // The descender is negative, so the subtraction adds the two: 8 and -2 need a line of at least
    // 10, or lines below each other would overlap.
    EXPECT_GE(f.lineHeight, f.ascender - f.descender);
    for (char32_t c = 0x20; c <= 0x7E; ++c) {
      // Must come before glyph(), which answers with '?' for a missing code point: the checks
      // below would then pass on the wrong glyph.
      ASSERT_TRUE(f.has(c)) << int(c) << " at " << f.pixelSize;
      const Glyph& g = f.glyph(c);
      EXPECT_GT(g.advance, 0);
      EXPECT_LE(g.x + g.width, atlas.width());
      EXPECT_LE(g.y + g.height, atlas.height());
    }
    // The glyph's rectangle holds ink: 'M' is solid somewhere.
    const Glyph& m = f.glyph(U'M');
    int solid = 0;
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) solid += atlas.coverageAt(m.x + x, m.y + y) > 200;
    EXPECT_GT(solid, 0) << f.pixelSize;
  }
  // A code point the atlas does not hold is drawn as '?'.
  const FontFace& f = atlas.face(FontStyle::kRegular, 16);
  EXPECT_FALSE(f.has(U'\u4E00'));
  EXPECT_EQ(f.glyph(U'\u4E00').advance, f.glyph(U'?').advance);
  // The same place in the atlas shows it is the very same glyph; two different ones could share an
  // advance.
  EXPECT_EQ(f.glyph(U'\u4E00').x, f.glyph(U'?').x);
}

TEST(FontAtlasTest, NoTwoGlyphsShareAtlasPixels) {
  std::vector<Glyph> placed;
  for (const FontFace& f : bakedAtlas().faces())
    for (char32_t c = 0x21; c <= 0x7E; ++c) placed.push_back(f.glyph(c));  // the space has no ink
  // Compares every pair once, across all faces and styles, since they share one picture.
  for (std::size_t i = 0; i < placed.size(); ++i)
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const Glyph &a = placed[i], &b = placed[j];
      // Apart means that one ends before the other begins on at least one axis. x + width is one
      // past the last column, so a glyph 4 wide at x 0 may touch one at x 4.
      const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                         b.y + b.height <= a.y;
      ASSERT_TRUE(apart) << i << " and " << j << " overlap at " << a.x << "," << a.y;
    }
}

TEST(FontAtlasTest, BothStylesAtSizesFromSmallToLargeAndTheNearestIsChosen) {
  const FontAtlas& atlas = bakedAtlas();
  for (FontStyle style : {FontStyle::kRegular, FontStyle::kBold}) {
    const std::vector<int> sizes = sizesOf(atlas, style);
    ASSERT_GE(sizes.size(), 4u);
    // Readable from a 640x480 screen's small print to a 1600x1200 screen's captions.
    EXPECT_LE(sizes.front(), 12);
    EXPECT_GE(sizes.back(), 64);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      EXPECT_EQ(atlas.face(style, float(sizes[i])).pixelSize, sizes[i]);
      EXPECT_EQ(atlas.face(style, float(sizes[i])).style, style);
      // The largest size has no larger neighbour to probe towards.
      if (i + 1 == sizes.size()) continue;
      // Probes either side of the midpoint: between 12 and 16, 13.6 must give 12 and 14.4 must
      // give 16. The exact middle is not pinned down.
      const float a = float(sizes[i]), b = float(sizes[i + 1]);
      EXPECT_EQ(atlas.face(style, a + 0.4f * (b - a)).pixelSize, sizes[i]);
      EXPECT_EQ(atlas.face(style, a + 0.6f * (b - a)).pixelSize, sizes[i + 1]);
    }
    // Sizes beyond either end take the end face rather than failing.
    EXPECT_EQ(atlas.face(style, 1.0f).pixelSize, sizes.front());
    EXPECT_EQ(atlas.face(style, 1000.0f).pixelSize, sizes.back());
  }
  // Bold is bolder: its 'l' covers more of the atlas than the regular one of the same size.
  const auto ink = [&](const FontFace& f) {
    const Glyph& g = f.glyph(U'l');
    int sum = 0;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) sum += atlas.coverageAt(g.x + x, g.y + y);
    return sum;
  };
  // Bold needs more than a quarter extra: against 400 for regular it must pass 500.
  EXPECT_GT(ink(atlas.face(FontStyle::kBold, 24)), ink(atlas.face(FontStyle::kRegular, 24)) * 5 / 4);
}

class BrokenAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("atlas-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
    // The loader looks for the image beside the metrics file, so the copy has to sit in this
    // folder. Overwriting matters when a run that was cut short left its folder behind.
    std::filesystem::copy_file(std::filesystem::path(LANIVOX_FONT_JSON).parent_path() / "font.png", dir_ / "font.png",
                               std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string write(const std::string& name, const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is handed to the loader.
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }
  std::filesystem::path dir_;
};

TEST_F(BrokenAtlasTest, RefusedWithTheReason) {
  std::ifstream real(LANIVOX_FONT_JSON, std::ios::binary);
  // The extra parentheses round the first argument keep this from being read as a function
  // declaration.
  const std::string good((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
  const std::string face = R"({"style":"regular","pixelSize":10,"ascender":8,"descender":-2,"lineHeight":12,)";
  const std::string bold = R"({"style":"bold","pixelSize":10,"ascender":8,"descender":-2,"lineHeight":12,)";
  // A glyph row begins with the code point (63 is '?'), then x, y, width and height in the atlas.
  const std::string glyphQ = R"("glyphs":[[63,0,0,4,4,0,4,5]],"kerning":[]})";
  const FontAtlas& baked = bakedAtlas();
  // States the image's true size, so the cases built on it get past the size check and reach the
  // check they are meant for.
  const std::string header = R"({"image":"font.png","width":)" + std::to_string(baked.width()) +
                             R"(,"height":)" + std::to_string(baked.height()) + R"(,"faces":[)";
  // Starts 8 pixels before the right edge and is 20 wide, so it ends 12 past it.
  const std::string pastRightEdge = "[63," + std::to_string(baked.width() - 8) + ",0,20,4,0,4,5]";
  // Corners so far out that adding the size to them would pass the largest int.
  const std::string farRight = "[63,2147483647,0,1,4,0,4,5]";
  const std::string farDown = "[63,0,2147483647,4,1,0,4,5]";
  const struct {
    std::string json;
    std::string reason;
  } cases[] = {
      {good.substr(0, good.size() / 2), "parse"},
      {R"({"image":"none.png","width":1,"height":1,"faces":[]})", "none.png"},
      {R"({"image":"font.png","width":16,"height":16,"faces":[]})", "not the size"},
      {header + face + R"("glyphs":[)" + pastRightEdge + R"(],"kerning":[]}]})", "outside"},
      {header + face + R"("glyphs":[)" + farRight + R"(],"kerning":[]}]})", "outside"},
      {header + face + R"("glyphs":[)" + farDown + R"(],"kerning":[]}]})", "outside"},
      {header + face + R"("glyphs":[],"kerning":[]}]})",
       "'?'"},
      {header + face + glyphQ + "]}", "no bold face"},
      {header + face + glyphQ + "," + bold + glyphQ + "]}",
       ""},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto atlas = FontAtlas::load(write("font.json", c.json), error);
    if (c.reason.empty()) {
      EXPECT_TRUE(atlas) << error;
    } else {
      EXPECT_FALSE(atlas) << c.json;
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
  }
  std::string error;
  EXPECT_FALSE(FontAtlas::load((dir_ / "missing.json").string(), error));
  EXPECT_NE(error.find("missing.json"), std::string::npos);
}

// A FIFO as the metrics or as the image is refused at once, never waited on (a wait shows as
// this suite's timeout).
TEST_F(BrokenAtlasTest, AFifoIsRefusedWithoutWaiting) {
  // Opening a FIFO to read normally blocks until something opens it to write, and nothing here
  // does.
  ASSERT_EQ(::mkfifo((dir_ / "fifo.json").c_str(), 0644), 0);
  std::string error;
  EXPECT_FALSE(FontAtlas::load((dir_ / "fifo.json").string(), error));
  EXPECT_EQ(error, (dir_ / "fifo.json").string() + ": cannot open: a FIFO, not a regular file");

  // mkfifo fails if the name exists, so the copied image has to go first.
  std::filesystem::remove(dir_ / "font.png");
  ASSERT_EQ(::mkfifo((dir_ / "font.png").c_str(), 0644), 0);
  std::ifstream real(LANIVOX_FONT_JSON, std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
  // The metrics are a good regular file this time, so loading gets as far as the image.
  EXPECT_FALSE(FontAtlas::load(write("font.json", good), error));
  EXPECT_EQ(error, (dir_ / "font.png").string() + ": a FIFO, not a regular file");
}

}  // namespace
}  // namespace lanivox
