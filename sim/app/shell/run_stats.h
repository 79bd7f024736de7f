// lanesim's own figures for --stats: how late the 1 ms ticks woke, and how many frames were
// drawn at what rate. Each recorder belongs to one thread while the game runs and is read once
// that thread has stopped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lanivox {

// Lateness of the ticks in 1 us buckets up to 100 ms (later ones count in the last bucket; the
// maximum is kept exactly). Everything is allocated up front: recording never allocates, locks
// or waits, so the tick thread can do it every tick.
class TickLatenessRecorder {
 public:
  static constexpr std::int64_t kBucketNs = 1'000;
  static constexpr std::int64_t kBuckets = 100'000;

  TickLatenessRecorder() : buckets_(kBuckets, 0) {}

  void record(std::int64_t latenessNs) {
    const std::int64_t late = latenessNs < 0 ? 0 : latenessNs;
    const std::int64_t bucket = late / kBucketNs;
    ++buckets_[static_cast<std::size_t>(bucket < kBuckets ? bucket : kBuckets - 1)];
    ++count_;
    if (late > max_) max_ = late;
  }

  std::int64_t count() const { return count_; }
  std::int64_t maxNs() const { return max_; }
  // The lateness that fraction `p` of the ticks did not exceed, rounded down to the microsecond;
  // 0 with no ticks.
  std::int64_t percentileNs(double p) const;

 private:
  std::vector<std::uint32_t> buckets_;
  std::int64_t count_ = 0;
  std::int64_t max_ = 0;
};

// Frames counted per whole second from the first one drawn.
class FrameRateRecorder {
 public:
  FrameRateRecorder() { perSecond_.reserve(4 * 3600); }

  void frameDrawn(std::int64_t nowNs);
  // Ends the count at `nowNs`: the last, partial second is left out of the rates.
  void finish(std::int64_t nowNs);

  std::int64_t frames() const { return frames_; }
  double seconds() const;
  // Over the whole seconds; with none (a run under a second), the mean rate of the run.
  double medianPerSecond() const;
  double minPerSecond() const;

 private:
  std::int64_t frames_ = 0;
  std::int64_t firstNs_ = -1;
  std::int64_t endNs_ = -1;
  std::vector<std::uint32_t> perSecond_;  // [i]: frames in second i, for every second begun
};

// Both, for one run: the tick thread records into `ticks`, the frame loop into `frames`.
struct RunStats {
  TickLatenessRecorder ticks;
  FrameRateRecorder frames;
};

// The two lines --stats prints.
std::string formatRunStats(const TickLatenessRecorder& ticks, const FrameRateRecorder& frames);

}  // namespace lanivox
