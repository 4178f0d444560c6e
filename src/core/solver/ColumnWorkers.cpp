#include "core/solver/ColumnWorkers.h"

#include <cfenv>

namespace tarnel {
namespace {

constexpr int kFaults = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;
// Polls before the helper goes to sleep: a few tens of microseconds. The
// loop has no pause instruction on purpose: on the virtual machines we run
// on, pause stalls the spinning core far longer than the wait it covers.
constexpr int kSpins = 1 << 15;

}  // namespace

ColumnWorkers::ColumnWorkers(int64_t min_entries)
    : min_entries_(min_entries), helper_([this] { HelperLoop(); }) {}

ColumnWorkers::~ColumnWorkers() {
  stop_.store(true, std::memory_order_release);
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_one();
  helper_.join();
}

bool ColumnWorkers::Available() { return std::thread::hardware_concurrency() >= 2; }

bool ColumnWorkers::Claim(uint32_t generation, int32_t& chunk) {
  uint64_t v = next_.load(std::memory_order_acquire);
  for (;;) {
    if (static_cast<uint32_t>(v >> 32) != generation) return false;
    const auto index = static_cast<int32_t>(v & 0xffffffffu);
    if (index >= chunks_.load(std::memory_order_relaxed)) return false;
    if (next_.compare_exchange_weak(v, v + 1, std::memory_order_acq_rel)) {
      chunk = index;
      return true;
    }
  }
}

void ColumnWorkers::WorkOn(uint32_t generation, bool helper) {
  int32_t chunk = 0;
  while (Claim(generation, chunk)) {
    (*task_.load(std::memory_order_acquire))(chunk);
    // The helper's faults must be known before its chunk counts as done.
    if (helper && std::fetestexcept(kFaults)) {
      faults_.store(true, std::memory_order_release);
      std::feclearexcept(kFaults);
    }
    done_.fetch_add(1, std::memory_order_release);
  }
}

void ColumnWorkers::HelperLoop() {
  uint32_t seen = 0;
  for (;;) {
    uint32_t now = generation_.load(std::memory_order_acquire);
    for (int spin = 0; now == seen && spin < kSpins; ++spin) {
      now = generation_.load(std::memory_order_acquire);
    }
    if (now == seen) {
      generation_.wait(seen, std::memory_order_acquire);
      now = generation_.load(std::memory_order_acquire);
    }
    seen = now;
    if (stop_.load(std::memory_order_acquire)) return;
    std::feclearexcept(kFaults);
    WorkOn(seen, true);
  }
}

void ColumnWorkers::Run(int32_t chunks, const std::function<void(int32_t)>& task) {
  const uint32_t generation = generation_.load(std::memory_order_relaxed) + 1;
  task_.store(&task, std::memory_order_relaxed);
  chunks_.store(chunks, std::memory_order_relaxed);
  done_.store(0, std::memory_order_relaxed);
  faults_.store(false, std::memory_order_relaxed);
  next_.store(static_cast<uint64_t>(generation) << 32, std::memory_order_release);
  generation_.store(generation, std::memory_order_release);
  generation_.notify_one();

  WorkOn(generation, false);
  while (done_.load(std::memory_order_acquire) < chunks) {
  }
  if (faults_.load(std::memory_order_acquire)) std::feraiseexcept(FE_OVERFLOW);
}

}  // namespace tarnel
