// The program's solve (floating-point rules, exact solve where they give up)
// judged model by model, before and after the exact fallback:
//   float answer   the floating-point rules answered, and rightly;
//   exact answer   the exact solve answered after a refusal or a residue
//                  reduced cost, and rightly;
//   still refused  no answer (refusal message, pivot cap, overflow);
//   wrong          an answer whose class differs from GLPK's exact simplex,
//                  whose optimum fails a row, a sign or the objective, or
//                  whose "unique" / "infinitely many" differs from the
//                  verdict of the exact rules (checked in rationals).
//   data           an exact answer whose class differs from GLPK's on a model
//                  whose doubles are not their shortest decimals (1/9 stored
//                  as 0.1111111111111111): GLPK solves the binary values, the
//                  exact solve the decimals as typed, and a model feasible
//                  only through the rounding of its data differs between them.
// "Before" is the floating-point solve alone: answered right, refused, wrong.
// Every exact answer (either tier) is also checked against QSopt_ex run
// directly on the same rational data (QsoptReferee.h): the same class, for an
// optimum the same objective exactly, and the unrounded exact solution
// satisfies every row and sign in rationals; a failed check is "wrong".
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "core/exact/ExactSolve.h"
#include "core/model/ModelStore.h"

namespace tarnel::testing {

enum class FallbackVerdict {
  kFloatAnswer,
  kExactAnswer,
  kStillRefused,
  kWrong,
  kDataDiffers,
  kExcluded
};
inline constexpr int kFallbackVerdictCount = 5;  // all but kExcluded

struct FallbackJudgement {
  FallbackVerdict Before = FallbackVerdict::kExcluded;  // kFloatAnswer, kStillRefused or kWrong
  FallbackVerdict After = FallbackVerdict::kExcluded;
  int Tier = 0;                    // which exact path answered (1 rules, 2 exact LP solver)
  double ExactMilliseconds = 0.0;  // time of the exact solve, when it ran
  bool QsoptChecked = false;       // an exact answer was compared with QSopt_ex's
  bool VerdictCompared = false;    // an optimum's unique / many was compared with the rules'
  bool VerdictDiffers = false;
  std::string Detail;
};

struct FallbackRefereeOptions {
  // Time the exact rules get as the referee of unique / many (0: not asked).
  std::chrono::milliseconds TruthTime{60000};
  bool Qsopt = true;  // check exact answers against QSopt_ex
  // The exact rules' budget in the program's solve (a small one sends the
  // models to the exact LP solver).
  ExactOptions Fallback;
};

// Judges a copy of the model.
[[nodiscard]] FallbackJudgement JudgeFallback(const ModelStore& model,
                                              const FallbackRefereeOptions& options = {});

struct FallbackCounts {
  std::array<int64_t, kFallbackVerdictCount> Before{};
  std::array<int64_t, kFallbackVerdictCount> After{};
  int64_t ExactTier2 = 0;  // of After[kExactAnswer]: answered by the exact LP solver
  int64_t QsoptChecked = 0;
  int64_t VerdictCompared = 0;
  int64_t VerdictDiffers = 0;
  int64_t Excluded = 0;

  void Add(const FallbackJudgement& judgement);
};

// One line per family: before (answered, refused, wrong), after (float
// answer, exact answer, still refused, wrong).
[[nodiscard]] std::string FallbackHeader();
[[nodiscard]] std::string FallbackLine(const std::string& family, const FallbackCounts& counts);

}  // namespace tarnel::testing
