/*
 * Solves one model with the floating-point rules and again with the exact fallback, then judges
 * both answers against independent referees. The first solve also rewrites the rows of its copy,
 * which the long exact run needs, while GLPK and QSopt_ex get the untouched model. Answers are
 * checked for class, then objective, then feasibility, then the unique/many verdict, and the first
 * mismatch becomes the fault text. Each judgement is then added to the counts of a model family,
 * which are printed as one table row under a two-line header.
 */
#include "FallbackReferee.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "ExactCheck.h"
#include "QsoptReferee.h"
#include "Referee.h"
#include "core/exact/ExactFallback.h"
#include "core/exact/ExactNumber.h"
#include "core/exact/ExactSolve.h"
#include "core/solver/Solve.h"

namespace tarnel::testing {
namespace {

constexpr long double kTolerance = 1e-9L;

// Every ending with no answer ("not solved"): the rounding refusals, and the
// exact path's own (out of time, an optimum the doubles cannot show).
bool Refusal(SolveMessage message) {
  return message == SolveMessage::kUnreliable || message == SolveMessage::kTooManyIterations ||
         message == SolveMessage::kNumericOverflow || message == SolveMessage::kExactTimedOut ||
         message == SolveMessage::kNotRepresentable;
}

// Any state other than unbounded or infeasible counts as an optimum, "not solved" included, so
// refusals must be sorted out before this is called.
OutcomeClass ClassOf(OutcomeCode state) {
  return state == kUnbounded    ? OutcomeClass::kUnbounded
         : state == kInfeasible ? OutcomeClass::kInfeasible
                                : OutcomeClass::kOptimum;
}

// Everything the referees know about the model.
struct Truth {
  GlpkAnswer Glpk;
  ExactResult Exact;  // the exact rules with a generous budget
};

// Whether the optimal face of the model (rows rewritten as a solve leaves
// them) is a single point: every variable is maximised and minimised exactly
// over the optima. The verdict of the rules ("many" when a non-basic column
// has a zero reduced cost) can differ at a degenerate vertex.
std::string OptimalFace(const ModelStore& rewritten, const mpq_class& max_form_optimum) {
  // The optimum comes in maximise form, so a minimise model has its sign turned back: a minimum of
  // 5 arrives as -5 and gives z = 5.
  const mpq_class z = IsMinimise(rewritten) ? mpq_class(-max_form_optimum) : max_form_optimum;
  // The row c.x = z, scaled by z's denominator so that integer data stay
  // exact doubles.
  const mpq_class den(z.get_den());
  ModelStore face = rewritten;
  // The count goes up before AllocModel so that every column has an entry at the new last row when
  // the loop writes it.
  face.ConsCount += 1;
  AllocModel(face);
  const int32_t last = face.ConsCount - 1;
  for (int32_t j = 0; j < face.VarCount; ++j) {
    // With z = 7/3 and costs 1 and 2 the added row is 3 x1 + 6 x2 = 7.
    const mpq_class scaled = ExactFromDouble(rewritten.CostVec[j]) * den;
    face.CoefMatrix[j][last] = NearestDouble(scaled);
    // If the scaled cost does not survive the trip through a double, the row would describe a
    // different plane, so the check gives up instead of reporting a wrong range.
    if (ExactFromDouble(face.CoefMatrix[j][last]) != scaled) return "optimal face not checked";
  }
  face.ConsType[last] = Relation::kEqual;
  face.RhsVec[last] = NearestDouble(mpq_class(z * den));
  if (ExactFromDouble(face.RhsVec[last]) != z * den) return "optimal face not checked";
  for (int32_t j = 0; j < face.VarCount; ++j) {
    mpq_class range[2];
    for (int32_t direction = 0; direction < 2; ++direction) {
      // A fresh copy for each direction, because the solve below rewrites the rows of the store it
      // is given.
      ModelStore g = face;
      std::fill(g.CostVec.begin(), g.CostVec.end(), 0.0);
      g.CostVec[j] = 1.0;
      g.OptType = DirectionFromCode(direction);
      SolverState scratch;
      (void)Solve(g, scratch);  // the row rewrite
      ExactOptions generous;
      generous.EntryBudget = int64_t{1} << 40;
      const ExactResult r = ExactSolve(g, generous);
      if (r.Status != ExactStatus::kFinished) return "optimal face not checked";
      // This relies on the numeric order of the outcome codes: both kinds of optimum must stay at
      // or below kManyOptima.
      if (r.SolveState > kManyOptima) return "optimal face unbounded";
      // Direction 0 maximises and 1 minimises, so range[0] is the upper end and range[1] the
      // lower, as the text below prints them.
      range[direction] = r.Solution[j];
    }
    // Both ends are rationals, so plain inequality is enough. The first variable that can move
    // settles the question, and the rest are not tried.
    if (range[0] != range[1]) {
      std::ostringstream why;
      why << "optimal face: x" << j + 1 << " ranges over [" << RationalText(range[1]) << ", "
          << RationalText(range[0]) << "]";
      return why.str();
    }
  }
  return "optimal face: a single point";
}

// Why an answer is wrong, or empty.
std::string AnswerFault(const ModelStore& model, const ModelStore& solved, const SolverState& state,
                        const Truth& truth, bool* verdict_compared = nullptr,
                        bool* verdict_differs = nullptr) {
  std::ostringstream why;
  const OutcomeClass ours = ClassOf(state.SolveState);
  // GLPK's class is compared only when its answer is marked exact; otherwise the checks go on with
  // our own class.
  if (truth.Glpk.Exact && ours != truth.Glpk.Class) {
    why << "class " << ClassName(ours) << ", GLPK " << ClassName(truth.Glpk.Class);
    return why.str();
  }
  if (ours != OutcomeClass::kOptimum) return {};
  // ObjValue is kept in maximise form, so it is negated for a minimise model before it meets
  // GLPK's value.
  const long double objective =
      state.IsMin ? -static_cast<long double>(state.ObjValue) : state.ObjValue;
  const long double ref = truth.Glpk.Objective;
  // The tolerance is relative for large objectives and absolute for small ones: a reference of
  // 2000 allows a gap of 2e-6, one of 0.01 allows 1e-9.
  if (std::fabs(objective - ref) > kTolerance * std::max(1.0L, std::fabs(ref))) {
    why << "objective " << static_cast<double>(objective) << ", GLPK " << static_cast<double>(ref);
    return why.str();
  }
  // Feasibility is tested on the model as given, not on the solved copy, whose rows have been
  // rewritten.
  const std::string fault = OptimumFault(model, solved.Solution, objective);
  if (!fault.empty()) return fault;
  const bool compared =
      truth.Exact.Status == ExactStatus::kFinished &&
      (truth.Exact.SolveState == kUniqueOptimum || truth.Exact.SolveState == kManyOptima);
  // Reached only after the earlier checks have passed. On an earlier return both flags keep the
  // caller's values.
  if (verdict_compared) *verdict_compared = compared;
  // A different verdict is flagged and also returned as a fault, so the answer counts as wrong.
  // The optimal face is worked out only here, as it costs up to two exact solves per variable.
  if (compared && truth.Exact.SolveState != state.SolveState) {
    if (verdict_differs) *verdict_differs = true;
    why << (state.SolveState == kUniqueOptimum ? "unique" : "many") << " optima, exact rules "
        << (truth.Exact.SolveState == kUniqueOptimum ? "unique" : "many") << " ("
        << OptimalFace(solved, truth.Exact.ObjValue) << ")";
    return why.str();
  }
  return {};
}

// Every double of the model equals its shortest decimal.
bool DecimalsAreBinary(const ModelStore& model) {
  // mpq_class(v) is the exact binary value and ExactFromDouble the shortest decimal: 0.5 is the
  // same in both, but 0.1 is 1/10 only in the second.
  auto same = [](double v) { return mpq_class(v) == ExactFromDouble(v); };
  if (!std::all_of(model.CostVec.begin(), model.CostVec.end(), same)) return false;
  if (!std::all_of(model.RhsVec.begin(), model.RhsVec.end(), same)) return false;
  return std::all_of(
      model.CoefMatrix.begin(), model.CoefMatrix.end(),
      [&](const std::vector<double>& c) { return std::all_of(c.begin(), c.end(), same); });
}

}  // namespace

// Why an exact answer differs from QSopt_ex's on the same rational data, or
// empty; *checked tells whether QSopt_ex answered at all.
std::string QsoptFault(const ModelStore& model, const SolverState& state,
                       const ExactFallbackTrace& trace, bool* checked) {
  *checked = false;
  const std::optional<QsoptAnswer> q = SolveWithQsoptDirectly(model);
  if (!q) return {};
  *checked = true;
  const OutcomeClass ours = ClassOf(state.SolveState);
  if (ours != q->Class) {
    return "QSopt_ex: class " + std::string(ClassName(q->Class)) + ", ours " +
           std::string(ClassName(ours));
  }
  if (ours != OutcomeClass::kOptimum) return {};
  const mpq_class objective = state.IsMin ? mpq_class(-trace.ObjValue) : trace.ObjValue;
  // No tolerance here: both objectives are exact rationals of the same data.
  if (objective != q->Objective) {
    return "QSopt_ex: objective " + RationalText(q->Objective) + ", ours " +
           RationalText(objective);
  }
  const std::string fault = RationalOptimumFault(model, trace.Solution, objective);
  if (!fault.empty()) return "exact solution: " + fault;
  return {};
}

FallbackJudgement JudgeFallback(const ModelStore& model, const FallbackRefereeOptions& options) {
  FallbackJudgement judgement;
  ModelStore floating = model;
  // Clears any solution stored with the model so it cannot pass for an answer. The fallback copy
  // is taken next, before the first solve rewrites the rows.
  std::fill(floating.Solution.begin(), floating.Solution.end(), 0.0);
  ModelStore fallback = floating;
  SolverState floating_state;
  const SolveMessage before = Solve(floating, floating_state);
  if (before == SolveMessage::kSinglePoint) return judgement;

  SolverState state;
  ExactHelperOptions helper;
  helper.Path = TARNEL_EXACT_HELPER;
  ExactFallbackTrace trace;
  const auto start = std::chrono::steady_clock::now();
  const SolveMessage after = SolveWithExactFallback(
      fallback, state, nullptr, {.Exact = options.Fallback, .Helper = helper, .Trace = &trace});
  const auto took = std::chrono::steady_clock::now() - start;
  judgement.Tier = trace.Tier;

  Truth truth;
  truth.Glpk = SolveWithGlpk(model);
  ExactOptions generous;
  generous.TimeBudget = options.TruthTime;
  // About 1.1e12 entries, which leaves the time budget as the practical limit. The shift needs a
  // 64-bit one, since 40 places overflow an int.
  generous.EntryBudget = int64_t{1} << 40;
  if (options.TruthTime.count() > 0) {
    truth.Exact = ExactSolve(floating, generous);
  } else {
    // With no time granted the status is set by hand, so the verdict comparison and the rational
    // check are skipped and GLPK alone supplies the truth.
    truth.Exact.Status = ExactStatus::kOutOfTime;
  }
  // Every exact optimum must satisfy the model in rationals.
  std::string exact_fault;
  if (truth.Exact.Status == ExactStatus::kFinished &&
      (truth.Exact.SolveState == kUniqueOptimum || truth.Exact.SolveState == kManyOptima)) {
    exact_fault = ExactOptimumFault(floating, truth.Exact);
  }

  if (Refusal(before)) {
    judgement.Before = FallbackVerdict::kStillRefused;
  } else {
    const std::string fault = AnswerFault(model, floating, floating_state, truth);
    judgement.Before = fault.empty() ? FallbackVerdict::kFloatAnswer : FallbackVerdict::kWrong;
    if (!fault.empty()) judgement.Detail += "before: " + fault + "; ";
  }

  if (after == SolveMessage::kExactAnswer) {
    judgement.ExactMilliseconds = std::chrono::duration<double, std::milli>(took).count();
  }
  if (Refusal(after)) {
    judgement.After = FallbackVerdict::kStillRefused;
  } else {
    std::string fault = AnswerFault(model, fallback, state, truth, &judgement.VerdictCompared,
                                    &judgement.VerdictDiffers);
    // Tier 1 answers come from the same exact rules as the long run, so a fault in that run's
    // optimum counts against them; tier 2 answers come from another solver.
    if (after == SolveMessage::kExactAnswer && trace.Tier == 1 && !exact_fault.empty()) {
      fault += "exact optimum: " + exact_fault;
    }
    if (after == SolveMessage::kExactAnswer && options.Qsopt && fault.empty()) {
      fault = QsoptFault(model, state, trace, &judgement.QsoptChecked);
    }
    // Matches only the class fault of AnswerFault, which starts with this word. QsoptFault's text
    // starts with the solver's name, so a class difference on the same rational data stays wrong.
    const bool class_only = fault.rfind("class ", 0) == 0;
    // A model holding 0.1 is a slightly different problem in decimal and in binary, so the classes
    // may differ with neither side at fault. When all its numbers agree in both readings, that
    // excuse is gone.
    if (!fault.empty() && class_only && after == SolveMessage::kExactAnswer &&
        !DecimalsAreBinary(model)) {
      judgement.After = FallbackVerdict::kDataDiffers;
      judgement.Detail += "after: " + fault + " (decimal against binary data); ";
    } else if (fault.empty()) {
      judgement.After = after == SolveMessage::kExactAnswer ? FallbackVerdict::kExactAnswer
                                                            : FallbackVerdict::kFloatAnswer;
    } else {
      judgement.After = FallbackVerdict::kWrong;
      judgement.Detail += "after: " + fault + "; ";
    }
  }
  return judgement;
}

void FallbackCounts::Add(const FallbackJudgement& judgement) {
  if (judgement.After == FallbackVerdict::kExcluded) {
    ++Excluded;
    return;
  }
  // The verdict's numeric value is the array index, and FallbackLine reads the arrays by fixed
  // numbers, so reordering the verdicts would move counts to other columns.
  ++Before[static_cast<size_t>(judgement.Before)];
  ++After[static_cast<size_t>(judgement.After)];
  if (judgement.After == FallbackVerdict::kExactAnswer && judgement.Tier == 2) ++ExactTier2;
  QsoptChecked += judgement.QsoptChecked ? 1 : 0;
  VerdictCompared += judgement.VerdictCompared ? 1 : 0;
  VerdictDiffers += judgement.VerdictDiffers ? 1 : 0;
}

std::string FallbackHeader() {
  char line[300];
  // The column widths here must match those in FallbackLine, or the headings drift from the
  // numbers.
  std::snprintf(line, sizeof line,
                "%-11s | %8s %8s %6s | %8s %7s %7s %8s %6s %5s | %7s %6s | %6s | %8s\n", "family",
                "answered", "refused", "wrong", "float", "exact1", "exact2", "refused", "wrong",
                "data", "u/m cmp", "differ", "qsopt", "excluded");
  return std::string(line) +
         "            | before (floating point)   | after (with the exact fallback)             "
         "       | unique/many    | exact  |\n";
}

std::string FallbackLine(const std::string& family, const FallbackCounts& c) {
  // The width of int64_t's underlying type varies by platform, while %lld needs exactly long long.
  auto n = [](int64_t v) { return static_cast<long long>(v); };
  // Tier 2 answers are included in this count, so they are subtracted for the first exact column:
  // 10 exact answers with 3 from tier 2 print as 7 and 3.
  const int64_t exact = c.After[1];
  char line[300];
  std::snprintf(
      line, sizeof line,
      "%-11s | %8lld %8lld %6lld | %8lld %7lld %7lld %8lld %6lld %5lld | %7lld %6lld | %6lld | "
      "%8lld\n",
      family.c_str(), n(c.Before[0]), n(c.Before[2]), n(c.Before[3]), n(c.After[0]),
      n(exact - c.ExactTier2), n(c.ExactTier2), n(c.After[2]), n(c.After[3]), n(c.After[4]),
      n(c.VerdictCompared), n(c.VerdictDiffers), n(c.QsoptChecked), n(c.Excluded));
  return line;
}

}  // namespace tarnel::testing
