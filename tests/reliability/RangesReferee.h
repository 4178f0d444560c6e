// The sensitivity analysis against GLPK on the same basis. Our final basis
// is loaded into GLPK (row and column statuses, glp_warm_up); GLPK must find
// it primal and dual feasible, and then every figure must agree within 1e-9
// relative (|ours - GLPK| <= 1e-9 * max(1, |ours|, |GLPK|); infinities equal):
//   value, activity, slack      glp_get_col_prim, glp_get_row_prim;
//   reduced cost, shadow price  glp_get_col_dual, glp_get_row_dual (GLPK
//                               states both in the model's own direction,
//                               Max or Min, as we do; a basic column's is 0);
//   coefficient ranges          glp_analyze_coef for a basic column (coef1,
//                               coef2 the limits of the coefficient); for a
//                               non-basic one the reduced cost limits it on
//                               one side (GLPK's own report does the same);
//   right-hand-side ranges      glp_analyze_bound for a non-basic row (value1,
//                               value2 the limits of the active bound); a
//                               basic row is limited by its slack alone.
// ±DBL_MAX from GLPK stands for an unlimited range.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/ModelStore.h"

namespace tarnel::testing {

struct RangesJudgement {
  bool Compared = false;  // the solve ended in an optimum and was analysed
  bool Agree = false;     // GLPK found the basis optimal and every figure agreed
  bool Degenerate = false;
  bool ManyOptima = false;
  bool AnyFree = false;
  bool AnyEqual = false;
  bool IsMin = false;
  int64_t Figures = 0;     // figures compared
  int64_t Mismatches = 0;  // figures that differ
  std::string Detail;      // what differed (the first few)
};

// Solves a copy of the model, analyses its optimum and compares with GLPK.
[[nodiscard]] RangesJudgement JudgeRanges(const ModelStore& model);

struct RangesCounts {
  int64_t Models = 0;
  int64_t NoOptimum = 0;  // not compared: our solve found no optimum
  int64_t Compared = 0;
  int64_t Agreed = 0;
  int64_t Figures = 0;
  int64_t Mismatches = 0;
  // Compared models by kind (a model can be of several kinds), and how many agreed.
  int64_t Degenerate = 0, DegenerateAgreed = 0;
  int64_t ManyOptima = 0, ManyOptimaAgreed = 0;
  int64_t WithFree = 0, WithFreeAgreed = 0;
  int64_t WithEqual = 0, WithEqualAgreed = 0;
  int64_t Min = 0, MinAgreed = 0;

  void Add(const RangesJudgement& judgement);
};

[[nodiscard]] std::string FormatRangesCounts(const RangesCounts& counts);

}  // namespace tarnel::testing
