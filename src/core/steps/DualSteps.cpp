/*
 * Runs the dual simplex method on a tableau of exact fractions and records the tableaus it passes
 * through, each as fractions and as nearest doubles. A model is first turned into a slack-basis
 * tableau, accepted only if no reduced cost is positive and some right side is negative. The
 * solver then pivots on that tableau in place and reports each pivot to a callback, which appends
 * one entry to both step lists; the final tableau is appended after the solver returns. The two
 * lists grow together, so equal indexes mean the same tableau.
 */
#include "core/steps/DualSteps.h"

#include <cfenv>

#include "core/exact/ExactNumber.h"
#include "core/solver/StandardForm.h"

namespace tarnel {
namespace {

// Fills one step (decimals and exact values) from the tableau as it stands.
void TakeTableau(const RationalTableau& t, const std::vector<mpq_class>& sigma, TableauStep& step,
                 ExactStep& exact) {
  // Cost, Coef and sigma may be longer than ColCount; only their first a entries are copied, so
  // sigma must hold at least that many.
  const int32_t a = t.ColCount;
  step.ColumnsUsed = a;
  exact.Cost.assign(t.Cost.begin(), t.Cost.begin() + a);
  exact.BasisCost = t.BasisCost;
  exact.Rhs = t.Rhs;
  exact.Coef.assign(t.Coef.begin(), t.Coef.begin() + a);
  exact.Sigma.assign(sigma.begin(), sigma.begin() + a);
  exact.Objective = BasisObjectiveExact(t);
  step.BasisCol = t.BasisCol;
  // Each double is rounded from its own fraction, never computed from other doubles, so rounding
  // errors do not add up from step to step.
  auto rounded = [](const std::vector<mpq_class>& values) {
    std::vector<double> out;
    out.reserve(values.size());
    for (const mpq_class& v : values) out.push_back(NearestDouble(v));
    return out;
  };
  step.Cost = rounded(exact.Cost);
  step.BasisCost = rounded(exact.BasisCost);
  step.Rhs = rounded(exact.Rhs);
  step.Sigma = rounded(exact.Sigma);
  // Columns are appended, not assigned, so step must come in with an empty Coef.
  step.Coef.reserve(static_cast<size_t>(a));
  for (const std::vector<mpq_class>& column : exact.Coef) step.Coef.push_back(rounded(column));
  step.Objective = NearestDouble(exact.Objective);
}

// The dual ratio row of leaving row r: |Sigma_j / a_rj| where column j may
// enter (not blocked, not basic, a_rj < 0).
void TakeDualRatios(const RationalTableau& t, const std::vector<uint8_t>& blocked,
                    const std::vector<mpq_class>& sigma, int32_t r, TableauStep& step,
                    ExactStep& exact) {
  const auto a = static_cast<size_t>(t.ColCount);
  // A real ratio is never negative, so -1 marks "no ratio" among the doubles. The exact side needs
  // a separate flag, since 0 is a valid ratio when sigma is 0. With sigma -6, an entry of -4 gives
  // 3/2 and 1.5; an entry of 4 leaves 0, flag 0 and -1.
  step.DualRatio.assign(a, -1.0);
  exact.DualRatio.assign(a, mpq_class(0));
  exact.HasDualRatio.assign(a, 0);
  for (size_t j = 0; j < a; ++j) {
    if (blocked[j] || t.IsBasic[j] || !(sgn(t.Coef[j][r]) < 0)) continue;
    exact.DualRatio[j] = abs(sigma[j] / t.Coef[j][r]);
    exact.HasDualRatio[j] = 1;
    step.DualRatio[j] = NearestDouble(exact.DualRatio[j]);
  }
}

// Holds references only, so a copy of the callback still writes to the same sequence; both
// referenced objects must outlive the solver run.
class Recorder {
 public:
  Recorder(DualSequence& out, const std::vector<uint8_t>& blocked) : out_(out), blocked_(blocked) {}

  void operator()(const DualPivotEvent<mpq_class>& event) {
    TableauStep step;
    ExactStep exact;
    step.Kind = StepKind::kDualPivot;
    // Has to be read before the push below: it is true for the first recorded tableau alone.
    step.PhaseStart = out_.Record.Steps.empty();
    step.Bland = event.Bland;
    // The tableau is taken before its pivot, so Entering and Leaving mark the pivot about to be
    // made on it.
    TakeTableau(event.Before, event.Sigma, step, exact);
    TakeDualRatios(event.Before, blocked_, event.Sigma, event.Row, step, exact);
    step.Entering = event.Column;
    step.Leaving = event.Row;
    out_.Record.Pivots.push_back({PivotMarkKind::kDualPivot, event.Column, event.Row});
    out_.Record.Steps.push_back(std::move(step));
    out_.Exact.Steps.push_back(std::move(exact));
  }

 private:
  DualSequence& out_;
  const std::vector<uint8_t>& blocked_;
};

}  // namespace

DualSequence RecordDualSimplex(RationalTableau& t, const std::vector<uint8_t>& blocked,
                               int32_t var_count, const std::vector<int32_t>& copy_of,
                               bool is_min) {
  // NearestDouble may raise inexact or overflow flags; nobody here reads
  // them, and a caller's own test of the flags must not see them.
  std::fexcept_t flags;
  std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
  DualSequence out;
  StepRecord& record = out.Record;
  record.Dual = true;
  record.VarCount = var_count;
  record.CopyOf = copy_of;
  // With no artificial columns, ColumnName reads all columns past the copies as slacks.
  record.ArtCount = 0;
  const DualOutcome outcome = DualSimplex(t, blocked, rules::kProgram, Recorder(out, blocked));
  out.End = outcome.End;
  // The last tableau: optimal, or the row that proves the rows infeasible.
  std::vector<mpq_class> sigma;
  PriceTableau(t, t.ColCount, sigma);
  TableauStep last;
  ExactStep exact;
  // True only when no pivot was recorded, that is, when the starting tableau is also the last one.
  last.PhaseStart = record.Steps.empty();
  TakeTableau(t, sigma, last, exact);
  if (outcome.End == DualEnd::kInfeasible) {
    last.Kind = StepKind::kDualInfeasible;
    last.Leaving = outcome.ProofRow;
    TakeDualRatios(t, blocked, sigma, outcome.ProofRow, last, exact);
  } else {
    last.Kind = StepKind::kOptimal;
  }
  record.Steps.push_back(std::move(last));
  out.Exact.Steps.push_back(std::move(exact));
  out.Exact.Tableau = t;
  out.Exact.Sigma = sigma;
  record.ColCount = t.ColCount;
  record.RowCount = t.RowCount;
  record.PivotCount = static_cast<int32_t>(outcome.Pivots);
  record.Outcome.IsMin = is_min;
  record.Outcome.SolveState = outcome.End == DualEnd::kOptimal      ? kUniqueOptimum
                              : outcome.End == DualEnd::kInfeasible ? kInfeasible
                                                                    : kNotSolved;
  if (outcome.End == DualEnd::kPivotCap) record.Message = SolveMessage::kTooManyIterations;
  // Flags raised before the call come back, and those raised during it are dropped.
  std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
  return out;
}

namespace {

struct SlackStart {
  RationalTableau Tableau;
  std::vector<int32_t> CopyOf;
};

// The slack start of the model, or nullopt when a row is an equality.
std::optional<SlackStart> SlackStartOf(const ModelStore& model) {
  // The analysis gets a copy, so the caller's model stays unchanged; the rest of the function
  // reads store, not model.
  ModelStore store = model;
  SolverState state;
  state.StdModel.ColCount = store.VarCount;
  state.StdModel.RowCount = store.ConsCount;
  AnalyseModel(store, state);
  const ColumnLayout layout = LayoutFromAnalysis(store, state);
  const int32_t m = store.ConsCount;
  for (int32_t i = 0; i < m; ++i) {
    if (store.ConsType[static_cast<size_t>(i)] == Relation::kEqual) return std::nullopt;
  }
  // Artificial columns sit at the end of the layout, so a shorter count drops them and keeps the
  // other indexes: 7 columns with 2 artificial leave 0 to 4.
  const int32_t cols = layout.ColCount - layout.ArtCount;
  SlackStart start;
  start.CopyOf = layout.CopyOf;
  RationalTableau& t = start.Tableau;
  t.ColCount = cols;
  t.RowCount = m;
  t.Cost.assign(static_cast<size_t>(cols), mpq_class(0));
  t.Coef.assign(static_cast<size_t>(cols), std::vector<mpq_class>(static_cast<size_t>(m)));
  t.IsBasic.assign(static_cast<size_t>(cols), 0);
  t.BasisCol.assign(static_cast<size_t>(m), -1);
  t.BasisCost.assign(static_cast<size_t>(m), mpq_class(0));
  t.Rhs.assign(static_cast<size_t>(m), mpq_class(0));
  // A ">=" row is multiplied by -1: its surplus column gets +1.
  auto row_sign = [&](int32_t i) {
    // For example, x1 + x2 >= 4 becomes -x1 - x2 + s = -4, which makes s basic at -4, a negative
    // right side for the dual method to repair.
    return store.ConsType[static_cast<size_t>(i)] == Relation::kGreaterEqual ? -1 : 1;
  };
  for (int32_t i = 0; i < m; ++i) {
    t.Rhs[i] = row_sign(i) * ExactFromDouble(store.RhsVec[static_cast<size_t>(i)]);
  }
  for (int32_t c = 0; c < cols; ++c) {
    const int32_t owner = layout.Owner[static_cast<size_t>(c)];
    switch (layout.Kind[static_cast<size_t>(c)]) {
      case ColumnKind::kDecision:
      case ColumnKind::kCopy: {
        const int sign = layout.Kind[static_cast<size_t>(c)] == ColumnKind::kCopy ? -1 : 1;
        mpq_class cost = ExactFromDouble(store.CostVec[static_cast<size_t>(owner)]);
        // The tableau maximises, so minimising 2 x1 + 3 x2 enters as costs -2 and -3.
        if (IsMinimise(store)) cost = -cost;
        // A free variable with a non-zero cost gets two columns of opposite cost, one of them
        // positive, so DualStartOffered refuses such a model.
        t.Cost[c] = sign * cost;
        for (int32_t i = 0; i < m; ++i) {
          const double a = store.CoefMatrix[static_cast<size_t>(owner)][static_cast<size_t>(i)];
          if (a != 0.0) t.Coef[c][i] = sign * row_sign(i) * ExactFromDouble(a);
        }
        break;
      }
      case ColumnKind::kSlack:
      case ColumnKind::kSurplus:
        // Here owner is a row, not a variable. The entry is +1 for both kinds because the ">="
        // rows were negated, and the basis cost stays 0.
        t.Coef[c][owner] = 1;
        t.IsBasic[c] = 1;
        t.BasisCol[owner] = c;
        break;
      case ColumnKind::kArtificial:
        break;
    }
  }
  return start;
}

}  // namespace

const char* DualStartRefusedText() {
  return "该模型的初始表不是对偶可行的（需不含等式约束、所有检验数 σ ≤ 0 且右端有负数），"
         "不能用对偶单纯形法";
}

bool DualStartOffered(const ModelStore& model) {
  // Finiteness is tested before the tableau is built, as infinities and NaNs have no exact
  // fraction.
  if (model.VarCount <= 0 || model.ConsCount <= 0 || !AllFinite(model)) return false;
  const std::optional<SlackStart> start = SlackStartOf(model);
  if (!start) return false;
  const RationalTableau& t = start->Tableau;
  for (int32_t c = 0; c < t.ColCount; ++c) {
    if (sgn(t.Cost[c]) > 0) return false;  // Sigma_j = c_j with the slack basis
  }
  // With no positive reduced cost and no negative right side, the start is already optimal and
  // leaves no dual pivot to make.
  for (const mpq_class& b : t.Rhs) {
    if (sgn(b) < 0) return true;
  }
  return false;
}

std::optional<DualSequence> RecordDualSteps(const ModelStore& model) {
  if (!DualStartOffered(model)) return std::nullopt;
  // Dereferenced below without a test: DualStartOffered has just built the same start from the
  // same model and found it present.
  std::optional<SlackStart> start = SlackStartOf(model);
  const std::vector<uint8_t> blocked(static_cast<size_t>(start->Tableau.ColCount), 0);
  DualSequence sequence =
      RecordDualSimplex(start->Tableau, blocked, model.VarCount, start->CopyOf, IsMinimise(model));
  return sequence;
}

}  // namespace tarnel
