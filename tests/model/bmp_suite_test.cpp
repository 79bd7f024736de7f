// The BMP loader against the BMP Suite, plus the size checks and the row layout it hands back.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "sim/model/bmp_loader.h"
#include "sim/model/format/bmp_writer.h"

namespace lanivox {
namespace {

std::string suitePath(const std::string& name) { return std::string(LANIVOX_TEST_DATA_DIR) + "/bmp/" + name; }

// One suite picture, named with its subfolder, and whether loadBmp is expected to return an image
// for it.
struct SuiteFile {
  const char* name;
  bool decodes;
};

// Measured with SDL 2.26: SDL refuses bit fields that match none of its pixel formats
// (rgb32bf, rgb32-111110, rgb32h52, rgba32, rgba32h56, rgb16-231), embedded JPEG and PNG, and
// the OS/2 2.x 16-colour variant; it is lenient with damaged headers in bad/.
const SuiteFile kSuite[] = {
    {"good/pal1.bmp", true},          {"good/pal1bg.bmp", true},       {"good/pal1wb.bmp", true},
    {"good/pal4.bmp", true},          {"good/pal4rle.bmp", true},      {"good/pal8-0.bmp", true},
    {"good/pal8.bmp", true},          {"good/pal8nonsquare.bmp", true}, {"good/pal8os2.bmp", true},
    {"good/pal8rle.bmp", true},       {"good/pal8topdown.bmp", true},  {"good/pal8v4.bmp", true},
    {"good/pal8v5.bmp", true},        {"good/pal8w124.bmp", true},     {"good/pal8w125.bmp", true},
    {"good/pal8w126.bmp", true},      {"good/rgb16-565.bmp", true},    {"good/rgb16-565pal.bmp", true},
    {"good/rgb16.bmp", true},         {"good/rgb24.bmp", true},        {"good/rgb24pal.bmp", true},
    {"good/rgb32.bmp", true},         {"good/rgb32bf.bmp", false},

    {"questionable/pal1p1.bmp", true},          {"questionable/pal2.bmp", true},
    {"questionable/pal4rletrns.bmp", true},     {"questionable/pal8offs.bmp", true},
    {"questionable/pal8os2sp.bmp", true},       {"questionable/pal8os2v2-16.bmp", false},
    {"questionable/pal8os2v2.bmp", true},       {"questionable/pal8oversizepal.bmp", true},
    {"questionable/pal8rletrns.bmp", true},     {"questionable/rgb16-231.bmp", false},
    {"questionable/rgb24jpeg.bmp", false},      {"questionable/rgb24largepal.bmp", true},
    {"questionable/rgb24lprof.bmp", true},      {"questionable/rgb24png.bmp", false},
    {"questionable/rgb24prof.bmp", true},       {"questionable/rgb32-111110.bmp", false},
    {"questionable/rgb32bf-xbgr.bmp", true},    {"questionable/rgb32fakealpha.bmp", true},
    {"questionable/rgb32h52.bmp", false},       {"questionable/rgba16-4444.bmp", true},
    {"questionable/rgba32.bmp", false},         {"questionable/rgba32abf.bmp", true},
    {"questionable/rgba32h56.bmp", false},

    {"bad/badbitcount.bmp", false},   {"bad/badbitssize.bmp", true},   {"bad/baddens1.bmp", true},
    {"bad/baddens2.bmp", true},       {"bad/badfilesize.bmp", true},   {"bad/badheadersize.bmp", true},
    {"bad/badpalettesize.bmp", true}, {"bad/badplanes.bmp", true},     {"bad/badrle.bmp", true},
    {"bad/badwidth.bmp", false},      {"bad/pal8badindex.bmp", false}, {"bad/reallybig.bmp", false},
    {"bad/rletopdown.bmp", true},     {"bad/shortfile.bmp", false},
};

TEST(BmpSuite, EachFileDecodesOrIsRefusedAsMeasured) {
  for (const SuiteFile& f : kSuite) {
    std::optional<BmpImage> image = loadBmp(suitePath(f.name).c_str());
    // Checks both directions: a file that starts to decode fails the test just as one that stops
    // decoding does. A change in the decoding library's behaviour therefore shows up here, and the
    // table has to follow.
    EXPECT_EQ(image.has_value(), f.decodes) << f.name;
    if (!image) continue;
    EXPECT_GT(image->width, 0) << f.name;
    EXPECT_GT(image->height, 0) << f.name;
    // Three bytes a pixel with no padding between rows: 5 by 3 pixels make 45 bytes. The product
    // is formed in int, which has room for it at the pixel limit tested further down, 3 * 4096 *
    // 4096 = 50,331,648.
    EXPECT_EQ(image->pixels.size(), std::size_t(3 * image->width * image->height)) << f.name;
  }
}

// Gives the largest gap between two pictures in any colour byte, or nothing if either fails to
// load or their sizes differ, so that a failure cannot pass for a difference of 0.
std::optional<int> largestDifference(const std::string& a, const std::string& b) {
  std::optional<BmpImage> x = loadBmp(suitePath(a).c_str());
  std::optional<BmpImage> y = loadBmp(suitePath(b).c_str());
  if (!x || !y || x->width != y->width || x->height != y->height) return std::nullopt;
  int largest = 0;
  // The bytes are promoted to int before the subtraction, so 10 - 250 is -240 and counts as 240
  // instead of wrapping round. Indexing y with x's length relies on the size check above.
  for (std::size_t i = 0; i < x->pixels.size(); ++i) largest = std::max(largest, std::abs(x->pixels[i] - y->pixels[i]));
  return largest;
}

TEST(BmpSuite, VariantsOfOnePictureDecodeToTheSamePixels) {
  // The suite draws one picture many ways: every storage variant must land on the same rows
  // in the same order (top-down, RLE, OS/2 headers, 32-bit, palettes beside 24-bit data).
  const struct {
    const char* file;
    const char* reference;
    // Largest gap allowed per colour byte. Variants that store the same colours must match
    // exactly. 16-bit pixels keep as few as 5 bits a channel, and losing the low 3 bits can cost
    // up to 7: 183 would become 176. A palette picture only approximates the 24-bit one, hence the
    // wide margin there.
    int tolerance;
  } cases[] = {
      {"good/rgb24pal.bmp", "good/rgb24.bmp", 0},  {"good/rgb32.bmp", "good/rgb24.bmp", 0},
      {"good/rgb16-565.bmp", "good/rgb24.bmp", 7}, {"good/rgb16.bmp", "good/rgb24.bmp", 7},
      {"good/pal8topdown.bmp", "good/pal8.bmp", 0}, {"good/pal8rle.bmp", "good/pal8.bmp", 0},
      {"good/pal8os2.bmp", "good/pal8.bmp", 0},    {"good/pal8v5.bmp", "good/pal8.bmp", 0},
      {"good/pal4rle.bmp", "good/pal4.bmp", 0},    {"good/pal1wb.bmp", "good/pal1.bmp", 0},
      {"good/pal8.bmp", "good/rgb24.bmp", 50},
  };
  for (const auto& c : cases) {
    std::optional<int> difference = largestDifference(c.file, c.reference);
    // Tests whether there is a value at all, not what it is: a difference of 0 passes.
    ASSERT_TRUE(difference) << c.file;
    EXPECT_LE(*difference, c.tolerance) << c.file << " against " << c.reference;
  }
}

TEST(BmpLoader, HandsBackPackedBottomUpRowsForAnyWidth) {
  // Widths 1 to 9 cover every row padding; each pixel encodes its own position.
  for (std::int32_t w = 1; w <= 9; ++w) {
    const std::int32_t h = 3;
    std::vector<std::uint8_t> rgb;
    // Bytes stay in range, at most 8 * 20 = 160 and 2 * 80 = 160. The channels follow different
    // rules, so swapped colours, flipped rows or a shifted column would all change the data.
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x) rgb.insert(rgb.end(), {std::uint8_t(x * 20), std::uint8_t(y * 80), 7});
    // BMP rows are padded to a multiple of 4 bytes: width 1 needs 1 byte of padding, width 2 needs
    // 2, width 3 needs 3 and width 4 none. The encoder has to add it and the decoder to drop it,
    // since the comparison is with the unpadded input.
    std::optional<BmpImage> image = decodeBmp(encodeBmp24(w, h, rgb));
    ASSERT_TRUE(image) << "width " << w;
    EXPECT_EQ(image->width, w);
    EXPECT_EQ(image->pixels, rgb) << "width " << w;
  }
}

TEST(BmpLoader, RefusesAbsurdSizesBeforeDecoding) {
  std::vector<std::uint8_t> small = encodeBmp24(2, 2, std::vector<std::uint8_t>(12, 9));
  // Returns a copy of the 2 by 2 file with only the sides in its header replaced; the pixel data
  // keeps its old length.
  auto withSides = [&](std::int32_t w, std::int32_t h) {
    std::vector<std::uint8_t> b = small;
    // Width and height are 4-byte little-endian fields at offsets 18 and 22 of a BMP file. Copying
    // the integers directly therefore needs a little-endian machine.
    std::memcpy(&b[18], &w, 4);
    std::memcpy(&b[22], &h, 4);
    return b;
  };
  const struct {
    std::int32_t w, h;
    // A negative height is legal and means that rows are stored top-down, but a negative width is
    // not. The smallest 32-bit value has no positive counterpart in 32 bits, so it must be refused
    // rather than negated.
    bool decodes;
  } cases[] = {{2, 2, true}, {2, -2, true}, {kMaxBmpSide + 1, 1, false}, {1, kMaxBmpSide + 1, false},
               {0x7FFFFFFF, 0x7FFFFFFF, false}, {2, std::int32_t(0x80000000u), false}, {0, 2, false}, {-2, 2, false}};
  for (const auto& c : cases) EXPECT_EQ(decodeBmp(withSides(c.w, c.h)).has_value(), c.decodes) << c.w << "x" << c.h;

  std::optional<BmpImage> topDown = decodeBmp(withSides(2, -2));
  ASSERT_TRUE(topDown);
  // The sign is used up in decoding: callers get a positive height.
  EXPECT_EQ(topDown->height, 2);
  EXPECT_FALSE(decodeBmp({}).has_value());
  EXPECT_FALSE(loadBmp(nullptr).has_value());

  // Whole, well-formed pictures on either side of the pixel limit.
  const std::int32_t side = 4096;
  // Ties the test to the limit, 4096 * 4096 = 16,777,216 pixels. If the constant changes, this
  // stops the test before the two pictures below cease to lie on either side of it.
  ASSERT_EQ(std::int64_t{side} * side, kMaxBmpPixels);
  const std::vector<std::uint8_t> allowed = encodeBmp24(side, side, std::vector<std::uint8_t>(std::size_t{3} * side * side, 7));
  const std::optional<BmpImage> largest = decodeBmp(allowed);
  ASSERT_TRUE(largest);
  EXPECT_EQ(largest->width, side);
  // One column more makes 4097 * 4096 = 16,781,312 pixels, which is 4096 over the limit. Its data
  // is complete, so a short file cannot be the reason for the refusal.
  const std::vector<std::uint8_t> tooMany = encodeBmp24(side + 1, side, std::vector<std::uint8_t>(std::size_t{3} * (side + 1) * side, 7));
  EXPECT_FALSE(decodeBmp(tooMany).has_value());
  EXPECT_FALSE(loadBmp("/nonexistent/file.bmp").has_value());
}

}  // namespace
}  // namespace lanivox
