// The bundled example models, each with the outcome it has after a solve
// (worked out by hand), as a save right after Compute would store it: the
// rows already rewritten by the solve, ColWidth as the report computes it.
// MakeExamples.cpp writes them to examples/*.lpd; the tests check that the
// committed files still match this table.
#pragma once

#include <string>
#include <vector>

#include "core/model/ModelStore.h"
#include "core/solver/SolverState.h"

namespace tarnel::examples {

struct ExampleModel {
  std::string FileName;
  ModelStore Store;
  SolveOutcome Outcome;
};

// Columns are given variable by variable, as CoefMatrix holds them.
inline ModelStore MakeStore(int32_t opt_type, std::vector<double> costs,
                            std::vector<std::string> signs,
                            std::vector<std::vector<double>> columns,
                            std::vector<std::string> relations, std::vector<double> rhs,
                            std::vector<double> solution, std::vector<int32_t> widths) {
  ModelStore store;
  store.VarCount = static_cast<int32_t>(costs.size());
  store.ConsCount = static_cast<int32_t>(rhs.size());
  store.OptType = DirectionFromCode(opt_type);
  store.CostVec = std::move(costs);
  for (const std::string& sign : signs) store.VarSign.push_back(ParseSign(sign).value());
  store.CoefMatrix = std::move(columns);
  for (const std::string& rel : relations) store.ConsType.push_back(ParseRelation(rel).value());
  store.RhsVec = std::move(rhs);
  store.Solution = std::move(solution);
  store.ColWidth = std::move(widths);
  return store;
}

inline std::vector<ExampleModel> ExampleModels() {
  constexpr int32_t kMax = 0;
  constexpr int32_t kMin = 1;
  const std::string nonneg(kSignNonNeg);
  const std::string free(kSignFree);
  return {
      // Max 3x1 + 5x2; x1 <= 4, 2x2 <= 12, 3x1 + 2x2 <= 18: (2, 6), 36.
      {"report-max.lpd",
       MakeStore(kMax, {3, 5}, {nonneg, nonneg}, {{1, 0, 3}, {0, 2, 2}}, {"<=", "<=", "<="},
                 {4, 12, 18}, {2, 6}, {2, 2}),
       {.SolveState = kUniqueOptimum,
        .ObjValue = 36,
        .IsMin = false,
        .AnyNonNeg = true,
        .AnyFree = false}},
      // Min -x1 + 2x2 + 0.5x3, x3 free; x1 + x2 <= 4, x1 - x3 = 1.5: (4, 0, 2.5), -2.75.
      {"report-min.lpd",
       MakeStore(kMin, {-1, 2, 0.5}, {nonneg, nonneg, free}, {{1, 1}, {1, 0}, {0, -1}}, {"<=", "="},
                 {4, 1.5}, {4, 0, 2.5}, {2, 2, 2}),
       {.SolveState = kUniqueOptimum,
        .ObjValue = 2.75,
        .IsMin = true,
        .AnyNonNeg = true,
        .AnyFree = true}},
      // The 68-byte file: Max 3x1; x1 <= 4: (4), 12.
      {"tiny-68.lpd",
       MakeStore(kMax, {3}, {nonneg}, {{1}}, {"<="}, {4}, {4}, {2}),
       {.SolveState = kUniqueOptimum,
        .ObjValue = 12,
        .IsMin = false,
        .AnyNonNeg = true,
        .AnyFree = false}},
      // Max 2x1 + 3x2; x1 + x2 <= 4, x1 + 2x2 <= 6: unique optimum (2, 2), 10.
      {"unique-optimum.lpd",
       MakeStore(kMax, {2, 3}, {nonneg, nonneg}, {{1, 1}, {1, 2}}, {"<=", "<="}, {4, 6}, {2, 2},
                 {2, 2}),
       {.SolveState = kUniqueOptimum,
        .ObjValue = 10,
        .IsMin = false,
        .AnyNonNeg = true,
        .AnyFree = false}},
      // Min 2x1 + 3x2; x1 + x2 >= 4, x1 + 2x2 >= 6: two phases, (2, 2), min 10.
      {"two-phase-min.lpd",
       MakeStore(kMin, {2, 3}, {nonneg, nonneg}, {{1, 1}, {1, 2}}, {">=", ">="}, {4, 6}, {2, 2},
                 {2, 2}),
       {.SolveState = kUniqueOptimum,
        .ObjValue = -10,
        .IsMin = true,
        .AnyNonNeg = true,
        .AnyFree = false}},
      // Max x1 + x2; x1 + x2 <= 4, x1 - x2 <= 2: infinitely many optima, one is (3, 1), 4.
      {"many-optima.lpd",
       MakeStore(kMax, {1, 1}, {nonneg, nonneg}, {{1, 1}, {1, -1}}, {"<=", "<="}, {4, 2}, {3, 1},
                 {2, 2}),
       {.SolveState = kManyOptima,
        .ObjValue = 4,
        .IsMin = false,
        .AnyNonNeg = true,
        .AnyFree = false}},
      // Max x1 + x2; x1 - x2 <= 1, x1 - 2x2 <= 2: unbounded.
      {"unbounded.lpd",
       MakeStore(kMax, {1, 1}, {nonneg, nonneg}, {{1, 1}, {-1, -2}}, {"<=", "<="}, {1, 2}, {0, 0},
                 {2, 2}),
       {.SolveState = kUnbounded,
        .ObjValue = 0,
        .IsMin = false,
        .AnyNonNeg = true,
        .AnyFree = false}},
      // Max x1 + x2; x1 + x2 <= 2, x1 + x2 >= 4: infeasible, phase 1 ends at -2.
      {"infeasible.lpd",
       MakeStore(kMax, {1, 1}, {nonneg, nonneg}, {{1, 1}, {1, 1}}, {"<=", ">="}, {2, 4}, {0, 0},
                 {2, 2}),
       {.SolveState = kInfeasible,
        .ObjValue = -2,
        .IsMin = false,
        .AnyNonNeg = true,
        .AnyFree = false}},
      // Max x1; x1 = 5: no more columns than rows, refused before solving
      // ("可行域可能只含一个点"), stored as not solved.
      {"single-point.lpd",
       MakeStore(kMax, {1}, {nonneg}, {{1}}, {"="}, {5}, {0}, {2}),
       {.SolveState = kNotSolved,
        .ObjValue = 0,
        .IsMin = false,
        .AnyNonNeg = true,
        .AnyFree = false}},
      // Min x1, x1 free; entered as x1 >= -3, held after the solve as -x1 <= 3: (-3), min -3.
      {"free-min.lpd",
       MakeStore(kMin, {1}, {free}, {{-1}}, {"<="}, {3}, {-3}, {2}),
       {.SolveState = kUniqueOptimum,
        .ObjValue = 3,
        .IsMin = true,
        .AnyNonNeg = false,
        .AnyFree = true}},
  };
}

}  // namespace tarnel::examples
