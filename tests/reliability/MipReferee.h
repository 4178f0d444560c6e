// The integer solve against two referees: GLPK's MIP solver (glp_intopt, run
// in a child process so that a GLPK abort costs nothing but that model) on
// random and textbook-style models, and complete enumeration of the integer
// points in exact rational arithmetic for tiny bounded pure-integer models
// (the independent truth, unique against many included).
#pragma once

#include <cstdint>
#include <string>

#include "core/integer/IntegerSolve.h"
#include "core/model/ModelStore.h"

namespace tarnel::testing {

// A seeded model with integer and binary variables (and some continuous
// ones); small integer and half-integer data.
[[nodiscard]] ModelStore RandomMipModel(uint64_t seed);

// A seeded pure-integer model with every variable bounded by rows 0..3 (or
// binary), at most 4 variables: small enough to enumerate.
[[nodiscard]] ModelStore TinyBoundedMipModel(uint64_t seed);

enum class MipVerdict {
  kAgree,
  kWrong,    // a different class or objective
  kSkipped,  // the referee gave no answer (GLPK failed or was killed)
  kStopped,  // our search stopped (node limit); never an answer
};

struct MipJudgement {
  MipVerdict Result = MipVerdict::kAgree;
  std::string Detail;  // for a wrong or skipped model
};

// Ours against glp_intopt: the outcome class (optimum, no integer point,
// relaxation infeasible, relaxation unbounded) and the objective to 1e-9.
[[nodiscard]] MipJudgement JudgeWithGlpk(const ModelStore& model,
                                         NodeArithmetic arithmetic = NodeArithmetic::kAuto);

// Ours against enumeration: class (unique, many, none) and the objective
// bit for bit; a second optimum must be a different optimal point.
[[nodiscard]] MipJudgement JudgeWithEnumeration(const ModelStore& model,
                                                NodeArithmetic arithmetic = NodeArithmetic::kAuto);

}  // namespace tarnel::testing
