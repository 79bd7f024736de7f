/*
 * Checks a bounded queue of fixed capacity, first on one thread at its full and empty limits, then
 * with a producer and a consumer thread running at once. A refused push or an empty pop is an
 * answer, not an error, so both threads retry until all items have passed.
 */
#include "sim/recording/spsc_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

namespace lanivox {
namespace {

TEST(SpscQueue, FullRefusesEmptyGivesNothingAndOrderIsKept) {
  SpscQueue<int, 4> queue;
  EXPECT_FALSE(queue.pop().has_value());
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(queue.push(i));
  EXPECT_FALSE(queue.push(99));
  EXPECT_EQ(queue.pop(), 0);
  EXPECT_TRUE(queue.push(4));  // the freed slot, across the wrap
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(queue.pop(), i);
  EXPECT_FALSE(queue.pop().has_value());
}

// One thread pushes while another pops: every value arrives once, whole and in order.
TEST(SpscQueue, AProducerAndAConsumerOnTwoThreads) {
  struct Item {
    std::uint64_t serial;
    std::uint64_t check;
  };
  constexpr std::uint64_t kItems = 200'000;
  auto queue = std::make_unique<SpscQueue<Item, 256>>();
  std::uint64_t refused = 0;
  std::thread producer([&] {
    for (std::uint64_t i = 0; i < kItems;) {
      // The serial advances only on an accepted push, so a refused item is offered again and none
      // is skipped.
      if (queue->push({i, ~i * 31})) ++i;
      else ++refused;
    }
  });
  std::uint64_t next = 0;
  bool whole = true;
  while (next < kItems) {
    if (const auto item = queue->pop()) {
      if (item->serial != next || item->check != ~next * 31) whole = false;
      ++next;
    }
  }
  producer.join();
  EXPECT_TRUE(whole);
  EXPECT_EQ(next, kItems);
  EXPECT_FALSE(queue->pop().has_value());
}

}  // namespace
}  // namespace lanivox
