#include "sim/physics/sphere_contact.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lanivox {
namespace {

TEST(SphereOverlap, DepthOrZero) {
  EXPECT_EQ(sphereOverlap(0, 0, 0, 2, 5, 0, 0, 3), 0) << "touching is not overlapping";
  EXPECT_EQ(sphereOverlap(0, 0, 0, 2, 6, 0, 0, 3), 0);
  EXPECT_FLOAT_EQ(sphereOverlap(0, 4, 0, 4, 3, 2.5f, 4, 2.5f),
                  static_cast<float>(6.5 - std::sqrt(27.25)));
  EXPECT_NEAR(sphereOverlap(0, 4, 0, 4, 3, 2.5f, 4, 2.5f), 1.28, 0.01);
  EXPECT_EQ(sphereOverlap(1, 1, 1, 2, 1, 1, 1, 3), 5) << "concentric";
}

TEST(DeepestSphere, GreatestDepthWinsTiesGoLow) {
  struct Case {
    float d1, d2, d3, d4;
    std::int16_t expected;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0},       {1, 1, 0, 0, 1},       {0, 2, 2, 1, 2},    {0, 0, 0, 0.5f, 4},
      {-1, -2, -3, -4, 0},   {0.1f, 0.3f, 0.2f, 0, 2}, {0, 0, 0.3f, 0.3f, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(deepestSphere(c.d1, c.d2, c.d3, c.d4), c.expected)
        << c.d1 << " " << c.d2 << " " << c.d3 << " " << c.d4;
  }
}

}  // namespace
}  // namespace lanivox
