/*
 * Checks how findOfferedMode picks a display mode from a list. The size must match exactly, and so
 * must a rate other than 0. Rate 0 leaves the choice open: the desktop's rate if that size has it,
 * else the fastest one.
 */
#include "sim/app/shell/mode_match.h"

#include <gtest/gtest.h>

#include <vector>

namespace lanivox {
namespace {

TEST(ModeMatch, ExactSizeAndRateOrTheDisplaysDefault) {
  // Fastest first, as displays list them.
  const std::vector<OfferedMode> offered{
      {1600, 1200, 60}, {1024, 768, 100}, {1024, 768, 85}, {1024, 768, 75}, {640, 480, 85}, {640, 480, 60}};
  struct Case {
    const char* what;
    int width, height, rate, desktopRate;
    bool found;
    int expectedRate;
  };
  // With a desktop rate of 60, 640 x 480 takes its 60 over the faster 85, while 1024 x 768 has no
  // 60 and takes 100.
  const Case cases[] = {
      {"exact rate", 1024, 768, 75, 60, true, 75},
      {"another exact rate", 1024, 768, 100, 60, true, 100},
      {"a rate the size lacks is refused, not rounded", 1024, 768, 72, 60, false, 0},
      {"a size the display lacks is refused", 1152, 864, 75, 60, false, 0},
      {"rate 0: the desktop's rate when the size has it", 640, 480, 0, 60, true, 60},
      {"rate 0: else the fastest of that size", 1024, 768, 0, 60, true, 100},
      {"rate 0 and no such size", 800, 600, 0, 60, false, 0},
      {"width and height are not swapped", 768, 1024, 0, 60, false, 0},
  };
  for (const Case& c : cases) {
    const auto mode = findOfferedMode(offered, c.width, c.height, c.rate, c.desktopRate);
    // Must stop the test on a mismatch, since the lines below dereference mode. Refused rows end
    // at the continue, so their expected rate of 0 is never compared.
    ASSERT_EQ(mode.has_value(), c.found) << c.what;
    if (!mode) continue;
    EXPECT_EQ(mode->width, c.width) << c.what;
    EXPECT_EQ(mode->height, c.height) << c.what;
    EXPECT_EQ(mode->refreshRate, c.expectedRate) << c.what;
  }
  EXPECT_FALSE(findOfferedMode({}, 1024, 768, 0, 60).has_value());
}

}  // namespace
}  // namespace lanivox
