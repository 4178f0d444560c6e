#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/solver/ColumnWorkers.h"

namespace tarnel {
namespace {

// A helper that is not running holds nothing: the solving thread does its
// own share and takes every group of the helper's, and Run returns without
// waiting for the helper.
TEST(ColumnWorkersTest, SolvingThreadDoesTheShareOfAStalledHelper) {
  std::atomic<bool> release{false};
  SharedPassStats stats;
  const auto caller = std::this_thread::get_id();
  {
    ColumnWorkers workers(
        0, true,
        [&release] {
          while (!release.load()) std::this_thread::yield();
        },
        &stats);
    constexpr int32_t kItems = 1000;
    constexpr int kPasses = 4;
    std::vector<int> hits(kItems, 0);
    bool only_caller = true;
    for (int pass = 0; pass < kPasses; ++pass) {
      workers.Run(kItems, [&](int32_t begin, int32_t end) {
        EXPECT_LE(end - begin, ColumnWorkers::kGroup);
        only_caller = only_caller && std::this_thread::get_id() == caller;
        for (int32_t i = begin; i < end; ++i) ++hits[i];
      });
    }
    EXPECT_TRUE(only_caller);
    for (int32_t i = 0; i < kItems; ++i) ASSERT_EQ(hits[i], kPasses) << "item " << i;
    // The helper's half, 500 items, is 63 groups a pass; after the second
    // pass without the helper the passes stay on the solving thread.
    EXPECT_EQ(stats.HelperGroups.load(), 0);
    EXPECT_EQ(stats.Passes.load(), 2);
    EXPECT_EQ(stats.StolenGroups.load(), 2 * 63);
    EXPECT_EQ(stats.SoloPasses.load(), kPasses - 2);
    release = true;
  }
  EXPECT_TRUE(stats.Finished.load());
}

// With both threads running every item of every pass is done exactly once,
// whoever takes it.
TEST(ColumnWorkersTest, EveryItemOnceWithBothThreads) {
  SharedPassStats stats;
  ColumnWorkers workers(0, false, {}, &stats);
  for (int32_t items : {1, 7, 8, 9, 100, 1001}) {
    std::vector<std::atomic<int>> hits(static_cast<size_t>(items));
    for (int pass = 0; pass < 50; ++pass) {
      workers.Run(items, [&hits](int32_t begin, int32_t end) {
        for (int32_t i = begin; i < end; ++i) hits[i].fetch_add(1);
      });
    }
    for (int32_t i = 0; i < items; ++i) ASSERT_EQ(hits[i].load(), 50) << items << " items, " << i;
  }
  EXPECT_EQ(stats.Passes.load(), 6 * 50);
}

}  // namespace
}  // namespace tarnel
