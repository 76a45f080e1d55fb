// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "experiments/sweep/ordered_pool.h"

namespace quillmere::cli {

using namespace experiments;
namespace {

// Item 0 finishes last: it waits until every other item of the window has
// finished, so all of them wait for it before being handed on.
TEST(OrderedPool, HandsResultsOnInItemOrderWhenTheFirstFinishesLast) {
  constexpr std::size_t kCount = 40;
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t finished = 0;
  std::vector<std::size_t> delivered;
  const bool completed = RunInOrder<std::size_t>(
      kCount, 4, 8,
      [&](std::size_t i) {
        // The lock is held for the whole item, except that wait() releases it while item 0 sleeps;
        // that lets the other workers get in and raise finished.
        std::unique_lock lock(mutex);
        if (i == 0) {
          // Seven is the window of 8 less item 0 itself. Waiting for an eighth would hang, because
          // item 8 cannot be taken until item 0 has been handed on.
          changed.wait(lock, [&] { return finished >= 7; });
        } else {
          ++finished;
          changed.notify_all();
        }
        return i * 10;
      },
      [&](std::size_t&& result) {
        delivered.push_back(result);
        return true;
      });
  EXPECT_TRUE(completed);
  ASSERT_EQ(delivered.size(), kCount);
  for (std::size_t i = 0; i < kCount; ++i) EXPECT_EQ(delivered[i], i * 10);
}

TEST(OrderedPool, StopsStartingItemsOnceDeliveryFails) {
  std::atomic<std::size_t> started{0};
  std::vector<std::size_t> delivered;
  const bool completed = RunInOrder<std::size_t>(
      1000, 3, 4,
      [&](std::size_t i) {
        ++started;
        return i;
      },
      [&](std::size_t&& result) {
        delivered.push_back(result);
        // Result 5 is stored before it is refused here, so it is the last one in delivered.
        return result < 5;
      });
  EXPECT_FALSE(completed);
  EXPECT_EQ(delivered, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
  // The bound allows for the 5 accepted results, a window of 4 and one item for each of the 3
  // workers: 12 of the 1000.
  EXPECT_LE(started.load(), 5u + 4u + 3u);
}

// Items are taken only as the window allows: a plan of any size is never held whole.
TEST(OrderedPool, TakesItemsOnlyAsTheWindowAllows) {
  std::uint64_t taken = 0;
  std::uint64_t delivered = 0;
  std::uint64_t mostAhead = 0;
  const bool completed = RunInOrder<std::uint64_t, std::uint64_t>(
      [&]() -> std::optional<std::uint64_t> {
        // Measured before the item is taken: a reading of 7 means 8 items out once this call
        // returns, which is why the limit below is strict.
        mostAhead = std::max(mostAhead, taken - delivered);
        return taken < 10000 ? std::optional(taken++) : std::nullopt;
      },
      3, 8, [](const std::uint64_t& item) { return item; },
      [&](std::uint64_t&& item) {
        EXPECT_EQ(item, delivered);
        ++delivered;
        return true;
      });
  EXPECT_TRUE(completed);
  EXPECT_EQ(delivered, 10000u);
  EXPECT_LT(mostAhead, 8u);
}

TEST(OrderedPool, DoesNothingForNoItems) {
  int calls = 0;
  EXPECT_TRUE(RunInOrder<int>(
      0, 4, 8, [&](std::size_t) { return ++calls; }, [&](int&&) { return ++calls > 0; }));
  // Either callback would raise the count, so zero shows that neither ran.
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace quillmere::cli
