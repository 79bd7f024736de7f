/*
 * Checks that displayModeFor looks up resolution, bit depth and refresh rate independently, each
 * with its own default for an index outside its table.
 */
#include "common/display_mode.h"

#include <gtest/gtest.h>

namespace lanivox {
namespace {

TEST(DisplayModeFor, MapsEachIndexThroughItsTable) {
  struct Case {
    DisplaySettings settings;
    DisplayMode mode;
  };
  // Settings list the sound flag, then the three indices. Refresh index 7 is inside its table and
  // gives 0, so that 0 is a real entry and not the fallback, which is 75.
  const Case cases[] = {
      {{0, 0, 0, 0}, {640, 480, 16, 60}},
      {{0, 1, 1, 1}, {800, 600, 32, 70}},
      {{0, 2, 1, 2}, {1024, 768, 32, 72}},
      {{0, 3, 1, 3}, {1152, 864, 32, 75}},
      {{0, 4, 1, 4}, {1280, 1024, 32, 85}},
      {{0, 5, 1, 5}, {1600, 1200, 32, 100}},
      {{0, 5, 1, 6}, {1600, 1200, 32, 120}},
      {{0, 5, 0, 7}, {1600, 1200, 16, 0}},
      // Outside the tables: the default of that value, silently.
      {{0, -1, -1, -1}, {1024, 768, 32, 75}},
      {{0, 6, 2, 8}, {1024, 768, 32, 75}},
      {{0, INT32_MIN, INT32_MAX, -2}, {1024, 768, 32, 75}},
      // The sound flag plays no part.
      {{1, 0, 0, 0}, {640, 480, 16, 60}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(displayModeFor(c.settings), c.mode)
        << c.settings.resolutionIndex << " " << c.settings.bitDepthIndex << " "
        << c.settings.refreshRateIndex;
  }
}

}  // namespace
}  // namespace lanivox
