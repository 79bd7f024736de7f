// The two files' worth of KTZ.cfg the fault tests write, and the bytes they compare.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "common/display_settings.h"

namespace lanivox {

inline constexpr DisplaySettings kOld{0, 4, 0, 6};
inline constexpr DisplaySettings kNew{1, 1, 1, 1};

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> bytesOf(const DisplaySettings& settings) {
  const DisplaySettingsBytes b = encodeDisplaySettings(settings);
  return {b.begin(), b.end()};
}

}  // namespace lanivox
