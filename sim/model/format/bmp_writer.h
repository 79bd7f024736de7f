// Writes uncompressed 24-bit BMP files (BITMAPINFOHEADER, bottom-up rows padded to 4 bytes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lanivox {

// `rgb` holds 3 * width * height bytes, bottom row first, each pixel red, green, blue: the
// layout the BMP loader hands back, so a write followed by a load gives the same bytes.
std::vector<std::uint8_t> encodeBmp24(std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& rgb);

bool writeBmp24(const std::string& path, std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& rgb);

}  // namespace lanivox
