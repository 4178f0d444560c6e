// Standard form construction: turns the model store into the dense tableau
// the simplex engine works on.
//
// Column layout (n decision variables, F of them free):
//   0 .. n-1        decision columns, in variable order
//   n .. n+F-1      copy columns (negated coefficients) of the free variables
//   next            one slack (+1, "<=") or surplus (-1, ">=") column per
//                   non-"=" row, in row order
//   last ArtCount   artificial columns; the first row that gets one takes
//                   the last column, the next row the one before, and so on
// Invariant after BuildStandardForm: every row has exactly one column with
// IsBasic set whose 1.0 lies in that row, and Rhs (>= 0) is its value.
#pragma once

#include <cstdint>

#include "core/model/ModelStore.h"
#include "core/solver/SolverState.h"

namespace tarnel {

// Rewrites rows with a negative right-hand side in the store, sets AnyFree
// and AnyNonNeg, finds the unit decision columns and fixes ColCount,
// ArtCount and NeedPhase1. Expects ColCount = VarCount, RowCount = ConsCount.
void AnalyseModel(ModelStore& store, SolverState& state);

// Sizes and fills the tableau and the basis arrays; ends with BuildBasisList.
void BuildStandardForm(const ModelStore& store, SolverState& state);

// Adds one slack, surplus or artificial column for the row.
void AddColumn(const ModelStore& store, SolverState& state, int32_t row, bool artificial,
               double value);

// BasisCol from the IsBasic flags, BasisCost from the current Cost row.
void BuildBasisList(SolverState& state);

// Objective entry of decision column j in the maximisation form.
[[nodiscard]] double DecisionCost(const ModelStore& store, const SolverState& state, int32_t j);

// Where the copy columns of the free variables stand: the copy of the k-th
// free variable (in variable order) is column VarCount + k.
struct CopyColumns {
  explicit CopyColumns(const ModelStore& store);

  // A variable's own column and its copy are exact negatives: while one is
  // basic the other's reduced cost is forced to 0 and says nothing about
  // other optima. True for such a column j (an own column or a copy).
  [[nodiscard]] bool PartnerIsBasic(const std::vector<uint8_t>& is_basic, int32_t j) const;

  int32_t VarCount = 0;
  std::vector<int32_t> CopyOf;   // CopyOf[c - VarCount]: the variable whose copy is column c
  std::vector<int32_t> CopyCol;  // CopyCol[j]: the copy column of variable j, or -1
};

}  // namespace tarnel
