/*
 * Reduces what the two recorders gathered to the text of --stats. Tick percentiles come from
 * walking a histogram, frame rates from counts per second since the first frame. finish has to run
 * before the frame figures are read, since it sets the end time and trims the partial second.
 */
#include "sim/app/shell/run_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lanivox {
namespace {

constexpr std::int64_t kSecondNs = 1'000'000'000;

double ms(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }

}  // namespace

std::int64_t TickLatenessRecorder::percentileNs(double p) const {
  if (count_ == 0) return 0;
  // The smallest lateness with at least ceil(p * count) ticks at or below it.
  const auto rank = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(p * static_cast<double>(count_))));
  // With 200 ticks and p = 0.5 the rank is 100: the walk stops at the first bucket where the
  // running count reaches 100.
  std::int64_t seen = 0;
  for (std::int64_t i = 0; i < kBuckets; ++i) {
    seen += buckets_[static_cast<std::size_t>(i)];
    // Gives the bucket's lower edge, so 1,500 ns reads as 1,000. A tick 250 ms late sits in the
    // last bucket and reads as 99.999 ms here, while maxNs() still gives 250.
    if (seen >= rank) return std::min(i * kBucketNs, max_);
  }
  return max_;
}

void FrameRateRecorder::frameDrawn(std::int64_t nowNs) {
  // Negative means no frame yet. Later times must not fall below the first, as the difference
  // becomes an unsigned index.
  if (firstNs_ < 0) firstNs_ = nowNs;
  const auto second = static_cast<std::size_t>((nowNs - firstNs_) / kSecondNs);
  if (second >= perSecond_.size()) perSecond_.resize(second + 1, 0);
  ++perSecond_[second];
  ++frames_;
}

void FrameRateRecorder::finish(std::int64_t nowNs) {
  endNs_ = nowNs;
  if (firstNs_ < 0) return;
  const auto whole = static_cast<std::size_t>((nowNs - firstNs_) / kSecondNs);
  // Seconds with no frame at all still count, as zero.
  if (whole > perSecond_.size()) perSecond_.resize(whole, 0);
  // Drops the second still under way: ending 2.6 s after the first frame keeps entries 0 and 1.
  perSecond_.resize(whole);
}

double FrameRateRecorder::seconds() const {
  if (firstNs_ < 0 || endNs_ < firstNs_) return 0;
  return static_cast<double>(endNs_ - firstNs_) / 1e9;
}

double FrameRateRecorder::medianPerSecond() const {
  if (perSecond_.empty()) {
    const double s = seconds();
    return s > 0 ? static_cast<double>(frames_) / s : 0;
  }
  std::vector<std::uint32_t> sorted = perSecond_;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t n = sorted.size();
  return n % 2 == 1 ? sorted[n / 2] : (static_cast<double>(sorted[n / 2 - 1]) + sorted[n / 2]) / 2;
}

double FrameRateRecorder::minPerSecond() const {
  if (perSecond_.empty()) return medianPerSecond();
  return *std::min_element(perSecond_.begin(), perSecond_.end());
}

std::string formatRunStats(const TickLatenessRecorder& ticks, const FrameRateRecorder& frames) {
  char line[512];
  std::string text;
  std::snprintf(line, sizeof line,
                "ticks: %lld run; lateness against the 1 ms deadlines (ms): median %.3f, p99 %.3f, "
                "p99.9 %.3f, max %.3f\n",
                static_cast<long long>(ticks.count()), ms(ticks.percentileNs(0.5)), ms(ticks.percentileNs(0.99)),
                ms(ticks.percentileNs(0.999)), ms(ticks.maxNs()));
  text += line;
  std::snprintf(line, sizeof line, "frames: %lld drawn in %.1f s; frames per second: median %.1f, min %.1f\n",
                static_cast<long long>(frames.frames()), frames.seconds(), frames.medianPerSecond(),
                frames.minPerSecond());
  text += line;
  return text;
}

}  // namespace lanivox
