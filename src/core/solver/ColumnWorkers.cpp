#include "core/solver/ColumnWorkers.h"

#include <algorithm>
#include <cfenv>
#include <chrono>

namespace tarnel {
namespace {

constexpr int kFaults = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;
// How long the helper polls before it goes to sleep: longer than the work
// between two passes of a big solve, so that it is awake when the next pass
// starts, and short, so that on a busy machine it does not hold a core that
// the solving thread could use (a late helper costs nothing: the solving
// thread takes its share). The loop has no pause instruction on purpose: on
// the virtual machines we run on, pause stalls the spinning core far longer
// than the wait it covers.
constexpr std::chrono::microseconds kSpinTime{200};
constexpr int kPollsPerClock = 256;

// A wait for the helper's last group longer than this means the helper was
// taken off its core: a group is a few microseconds of work.
constexpr std::chrono::microseconds kLongWait{100};
// Passes run alone after the first long wait, the most after repeated ones,
// and the shared passes without a long wait after which the count starts
// over. A pass of a big model takes a few tenths of a millisecond.
constexpr int32_t kFirstAlone = 16;
constexpr int32_t kMostAlone = 4096;
constexpr int32_t kCleanRun = 256;

constexpr uint64_t Pack(uint32_t generation, int32_t first, int32_t end) {
  return static_cast<uint64_t>(generation) << 32 | static_cast<uint64_t>(first) << 16 |
         static_cast<uint64_t>(end);
}

void Count(SharedPassStats* stats, std::atomic<int64_t> SharedPassStats::*field) {
  if (stats) (stats->*field).fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

ColumnWorkers::ColumnWorkers(int64_t min_entries, bool back_off, std::function<void()> pause,
                             SharedPassStats* stats)
    : min_entries_(min_entries),
      back_off_(back_off),
      pause_(std::move(pause)),
      stats_(stats),
      alone_next_(kFirstAlone),
      helper_([this] { HelperLoop(); }) {}

ColumnWorkers::~ColumnWorkers() {
  stop_.store(true, std::memory_order_release);
  if (stats_) stats_->Finished.store(true, std::memory_order_release);
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_one();
  helper_.join();
}

bool ColumnWorkers::Available() { return std::thread::hardware_concurrency() >= 2; }

bool ColumnWorkers::Take(Share& share, uint32_t generation, bool from_back, int32_t& begin,
                         int32_t& end) {
  uint64_t v = share.Word.load(std::memory_order_acquire);
  for (;;) {
    if (static_cast<uint32_t>(v >> 32) != generation) return false;
    const auto first = static_cast<int32_t>((v >> 16) & 0xffffu);
    const auto last = static_cast<int32_t>(v & 0xffffu);
    if (first >= last) return false;
    const int32_t n = std::min(kGroup, last - first);
    const uint64_t taken =
        from_back ? v - static_cast<uint64_t>(n) : v + (static_cast<uint64_t>(n) << 16);
    if (share.Word.compare_exchange_weak(v, taken, std::memory_order_acq_rel)) {
      begin = from_back ? last - n : first;
      end = begin + n;
      return true;
    }
  }
}

void ColumnWorkers::WorkOn(uint32_t generation, int self) {
  const bool helper = self == 1;
  int32_t begin = 0;
  int32_t end = 0;
  for (;;) {
    if (helper && pause_) pause_();
    if (!Take(shares_[self], generation, false, begin, end)) {
      if (!Take(shares_[1 - self], generation, true, begin, end)) return;
      if (!helper) Count(stats_, &SharedPassStats::StolenGroups);
    }
    (*task_.load(std::memory_order_acquire))(begin, end);
    if (helper) {
      helper_groups_.fetch_add(1, std::memory_order_relaxed);
      Count(stats_, &SharedPassStats::HelperGroups);
      // The helper's faults must be known before its group counts as done.
      if (std::fetestexcept(kFaults)) {
        faults_.store(true, std::memory_order_release);
        std::feclearexcept(kFaults);
      }
    }
    done_.fetch_add(end - begin, std::memory_order_release);
  }
}

void ColumnWorkers::HelperLoop() {
  uint32_t seen = 0;
  for (;;) {
    uint32_t now = generation_.load(std::memory_order_acquire);
    const auto spin_end = std::chrono::steady_clock::now() + kSpinTime;
    while (now == seen && std::chrono::steady_clock::now() < spin_end) {
      for (int poll = 0; now == seen && poll < kPollsPerClock; ++poll) {
        now = generation_.load(std::memory_order_acquire);
      }
    }
    if (now == seen) {
      generation_.wait(seen, std::memory_order_acquire);
      now = generation_.load(std::memory_order_acquire);
    }
    seen = now;
    if (stop_.load(std::memory_order_acquire)) return;
    std::feclearexcept(kFaults);
    WorkOn(seen, 1);
  }
}

void ColumnWorkers::RunAlone(int32_t count, const std::function<void(int32_t, int32_t)>& task) {
  for (int32_t begin = 0; begin < count; begin += kGroup) {
    task(begin, std::min(count, begin + kGroup));
  }
}

void ColumnWorkers::Run(int32_t count, const std::function<void(int32_t, int32_t)>& task) {
  if (count <= 0) return;
  if (count > kMaxItems) {
    RunAlone(count, task);
    return;
  }
  if (alone_left_ > 0) {
    // Before the last pass alone, the helper is woken with nothing to do so
    // that it is polling when the next shared pass starts.
    if (--alone_left_ == 0) Publish(0);
    Count(stats_, &SharedPassStats::SoloPasses);
    RunAlone(count, task);
    return;
  }
  Count(stats_, &SharedPassStats::Passes);
  task_.store(&task, std::memory_order_relaxed);
  const uint32_t generation = Publish(count);
  WorkOn(generation, 0);
  bool lagging = false;
  if (done_.load(std::memory_order_acquire) < count) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    while (done_.load(std::memory_order_acquire) < count) {
    }
    lagging = Clock::now() - start > kLongWait;
  } else {
    // The solving thread did every group: the helper was not running (the
    // first pass does not count: the helper may still be starting).
    lagging = helper_groups_.load(std::memory_order_relaxed) == 0 && generation > 1;
  }
  if (lagging && back_off_) {
    alone_left_ = alone_next_;
    alone_next_ = std::min(kMostAlone, 2 * alone_next_);
    clean_passes_ = 0;
  } else if (++clean_passes_ >= kCleanRun) {
    alone_next_ = kFirstAlone;
  }
  if (faults_.load(std::memory_order_acquire)) std::feraiseexcept(FE_OVERFLOW);
}

uint32_t ColumnWorkers::Publish(int32_t count) {
  const uint32_t generation = generation_.load(std::memory_order_relaxed) + 1;
  done_.store(0, std::memory_order_relaxed);
  helper_groups_.store(0, std::memory_order_relaxed);
  faults_.store(false, std::memory_order_relaxed);
  const int32_t middle = count / 2;
  shares_[0].Word.store(Pack(generation, 0, middle), std::memory_order_relaxed);
  shares_[1].Word.store(Pack(generation, middle, count), std::memory_order_release);
  generation_.store(generation, std::memory_order_release);
  generation_.notify_one();
  return generation;
}

}  // namespace tarnel
