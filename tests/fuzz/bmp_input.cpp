#include "sim/model/bmp_loader.h"
#include "tests/fuzz/fuzz_inputs.h"

namespace lanivox::fuzz {

// A decoded picture has a sensible size and exactly the packed 24-bit rows it claims.
void bmpInput(Bytes bytes) {
  int bitsPerPixel = 0;
  const auto image = decodeBmp(bytes, &bitsPerPixel);
  if (!image) return;
  if (image->width <= 0 || image->height <= 0) broken("empty picture accepted");
  if (image->width > kMaxBmpSide || image->height > kMaxBmpSide ||
      std::int64_t{image->width} * image->height > kMaxBmpPixels) {
    broken("oversized picture accepted");
  }
  const std::size_t expected = std::size_t{3} * static_cast<std::size_t>(image->width) *
                               static_cast<std::size_t>(image->height);
  if (image->pixels.size() != expected) broken("pixel buffer of the wrong size");
}

}  // namespace lanivox::fuzz
