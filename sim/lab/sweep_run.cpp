/*
 * Spreads a shard's throws over worker threads that draw indices from one atomic counter, while
 * the calling thread waits and reports progress. Results land in a vector sized beforehand, so
 * their order doesn't depend on which worker ran what. The mutex guards only the count of running
 * workers.
 */
#include "sim/lab/sweep_run.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace lanivox::lab {

int defaultJobs() {
#ifdef __linux__
  // The cores this process may run on: a batch scheduler's share of the machine, as nproc
  // counts them.
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
    return CPU_COUNT(&allowed);
  }
#endif
  // hardware_concurrency may return 0 when the count is unknown.
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

std::vector<ThrowRecord> runSweep(const Grid& grid, const Shard& shard, int jobs,
                                  const std::function<void(std::uint64_t)>& progress,
                                  int progressPeriodMs) {
  const std::uint64_t total = shard.size(grid.throws());
  std::vector<ThrowRecord> records(total);
  std::atomic<std::uint64_t> next{0};
  std::atomic<std::uint64_t> done{0};
  std::mutex mutex;
  std::condition_variable finished;
  int running = std::clamp<std::uint64_t>(static_cast<std::uint64_t>(std::max(jobs, 1)), 1,
                                          std::max<std::uint64_t>(total, 1));

  const auto work = [&] {
    for (;;) {
      const std::uint64_t k = next.fetch_add(1, std::memory_order_relaxed);
      if (k >= total) break;
      ThrowRecord& record = records[k];
      // Maps the shard's k-th throw to its grid index: shard index 1 of 3 runs 1, 4, 7 and so on.
      record.planned = throwAt(grid, k * shard.count + shard.index);
      record.result = runThrow(record.planned.params, grid.maxTicks);
      done.fetch_add(1, std::memory_order_relaxed);
    }
    const std::lock_guard lock(mutex);
    --running;
    finished.notify_all();
  };

  std::vector<std::thread> workers;
  // Copied because workers already started may lower running while the loop still creates others.
  const int count = running;
  workers.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      // The system gives no more threads (a process, user or container limit): the workers
      // made share the throws, or with none made the calling thread throws them all.
      const std::lock_guard lock(mutex);
      // Takes off the workers never made: if the fifth of 8 fails, i is 4 and running drops by 4.
      // Without this the wait below would never end.
      running -= count - i;
      if (workers.empty()) running = 1;
      break;
    }
  }
  if (workers.empty()) work();
  {
    std::unique_lock lock(mutex);
    while (running > 0) {
      finished.wait_for(lock, std::chrono::milliseconds(progressPeriodMs));
      if (progress && running > 0) {
        // Unlocked during the callback so that a slow one doesn't hold up workers that are
        // finishing.
        lock.unlock();
        progress(done.load(std::memory_order_relaxed));
        lock.lock();
      }
    }
  }
  for (std::thread& worker : workers) worker.join();
  if (progress) progress(done.load());
  return records;
}

}  // namespace lanivox::lab
