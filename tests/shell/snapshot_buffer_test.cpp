#include "sim/app/shell/snapshot_buffer.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

namespace lanivox {
namespace {

TEST(SnapshotBuffer, ReaderGetsTheNewestAndKeepsItUntilSomethingNewer) {
  SnapshotBuffer<int> buffer;
  buffer.publish(1);
  buffer.publish(2);
  EXPECT_EQ(buffer.latest(), 2);  // 1 was overtaken before it was read
  EXPECT_EQ(buffer.latest(), 2);  // nothing new: the same value again
  buffer.publish(3);
  const int& held = buffer.latest();
  EXPECT_EQ(held, 3);
  // The writer keeps publishing into the other two slots; the reader's slot stays untouched.
  for (int v = 4; v < 10; ++v) buffer.publish(v);
  EXPECT_EQ(held, 3);
  EXPECT_EQ(buffer.latest(), 9);
}

// A record whose fields must agree: a torn copy would mix two publications.
struct Record {
  std::array<std::uint64_t, 64> fields{};
};

TEST(SnapshotBuffer, ConcurrentReaderNeverSeesATornOrOlderRecord) {
  SnapshotBuffer<Record> buffer;
  constexpr std::uint64_t kPublications = 200000;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (std::uint64_t n = 1; n <= kPublications; ++n) {
      Record& r = buffer.back();
      r.fields.fill(n);
      buffer.publish();
    }
    done.store(true);
  });

  std::uint64_t last = 0;
  std::uint64_t reads = 0;
  bool torn = false;
  bool backwards = false;
  while (!done.load() || last != kPublications) {
    const Record& r = buffer.latest();
    const std::uint64_t first = r.fields[0];
    for (std::uint64_t f : r.fields) torn = torn || f != first;
    backwards = backwards || first < last;
    last = first;
    ++reads;
    if (torn || backwards) break;
  }
  writer.join();
  EXPECT_FALSE(torn);
  EXPECT_FALSE(backwards);
  EXPECT_EQ(last, kPublications);
  EXPECT_GT(reads, 0u);
}

}  // namespace
}  // namespace lanivox
