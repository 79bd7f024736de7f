// The 1 ms periodic tick: a thread of its own that sleeps to absolute deadlines on the
// monotonic clock and runs one tick at a time, never overlapping.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace lanivox {

class TickThread {
 public:
  // Called on the tick thread with how late the tick woke against its deadline, in ns.
  using Tick = std::function<void(std::int64_t latenessNs)>;

  TickThread() = default;
  TickThread(const TickThread&) = delete;
  TickThread& operator=(const TickThread&) = delete;
  ~TickThread() { stop(); }

  // The first tick runs one period from now.
  void start(Tick tick);
  // Waits for a running tick to finish; no tick runs after it returns.
  void stop();

 private:
  void run();

  Tick tick_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

// The monotonic clock the ticks are paced by, in ns.
std::int64_t monotonicNowNs();

}  // namespace lanivox
