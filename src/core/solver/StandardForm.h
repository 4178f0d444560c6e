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

// BasisCol from the IsBasic flags, BasisCost from the current Cost row.
void BuildBasisList(SolverState& state);

// Objective entry of decision column j in the maximisation form.
[[nodiscard]] double DecisionCost(const ModelStore& store, const SolverState& state, int32_t j);

// What each tableau column stands for, as BuildStandardForm lays them out:
// the one description of the layout that the solver, the exact paths, the
// analysis, the step view and the exact helper's protocol all read.
enum class ColumnKind : uint8_t { kDecision, kCopy, kSlack, kSurplus, kArtificial };

struct ColumnLayout {
  int32_t VarCount = 0;
  int32_t RowCount = 0;
  int32_t ColCount = 0;
  int32_t ArtCount = 0;
  std::vector<ColumnKind> Kind;   // per column
  std::vector<int32_t> Owner;     // per column: its variable (decision, copy) or its row
  std::vector<int32_t> CopyCol;   // per variable: its copy column, or -1
  std::vector<int32_t> SlackCol;  // per row: its slack or surplus column, or -1
  std::vector<int32_t> ArtCol;    // per row: its artificial column, or -1
  std::vector<int32_t> CopyOf;    // per copy column in order: its variable

  // The other column of a free variable (own <-> copy), or -1.
  [[nodiscard]] int32_t Partner(int32_t c) const;
};

// The layout for the store's rows as they stand, given the state that
// AnalyseModel left (RowCovered, ColCount, ArtCount).
[[nodiscard]] ColumnLayout LayoutFromAnalysis(const ModelStore& store, const SolverState& state);

// The same for a store whose rows a solve has already rewritten: runs
// AnalyseModel on a scratch copy (the rewrite then changes nothing).
[[nodiscard]] ColumnLayout ColumnLayoutOf(const ModelStore& store);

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
