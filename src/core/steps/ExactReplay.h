// The recorded pivot sequence replayed in exact rational arithmetic, so that
// a step can show 1/3 where the engine holds 0.333333333333333. The replay
// makes the engine's choices (it chooses nothing itself) on the shared
// RationalTableau, starting from the recorded first tableau with every double
// taken as its shortest decimal (ExactFromDouble), and switches to the
// phase-2 costs where the engine did.
//
// Where an exact value and the engine's double differ by more than rounding
// (relative 1e-9, or a ratio present in one and absent in the other) the
// step lists the cell as drift: rounding has moved the engine away from the
// exact tableau there.
//
// The replay is bounded: it stops after a time budget, at an entry whose
// numerator or denominator passes MaxDigits decimal digits, and where
// the engine pivoted on an entry that is exactly 0 (pure rounding residue).
// Cut says which, At the first step not replayed.
#pragma once

#include <gmpxx.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/exact/RationalTableau.h"
#include "core/solver/Numerics.h"
#include "core/solver/StopToken.h"
#include "core/steps/StepRecord.h"

namespace tarnel {

// A figure of the floating-point solve drifts from its exact value beyond
// rounding residue (numerics::kResidueRelative, relative to the exact value).
inline constexpr double kDriftTolerance = numerics::kResidueRelative;
inline constexpr int32_t kMaxExactDigits = 2000;

// Wall-clock time one call of the replay may take: a step of the largest
// tableau the view shows takes milliseconds, so only a sequence whose
// fractions grow huge reaches it, and a teacher is not kept waiting longer.
inline constexpr std::chrono::milliseconds kReplayBudget = std::chrono::seconds(3);

enum class DriftPart { kCoef, kRhs, kSigma, kTheta };

struct DriftCell {
  DriftPart Part = DriftPart::kCoef;
  int32_t Column = -1;  // engine column (kCoef, kSigma)
  int32_t Row = -1;     // row (kCoef, kRhs, kTheta)
};

struct ExactStep {
  std::vector<mpq_class> Cost;       // ColumnsUsed entries
  std::vector<mpq_class> BasisCost;  // per row
  std::vector<mpq_class> Rhs;        // per row
  std::vector<std::vector<mpq_class>> Coef;
  std::vector<mpq_class> Sigma;      // as the recorded step: empty for a drive-out
  std::vector<mpq_class> Theta;      // per row where HasTheta
  std::vector<uint8_t> HasTheta;     // empty unless the step is a pivot
  std::vector<mpq_class> DualRatio;  // per column where HasDualRatio (dual steps)
  std::vector<uint8_t> HasDualRatio;
  mpq_class Objective;
  std::vector<DriftCell> Drift;
};

enum class ReplayCut { kNone, kTime, kSize, kZeroPivot, kStepsCut };

struct ExactReplay {
  std::vector<ExactStep> Steps;  // Steps[i] belongs to record.Steps[i]
  ReplayCut Cut = ReplayCut::kNone;
  int32_t At = -1;  // first step without exact values (when cut)

  // Where the replay stands, so that it can go on (ContinueReplay).
  RationalTableau Tableau;
  std::vector<mpq_class> Sigma;
  bool PhaseTwo = false;
};

struct ReplayLimits {
  std::chrono::milliseconds Budget = kReplayBudget;  // wall-clock time
  int32_t MaxDigits = kMaxExactDigits;               // of a numerator or denominator
  // A stop request ends the call before its next step without cutting the
  // replay: the steps done so far stay, and a later call goes on from there.
  StopToken Stop;
  // Called before each step (tests: a replay slow enough to watch the window
  // that runs it stay responsive).
  std::function<void()> BeforeStep;
};

// The whole sequence.
[[nodiscard]] ExactReplay ReplayExact(const StepRecord& record, const ReplayLimits& limits = {});

// Replays on from where replay stands through step through (0-based), so
// that a view pays only for the steps it shows; the budget is per call. A
// replay that was cut stays cut.
void ContinueReplay(const StepRecord& record, ExactReplay& replay, int32_t through,
                    const ReplayLimits& limits = {});

// Why the replay stopped, as the step view says it (UTF-8); empty when it
// was not cut.
[[nodiscard]] std::string ReplayCutText(const ExactReplay& replay);

}  // namespace tarnel
