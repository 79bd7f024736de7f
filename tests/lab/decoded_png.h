// A PNG decoded to RGBA by libpng, for tests that check a picture's pixels.
#pragma once

#include <png.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lanivox::lab {

struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// The picture in `size` bytes at `bytes`; an empty picture when they are not a PNG.
inline Decoded decodePng(const void* bytes, std::size_t size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes, size)) return {};
  image.format = PNG_FORMAT_RGBA;
  Decoded picture{static_cast<int>(image.width), static_cast<int>(image.height),
                  std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) return {};
  return picture;
}

inline std::array<std::uint8_t, 3> rgbAt(const Decoded& picture, int x, int y) {
  const std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
  return {p[0], p[1], p[2]};
}

}  // namespace lanivox::lab
