#include "FallbackReferee.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "ExactCheck.h"
#include "Referee.h"
#include "core/exact/ExactFallback.h"
#include "core/exact/ExactNumber.h"
#include "core/exact/ExactSolve.h"
#include "core/solver/Solve.h"

namespace tarnel::testing {
namespace {

constexpr long double kTolerance = 1e-9L;

bool Refusal(SolveMessage message) {
  return message == SolveMessage::kUnreliable || message == SolveMessage::kTooManyIterations ||
         message == SolveMessage::kNumericOverflow;
}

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
  const mpq_class z = rewritten.OptType == 1 ? mpq_class(-max_form_optimum) : max_form_optimum;
  // The row c.x = z, scaled by z's denominator so that integer data stay
  // exact doubles.
  const mpq_class den(z.get_den());
  ModelStore face = rewritten;
  face.ConsCount += 1;
  AllocModel(face);
  const int32_t last = face.ConsCount - 1;
  for (int32_t j = 0; j < face.VarCount; ++j) {
    const mpq_class scaled = ExactFromDouble(rewritten.CostVec[j]) * den;
    face.CoefMatrix[j][last] = NearestDouble(scaled);
    if (ExactFromDouble(face.CoefMatrix[j][last]) != scaled) return "optimal face not checked";
  }
  face.ConsType[last] = std::string(kRelEqual);
  face.RhsVec[last] = NearestDouble(mpq_class(z * den));
  if (ExactFromDouble(face.RhsVec[last]) != z * den) return "optimal face not checked";
  for (int32_t j = 0; j < face.VarCount; ++j) {
    mpq_class range[2];
    for (int32_t direction = 0; direction < 2; ++direction) {
      ModelStore g = face;
      std::fill(g.CostVec.begin(), g.CostVec.end(), 0.0);
      g.CostVec[j] = 1.0;
      g.OptType = direction;
      SolverState scratch;
      (void)Solve(g, scratch);  // the row rewrite
      ExactOptions generous;
      generous.EntryBudget = int64_t{1} << 40;
      const ExactResult r = ExactSolve(g, generous);
      if (r.Status != ExactStatus::kFinished) return "optimal face not checked";
      if (r.SolveState > kManyOptima) return "optimal face unbounded";
      range[direction] = r.Solution[j];
    }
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
                        const Truth& truth) {
  std::ostringstream why;
  const OutcomeClass ours = ClassOf(state.SolveState);
  if (truth.Glpk.Exact && ours != truth.Glpk.Class) {
    why << "class " << ClassName(ours) << ", GLPK " << ClassName(truth.Glpk.Class);
    return why.str();
  }
  if (ours != OutcomeClass::kOptimum) return {};
  const long double objective =
      state.IsMin ? -static_cast<long double>(state.ObjValue) : state.ObjValue;
  const long double ref = truth.Glpk.Objective;
  if (std::fabs(objective - ref) > kTolerance * std::max(1.0L, std::fabs(ref))) {
    why << "objective " << static_cast<double>(objective) << ", GLPK " << static_cast<double>(ref);
    return why.str();
  }
  const std::string fault = OptimumFault(model, solved.Solution, objective);
  if (!fault.empty()) return fault;
  if (truth.Exact.Status == ExactStatus::kFinished &&
      (truth.Exact.SolveState == kUniqueOptimum || truth.Exact.SolveState == kManyOptima) &&
      truth.Exact.SolveState != state.SolveState) {
    why << (state.SolveState == kUniqueOptimum ? "unique" : "many") << " optima, exact rules "
        << (truth.Exact.SolveState == kUniqueOptimum ? "unique" : "many") << " ("
        << OptimalFace(solved, truth.Exact.ObjValue) << ")";
    return why.str();
  }
  return {};
}

// Every double of the model equals its shortest decimal.
bool DecimalsAreBinary(const ModelStore& model) {
  auto same = [](double v) { return mpq_class(v) == ExactFromDouble(v); };
  if (!std::all_of(model.CostVec.begin(), model.CostVec.end(), same)) return false;
  if (!std::all_of(model.RhsVec.begin(), model.RhsVec.end(), same)) return false;
  return std::all_of(
      model.CoefMatrix.begin(), model.CoefMatrix.end(),
      [&](const std::vector<double>& c) { return std::all_of(c.begin(), c.end(), same); });
}

}  // namespace

FallbackJudgement JudgeFallback(const ModelStore& model) {
  FallbackJudgement judgement;
  ModelStore floating = model;
  std::fill(floating.Solution.begin(), floating.Solution.end(), 0.0);
  ModelStore fallback = floating;
  SolverState floating_state;
  const SolveMessage before = Solve(floating, floating_state);
  if (before == SolveMessage::kSinglePoint) return judgement;

  SolverState state;
  const auto start = std::chrono::steady_clock::now();
  const SolveMessage after = SolveWithExactFallback(fallback, state);
  const auto took = std::chrono::steady_clock::now() - start;

  Truth truth;
  truth.Glpk = SolveWithGlpk(model);
  ExactOptions generous;
  generous.TimeBudget = std::chrono::milliseconds(60000);
  generous.EntryBudget = int64_t{1} << 40;
  truth.Exact = ExactSolve(floating, generous);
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
    std::string fault = AnswerFault(model, fallback, state, truth);
    if (after == SolveMessage::kExactAnswer && !exact_fault.empty()) {
      fault += "exact optimum: " + exact_fault;
    }
    const bool class_only = fault.rfind("class ", 0) == 0;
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
  ++Before[static_cast<size_t>(judgement.Before)];
  ++After[static_cast<size_t>(judgement.After)];
}

std::string FallbackHeader() {
  char line[200];
  std::snprintf(line, sizeof line, "%-11s | %8s %8s %6s | %8s %8s %8s %6s %6s | %8s\n", "family",
                "answered", "refused", "wrong", "float", "exact", "refused", "wrong", "data",
                "excluded");
  return std::string(line) +
         "            | before (floating point)   | after (with the exact fallback)            |\n";
}

std::string FallbackLine(const std::string& family, const FallbackCounts& c) {
  auto n = [](int64_t v) { return static_cast<long long>(v); };
  char line[200];
  std::snprintf(line, sizeof line,
                "%-11s | %8lld %8lld %6lld | %8lld %8lld %8lld %6lld %6lld | %8lld\n",
                family.c_str(), n(c.Before[0]), n(c.Before[2]), n(c.Before[3]), n(c.After[0]),
                n(c.After[1]), n(c.After[2]), n(c.After[3]), n(c.After[4]), n(c.Excluded));
  return line;
}

}  // namespace tarnel::testing
