// A lock-free triple buffer: one writer publishes whole values, one reader takes the newest.
//
// The writer never waits for the reader and the reader never sees a value half written: each
// side owns one slot outright and the third is handed over by an atomic exchange.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace lanivox {

template <typename T>
class SnapshotBuffer {
 public:
  // Writer side: the slot to fill, then publish() hands it over.
  T& back() { return slots_[back_]; }
  void publish() {
    const std::uint8_t previous = middle_.exchange(static_cast<std::uint8_t>(back_ | kFresh), std::memory_order_acq_rel);
    back_ = previous & kIndexMask;
  }
  void publish(const T& value) {
    back() = value;
    publish();
  }

  // Reader side: the newest published value (or the one taken last time when nothing new came).
  // The reference stays valid and unchanged until the next call.
  const T& latest() {
    if (middle_.load(std::memory_order_relaxed) & kFresh) {
      const std::uint8_t previous = middle_.exchange(front_, std::memory_order_acq_rel);
      front_ = previous & kIndexMask;
    }
    return slots_[front_];
  }

 private:
  static constexpr std::uint8_t kIndexMask = 0x3;
  static constexpr std::uint8_t kFresh = 0x4;

  std::array<T, 3> slots_{};
  std::uint8_t back_ = 0;                // writer's own slot
  std::atomic<std::uint8_t> middle_{1};  // the slot in hand-over, with kFresh once published
  std::uint8_t front_ = 2;               // reader's own slot
};

}  // namespace lanivox
