// The solver's two-phase simplex method in exact rational arithmetic.
//
// The rules are those of the floating-point engine (Simplex.h), rule by rule:
// the largest reduced cost enters (lowest index on ties), the smallest ratio
// leaves (first row with a ratio, then only a strictly smaller one, so the
// lowest row on ties); from the 50th degenerate pivot in a row Bland's rule
// (lowest index with a positive reduced cost; among the smallest ratios the
// row whose basic column is lowest) until a pivot moves the objective; every
// column with a positive reduced cost is tested for unboundedness first;
// phase 1 ends infeasible when its optimum is not exactly 0; artificial
// columns still basic are pivoted out on the largest entry of their row
// (lowest column on ties); copy columns of free variables cost the negated
// cost of their variable; the test for many optima skips a copy column whose
// variable is basic and the own column of a variable whose copy is basic.
//
// Without rounding, a tie is a tie and a zero is a zero, so the exact solve
// gives the answer the rules mean where rounding residue misleads the
// floating-point engine. The data are the standard form the floating-point
// engine builds, each double taken as its shortest decimal (ExactNumber.h).
//
// The step functions (ExactPriceStep, ExactEnteringColumn, ExactLeavingRow)
// are public so that a view of the pivots can replay them on a
// RationalTableau of its own.
#pragma once

#include <gmpxx.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "core/exact/RationalTableau.h"
#include "core/model/ModelStore.h"
#include "core/solver/Solve.h"
#include "core/solver/SolveObserver.h"
#include "core/solver/SolverState.h"

namespace tarnel {

// The exact solve stops (unfinished) when it has used this much time: the
// rational entries grow with every pivot. Measured on textbook-style models
// (integers -10..10): a refused model of up to 15 x 15 takes well under 1 ms
// in the median (26 ms at most), a 30 x 30 one about 0.2 s, 60 x 60 about 5 s,
// 100 x 100 more than 20 s. Three seconds answer everything up to about
// 45 x 45 and keep the user's wait for a refusal short beyond that.
inline constexpr std::chrono::milliseconds kExactTimeBudget{3000};

// Models with more tableau entries than this are not tried: the time budget
// is checked between pivots, and a pivot on a bigger tableau can take a
// large part of it.
inline constexpr int64_t kExactEntryBudget = 40000;

enum class ExactStatus {
  kFinished,    // an outcome class was reached
  kOutOfTime,   // the time budget ran out
  kTooBig,      // the tableau exceeds kExactEntryBudget; nothing was tried
  kPivotCap,    // the pivot cap of the floating-point engine was reached
  kCancelled,   // SolveProgress::CancelRequested
  kNotFinite,   // the data hold an infinity or a NaN
  kSinglePoint  // no more columns than rows: the rules do not solve the model
};

struct ExactOptions {
  std::chrono::milliseconds TimeBudget = kExactTimeBudget;
  int64_t EntryBudget = kExactEntryBudget;
  // Solve a model with no more columns than rows too, instead of ending
  // kSinglePoint (the branch and bound's node problems need every answer).
  bool SolveSinglePoint = false;
  // The step view's watcher: called at the events of SolveObserver.h with
  // a solver state rounded from the exact tableau (the same pivots either way).
  SolveObserver* Observer = nullptr;
};

struct ExactResult {
  ExactStatus Status = ExactStatus::kFinished;
  // Meaningful when Status is kFinished:
  OutcomeCode SolveState = kNotSolved;  // kUniqueOptimum .. kInfeasible
  mpq_class ObjValue;                   // maximisation form; the phase-1 optimum when infeasible
  std::vector<mpq_class> Solution;      // VarCount entries (0 unless written as the rules write)
  int32_t PivotCount = 0;
  // The final tableau (phase-2 costs after two phases) and its reduced costs.
  // An answer of the exact LP solver (ExactHelper.h) fills only the basis
  // arrays, BasisCost and the counts: Coef, Cost and Rhs stay empty.
  RationalTableau Tableau;
  std::vector<mpq_class> Sigma;
  // The standard form as the floating-point engine built it (counts,
  // UnitCol, RowCovered; its tableau is that of the start).
  SolverState Start;
};

// Solves the model in store exactly. The store must be as a solve left it
// (rows with a negative right-hand side already rewritten); it is not changed.
// progress, when given, publishes phase, pivots and objective (rounded) and
// is polled for cancel after every pivot.
[[nodiscard]] ExactResult ExactSolve(const ModelStore& store, const ExactOptions& options = {},
                                     SolveProgress* progress = nullptr);

// Writes a finished exact result where a solve writes its outcome:
// SolveState, ObjValue (rounded to the nearest double) and the rounded
// Solution, and the final basis (BasisCol, IsBasic) with the rounded final
// tableau, Sigma and PivotCount in state, so later views see one consistent
// final basis. Returns false, changing nothing, when the objective or a
// value of the solution lies beyond the double range.
[[nodiscard]] bool ApplyExactResult(const ExactResult& result, ModelStore& store,
                                    SolverState& state);

// The test for many optima at an optimal basis: kManyOptima when some
// non-basic column below columns_used (the artificial columns left out) has
// a reduced cost of exactly 0, skipping the copy column of a variable whose
// own column is basic and the own column of a variable whose copy is basic;
// else kUniqueOptimum. is_basic and sigma follow the standard form's columns.
[[nodiscard]] OutcomeCode ExactOptimumKind(const ModelStore& store,
                                           const std::vector<uint8_t>& is_basic,
                                           const std::vector<mpq_class>& sigma,
                                           int32_t columns_used);

}  // namespace tarnel
