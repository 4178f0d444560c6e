/*
 * Solves a copy of a model, has its optimum analysed and checks the reported figures against GLPK
 * set to the same basis. JudgeRanges turns our basic and non-basic marks into GLPK statuses, has
 * GLPK factor that basis, and passes pairs of numbers to a Comparer, which counts them and
 * describes the first few that differ. Sharing the basis matters because, at a degenerate vertex
 * or with many optima, another optimal basis can give different ranges that are just as correct.
 * RangesCounts sums the judgements over many models for FormatRangesCounts to print.
 */
#include "RangesReferee.h"

#include <glpk.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "GlpkModel.h"
#include "core/analysis/Sensitivity.h"
#include "core/solver/Solve.h"

namespace tarnel::testing {
namespace {

constexpr double kTolerance = 1e-9;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int kDetailLimit = 5;

// Turns GLPK's marks for "no limit" into real infinities, which the isinf tests below rely on;
// DBL_MAX less a cost would otherwise pass for a huge finite range.
double FromGlpk(double value) {
  if (value >= DBL_MAX) return kInfinity;
  if (value <= -DBL_MAX) return -kInfinity;
  return value;
}

bool Close(double ours, double theirs) {
  // Infinities must be settled before the tolerance: an infinite figure against a finite one would
  // reach inf <= inf and count as close.
  if (std::isinf(ours) || std::isinf(theirs)) return ours == theirs;
  // Relative for large figures and absolute below 1: 2000000 and 2000000.001 are close, since
  // 0.001 is within 1e-9 * 2000000 = 0.002.
  return std::fabs(ours - theirs) <=
         kTolerance * std::max({1.0, std::fabs(ours), std::fabs(theirs)});
}

class Comparer {
 public:
  explicit Comparer(RangesJudgement& judgement) : judgement_(judgement) {}

  void Check(const char* what, const std::string& where, double ours, double theirs) {
    ++judgement_.Figures;
    if (Close(ours, theirs)) return;
    ++judgement_.Mismatches;
    // Past the limit the differences are still counted; they just add no more text.
    if (judgement_.Mismatches > kDetailLimit) return;
    char line[200];
    std::snprintf(line, sizeof line, "%s %s: ours %.17g, GLPK %.17g; ", what, where.c_str(), ours,
                  theirs);
    judgement_.Detail += line;
  }

 private:
  RangesJudgement& judgement_;
};

}  // namespace

RangesJudgement JudgeRanges(const ModelStore& model) {
  RangesJudgement judgement;
  ModelStore store = model;
  // Clears the copy's old values, so that none can be taken for a result of this solve.
  std::fill(store.Solution.begin(), store.Solution.end(), 0.0);
  SolverState state;
  (void)Solve(store, state);
  const SensitivityReport report = AnalyseSensitivity(store, state);
  if (state.SolveState != kUniqueOptimum && state.SolveState != kManyOptima) return judgement;
  // Set before the steps that can return early. A missing analysis or a basis GLPK rejects
  // therefore counts as compared but not agreed, instead of dropping out of the totals.
  judgement.Compared = true;
  judgement.Degenerate = report.Degenerate;
  judgement.ManyOptima = state.SolveState == kManyOptima;
  judgement.IsMin = state.IsMin;
  for (int32_t j = 0; j < store.VarCount; ++j) {
    judgement.AnyFree = judgement.AnyFree || IsFree(store.VarSign[j]);
  }
  for (int32_t i = 0; i < store.ConsCount; ++i) {
    judgement.AnyEqual = judgement.AnyEqual || store.ConsType[i] == Relation::kEqual;
  }
  if (report.Status != AnalysisStatus::kDone) {
    judgement.Detail = "no analysis of an optimum";
    return judgement;
  }

  // The store as the solve left it: the rows the analysis reports on.
  const GlpkProblem lp = LoadIntoGlpk(store);
  glp_prob* p = lp.get();
  const int32_t m = store.ConsCount;
  for (int32_t i = 0; i < m; ++i) {
    const ConstraintRange& c = report.Constraints[i];
    // A non-basic row rests on its active bound: the upper one for <=, the lower one for >=, the
    // fixed one for =. GLPK numbers rows and columns from 1.
    const int stat = c.Basic                                 ? GLP_BS
                     : c.Relation == Relation::kLessEqual    ? GLP_NU
                     : c.Relation == Relation::kGreaterEqual ? GLP_NL
                                                             : GLP_NS;
    glp_set_row_stat(p, i + 1, stat);
  }
  for (int32_t j = 0; j < store.VarCount; ++j) {
    const bool free = IsFree(store.VarSign[j]);
    glp_set_col_stat(p, j + 1, report.Variables[j].Basic ? GLP_BS : free ? GLP_NF : GLP_NL);
  }
  // Factors the basis and computes its primal and dual values without pivoting, so GLPK stays on
  // our basis. The status, value and range calls below depend on it.
  if (glp_warm_up(p) != 0) {
    judgement.Detail = "GLPK cannot factor our basis";
    return judgement;
  }
  if (glp_get_prim_stat(p) != GLP_FEAS || glp_get_dual_stat(p) != GLP_FEAS) {
    judgement.Detail = "GLPK does not find our basis optimal";
    return judgement;
  }

  Comparer compare(judgement);
  for (int32_t j = 0; j < store.VarCount; ++j) {
    const VariableRange& v = report.Variables[j];
    const std::string where = "X" + std::to_string(j + 1);
    const double d = glp_get_col_dual(p, j + 1);
    compare.Check("value", where, v.Value, glp_get_col_prim(p, j + 1));
    compare.Check("reduced cost", where, v.ReducedCost, v.Basic ? 0.0 : d);
    double low = 0.0;
    double high = 0.0;
    if (v.Basic) {
      int var1 = 0;
      int var2 = 0;
      double value1 = 0.0;
      double value2 = 0.0;
      // GLPK counts the rows first and the columns after them: with 3 rows, X1 is number 4.
      glp_analyze_coef(p, m + j + 1, &low, &var1, &value1, &high, &var2, &value2);
      low = FromGlpk(low);
      high = FromGlpk(high);
    } else if (IsFree(store.VarSign[j])) {
      low = high = v.Cost;  // a non-basic free variable: any change makes it enter
    } else if (state.IsMin) {
      // In a Min model a variable at zero stays out while its reduced cost is not negative. With
      // cost 5 and d = 2 the cost may fall to 3 and rise without limit.
      low = v.Cost - d;
      high = kInfinity;
    } else {
      // A Max model mirrors this: with cost 5 and d = -2 the cost may rise to 7 and fall without
      // limit.
      low = -kInfinity;
      high = v.Cost - d;
    }
    // The analysis reports changes, GLPK limits, so the cost is taken off. The floor at 0 absorbs
    // a limit that rounding has put just past the cost.
    compare.Check("coefficient increase", where, v.AllowableIncrease,
                  std::isinf(high) ? kInfinity : std::max(0.0, high - v.Cost));
    compare.Check("coefficient decrease", where, v.AllowableDecrease,
                  std::isinf(low) ? kInfinity : std::max(0.0, v.Cost - low));
  }
  for (int32_t i = 0; i < m; ++i) {
    const ConstraintRange& c = report.Constraints[i];
    const std::string where = "row " + std::to_string(i + 1);
    const double activity = glp_get_row_prim(p, i + 1);
    compare.Check("activity", where, c.Activity, activity);
    compare.Check("slack", where, c.Slack, std::fabs(c.Rhs - activity));
    compare.Check("shadow price", where, c.ShadowPrice, c.Basic ? 0.0 : glp_get_row_dual(p, i + 1));
    double increase = 0.0;
    double decrease = 0.0;
    if (c.Basic) {
      const double slack = std::fabs(c.Rhs - activity);
      // A basic row's right-hand side can move away from the activity freely and towards it by the
      // slack. With activity 7, "<= 10" may rise without limit and fall by 3; ">= 4" may rise by 3
      // and fall without limit. A basic "=" row has no room either way.
      increase = c.Relation == Relation::kLessEqual      ? kInfinity
                 : c.Relation == Relation::kGreaterEqual ? slack
                                                         : 0.0;
      decrease = c.Relation == Relation::kLessEqual      ? slack
                 : c.Relation == Relation::kGreaterEqual ? kInfinity
                                                         : 0.0;
    } else {
      int var1 = 0;
      int var2 = 0;
      double value1 = 0.0;
      double value2 = 0.0;
      glp_analyze_bound(p, i + 1, &value1, &var1, &value2, &var2);
      value1 = FromGlpk(value1);
      value2 = FromGlpk(value2);
      // A right-hand side of 10 with limits 6 and 15 gives an increase of 5 and a decrease of 4.
      increase = std::isinf(value2) ? kInfinity : std::max(0.0, value2 - c.Rhs);
      decrease = std::isinf(value1) ? kInfinity : std::max(0.0, c.Rhs - value1);
    }
    compare.Check("rhs increase", where, c.AllowableIncrease, increase);
    compare.Check("rhs decrease", where, c.AllowableDecrease, decrease);
  }
  // Reached only when every figure has been checked; the early returns leave Agree false.
  judgement.Agree = judgement.Mismatches == 0;
  return judgement;
}

void RangesCounts::Add(const RangesJudgement& judgement) {
  ++Models;
  // A model without an optimum adds to Models and NoOptimum alone, so those two and Compared stay
  // in balance.
  if (!judgement.Compared) {
    ++NoOptimum;
    return;
  }
  const int64_t agreed = judgement.Agree ? 1 : 0;
  ++Compared;
  Agreed += agreed;
  Figures += judgement.Figures;
  Mismatches += judgement.Mismatches;
  // Each kind has a pair of counters, passed by reference: the total rises for a model of that
  // kind, the second one only if the whole model agreed.
  const auto tally = [agreed](bool kind, int64_t& total, int64_t& good) {
    if (!kind) return;
    ++total;
    good += agreed;
  };
  tally(judgement.Degenerate, Degenerate, DegenerateAgreed);
  tally(judgement.ManyOptima, ManyOptima, ManyOptimaAgreed);
  tally(judgement.AnyFree, WithFree, WithFreeAgreed);
  tally(judgement.AnyEqual, WithEqual, WithEqualAgreed);
  tally(judgement.IsMin, Min, MinAgreed);
}

std::string FormatRangesCounts(const RangesCounts& c) {
  std::ostringstream out;
  out << "sensitivity analysis against GLPK on the same basis\n"
      << "models " << c.Models << ", without an optimum (not compared) " << c.NoOptimum << "\n"
      << "optima compared " << c.Compared << ", agreed " << c.Agreed << "; figures compared "
      << c.Figures << ", differing " << c.Mismatches << "\n"
      << "  degenerate       " << c.DegenerateAgreed << " / " << c.Degenerate << "\n"
      << "  many optima      " << c.ManyOptimaAgreed << " / " << c.ManyOptima << "\n"
      << "  free variables   " << c.WithFreeAgreed << " / " << c.WithFree << "\n"
      << "  \"=\" rows         " << c.WithEqualAgreed << " / " << c.WithEqual << "\n"
      << "  Min              " << c.MinAgreed << " / " << c.Min << "\n";
  return out.str();
}

}  // namespace tarnel::testing
