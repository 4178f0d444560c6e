/*
 * Carries out a recorded pivot sequence again on a rational tableau and notes where the recorded
 * doubles have left the exact values. ContinueReplay takes one tableau at a time: it brings the
 * reduced costs up to date, has TakeStep copy and compare the tableau, and pivots last, so an
 * ExactStep holds the state before its own pivot. Tableau, reduced costs and phase flag stay in
 * the ExactReplay between calls, and the number of stored steps is the index of the next one to
 * do.
 */
#include "core/steps/ExactReplay.h"

#include <cmath>

#include "core/exact/ExactNumber.h"
#include "core/exact/RationalTableau.h"

namespace tarnel {
namespace {

using Clock = std::chrono::steady_clock;

// The tolerance scales with the exact value, so there is no slack at zero: 1e-17 against an exact
// 0 is drift.
bool Differs(double engine, const mpq_class& exact) {
  // get_d truncates, which is far inside the tolerance.
  const double q = exact.get_d();
  // The second test also catches a nonzero fraction so small that get_d gives 0 for it.
  return std::fabs(engine - q) > kDriftTolerance * std::fabs(q) ||
         (sgn(exact) == 0) != (engine == 0.0);
}

bool TooLong(const mpq_class& q, size_t max_bits) {
  return mpz_sizeinbase(q.get_num_mpz_t(), 2) > max_bits ||
         mpz_sizeinbase(q.get_den_mpz_t(), 2) > max_bits;
}

// Fills the exact values of one tableau and compares them with the engine's.
// Returns false when an entry is too long to go on.
// sigma: the reduced costs of the tableau (first ColumnsUsed columns).
bool TakeStep(const RationalTableau& t, const std::vector<mpq_class>& sigma,
              const TableauStep& step, size_t max_bits, ExactStep& out) {
  const int32_t a = step.ColumnsUsed;
  const int32_t m = t.RowCount;
  // A long entry does not end the loops: the step is still filled completely, because the caller
  // stores it before it cuts the replay.
  bool fits = true;
  out.Cost.assign(t.Cost.begin(), t.Cost.begin() + a);
  out.BasisCost = t.BasisCost;
  out.Rhs = t.Rhs;
  out.Coef.assign(t.Coef.begin(), t.Coef.begin() + a);
  for (int32_t i = 0; i < m; ++i) {
    if (TooLong(t.Rhs[i], max_bits)) fits = false;
    if (Differs(step.Rhs[i], t.Rhs[i])) out.Drift.push_back({DriftPart::kRhs, -1, i});
  }
  for (int32_t j = 0; j < a; ++j) {
    for (int32_t i = 0; i < m; ++i) {
      if (TooLong(t.Coef[j][i], max_bits)) fits = false;
      if (Differs(step.Coef[j][i], t.Coef[j][i])) out.Drift.push_back({DriftPart::kCoef, j, i});
    }
  }
  if (!step.Sigma.empty()) {
    out.Sigma.assign(sigma.begin(), sigma.begin() + a);
    for (int32_t j = 0; j < a; ++j) {
      if (Differs(step.Sigma[j], out.Sigma[j])) out.Drift.push_back({DriftPart::kSigma, j, -1});
    }
  }
  if (!step.Theta.empty()) {
    out.Theta.assign(static_cast<size_t>(m), mpq_class(0));
    out.HasTheta.assign(static_cast<size_t>(m), 0);
    const std::vector<mpq_class>& c = t.Coef[step.Entering];
    for (int32_t i = 0; i < m; ++i) {
      // A row has a ratio only where the entering column is positive: b = 4 over 2/3 gives 6,
      // while an entry of 0 or -1 gives none.
      if (sgn(c[i]) > 0) {
        out.HasTheta[i] = 1;
        out.Theta[i] = t.Rhs[i] / c[i];
      }
      // -1.0 is a marker, hence the exact comparison. A ratio held by one side alone is drift
      // whatever its value.
      const bool engine_has = step.Theta[i] != -1.0;
      if (engine_has != (out.HasTheta[i] != 0) ||
          (engine_has && Differs(step.Theta[i], out.Theta[i]))) {
        out.Drift.push_back({DriftPart::kTheta, -1, i});
      }
    }
  }
  // The objective is stored without a comparison; DriftPart has no kind for it.
  out.Objective = BasisObjectiveExact(t);
  return fits;
}

// The reduced costs after a pivot on (pos, k), from those before it: the
// objective row reduced like any other row. In exact arithmetic this is
// the same as pricing the new tableau, at the cost of one row.
void UpdateSigma(const RationalTableau& t, int32_t pos, int32_t k, int32_t a,
                 std::vector<mpq_class>& sigma) {
  // A copy, since the loop also reaches j == pos and clears sigma[pos] there. Row k must already
  // be divided by the pivot: with s = 3 and a new row entry of 1/2, a reduced cost of 2 becomes 2
  // - 3/2 = 1/2.
  const mpq_class s = sigma[pos];
  if (sgn(s) == 0) return;
  mpq_class product;
  for (int32_t j = 0; j < a; ++j) {
    if (sgn(t.Coef[j][k]) == 0) continue;
    product = s * t.Coef[j][k];
    sigma[j] -= product;
  }
}

}  // namespace

void ContinueReplay(const StepRecord& record, ExactReplay& replay, int32_t through,
                    const ReplayLimits& limits) {
  const int32_t count = static_cast<int32_t>(record.Steps.size());
  // For a record without steps through ends up as -1, and the size test below returns before
  // Initial is read.
  if (through >= count) through = count - 1;
  // kStepsCut tells of a short record, not of a failed replay, and is set only after the last
  // recorded step; the next test ends such a call.
  if (replay.Cut != ReplayCut::kNone && replay.Cut != ReplayCut::kStepsCut) return;
  if (static_cast<int32_t>(replay.Steps.size()) > through) return;
  const Clock::time_point deadline = Clock::now() + limits.Budget;
  // log2(10) bits per decimal digit, rounded up.
  const auto max_bits = static_cast<size_t>(limits.MaxDigits * 3.3219280948873623) + 1;
  if (replay.Steps.empty()) replay.Tableau = ExactTableau(record.Initial);
  RationalTableau& t = replay.Tableau;
  std::vector<mpq_class>& sigma = replay.Sigma;
  for (auto s = static_cast<int32_t>(replay.Steps.size()); s <= through; ++s) {
    if (limits.BeforeStep) limits.BeforeStep();
    if (limits.Stop.StopRequested()) return;
    // Time is looked at between steps, so a step once begun runs to its end even past the
    // deadline.
    if (Clock::now() >= deadline) {
      replay.Cut = ReplayCut::kTime;
      replay.At = s;
      return;
    }
    const TableauStep& step = record.Steps[s];
    // The flag outlives the call, so a replay resumed inside phase 2 does not load the costs
    // again. The new costs must be in place before the pricing below.
    if (step.Phase == 2 && !replay.PhaseTwo) {
      replay.PhaseTwo = true;
      for (int32_t j = 0; j < t.ColCount; ++j) t.Cost[j] = ExactFromDouble(record.Phase2Cost[j]);
      RefreshBasisCost(t);
    }
    // Priced afresh where a phase starts (new costs), updated after pivots.
    if (step.PhaseStart || sigma.empty()) PriceExact(t, step.ColumnsUsed, sigma);
    ExactStep out;
    const bool fits = TakeStep(t, sigma, step, max_bits, out);
    // Stored ahead of the size and pivot checks: this step keeps its exact values, and those cuts
    // name s + 1 as the first step without them, whereas the time cut names s.
    replay.Steps.push_back(std::move(out));
    if (!fits) {
      replay.Cut = ReplayCut::kSize;
      replay.At = s + 1;
      return;
    }
    if (step.Kind == StepKind::kPivot || step.Kind == StepKind::kDriveOut) {
      if (sgn(t.Coef[step.Entering][step.Leaving]) == 0) {
        replay.Cut = ReplayCut::kZeroPivot;
        replay.At = s + 1;
        return;
      }
      PivotExact(t, step.Entering, step.Leaving, step.ColumnsUsed);
      // A drive-out shows no reduced costs and leaves sigma out of date; the next phase start
      // prices it again.
      if (step.Kind == StepKind::kPivot) {
        UpdateSigma(t, step.Entering, step.Leaving, step.ColumnsUsed, sigma);
      }
    }
  }
  if (record.StepsCut && static_cast<int32_t>(replay.Steps.size()) == count) {
    replay.Cut = ReplayCut::kStepsCut;
    replay.At = count;
  }
}

ExactReplay ReplayExact(const StepRecord& record, const ReplayLimits& limits) {
  ExactReplay replay;
  ContinueReplay(record, replay, static_cast<int32_t>(record.Steps.size()) - 1, limits);
  return replay;
}

// At is 0-based and the text counts from 1: At = 4 reads as "from step 5". A zero pivot belongs to
// the step before, which is step 4 in that count, so At is printed there unchanged.
std::string ReplayCutText(const ExactReplay& replay) {
  const std::string step = std::to_string(replay.At + 1);
  switch (replay.Cut) {
    case ReplayCut::kNone:
      break;
    case ReplayCut::kTime:
      return "精确分数计算超时，从第 " + step + " 步起只显示小数";
    case ReplayCut::kSize:
      return "分数位数过多，从第 " + step + " 步起只显示小数";
    case ReplayCut::kZeroPivot:
      return "第 " + std::to_string(replay.At) + " 步的主元在精确计算中为 0（舍入误差），从第 " +
             step + " 步起只显示小数";
    case ReplayCut::kStepsCut:
      return "步骤过多，只记录了前 " + std::to_string(replay.At) + " 步";
  }
  return {};
}

}  // namespace tarnel
