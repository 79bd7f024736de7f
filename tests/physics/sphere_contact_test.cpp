#include "sim/physics/sphere_contact.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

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

// The four-lane tests must give the bits of four scalar calls, for any inputs: near misses,
// touching spheres, the reach's edge, concentric, signed zeros, infinities and NaNs.
TEST(FourSphereOverlaps, SameBitsAsTheScalarTest) {
  std::mt19937 random(3);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float special[] = {0.0f, -0.0f, 4.0f, -4.0f, 5.0f, 5.001f, 6.5f, 6.501f, -6.501f,
                           1e-40f, inf, -inf, nan, 3.0f, 2.5f};
  auto pick = [&](float centre) {
    const int kind = std::uniform_int_distribution<int>(0, 3)(random);
    if (kind == 0) return special[std::uniform_int_distribution<int>(0, 14)(random)];
    // Mostly near the centre, where the spheres meet or nearly do.
    return centre + std::uniform_real_distribution<float>(-8.0f, 8.0f)(random);
  };
  const float radii[] = {2.5f, 2.5f, 1.5f, 1.5f, 4.0f};
  int overlapping = 0;
  for (int trial = 0; trial < 200000; ++trial) {
    FourSpheres a;
    for (int j = 0; j < 4; ++j) {
      a.x[j] = pick(0);
      a.y[j] = pick(5);
      a.z[j] = pick(0);
      a.r[j] = radii[std::uniform_int_distribution<int>(0, 4)(random)];
    }
    const float bx = pick(0), by = pick(5), bz = pick(0);
    const float br = radii[std::uniform_int_distribution<int>(0, 4)(random)];
    float vector[4], scalar[4];
    overlapsWithOne(a, bx, by, bz, br, vector);
    overlapsWithOneScalar(a, bx, by, bz, br, scalar);
    for (int j = 0; j < 4; ++j) {
      ASSERT_EQ(std::bit_cast<std::uint32_t>(vector[j]), std::bit_cast<std::uint32_t>(scalar[j]))
          << "with one, trial " << trial << " lane " << j << ": " << vector[j] << " " << scalar[j];
      overlapping += scalar[j] > 0 ? 1 : 0;
    }
    overlapsOfOne(bx, by, bz, br, a, vector);
    overlapsOfOneScalar(bx, by, bz, br, a, scalar);
    for (int j = 0; j < 4; ++j) {
      ASSERT_EQ(std::bit_cast<std::uint32_t>(vector[j]), std::bit_cast<std::uint32_t>(scalar[j]))
          << "of one, trial " << trial << " lane " << j << ": " << vector[j] << " " << scalar[j];
    }
  }
  // Both outcomes must have been seen many times.
  EXPECT_GT(overlapping, 10000);
  EXPECT_LT(overlapping, 4 * 200000 - 10000);
}

// Spheres exactly touching, and apart on one axis by just the reach: the answers the early-out
// keeps must hold in every lane.
TEST(FourSphereOverlaps, TouchingAndJustInReach) {
  FourSpheres a{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {2.5f, 2.5f, 1.5f, 1.5f}};
  a.x[0] = 5.0f;                 // touching a sphere of 2.5 at the origin: not overlapping
  a.x[1] = 4.999f;               // just overlapping
  a.x[2] = -(1.5f + 2.5f);       // touching
  a.y[3] = 1.5f + 2.5f - 0.25f;  // overlapping by a quarter
  float depth[4];
  overlapsWithOne(a, 0, 0, 0, 2.5f, depth);
  EXPECT_EQ(depth[0], 0.0f);
  EXPECT_GT(depth[1], 0.0f);
  EXPECT_EQ(depth[2], 0.0f);
  EXPECT_FLOAT_EQ(depth[3], 0.25f);
}

}  // namespace
}  // namespace lanivox
