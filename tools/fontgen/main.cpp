// fontgen OUTDIR REGULAR.ttf BOLD.ttf: rasterises both faces with FreeType at every pixel size
// the text drawing picks from, packs the glyphs into one 8-bit coverage atlas, and writes
// OUTDIR/font.png (grey, one byte a pixel) and OUTDIR/font.json (the metrics).
//
// The metrics: {"image", "width", "height", "faces": [{"style", "pixelSize", "ascender",
// "descender", "lineHeight", "glyphs": [[code, x, y, w, h, left, top, advance], ...],
// "kerning": [[left, right, amount], ...]}]}; all in pixels, y down in the atlas, `left` and
// `top` the bitmap's offset from the pen on the baseline (top counted upward).
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "tools/fontgen/glyph_packing.h"

namespace lanivox::fontgen {
namespace {

// Steps of about a fifth: the drawing takes the nearest, so text is always drawn at a baked size.
constexpr int kPixelSizes[] = {11, 13, 16, 20, 24, 30, 36, 44, 54, 66, 80};
constexpr int kAtlasWidth = 2048;
constexpr int kGap = 2;  // empty pixels between glyphs, so filtering never reaches a neighbour

// Printable ASCII, then the few signs the overlays use.
std::vector<char32_t> codePoints() {
  std::vector<char32_t> codes;
  for (char32_t c = 0x20; c <= 0x7E; ++c) codes.push_back(c);
  for (char32_t c : {0xB0, 0xB7, 0xD7, 0x2013, 0x2014, 0x2026, 0x2190, 0x2191, 0x2192, 0x2193, 0x2212,
                     0x25CB, 0x25CF})
    codes.push_back(c);
  return codes;
}

struct BakedGlyph {
  char32_t code;
  int left, top, advance;
  std::vector<std::uint8_t> coverage;  // width * height, rows top first
};

struct BakedFace {
  std::string style;
  int pixelSize;
  int ascender, descender, lineHeight;
  std::vector<BakedGlyph> glyphs;
  std::vector<PackedRect> rects;  // one per glyph
  std::vector<std::array<int, 3>> kerning;
};

int roundedPixels(FT_Pos value26_6) { return static_cast<int>((value26_6 + 32) >> 6); }

bool bakeFace(FT_Library library, const char* path, const std::string& style, int pixelSize,
              BakedFace& baked) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, path, 0, &face) != 0) {
    std::fprintf(stderr, "fontgen: cannot open %s\n", path);
    return false;
  }
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    std::fprintf(stderr, "fontgen: %s has no size %d\n", path, pixelSize);
    FT_Done_Face(face);
    return false;
  }
  baked.style = style;
  baked.pixelSize = pixelSize;
  baked.ascender = roundedPixels(face->size->metrics.ascender);
  baked.descender = roundedPixels(face->size->metrics.descender);
  // The rounded ascender and descender can outgrow the rounded height: a line holds them both.
  baked.lineHeight = std::max(roundedPixels(face->size->metrics.height), baked.ascender - baked.descender);
  const std::vector<char32_t> codes = codePoints();
  for (char32_t code : codes) {
    if (FT_Get_Char_Index(face, code) == 0) {
      std::fprintf(stderr, "fontgen: %s has no glyph for U+%04X\n", path, static_cast<unsigned>(code));
      FT_Done_Face(face);
      return false;
    }
    // Light hinting: sharp horizontal stems at small sizes, shapes kept, whole-pixel advances.
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
      std::fprintf(stderr, "fontgen: cannot render U+%04X of %s\n", static_cast<unsigned>(code), path);
      FT_Done_Face(face);
      return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    BakedGlyph glyph{code, slot->bitmap_left, slot->bitmap_top, roundedPixels(slot->advance.x), {}};
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(std::size_t(w) * std::size_t(h));
    for (int row = 0; row < h; ++row)
      std::memcpy(&glyph.coverage[std::size_t(row) * std::size_t(w)], bitmap.buffer + row * bitmap.pitch,
                  std::size_t(w));
    baked.rects.push_back(PackedRect{w, h, 0, 0});
    baked.glyphs.push_back(std::move(glyph));
  }
  if (FT_HAS_KERNING(face)) {
    for (char32_t a : codes)
      for (char32_t b : codes) {
        FT_Vector delta{};
        FT_Get_Kerning(face, FT_Get_Char_Index(face, a), FT_Get_Char_Index(face, b), FT_KERNING_DEFAULT, &delta);
        const int amount = roundedPixels(delta.x);
        if (amount != 0) baked.kerning.push_back({int(a), int(b), amount});
      }
  }
  FT_Done_Face(face);
  return true;
}

bool writeGreyPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& grey) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_GRAY;
  return png_image_write_to_file(&image, path.c_str(), 0, grey.data(), 0, nullptr) != 0;
}

int run(const std::filesystem::path& out, const char* regular, const char* bold) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    std::fprintf(stderr, "fontgen: FreeType does not start\n");
    return 1;
  }
  std::vector<BakedFace> faces;
  bool ok = true;
  for (const auto& [path, style] : {std::pair{regular, "regular"}, std::pair{bold, "bold"}})
    for (int size : kPixelSizes) {
      faces.emplace_back();
      ok = ok && bakeFace(library, path, style, size, faces.back());
    }
  FT_Done_FreeType(library);
  if (!ok) return 1;

  // One packing over every glyph of every face.
  std::vector<PackedRect> all;
  for (const BakedFace& f : faces) all.insert(all.end(), f.rects.begin(), f.rects.end());
  const int height = packShelves(all, kAtlasWidth, kGap);
  std::vector<std::uint8_t> atlas(std::size_t(kAtlasWidth) * std::size_t(height), 0);
  nlohmann::json metrics;
  metrics["image"] = "font.png";
  metrics["width"] = kAtlasWidth;
  metrics["height"] = height;
  metrics["faces"] = nlohmann::json::array();
  std::size_t next = 0;
  for (BakedFace& f : faces) {
    nlohmann::json glyphs = nlohmann::json::array();
    for (std::size_t i = 0; i < f.glyphs.size(); ++i, ++next) {
      const PackedRect& r = all[next];
      const BakedGlyph& g = f.glyphs[i];
      for (int row = 0; row < r.height; ++row)
        std::memcpy(&atlas[std::size_t(r.y + row) * kAtlasWidth + std::size_t(r.x)],
                    &g.coverage[std::size_t(row) * std::size_t(r.width)], std::size_t(r.width));
      glyphs.push_back({int(g.code), r.x, r.y, r.width, r.height, g.left, g.top, g.advance});
    }
    metrics["faces"].push_back({{"style", f.style},
                                {"pixelSize", f.pixelSize},
                                {"ascender", f.ascender},
                                {"descender", f.descender},
                                {"lineHeight", f.lineHeight},
                                {"glyphs", glyphs},
                                {"kerning", f.kerning}});
  }

  std::error_code made;
  std::filesystem::create_directories(out, made);
  const std::string png = (out / "font.png").string(), json = (out / "font.json").string();
  if (!writeGreyPng(png, kAtlasWidth, height, atlas)) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", png.c_str());
    return 1;
  }
  std::ofstream file(json, std::ios::binary | std::ios::trunc);
  file << metrics.dump() << '\n';
  if (!file.flush()) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", json.c_str());
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace lanivox::fontgen

namespace {
constexpr const char* kUsage =
    "fontgen OUTDIR REGULAR.ttf BOLD.ttf\n"
    "Bakes both faces at each pixel size into OUTDIR/font.png and OUTDIR/font.json.\n"
    "Exit status: 0 when both files are written, 1 when a face or a file fails (or standard\n"
    "output, for --help and --version), 2 for a bad command line.\n";
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (const std::optional<int> status = lanivox::cli::standardOption(argv[i], "fontgen", kUsage)) return *status;
  }
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') {
      return lanivox::cli::unknownOption("fontgen", argv[i]);
    }
  }
  if (argc != 4) return lanivox::cli::usageError("fontgen", lanivox::cli::seeHelp("needs OUTDIR, REGULAR.ttf and BOLD.ttf"));
  return lanivox::fontgen::run(argv[1], argv[2], argv[3]);
}
