// The kind of a decision variable: continuous (the default), integer or
// binary (0 or 1), and the outcome of a solve that respects the kinds.
//
// A model whose variables are all continuous is a linear program and is
// stored, solved, saved and reported exactly as one; the kinds and the
// integer outcome only matter once some variable is integer or binary.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// Each value is the byte the model file's integer block stores for it.
// An integer variable keeps its sign condition (">=0" or free); a binary one
// lies in 0..1 whatever its sign says, and the solver adds the bound itself.
enum class VarKind : uint8_t {
  kContinuous = 0,
  kInteger = 1,
  kBinary = 2,
};

// How the search for the best integer point ended. Each value is the byte
// the integer block stores; none ever changes meaning.
enum class IntegerStatus : uint8_t {
  kNotSolved = 0,             // never solved (a new or edited model)
  kUniqueOptimum = 1,         // an optimal integer point, proved the only one
  kManyOptima = 2,            // an optimal integer point and a second one (SecondPoint)
  kNoIntegerPoint = 3,        // the relaxation is feasible, no point meets the kinds
  kUnbounded = 4,             // an integer point exists and the objective grows without end
  kRelaxationInfeasible = 5,  // not even the relaxation has a feasible point
  kStopped = 6,               // the search stopped early (StopReason); never an optimum
};

// Why a search stopped (kStopped); kNone for every other status.
enum class StopReason : uint8_t {
  kNone = 0,
  kNodeLimit = 1,
  kTimeLimit = 2,
  kCancelled = 3,
  kTooLarge = 4,  // a node problem too large, or values beyond the exact range
};

// The outcome of the relaxation (every kind taken as continuous) at the root.
enum class RelaxationState : uint8_t {
  kNotSolved = 0,
  kOptimum = 1,
  kUnbounded = 2,
  kInfeasible = 3,
};

// The integer outcome that travels with a model (the model file's integer
// block). Values of the objective belong to the maximisation form, as
// SolveOutcome::ObjValue does; the point itself is the store's Solution.
struct IntegerResult {
  IntegerStatus Status = IntegerStatus::kNotSolved;
  StopReason Stop = StopReason::kNone;
  bool HasIncumbent = false;  // an integer point was found (Solution holds it)
  double ObjValue = 0.0;      // objective of that point
  // A proved bound on every integer point's objective (rounded outwards);
  // equals ObjValue at a proved optimum.
  double Bound = 0.0;
  RelaxationState Relaxation = RelaxationState::kNotSolved;
  double RelaxValue = 0.0;          // the relaxation's optimum (kOptimum only)
  int64_t Nodes = 0;                // nodes of the search, the proof of uniqueness included
  std::vector<double> SecondPoint;  // kManyOptima: another optimal point; else empty

  bool operator==(const IntegerResult&) const = default;
};

[[nodiscard]] constexpr bool IsIntegerKind(VarKind kind) {
  return kind == VarKind::kInteger || kind == VarKind::kBinary;
}

// True when some variable is integer or binary (a missing entry counts as
// continuous).
[[nodiscard]] bool HasIntegerVariables(const std::vector<VarKind>& kinds);

// True for the three bytes above, for the file reader.
[[nodiscard]] constexpr bool IsKnownVarKind(uint8_t byte) { return byte <= 2; }
[[nodiscard]] constexpr bool IsKnownIntegerStatus(uint8_t byte) { return byte <= 6; }
[[nodiscard]] constexpr bool IsKnownStopReason(uint8_t byte) { return byte <= 4; }
[[nodiscard]] constexpr bool IsKnownRelaxationState(uint8_t byte) { return byte <= 3; }

// The kinds as the wizard's type list shows them: "连续", "整数", "0-1".
inline constexpr std::string_view kKindContinuous = "连续";
inline constexpr std::string_view kKindInteger = "整数";
inline constexpr std::string_view kKindBinary = "0-1";
[[nodiscard]] std::string_view VarKindText(VarKind kind);
// Exactly one of the three texts; any other text has no kind.
[[nodiscard]] std::optional<VarKind> ParseVarKind(std::string_view text);

// Names for logs and test output, never shown to the user.
[[nodiscard]] std::string IntegerStatusName(IntegerStatus status);
std::ostream& operator<<(std::ostream& out, IntegerStatus status);
std::ostream& operator<<(std::ostream& out, VarKind kind);

}  // namespace tarnel
