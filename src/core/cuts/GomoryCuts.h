// Gomory's fractional cutting-plane method, as the textbook teaches it, in
// exact rational arithmetic on the engine's tableau.
//
// For a pure-integer model (every variable integer or binary, every variable
// ">=0", every coefficient and right-hand side a whole number):
//  1. the relaxation is solved exactly (ExactSolve: the program's rules on a
//     RationalTableau); a binary's "<= 1" is a row of its own, added after
//     the model's rows;
//  2. while some row's value b_r is not a whole number: the row with the
//     largest fractional part f_0 = b_r - floor(b_r) (the lowest row on
//     ties) gives the cut
//         sum over non-basic columns j of f_j * x_j >= f_0,
//     f_j = a_rj - floor(a_rj) (artificial columns, fixed at 0, left out).
//     With whole-number data every column of the standard form (slacks,
//     surpluses, earlier cuts' slacks) is a whole number at every integer
//     point, so the cut keeps every integer point and cuts off the present
//     one. The cut is appended as "-sum f_j x_j <= -f_0" with a slack of its
//     own (AppendRow) and the dual simplex (DualSimplex.h) reoptimises;
//  3. until the point is integral (the integer optimum), the dual simplex
//     proves the rows infeasible (no integer point), or a limit is reached.
// Every cut is also written in the model's variables: each slack and
// surplus replaced by its row (s_i = b_i - a_i.x, e_i = a_i.x - b_i, a
// cut's slack by its own inequality), then scaled to whole numbers with no
// common factor, as "g.x <= h".
//
// Limits: the tableau must stay within the step view's size (StepSolve.h),
// at most kMaxCuts cuts, and no numerator or denominator of the tableau may
// grow past kMaxFractionBits bits; reaching one stops with its reason.
// Nothing here changes the model.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/exact/RationalTableau.h"
#include "core/model/ModelStore.h"

namespace tarnel {

// Cuts added at most.
inline constexpr int32_t kMaxCuts = 40;
// A numerator or denominator longer than this many bits (about 18 decimal
// digits) stops the sequence: such fractions no longer teach anything.
inline constexpr int32_t kMaxFractionBits = 60;

enum class CutEnd {
  kIntegral,              // the point is integral: the integer optimum
  kNoIntegerPoint,        // the dual simplex proved the rows infeasible
  kNotPureInteger,        // some variable is continuous
  kNotIntegerData,        // a coefficient or right-hand side is not a whole number
  kFreeVariable,          // some variable is free ("无约束")
  kTooLarge,              // the tableau exceeds the step view's size
  kRelaxationInfeasible,  // the relaxation has no feasible point
  kRelaxationUnbounded,   // the relaxation is unbounded
  kCutLimit,              // kMaxCuts cuts made, the point still fractional
  kFractionsTooLong,      // an entry's numerator or denominator passed kMaxFractionBits
  kNotSolved,             // no exact answer: the relaxation's solve (too big, not finite,
                          // pivot cap) or the dual simplex's pivot cap
};

// One dual simplex pivot: the leaving row, the entering column, the ratio
// |sigma_j / a_rj| that chose it.
struct CutPivot {
  int32_t Row = -1;
  int32_t Column = -1;
  mpq_class Ratio;
  bool Bland = false;
};

struct GomoryCut {
  int32_t SourceRow = -1;     // the row the cut comes from
  int32_t SourceColumn = -1;  // the column basic in that row
  // The cut in the tableau's columns: sum Coef[j] x_j >= Rhs (Coef per
  // column before the cut's slack; 0 for basic and artificial columns).
  std::vector<mpq_class> Coef;
  mpq_class Rhs;
  // The cut in the model's variables: sum Original[j] X(j+1) <= OriginalRhs,
  // whole numbers with no common factor.
  std::vector<mpz_class> Original;
  mpz_class OriginalRhs;
  int32_t SlackColumn = -1;  // the cut's own slack column
  // The tableau right after the cut was appended (before any pivot), then
  // the one after each pivot; Pivots[k] leads from Tableaux[k] to
  // Tableaux[k + 1].
  std::vector<RationalTableau> Tableaux;
  std::vector<CutPivot> Pivots;
};

struct CutRun {
  CutEnd End = CutEnd::kNotSolved;
  int32_t VarCount = 0;
  int32_t ModelRows = 0;             // the model's rows; binaries' "<= 1" rows follow
  std::vector<int32_t> BoundRowVar;  // per binary bound row: its variable
  // Column names as the step view writes them (X1, S1, A1), cut slacks
  // continuing the S numbers.
  std::vector<std::string> ColumnNames;
  std::vector<uint8_t> Artificial;  // per column: 1 for an artificial column
  RationalTableau Relaxation;       // the relaxation's optimal tableau (empty if none)
  std::vector<GomoryCut> Cuts;
  // kIntegral: the integer optimum (model's variables) and its objective in
  // the model's own sense; otherwise the last point and value reached (when
  // the relaxation had an optimum).
  bool HasPoint = false;
  std::vector<mpq_class> Point;
  mpq_class Value;
  bool IsMin = false;
};

// Runs the method on a copy of store.
[[nodiscard]] CutRun RunGomoryCuts(const ModelStore& store);

// The tableau's point in the model's variables and its objective in the
// model's own sense.
void PointOfTableau(const CutRun& run, const RationalTableau& t, std::vector<mpq_class>& point,
                    mpq_class& value);

}  // namespace tarnel
