// A helper thread that shares the columns of a pivot with the solving thread.
//
// Run splits a pass into chunks that the solving thread claims from the
// front and the helper from the back, so that a chunk is mostly done by the
// same core pass after pass and its columns stay in that core's caches (the
// two cores of our virtual machines need not share a cache level).
// The solving thread never waits for a chunk nobody has claimed: if the
// helper has not woken up yet, the solving thread does every chunk itself
// and waits only for chunks the helper is already working on. The helper
// spins briefly between passes (a pass follows the previous one within
// microseconds) and then sleeps until the next one.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace tarnel {

// Tableau entries of the smallest pass worth sharing with the helper.
inline constexpr int64_t kSharedPassEntries = 200000;

class ColumnWorkers {
 public:
  // Passes over fewer than min_entries tableau entries stay on the caller.
  explicit ColumnWorkers(int64_t min_entries);
  ~ColumnWorkers();
  ColumnWorkers(const ColumnWorkers&) = delete;
  ColumnWorkers& operator=(const ColumnWorkers&) = delete;

  // Calls task(c) once for every chunk c in [0, chunks), on both threads;
  // returns when all chunks are done. A floating-point fault raised on the
  // helper is raised again on the calling thread. More than kMaxChunks
  // chunks all run on the calling thread.
  static constexpr int32_t kMaxChunks = 0xffff;
  void Run(int32_t chunks, const std::function<void(int32_t)>& task);

  // Whether a second thread is worth having on this machine.
  [[nodiscard]] static bool Available();

  [[nodiscard]] int64_t MinEntries() const { return min_entries_; }

 private:
  void HelperLoop();
  void WorkOn(uint32_t generation, bool helper);
  [[nodiscard]] bool Claim(uint32_t generation, bool from_back, int32_t& chunk);

  const int64_t min_entries_;
  std::atomic<uint32_t> generation_{0};
  std::atomic<uint64_t> next_{0};  // generation, first and end of the unclaimed chunks
  std::atomic<int32_t> chunks_{0};
  std::atomic<int32_t> done_{0};
  std::atomic<const std::function<void(int32_t)>*> task_{nullptr};
  std::atomic<bool> faults_{false};
  std::atomic<bool> stop_{false};
  std::thread helper_;
};

}  // namespace tarnel
