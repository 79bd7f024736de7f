/*
 * Loads a baked font from a JSON metrics file and the PNG it names, then answers lookups on it.
 * FontAtlas::load decodes the image first, through readGreyPng, because each glyph rectangle is
 * then checked against the image's size. It fills the faces one by one and finally makes sure that
 * both styles are there. A check that fails sets the error text and returns null, so the caller
 * gets no half-filled atlas. After that, face() picks a face by style and size, and the face's
 * glyph() and kerning() are hash lookups with a default for what is not found.
 */
#include "sim/text/font_atlas.h"

#include <png.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "files/regular_file.h"

namespace lanivox {
namespace {

// Far above the baked atlas (a few hundred KiB each), and a bound on what a damaged or hostile
// file can make us hold.
constexpr std::size_t kMaxAtlasFileSize = std::size_t{64} << 20;

// The left code fills the upper 32 bits and the right one the lower, so no two pairs share a key
// and order matters: 'A' (0x41) before 'V' (0x56) gives 0x0000004100000056, 'V' before 'A' another
// key.
std::uint64_t pairKey(char32_t left, char32_t right) {
  return (std::uint64_t(left) << 32) | std::uint64_t(right);
}

bool readGreyPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& grey,
                 std::string& error) {
  // Never blocks: a FIFO or device under the name is refused before anything is read.
  const files::ReadResult bytes = files::readRegularFile(path.c_str(), kMaxAtlasFileSize);
  if (!bytes) {
    error = path + ": " + bytes.reason;
    return false;
  }
  png_image image;
  // libpng's simplified reader needs the struct zeroed and its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.bytes.data(), bytes.bytes.size()) == 0) {
    error = path + ": " + image.message;
    return false;
  }
  // The atlas is at most a large texture: refuse a header that claims more before decoding.
  if (image.width == 0 || image.height == 0 || image.width > 8192 || image.height > 8192) {
    // The begin call has allocated decoder state that finish_read would release; leaving before
    // that call means freeing it here.
    png_image_free(&image);
    error = path + ": an atlas of " + std::to_string(image.width) + "x" + std::to_string(image.height);
    return false;
  }
  // Must come after the header is read, which fills in the file's own format, and before
  // PNG_IMAGE_SIZE, which depends on it. With one grey byte a pixel, the size is width * height.
  image.format = PNG_FORMAT_GRAY;
  grey.assign(PNG_IMAGE_SIZE(image), 0);
  // A row stride of 0 means rows packed without gaps, as the y * width + x in coverageAt expects.
  if (png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr) == 0) {
    error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

}  // namespace

const Glyph& FontFace::glyph(char32_t code) const {
  const auto found = glyphs_.find(code);
  return found == glyphs_.end() ? fallback_ : found->second;
}

int FontFace::kerning(char32_t left, char32_t right) const {
  const auto found = kerning_.find(pairKey(left, right));
  return found == kerning_.end() ? 0 : found->second;
}

std::unique_ptr<FontAtlas> FontAtlas::load(const std::string& jsonPath, std::string& error) {
  const files::ReadResult file = files::readRegularFile(jsonPath.c_str(), kMaxAtlasFileSize);
  if (!file) {
    error = jsonPath + ": cannot open: " + file.reason;
    return nullptr;
  }
  auto atlas = std::make_unique<FontAtlas>();
  // Parse errors, keys missing from at() and values of the wrong type all throw from
  // json::exception, so the reads below need no checks of their own and end in the one handler.
  try {
    const nlohmann::json metrics = nlohmann::json::parse(file.bytes.begin(), file.bytes.end());
    const std::string image = metrics.at("image").get<std::string>();
    // The image name is taken relative to the metrics' directory: "fonts/a.json" naming "a.png"
    // reads "fonts/a.png".
    const std::string imagePath = (std::filesystem::path(jsonPath).parent_path() / image).string();
    if (!readGreyPng(imagePath, atlas->width_, atlas->height_, atlas->coverage_, error)) return nullptr;
    if (metrics.at("width").get<int>() != atlas->width_ || metrics.at("height").get<int>() != atlas->height_) {
      error = jsonPath + ": the atlas image is not the size the metrics give";
      return nullptr;
    }
    for (const nlohmann::json& f : metrics.at("faces")) {
      FontFace face;
      const std::string style = f.at("style").get<std::string>();
      if (style != "regular" && style != "bold") {
        error = jsonPath + ": unknown style " + style;
        return nullptr;
      }
      face.style = style == "bold" ? FontStyle::kBold : FontStyle::kRegular;
      face.pixelSize = f.at("pixelSize").get<int>();
      face.ascender = f.at("ascender").get<int>();
      face.descender = f.at("descender").get<int>();
      face.lineHeight = f.at("lineHeight").get<int>();
      for (const nlohmann::json& g : f.at("glyphs")) {
        // Element 0 of the array is the code point, and elements 1 to 7 follow the order of
        // Glyph's members. Reordering that struct would mix up the values without a compile error.
        Glyph glyph{g.at(1).get<int>(), g.at(2).get<int>(), g.at(3).get<int>(), g.at(4).get<int>(),
                    g.at(5).get<int>(), g.at(6).get<int>(), g.at(7).get<int>()};
        // Subtracting from the atlas size avoids the overflow that x + width could cause with huge
        // values. In an atlas 512 wide, a glyph at x = 500 may be at most 12 wide. Glyphs that
        // pass can be read through coverageAt without leaving the image.
        if (glyph.x < 0 || glyph.y < 0 || glyph.width < 0 || glyph.height < 0 ||
            glyph.width > atlas->width_ - glyph.x || glyph.height > atlas->height_ - glyph.y) {
          error = jsonPath + ": a glyph outside the atlas";
          return nullptr;
        }
        face.glyphs_[g.at(0).get<char32_t>()] = glyph;
      }
      for (const nlohmann::json& k : f.at("kerning"))
        face.kerning_[pairKey(k.at(0).get<char32_t>(), k.at(1).get<char32_t>())] = k.at(2).get<int>();
      if (face.pixelSize <= 0 || !face.has(U'?')) {
        error = jsonPath + ": a face without a size or without '?'";
        return nullptr;
      }
      // Runs only after '?' is known to be present; otherwise glyph() would hand back the still
      // empty fallback_ itself.
      face.fallback_ = face.glyph(U'?');
      atlas->faces_.push_back(std::move(face));
    }
  } catch (const nlohmann::json::exception& e) {
    error = jsonPath + ": " + e.what();
    return nullptr;
  }
  // Faces may come in any order, so this waits until all are read. An empty list of faces also
  // ends here, with no regular face found.
  for (FontStyle style : {FontStyle::kRegular, FontStyle::kBold}) {
    bool found = false;
    for (const FontFace& f : atlas->faces_) found = found || f.style == style;
    if (!found) {
      error = jsonPath + ": no " + (style == FontStyle::kBold ? "bold" : "regular") + " face";
      return nullptr;
    }
  }
  return atlas;
}

const FontFace& FontAtlas::face(FontStyle style, float pixelSize) const {
  const FontFace* best = nullptr;
  for (const FontFace& f : faces_) {
    if (f.style != style) continue;
    const float distance = std::fabs(float(f.pixelSize) - pixelSize);
    // The second condition makes a tie independent of the order of the faces: for 18 wanted, with
    // 16 and 20 baked, both are 2 away and 16 wins either way.
    if (!best || distance < std::fabs(float(best->pixelSize) - pixelSize) ||
        (distance == std::fabs(float(best->pixelSize) - pixelSize) && f.pixelSize < best->pixelSize))
      best = &f;
  }
  return *best;  // load() makes sure every style has a face
}

}  // namespace lanivox
