/*
 * Compares our solver's outcome on a model with GLPK's and gathers the verdicts in a table. Judge
 * runs Solve on a copy and SolveWithGlpk on the original, then compares the class, the objective
 * and, through OptimumFault, the solution point, adding to Detail as it goes. SolveWithGlpk runs
 * the floating-point simplex before the exact one and marks the answer when the exact one ran out
 * of time. RefereeCounts files each judgement under GLPK's class and the verdict, and the
 * remaining functions turn counts and models into text.
 */
#include "Referee.h"

#include <glpk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "GlpkModel.h"
#include "core/solver/Solve.h"

namespace tarnel::testing {
namespace {

constexpr long double kTolerance = 1e-9L;

OutcomeClass ClassOfStatus(int status) {
  switch (status) {
    case GLP_OPT:
      return OutcomeClass::kOptimum;
    case GLP_UNBND:
      return OutcomeClass::kUnbounded;
    case GLP_NOFEAS:
      return OutcomeClass::kInfeasible;
    default:
      // Any other status, such as merely feasible or undefined, is no final answer, so it throws
      // instead of being counted under a class.
      throw std::runtime_error("GLPK ended with status " + std::to_string(status));
  }
}

std::string Real(long double value) {
  char buffer[64];
  // 17 significant digits identify a double uniquely, so the printed data can be read back to the
  // same values.
  std::snprintf(buffer, sizeof buffer, "%.17Lg", value);
  return buffer;
}

}  // namespace

std::string_view ClassName(OutcomeClass c) {
  switch (c) {
    case OutcomeClass::kOptimum:
      return "optimum";
    case OutcomeClass::kUnbounded:
      return "unbounded";
    case OutcomeClass::kInfeasible:
      return "infeasible";
  }
  return "?";
}

// Checks the signs, then the rows, then the objective, and describes the first fault it finds; an
// empty string means that all of them hold.
std::string OptimumFault(const ModelStore& model, const std::vector<double>& x,
                         long double reported) {
  for (int32_t j = 0; j < model.VarCount; ++j) {
    if (!IsFree(model.VarSign[j]) && x[j] < -1e-9) {
      std::ostringstream why;
      why << "x" << j + 1 << " = " << Real(x[j]) << " < 0";
      return why.str();
    }
  }
  for (int32_t i = 0; i < model.ConsCount; ++i) {
    long double lhs = 0.0L;
    // Sums the magnitudes of the terms to scale the tolerance, because large terms can cancel.
    // With terms 1e6 and -1e6, lhs is 0 but size is 2e6, which allows an error of 0.002 where lhs
    // alone would allow 1e-9.
    long double size = 0.0L;
    for (int32_t j = 0; j < model.VarCount; ++j) {
      const long double term =
          static_cast<long double>(model.CoefMatrix[j][i]) * static_cast<long double>(x[j]);
      lhs += term;
      size += std::fabs(term);
    }
    const long double rhs = model.RhsVec[i];
    const long double tol = kTolerance * std::max({1.0L, std::fabs(rhs), size});
    const Relation rel = model.ConsType[i];
    // An inequality fails on one side only, so slack of any size is fine; an equality fails on
    // both.
    const bool fails = rel == Relation::kLessEqual      ? lhs - rhs > tol
                       : rel == Relation::kGreaterEqual ? rhs - lhs > tol
                                                        : std::fabs(lhs - rhs) > tol;
    if (fails) {
      std::ostringstream why;
      why << "row " << i + 1 << ": " << Real(lhs) << " " << rel << " " << Real(rhs) << " fails";
      return why.str();
    }
  }
  long double objective = 0.0L;
  long double size = 0.0L;
  for (int32_t j = 0; j < model.VarCount; ++j) {
    const long double term =
        static_cast<long double>(model.CostVec[j]) * static_cast<long double>(x[j]);
    objective += term;
    size += std::fabs(term);
  }
  // Recomputing the objective from x ties the reported value to the point returned with it; a
  // correct value beside some other point is a fault.
  if (std::fabs(objective - reported) > kTolerance * std::max({1.0L, std::fabs(reported), size})) {
    std::ostringstream why;
    why << "Solution gives objective " << Real(objective) << ", reported " << Real(reported);
    return why.str();
  }
  return {};
}

GlpkAnswer SolveWithGlpk(const ModelStore& model) {
  const GlpkProblem lp = LoadIntoGlpk(model);
  glp_prob* p = lp.get();

  glp_smcp parm;
  glp_init_smcp(&parm);
  parm.msg_lev = GLP_MSG_OFF;
  // Without the presolver the simplex works on the problem itself and leaves its final basis
  // there, where glp_exact starts from it.
  parm.presolve = GLP_OFF;
  // The floating-point simplex gives a good starting basis; the exact one
  // then settles the verdict in rational arithmetic.
  const bool floating_solved = glp_simplex(p, &parm) == 0;
  // After a failed run the basis may be unusable, so the exact simplex starts from the standard
  // one, with all the rows basic.
  if (!floating_solved) glp_std_basis(p);
  GlpkAnswer answer;
  // A provisional answer, needed if the exact run times out. After a failed floating-point run
  // kOptimum is a mere placeholder: it is either overwritten below or lost in the throw.
  answer.Class = floating_solved ? ClassOfStatus(glp_get_status(p)) : OutcomeClass::kOptimum;
  answer.Objective = glp_get_obj_val(p);
  // GLPK takes the limit in milliseconds.
  parm.tm_lim = kExactSeconds * 1000;
  const int exact = glp_exact(p, &parm);
  // Out of time, the floating-point answer stands and is marked as not exact. Without one there is
  // nothing to fall back on, and the next check throws.
  if (exact == GLP_ETMLIM && floating_solved) {
    answer.Exact = false;
    return answer;
  }
  if (exact != 0) throw std::runtime_error("glp_exact failed");
  answer.Class = ClassOfStatus(glp_get_status(p));
  answer.Objective = glp_get_obj_val(p);
  return answer;
}

Judgement Judge(const ModelStore& model) {
  Judgement judgement;
  ModelStore store = model;
  std::fill(store.Solution.begin(), store.Solution.end(), 0.0);
  SolverState state;
  const SolveMessage message = Solve(store, state);
  // Leaves the judgement at its defaults and spares the GLPK run.
  if (message == SolveMessage::kSinglePoint) return judgement;

  // GLPK gets the original model, so nothing the solve does to its copy can reach the reference.
  const GlpkAnswer reference = SolveWithGlpk(model);
  judgement.Reference = reference.Class;
  judgement.ExactReference = reference.Exact;
  // For a Min model ObjValue has the opposite sign of the model's objective: a minimum of 12 is
  // held as -12 and compared as 12.
  const long double ours = state.IsMin ? -static_cast<long double>(state.ObjValue) : state.ObjValue;
  std::ostringstream said;
  said << "we: SolveState " << int{OutcomeByte(state.SolveState)} << " objective " << Real(ours)
       << "; GLPK" << (reference.Exact ? "" : " (floating-point only)") << ": "
       << ClassName(reference.Class) << " objective " << Real(reference.Objective);
  judgement.Detail = said.str();

  // Giving no outcome is kept apart from giving a wrong one; the message tells a refusal from a
  // stop.
  if (state.SolveState == kNotSolved) {
    judgement.Result = message == SolveMessage::kUnreliable ? Verdict::kRefused : Verdict::kStopped;
    judgement.Detail += "; message " + std::string(SolveMessageText(message));
    return judgement;
  }
  // Unique and many optima both fall into the last case, since GLPK's class does not tell them
  // apart.
  const OutcomeClass ours_class = state.SolveState == kUnbounded    ? OutcomeClass::kUnbounded
                                  : state.SolveState == kInfeasible ? OutcomeClass::kInfeasible
                                                                    : OutcomeClass::kOptimum;
  // The class comes first, because objective values mean nothing between different classes.
  if (ours_class != reference.Class) {
    judgement.Result = Verdict::kWrongClass;
    if (ours_class == OutcomeClass::kOptimum) {
      // Tells a model that is infeasible only by a rounding-sized margin of
      // its data from a plainly wrong optimum.
      const std::string fault = OptimumFault(model, store.Solution, ours);
      judgement.Detail +=
          fault.empty() ? "; our Solution satisfies every row and sign within 1e-9" : "; " + fault;
    }
    return judgement;
  }
  if (ours_class == OutcomeClass::kOptimum) {
    const long double ref = reference.Objective;
    // The tolerance follows the reference value: 5e-6 for an objective of 5000, and never less
    // than 1e-9.
    const bool value_differs = std::fabs(ours - ref) > kTolerance * std::max(1.0L, std::fabs(ref));
    // With many optima our point may rightly differ from GLPK's, so it is tested against the
    // model's own rows and signs and not against GLPK's point.
    const std::string fault = OptimumFault(model, store.Solution, ours);
    if (value_differs || !fault.empty()) {
      judgement.Result = Verdict::kWrongValue;
      if (value_differs) judgement.Detail += "; objective differs";
      if (!fault.empty()) judgement.Detail += "; " + fault;
      return judgement;
    }
  }
  judgement.Result = Verdict::kAgree;
  return judgement;
}

void RefereeCounts::Add(const Judgement& judgement) {
  // An excluded model was never given to GLPK, so it has no reference class to be filed under and
  // must leave before ByClass is indexed.
  if (judgement.Result == Verdict::kExcluded) {
    ++Excluded;
    return;
  }
  if (!judgement.ExactReference) ++FloatingReference;
  ++ByClass[static_cast<size_t>(judgement.Reference)][static_cast<size_t>(judgement.Result)];
}

int64_t RefereeCounts::Total(Verdict verdict) const {
  if (verdict == Verdict::kExcluded) return Excluded;
  int64_t total = 0;
  // Adds up one verdict's column over all the classes.
  for (const auto& row : ByClass) total += row[static_cast<size_t>(verdict)];
  return total;
}

std::string FormatCounts(const RefereeCounts& counts) {
  std::ostringstream out;
  char line[160];
  std::snprintf(line, sizeof line, "%-12s %10s %12s %12s %10s %10s\n", "GLPK class", "agree",
                "wrong class", "wrong value", "refused", "stopped");
  out << line;
  for (int c = 0; c < kOutcomeClassCount; ++c) {
    const auto& row = counts.ByClass[static_cast<size_t>(c)];
    // These columns go by position and must match both the header line above and the order of the
    // Verdict enumerators; the "all" line below goes by name. The casts fit %lld whatever type
    // int64_t is, and the std::string supplies the terminating null that a string_view need not
    // have.
    std::snprintf(line, sizeof line, "%-12s %10lld %12lld %12lld %10lld %10lld\n",
                  std::string(ClassName(static_cast<OutcomeClass>(c))).c_str(),
                  static_cast<long long>(row[0]), static_cast<long long>(row[1]),
                  static_cast<long long>(row[2]), static_cast<long long>(row[3]),
                  static_cast<long long>(row[4]));
    out << line;
  }
  std::snprintf(line, sizeof line, "%-12s %10lld %12lld %12lld %10lld %10lld\n", "all",
                static_cast<long long>(counts.Total(Verdict::kAgree)),
                static_cast<long long>(counts.Total(Verdict::kWrongClass)),
                static_cast<long long>(counts.Total(Verdict::kWrongValue)),
                static_cast<long long>(counts.Total(Verdict::kRefused)),
                static_cast<long long>(counts.Total(Verdict::kStopped)));
  out << line;
  out << "not compared (no more columns than rows): " << counts.Excluded << "\n";
  if (counts.FloatingReference > 0) {
    out << "compared with GLPK's floating-point simplex only (exact one out of time): "
        << counts.FloatingReference << "\n";
  }
  return out.str();
}

std::string DescribeModel(const ModelStore& model) {
  std::ostringstream out;
  out << (IsMinimise(model) ? "Min" : "Max") << " n=" << model.VarCount << " m=" << model.ConsCount
      << "\n  c:";
  for (int32_t j = 0; j < model.VarCount; ++j) out << ' ' << Real(model.CostVec[j]);
  out << "\n  signs:";
  for (int32_t j = 0; j < model.VarCount; ++j) out << ' ' << model.VarSign[j];
  for (int32_t i = 0; i < model.ConsCount; ++i) {
    out << "\n  row " << i + 1 << ":";
    // Written out row by row, although CoefMatrix is indexed by column first.
    for (int32_t j = 0; j < model.VarCount; ++j) out << ' ' << Real(model.CoefMatrix[j][i]);
    out << ' ' << model.ConsType[i] << ' ' << Real(model.RhsVec[i]);
  }
  out << "\n";
  return out.str();
}

}  // namespace tarnel::testing
