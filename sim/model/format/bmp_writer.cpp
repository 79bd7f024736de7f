// The 24-bit BMP writer used for generated textures and test images.
#include "sim/model/format/bmp_writer.h"

#include <fstream>

namespace lanivox {
namespace {

void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first, and put16 writes the low byte first, so 54 goes out as 36 00 00 00 in hex.
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

}  // namespace

// Neither the sides nor the size of `rgb` is checked here: a caller needs positive sides and 3 *
// width * height bytes, which writeBmp24 confirms before it calls.
std::vector<std::uint8_t> encodeBmp24(std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& rgb) {
  const std::uint32_t w = static_cast<std::uint32_t>(width);
  const std::uint32_t h = static_cast<std::uint32_t>(height);
  // Rounds the row up to a multiple of 4: width 2 gives (6 + 3) & ~3 = 8, width 4 stays at 12.
  const std::uint32_t rowSize = (3 * w + 3) & ~3u;
  const std::uint32_t headers = 14 + 40;
  std::vector<std::uint8_t> b;
  b.reserve(headers + rowSize * h);
  b.push_back('B');
  b.push_back('M');
  put32(b, headers + rowSize * h);
  put32(b, 0);
  put32(b, headers);
  put32(b, 40);
  put32(b, w);
  put32(b, h);  // positive: bottom-up
  put16(b, 1);
  put16(b, 24);
  put32(b, 0);  // BI_RGB
  put32(b, rowSize * h);
  put32(b, 2835);  // 72 dpi
  put32(b, 2835);
  put32(b, 0);
  put32(b, 0);
  for (std::uint32_t y = 0; y < h; ++y) {
    const std::uint8_t* row = rgb.data() + 3 * w * y;
    for (std::uint32_t x = 0; x < w; ++x) {
      // BMP stores a pixel as blue, green, red, so the three bytes are written in reverse.
      b.push_back(row[3 * x + 2]);
      b.push_back(row[3 * x + 1]);
      b.push_back(row[3 * x]);
    }
    // Zero to three padding bytes: width 2 adds 2, width 4 adds none.
    b.insert(b.end(), rowSize - 3 * w, 0);
  }
  return b;
}

bool writeBmp24(const std::string& path, std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& rgb) {
  // The product is taken in size_t, so large sides are not multiplied as 32-bit ints.
  if (width <= 0 || height <= 0 || rgb.size() != std::size_t{3} * std::size_t(width) * std::size_t(height)) return false;
  std::vector<std::uint8_t> bytes = encodeBmp24(width, height, rgb);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open or write leaves the stream in a failed state, and flushing first brings out
  // errors on bytes still buffered, so one test covers all three.
  return static_cast<bool>(file.flush());
}

}  // namespace lanivox
