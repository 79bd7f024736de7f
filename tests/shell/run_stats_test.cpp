#include "sim/app/shell/run_stats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace lanivox {
namespace {

TEST(TickLatenessRecorder, PercentilesOfAKnownSpreadToTheMicrosecond) {
  TickLatenessRecorder ticks;
  EXPECT_EQ(ticks.percentileNs(0.5), 0);
  // 1000 ticks late by 1 us, 2 us, ... 1000 us, recorded out of order.
  for (int i = 0; i < 1000; ++i) ticks.record(((i * 7919) % 1000 + 1) * 1'000LL);
  EXPECT_EQ(ticks.count(), 1000);
  EXPECT_EQ(ticks.maxNs(), 1'000'000);
  EXPECT_EQ(ticks.percentileNs(0.5), 500'000);
  EXPECT_EQ(ticks.percentileNs(0.99), 990'000);
  EXPECT_EQ(ticks.percentileNs(0.999), 999'000);
  EXPECT_EQ(ticks.percentileNs(1.0), 1'000'000);
}

TEST(TickLatenessRecorder, RareLongStallsShowInTheTailAndTheExactMaximum) {
  TickLatenessRecorder ticks;
  for (int i = 0; i < 9990; ++i) ticks.record(20'400);
  for (int i = 0; i < 9; ++i) ticks.record(3'000'000);
  ticks.record(250'000'000);  // past the buckets: still counted, the maximum exact
  ticks.record(-5);           // a clock read before the deadline counts as on time
  EXPECT_EQ(ticks.count(), 10001);
  EXPECT_EQ(ticks.percentileNs(0.5), 20'000);
  EXPECT_EQ(ticks.percentileNs(0.99), 20'000);
  EXPECT_GE(ticks.percentileNs(0.9995), 3'000'000);
  EXPECT_EQ(ticks.maxNs(), 250'000'000);
}

constexpr std::int64_t kSecond = 1'000'000'000;

TEST(FrameRateRecorder, MedianAndSlowestWholeSecond) {
  FrameRateRecorder frames;
  std::int64_t t = 5 * kSecond;  // any clock origin
  const std::int64_t start = t;
  // Three seconds at 60 per second, one at 30, one with none, then a partial second at 10.
  for (int s = 0; s < 3; ++s)
    for (int f = 0; f < 60; ++f) frames.frameDrawn(start + s * kSecond + f * (kSecond / 60));
  for (int f = 0; f < 30; ++f) frames.frameDrawn(start + 3 * kSecond + f * (kSecond / 30));
  for (int f = 0; f < 5; ++f) frames.frameDrawn(start + 5 * kSecond + f * (kSecond / 10));
  frames.finish(start + 5 * kSecond + kSecond / 2);
  EXPECT_EQ(frames.frames(), 215);
  EXPECT_DOUBLE_EQ(frames.seconds(), 5.5);
  // Whole seconds: 60 60 60 30 0; the partial sixth is left out.
  EXPECT_DOUBLE_EQ(frames.medianPerSecond(), 60);
  EXPECT_DOUBLE_EQ(frames.minPerSecond(), 0);
}

TEST(FrameRateRecorder, ARunUnderASecondGivesItsMeanRate) {
  FrameRateRecorder frames;
  EXPECT_DOUBLE_EQ(frames.medianPerSecond(), 0);
  for (int f = 0; f < 20; ++f) frames.frameDrawn(f * (kSecond / 40));
  frames.finish(kSecond / 2);
  EXPECT_DOUBLE_EQ(frames.medianPerSecond(), 40);
  EXPECT_DOUBLE_EQ(frames.minPerSecond(), 40);
}

TEST(RunStats, TwoLinesWithEveryFigure) {
  TickLatenessRecorder ticks;
  for (int i = 0; i < 100; ++i) ticks.record(i < 99 ? 50'000 : 1'250'000);
  FrameRateRecorder frames;
  for (int f = 0; f < 120; ++f) frames.frameDrawn(f * kSecond / 60);
  frames.finish(2 * kSecond);
  const std::string text = formatRunStats(ticks, frames);
  EXPECT_EQ(text,
            "ticks: 100 run; lateness against the 1 ms deadlines (ms): median 0.050, p99 0.050, p99.9 1.250, "
            "max 1.250\n"
            "frames: 120 drawn in 2.0 s; frames per second: median 60.0, min 60.0\n");
}

}  // namespace
}  // namespace lanivox
