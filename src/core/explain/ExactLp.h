// The model store's linear program in exact rationals, row by row, and a
// minimal exact simplex over any subset of its rows: the feasibility test
// (phase 1) and, for a feasible subset, the optimisation of the objective
// (phase 2). Both pivot on the largest reduced cost and fall back to Bland's
// rule (lowest-index entering column, lowest basic column among tied ratios)
// during a long run of degenerate pivots, so that no basis repeats and every
// call ends.
//
// The data are the stored doubles taken as their shortest decimals
// (ExactFromDouble): the numbers as the user typed them. Nothing here uses
// floating point; every verdict is exact.
//
// Standard form of a subset: SubsetForm.h (built there, not by the solver's
// AnalyseModel, because the subset changes from test to test). The
// iterations are the engine's (core/solver/PrimalSimplex.h) with the quick
// feasibility rule set.
#pragma once

#include <gmpxx.h>

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "core/model/ModelStore.h"

namespace tarnel {

struct ExactLp {
  int32_t VarCount = 0;
  int32_t RowCount = 0;
  bool IsMin = false;
  std::vector<std::vector<mpq_class>> Rows;  // Rows[i][j]: coefficient of X(j+1) in row i
  std::vector<mpq_class> Rhs;
  std::vector<Relation> Rel;
  std::vector<uint8_t> Free;  // the variable's sign is not ">=0"
  std::vector<mpq_class> Cost;
};

// The store's program in exact rationals. Every number must be finite.
[[nodiscard]] ExactLp ExactLpOf(const ModelStore& store);

// Thrown by the simplex below when the caller's cancel flag is raised.
struct ExplainCancelled {};

struct SubsetResult {
  bool Feasible = false;
  // Infeasible: one multiplier per row of the subset (in the subset's order),
  // a Farkas certificate in the store's orientation of the rows.
  std::vector<mpq_class> Farkas;
  // Feasible: a feasible point (one value per variable).
  std::vector<mpq_class> Point;
};

// Phase 1 on the rows listed (0-based, any order): feasible or not, with the
// certificate read from the final phase-1 duals.
[[nodiscard]] SubsetResult TestFeasibility(const ExactLp& lp, std::span<const int32_t> rows,
                                           const std::atomic<bool>* cancel = nullptr);

struct OptimiseResult {
  enum class Kind { kInfeasible, kOptimal, kUnbounded } Outcome = Kind::kInfeasible;
  std::vector<mpq_class> Farkas;     // kInfeasible, as SubsetResult
  std::vector<mpq_class> Point;      // kOptimal: an optimum; kUnbounded: a feasible point
  std::vector<mpq_class> Direction;  // kUnbounded: a ray along which the objective grows
};

// Phase 1 and phase 2 on all rows of lp, for its own objective and direction.
[[nodiscard]] OptimiseResult Optimise(const ExactLp& lp, const std::atomic<bool>* cancel = nullptr);

}  // namespace tarnel
