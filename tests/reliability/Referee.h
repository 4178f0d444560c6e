// The solver against an independent referee: GLPK's exact simplex (rational
// arithmetic, so its verdict is the truth for the double data). Each model is
// solved by both and judged:
//   agree        same outcome class; for an optimum the objective values are
//                equal within 1e-9 relative, and our Solution satisfies every
//                row and sign within 1e-9 and reaches the reported objective;
//   wrong class  our class differs from GLPK's;
//   wrong value  same class, but the optimum fails one of the checks above;
//   refused      our solve ended "not solved" with the rounding guard's message;
//   stopped      our solve ended "not solved" otherwise (pivot cap, FP fault).
// Models without more columns than rows ("可行域可能只含一个点") are not
// solved by us at all: they are counted apart and not compared.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/ModelStore.h"

namespace tarnel::testing {

enum class OutcomeClass { kOptimum, kUnbounded, kInfeasible };
inline constexpr int kOutcomeClassCount = 3;

enum class Verdict { kAgree, kWrongClass, kWrongValue, kRefused, kStopped, kExcluded };
inline constexpr int kComparedVerdictCount = 5;  // all but kExcluded

struct GlpkAnswer {
  OutcomeClass Class = OutcomeClass::kInfeasible;
  double Objective = 0.0;  // as the model states it: the minimum of a Min model
  bool Exact = true;       // false: the exact simplex ran out of time (see below)
};

// Solves the model (as it stands in the store) with GLPK: the primal simplex
// without presolve, then the exact simplex from its basis. The rational
// numbers of the exact simplex can grow huge on fractional data; after
// kExactSeconds the floating-point answer stands instead. Throws
// std::runtime_error when GLPK cannot give an answer.
inline constexpr int kExactSeconds = 5;
[[nodiscard]] GlpkAnswer SolveWithGlpk(const ModelStore& model);

struct Judgement {
  Verdict Result = Verdict::kExcluded;
  OutcomeClass Reference = OutcomeClass::kOptimum;  // GLPK's class (not set when excluded)
  bool ExactReference = true;                       // GLPK's exact simplex decided it
  std::string Detail;                               // what we said and what GLPK said
};

// Solves a copy of the model with tarnel::Solve and with GLPK and judges it.
[[nodiscard]] Judgement Judge(const ModelStore& model);

struct RefereeCounts {
  // [GLPK's class][verdict], kExcluded left out.
  std::array<std::array<int64_t, kComparedVerdictCount>, kOutcomeClassCount> ByClass{};
  int64_t Excluded = 0;
  int64_t FloatingReference = 0;  // compared with GLPK's floating-point answer only

  void Add(const Judgement& judgement);
  [[nodiscard]] int64_t Total(Verdict verdict) const;
};

// Why an optimum is not one, or empty when it is: every row and sign of the
// model within 1e-9 relative, and c.x equal to the reported objective (as
// the model states it) within 1e-9.
[[nodiscard]] std::string OptimumFault(const ModelStore& model, const std::vector<double>& x,
                                       long double reported);

[[nodiscard]] std::string_view ClassName(OutcomeClass c);

// A table of the counts by outcome class, for people.
[[nodiscard]] std::string FormatCounts(const RefereeCounts& counts);

// The model as text (relations, signs, every coefficient to 17 digits), so
// a wrong result can be reproduced from a report.
[[nodiscard]] std::string DescribeModel(const ModelStore& model);

}  // namespace tarnel::testing
