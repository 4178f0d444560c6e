// A helper thread that shares the columns of a pivot with the solving thread.
//
// Run splits a pass of items (columns) in two halves: the solving thread
// takes groups from the front of the first, the helper from the front of
// the second. A thread that has used up its half takes groups from the back
// of the other's, so the solving thread never waits for a group nobody has
// started: if the helper is late, or not running at all, the solving thread
// does its share. It waits only for the group (a few microseconds of work)
// the helper is working on.
//
// A helper that the operating system takes off its core while it holds a
// group can still make that wait long (a time slice). When a wait is that
// long, or the helper did no group of a pass at all, the following passes
// stay on the solving thread, a number that doubles with every further such
// pass and falls back after a run of passes without one: on a loaded
// machine the two threads do no worse than one, and the helper does not
// compete for a core it cannot use. The helper spins briefly between passes
// (a pass follows the previous one within microseconds) and then sleeps
// until the next one.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "core/solver/Solve.h"

namespace tarnel {

// Tableau entries of the smallest pass worth sharing with the helper.
inline constexpr int64_t kSharedPassEntries = 200000;

class ColumnWorkers {
 public:
  // Passes over fewer than min_entries tableau entries stay on the caller.
  // Without back_off every pass is shared, however the helper keeps up
  // (tests). pause, when set, runs on the helper before it takes each group
  // (tests); stats, when set, counts passes and groups.
  ColumnWorkers(int64_t min_entries, bool back_off, std::function<void()> pause = {},
                SharedPassStats* stats = nullptr);
  ~ColumnWorkers();
  ColumnWorkers(const ColumnWorkers&) = delete;
  ColumnWorkers& operator=(const ColumnWorkers&) = delete;

  // Items a thread takes at a time.
  static constexpr int32_t kGroup = 8;
  // Calls task(begin, end) for groups of at most kGroup items that together
  // cover [0, count) once, on both threads; returns when all are done. A
  // floating-point fault raised on the helper is raised again on the calling
  // thread. More than kMaxItems items all run on the calling thread.
  static constexpr int32_t kMaxItems = 0xffff;
  void Run(int32_t count, const std::function<void(int32_t, int32_t)>& task);

  // Whether a second thread is worth having on this machine.
  [[nodiscard]] static bool Available();

  [[nodiscard]] int64_t MinEntries() const { return min_entries_; }

 private:
  // One half of a pass: generation (high 32 bits), first (16 bits) and one
  // past the last (low 16 bits) of the items nobody has taken yet.
  struct alignas(64) Share {
    std::atomic<uint64_t> Word{0};
  };

  void HelperLoop();
  void WorkOn(uint32_t generation, int self);
  [[nodiscard]] static bool Take(Share& share, uint32_t generation, bool from_back, int32_t& begin,
                                 int32_t& end);
  void RunAlone(int32_t count, const std::function<void(int32_t, int32_t)>& task);
  // Starts a pass of count items (0: only wakes the helper); returns its
  // generation.
  uint32_t Publish(int32_t count);

  const int64_t min_entries_;
  const bool back_off_;
  const std::function<void()> pause_;
  SharedPassStats* const stats_;
  Share shares_[2];  // 0: the solving thread's half, 1: the helper's
  alignas(64) std::atomic<int32_t> done_{0};
  std::atomic<int32_t> helper_groups_{0};  // groups the helper did in this pass
  std::atomic<const std::function<void(int32_t, int32_t)>*> task_{nullptr};
  std::atomic<bool> faults_{false};
  alignas(64) std::atomic<uint32_t> generation_{0};
  std::atomic<bool> stop_{false};
  // Solving thread only: passes still to run alone, the next such run's
  // length, and shared passes since the last long wait.
  int32_t alone_left_ = 0;
  int32_t alone_next_ = 0;
  int32_t clean_passes_ = 0;
  std::thread helper_;
};

}  // namespace tarnel
