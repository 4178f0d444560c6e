// The outcome of a solve as it travels with a model: kept beside the model
// store, saved in the ".lpd" file and written in the report.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace tarnel {

// What a solve found. Each value is the byte the model file stores for it,
// and none ever changes meaning: a new outcome gets a new value at the end.
//
// A file may hold any other byte. It is kept as it is (the underlying type
// holds every byte value), so a model read and saved again writes the same
// byte back; the report writes no result line for it, as for kNotSolved,
// and nothing treats it as an optimum, unbounded or infeasible.
enum class OutcomeCode : uint8_t {
  kUniqueOptimum = 0,
  kManyOptima = 1,  // infinitely many optima; one of them is the solution shown
  kUnbounded = 2,
  kInfeasible = 3,
  kNotSolved = 4,  // the solve stopped without an outcome, or never ran
};

// The codes by their short names, as the solver and its callers write them.
inline constexpr OutcomeCode kUniqueOptimum = OutcomeCode::kUniqueOptimum;
inline constexpr OutcomeCode kManyOptima = OutcomeCode::kManyOptima;
inline constexpr OutcomeCode kUnbounded = OutcomeCode::kUnbounded;
inline constexpr OutcomeCode kInfeasible = OutcomeCode::kInfeasible;
inline constexpr OutcomeCode kNotSolved = OutcomeCode::kNotSolved;

// The byte a model file stores for a code, and the code of a stored byte.
// Every byte converts, and back to the same byte.
[[nodiscard]] constexpr uint8_t OutcomeByte(OutcomeCode code) { return static_cast<uint8_t>(code); }
[[nodiscard]] constexpr OutcomeCode OutcomeFromByte(uint8_t byte) {
  return static_cast<OutcomeCode>(byte);
}

// True for the five codes above, false for any other byte a file held.
[[nodiscard]] constexpr bool IsKnownOutcome(OutcomeCode code) {
  return OutcomeByte(code) <= OutcomeByte(kNotSolved);
}

// True for kUniqueOptimum and kManyOptima: the solution is an optimum.
[[nodiscard]] constexpr bool IsOptimum(OutcomeCode code) {
  return code == kUniqueOptimum || code == kManyOptima;
}

// "kUniqueOptimum" .. "kNotSolved", or "byte N" for any other byte; for
// logs and test output, never shown to the user.
[[nodiscard]] std::string OutcomeCodeName(OutcomeCode code);
std::ostream& operator<<(std::ostream& out, OutcomeCode code);

// The five fields that travel with a model: saved, loaded and reported.
// ObjValue belongs to the maximisation form (a minimum is its negation).
struct SolveOutcome {
  OutcomeCode SolveState = kUniqueOptimum;
  double ObjValue = 0.0;
  bool IsMin = false;
  bool AnyNonNeg = false;
  bool AnyFree = false;

  bool operator==(const SolveOutcome&) const = default;
};

}  // namespace tarnel
