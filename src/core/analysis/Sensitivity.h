// Sensitivity analysis of an optimum: shadow prices, reduced costs and the
// ranges of objective coefficients and right-hand sides over which the final
// basis of the solve stays optimal.
//
// The model is the one the store holds after the solve (rows with a negative
// right-hand side already rewritten, as the report shows them); the basis is
// the solve's final BasisCol. Each variable is one variable to the user: a
// free variable whose copy column is basic counts as basic. Every figure is
// in the user's own terms, the same for Max and Min:
//   shadow price   change of the objective value (as stated, Max or Min) per
//                  unit increase of the row's right-hand side;
//   reduced cost   change of the objective value per unit increase of a
//                  non-basic variable from 0; exactly 0 for a basic one;
//   coefficient ranges  how far the objective coefficient may rise or fall
//                  with the basis still optimal; right-hand-side ranges how
//                  far the right-hand side may rise or fall with the basis
//                  still feasible. Both are magnitudes (>= 0), +infinity
//                  where nothing limits them.
//
// How they are computed: the basis matrix B (the model's columns of the basic
// variables, a unit column for a basic slack, surplus or artificial) is built
// from the store's data and factored afresh in long double with partial
// pivoting (BasisFactor); nothing is read from the solver's rounded tableau.
// Only its block F (basic decision variables x non-basic rows, K x K with K
// the number of basic decision variables) needs a factorisation, as the
// basic rows' unit columns make the rest triangular. Basic values
// x_B = B^-1 b, duals y = B^-T c_B, reduced costs c_j - y.A_j as long double
// sums over the original column, and the tableau entries B^-1 a that the
// ratio tests of the ranges need. A computed figure smaller than
// kAnalysisResidue times the sum of the magnitudes of its terms is
// rounding residue of a true 0 and is taken as 0, as is a tableau entry
// below numerics::kTinyPivotRatio of its column's largest (so a zero reduced
// cost or tableau entry never turns into a tiny ratio). The results carry a relative error of
// about cond(B) * 1e-19 before their rounding to double: for the textbook
// data of small integers and decimals they are the correctly rounded values.
//
// Values, activities and slacks come from the same factorisation, so every
// figure belongs to one computation: a value is the correctly rounded x_B
// rather than the solver's Solution, which carries the rounding of every
// pivot (2.9999999999999996 where the exact value is 3). Both agree within
// that rounding, far inside the 15 digits the report shows. An active row's
// activity is its right-hand side exactly. Cost: K^3/3 for the factorisation,
// K^2 n for the tableau rows of the basic decision variables and (m-K) K^2
// for the basic rows' entries in the columns of non-basic rows; the last
// two are shared by two threads when asked. At 1000 x 1000 K is often small
// (11 and 100 on the benchmark families).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/ModelStore.h"
#include "core/solver/SolverState.h"

namespace tarnel {

// A figure below this share of the sum of the magnitudes of the terms it is
// made of is the rounding residue of a true 0: long double sums carry errors
// near 1e-19 of that size, and data meant to cancel in decimal (0.1 + 0.2
// against 0.3) leaves about 1e-17.
inline constexpr long double kAnalysisResidue = 1e-14L;

struct VariableRange {
  double Value = 0.0;  // 0 when non-basic
  double ReducedCost = 0.0;
  double Cost = 0.0;  // CostVec[j]
  double AllowableIncrease = 0.0;
  double AllowableDecrease = 0.0;
  bool Basic = false;
};

struct ConstraintRange {
  double Activity = 0.0;  // left-hand side at the optimum
  tarnel::Relation Relation = tarnel::Relation::kLessEqual;
  double Rhs = 0.0;
  double Slack = 0.0;  // |Rhs - Activity|
  double ShadowPrice = 0.0;
  double AllowableIncrease = 0.0;
  double AllowableDecrease = 0.0;
  bool Basic = false;  // its slack, surplus or artificial column is basic
};

enum class AnalysisStatus {
  kDone,
  kNoOptimum,     // the outcome is not an optimum (SolveState other than 0 and 1)
  kInvalidBasis,  // the basis arrays do not describe a basis of this model
  kSingular,      // the basis matrix is singular in long double
};

struct SensitivityReport {
  AnalysisStatus Status = AnalysisStatus::kNoOptimum;
  bool IsMin = false;
  // Some basic variable (slacks included) is 0: the shadow prices and ranges
  // belong to the final basis, and another optimal basis may give others.
  bool Degenerate = false;
  std::vector<VariableRange> Variables;
  std::vector<ConstraintRange> Constraints;
};

// Analyses the final basis of the solve that left `state` (its SolveState,
// BasisCol and standard-form sizes) for the model in `store`, which must be
// the store that solve worked on. `threads` (1 or 2) shares the tableau columns.
[[nodiscard]] SensitivityReport AnalyseSensitivity(const ModelStore& store,
                                                   const SolverState& state, int threads = 2);

// "最优解退化：..." told with the tables of a degenerate optimum.
[[nodiscard]] std::string DegenerateNote();

}  // namespace tarnel
