// Decodes BMP (DIB) files into 24-bit RGB rows, bottom row first.
//
// SDL2's decoder does the reading (it knows the OS/2 and Windows headers, palettes, RLE and
// bit fields); this layer refuses absurd sizes before SDL allocates anything and converts the
// result to the layout the texture upload takes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lanivox {

struct BmpImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  // 3 * width * height bytes: rows from the bottom of the picture up, each left to right, each
  // pixel red, green, blue; rows follow each other with no padding.
  std::vector<std::uint8_t> pixels;
};

// Larger sides are refused: no GL implementation takes them as one texture.
inline constexpr std::int32_t kMaxBmpSide = 16384;
// So are pictures of more pixels than a 4096 x 4096 texture: decoding one takes the decoder's
// surface, its 24-bit copy and ours at once, and a header may claim any size it likes.
inline constexpr std::int64_t kMaxBmpPixels = std::int64_t{4096} * 4096;
inline constexpr std::size_t kMaxBmpFileSize = std::size_t{64} << 20;

// `decodedBitsPerPixel`, when given, receives the bit depth SDL decoded the file at; `whyNot`,
// when given, receives the reason a picture is refused.
std::optional<BmpImage> decodeBmp(std::span<const std::uint8_t> bytes, int* decodedBitsPerPixel = nullptr,
                                  std::string* whyNot = nullptr);

// Nothing when the file cannot be read or decoded. Only a regular file is read: anything else
// (a FIFO, a device, a folder) is refused without waiting on it.
std::optional<BmpImage> loadBmp(const char* path, int* decodedBitsPerPixel = nullptr, std::string* whyNot = nullptr);

}  // namespace lanivox
