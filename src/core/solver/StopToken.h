// One way to ask long work to stop, whatever the work is: the floating and
// the exact solve, the exact LP helper's launcher, the explanations, the
// dual's exact optimum and the step view's fraction replay all poll a
// StopToken between their steps and return "cancelled" (or, where a stop
// leaves nothing wrong, what they have so far) when it is set.
//
// The one who starts the work owns a StopSource and hands the work its
// Token(); the source must outlive the work (a window that does not wait for
// its worker shares the source with it, e.g. through a shared_ptr). A stop is
// a request: nothing waits for the work to notice it, and a stop cannot be
// taken back.
//
// SolveProgress keeps its CancelRequested flag for the callers that poll it
// directly; SolveProgress::Stop() is the same request as a token.
#pragma once

#include <atomic>

namespace tarnel {

class StopToken {
 public:
  // A token that is never stopped.
  StopToken() = default;
  // A token over a flag owned elsewhere (SolveProgress::CancelRequested);
  // null means never stopped. Implicit, so that code still holding such a
  // flag hands it on as it is.
  StopToken(const std::atomic<bool>* flag) : flag_(flag) {}  // NOLINT(google-explicit-constructor)

  [[nodiscard]] bool StopRequested() const {
    return flag_ != nullptr && flag_->load(std::memory_order_relaxed);
  }

  // The flag behind the token, for functions that still take one (null when
  // the token is never stopped).
  [[nodiscard]] const std::atomic<bool>* Flag() const { return flag_; }

 private:
  const std::atomic<bool>* flag_ = nullptr;
};

class StopSource {
 public:
  StopSource() = default;
  StopSource(const StopSource&) = delete;
  StopSource& operator=(const StopSource&) = delete;

  void RequestStop() { requested_.store(true, std::memory_order_relaxed); }
  [[nodiscard]] bool StopRequested() const { return requested_.load(std::memory_order_relaxed); }
  [[nodiscard]] StopToken Token() const { return StopToken(&requested_); }

 private:
  std::atomic<bool> requested_{false};
};

}  // namespace tarnel
