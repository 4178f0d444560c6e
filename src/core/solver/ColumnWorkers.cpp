#include "core/solver/ColumnWorkers.h"

#include <cfenv>

namespace tarnel {
namespace {

constexpr int kFaults = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;
// Polls before the helper goes to sleep: about a millisecond, longer than
// the work between two passes of a big solve, so that the helper is awake
// when the next pass starts. The loop has no pause instruction on purpose:
// on the virtual machines we run on, pause stalls the spinning core far
// longer than the wait it covers.
constexpr int kSpins = 1 << 20;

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

// next_ packs the generation (high 32 bits), the first unclaimed chunk (16
// bits) and one past the last unclaimed chunk (low 16 bits).
bool ColumnWorkers::Claim(uint32_t generation, bool from_back, int32_t& chunk) {
  uint64_t v = next_.load(std::memory_order_acquire);
  for (;;) {
    if (static_cast<uint32_t>(v >> 32) != generation) return false;
    const auto front = static_cast<int32_t>((v >> 16) & 0xffffu);
    const auto back = static_cast<int32_t>(v & 0xffffu);
    if (front >= back) return false;
    const uint64_t claimed = from_back ? v - 1 : v + (uint64_t{1} << 16);
    if (next_.compare_exchange_weak(v, claimed, std::memory_order_acq_rel)) {
      chunk = from_back ? back - 1 : front;
      return true;
    }
  }
}

void ColumnWorkers::WorkOn(uint32_t generation, bool helper) {
  int32_t chunk = 0;
  while (Claim(generation, helper, chunk)) {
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
  if (chunks > kMaxChunks) {
    for (int32_t chunk = 0; chunk < chunks; ++chunk) task(chunk);
    return;
  }
  const uint32_t generation = generation_.load(std::memory_order_relaxed) + 1;
  task_.store(&task, std::memory_order_relaxed);
  chunks_.store(chunks, std::memory_order_relaxed);
  done_.store(0, std::memory_order_relaxed);
  faults_.store(false, std::memory_order_relaxed);
  next_.store(static_cast<uint64_t>(generation) << 32 | static_cast<uint64_t>(chunks),
              std::memory_order_release);
  generation_.store(generation, std::memory_order_release);
  generation_.notify_one();

  WorkOn(generation, false);
  while (done_.load(std::memory_order_acquire) < chunks) {
  }
  if (faults_.load(std::memory_order_acquire)) std::feraiseexcept(FE_OVERFLOW);
}

}  // namespace tarnel
