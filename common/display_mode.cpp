/*
 * Looks up each stored index in its own table, independently of the others, so one bad index
 * doesn't disturb the rest of the mode.
 */
#include "common/display_mode.h"

#include <array>

namespace lanivox {
namespace {

struct Size {
  int width;
  int height;
};

// A stored index is a position in these tables, so reordering or inserting entries changes what
// existing files mean. Indices 2, 1 and 3 give 1024x768, 32 bits and 75 Hz.
constexpr std::array<Size, 6> kResolutions{{
    {640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 1024}, {1600, 1200}}};
constexpr std::array<int, 2> kBitDepths{16, 32};
constexpr std::array<int, 8> kRefreshRates{60, 70, 72, 75, 85, 100, 120, 0};

template <typename Table>
bool inTable(const Table& table, std::int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < table.size();
}

}  // namespace

DisplayMode displayModeFor(const DisplaySettings& settings) {
  DisplayMode mode;
  if (inTable(kResolutions, settings.resolutionIndex)) {
    mode.width = kResolutions[settings.resolutionIndex].width;
    mode.height = kResolutions[settings.resolutionIndex].height;
  }
  if (inTable(kBitDepths, settings.bitDepthIndex)) {
    mode.bitsPerPixel = kBitDepths[settings.bitDepthIndex];
  }
  if (inTable(kRefreshRates, settings.refreshRateIndex)) {
    mode.refreshRate = kRefreshRates[settings.refreshRateIndex];
  }
  return mode;
}

}  // namespace lanivox
