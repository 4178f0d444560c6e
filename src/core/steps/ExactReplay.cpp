#include "core/steps/ExactReplay.h"

#include <cmath>

#include "core/exact/ExactNumber.h"
#include "core/exact/RationalTableau.h"

namespace tarnel {
namespace {

using Clock = std::chrono::steady_clock;

bool Differs(double engine, const mpq_class& exact) {
  // get_d truncates, which is far inside the tolerance.
  const double q = exact.get_d();
  return std::fabs(engine - q) > kDriftTolerance * std::fabs(q) || (sgn(exact) == 0) != (engine == 0.0);
}

bool TooLong(const mpq_class& q, size_t max_bits) {
  return mpz_sizeinbase(q.get_num_mpz_t(), 2) > max_bits ||
         mpz_sizeinbase(q.get_den_mpz_t(), 2) > max_bits;
}

// Fills the exact values of one tableau and compares them with the engine's.
// Returns false when an entry is too long to go on.
bool TakeStep(const RationalTableau& t, const TableauStep& step, size_t max_bits, ExactStep& out) {
  const int32_t a = step.ColumnsUsed;
  const int32_t m = t.RowCount;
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
    PriceExact(t, a, out.Sigma);
    out.Sigma.resize(static_cast<size_t>(a));
    for (int32_t j = 0; j < a; ++j) {
      if (Differs(step.Sigma[j], out.Sigma[j])) out.Drift.push_back({DriftPart::kSigma, j, -1});
    }
  }
  if (!step.Theta.empty()) {
    out.Theta.assign(static_cast<size_t>(m), mpq_class(0));
    out.HasTheta.assign(static_cast<size_t>(m), 0);
    const std::vector<mpq_class>& c = t.Coef[step.Entering];
    for (int32_t i = 0; i < m; ++i) {
      if (sgn(c[i]) > 0) {
        out.HasTheta[i] = 1;
        out.Theta[i] = t.Rhs[i] / c[i];
      }
      const bool engine_has = step.Theta[i] != -1.0;
      if (engine_has != (out.HasTheta[i] != 0) ||
          (engine_has && Differs(step.Theta[i], out.Theta[i]))) {
        out.Drift.push_back({DriftPart::kTheta, -1, i});
      }
    }
  }
  out.Objective = BasisObjectiveExact(t);
  return fits;
}

}  // namespace

ExactReplay ReplayExact(const StepRecord& record, const ReplayLimits& limits) {
  ExactReplay replay;
  if (record.Steps.empty()) return replay;
  const Clock::time_point deadline = Clock::now() + limits.Budget;
  // log2(10) bits per decimal digit, rounded up.
  const auto max_bits = static_cast<size_t>(limits.MaxDigits * 3.3219280948873623) + 1;
  RationalTableau t = ExactTableau(record.Initial);
  bool phase_two = false;
  const int32_t count = static_cast<int32_t>(record.Steps.size());
  for (int32_t s = 0; s < count; ++s) {
    if (Clock::now() >= deadline) {
      replay.Cut = ReplayCut::kTime;
      replay.At = s;
      return replay;
    }
    const TableauStep& step = record.Steps[s];
    if (step.Phase == 2 && !phase_two) {
      phase_two = true;
      for (int32_t j = 0; j < t.ColCount; ++j) t.Cost[j] = ExactFromDouble(record.Phase2Cost[j]);
      RefreshBasisCost(t);
    }
    ExactStep out;
    const bool fits = TakeStep(t, step, max_bits, out);
    replay.Steps.push_back(std::move(out));
    if (!fits) {
      replay.Cut = ReplayCut::kSize;
      replay.At = s + 1;
      return replay;
    }
    if (step.Kind == StepKind::kPivot || step.Kind == StepKind::kDriveOut) {
      if (sgn(t.Coef[step.Entering][step.Leaving]) == 0) {
        replay.Cut = ReplayCut::kZeroPivot;
        replay.At = s + 1;
        return replay;
      }
      PivotExact(t, step.Entering, step.Leaving, step.ColumnsUsed);
    }
  }
  if (record.StepsCut) {
    replay.Cut = ReplayCut::kStepsCut;
    replay.At = count;
  }
  return replay;
}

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
