// The baked font: one 8-bit coverage atlas holding every face (regular and bold, each at several
// pixel sizes) and each face's metrics, as tools/fontgen writes them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lanivox {

enum class FontStyle { kRegular, kBold };

// One glyph: its rectangle in the atlas, where the rectangle goes from the pen (on the
// baseline), and how far the pen moves on. Pixels; `top` counts upward from the baseline.
struct Glyph {
  int x = 0, y = 0, width = 0, height = 0;
  int left = 0, top = 0;
  int advance = 0;
};

class FontFace {
 public:
  FontStyle style = FontStyle::kRegular;
  int pixelSize = 0;
  int ascender = 0;    // above the baseline
  int descender = 0;   // below it, negative
  int lineHeight = 0;  // from one baseline to the next

  // The glyph of `code`, or of '?' for one the atlas does not hold.
  const Glyph& glyph(char32_t code) const;
  bool has(char32_t code) const { return glyphs_.count(code) != 0; }
  // The change to the pen's advance between `left` and `right`, in pixels (mostly 0 or negative).
  int kerning(char32_t left, char32_t right) const;

 private:
  friend class FontAtlas;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::unordered_map<std::uint64_t, int> kerning_;
  Glyph fallback_;
};

class FontAtlas {
 public:
  // Reads the metrics at `jsonPath` and the atlas image named in them (beside it); null on
  // failure, with the reason in `error`.
  static std::unique_ptr<FontAtlas> load(const std::string& jsonPath, std::string& error);

  int width() const { return width_; }
  int height() const { return height_; }
  // width * height coverage bytes, rows top first.
  const std::vector<std::uint8_t>& coverage() const { return coverage_; }
  std::uint8_t coverageAt(int x, int y) const { return coverage_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }

  // The baked face of `style` whose pixel size is nearest `pixelSize` (the smaller on a tie).
  const FontFace& face(FontStyle style, float pixelSize) const;
  const std::vector<FontFace>& faces() const { return faces_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> coverage_;
  std::vector<FontFace> faces_;
};

}  // namespace lanivox
