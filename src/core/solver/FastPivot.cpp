#include "core/solver/FastPivot.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <functional>

#include "core/solver/Arithmetic.h"
#include "core/solver/ColumnWorkers.h"
#include "core/solver/UpdateKernel.h"
#include "core/solver/WideArith.h"

namespace tarnel {
namespace {

constexpr int kBatch = 8;
static_assert(ColumnWorkers::kGroup <= kBatch, "a group of a shared pass is priced as one batch");

// Underflow is no fault: clearing it loses nothing the solver reports.
void ClearUnderflow() {
  if (std::fetestexcept(FE_UNDERFLOW)) std::feclearexcept(FE_UNDERFLOW);
}

bool HoldsNegativeZero(const std::vector<double>& c) {
  for (double v : c) {
    if (v == 0.0 && std::signbit(v)) return true;
  }
  return false;
}

}  // namespace

FastPivot::FastPivot(SolverState& state, int32_t ColumnsUsed, ColumnWorkers* workers, bool wide)
    : state_(state), columns_used_(ColumnsUsed), workers_(workers), wide_(wide) {
  const TStandardModel& sm = state_.StdModel;
  has_negative_zero_.resize(static_cast<size_t>(columns_used_));
  safe_.resize(static_cast<size_t>(columns_used_));
  unit_.resize(static_cast<size_t>(columns_used_));
  positive_.resize(static_cast<size_t>(columns_used_));
  work_.reserve(static_cast<size_t>(columns_used_));
  for (int32_t j = 0; j < columns_used_; ++j) {
    has_negative_zero_[j] = HoldsNegativeZero(sm.Coef[j]);
    safe_[j] =
        wide_ && wide::InSafeRange(sm.Coef[j].data(), static_cast<int32_t>(sm.Coef[j].size()));
    unit_[j] = state_.IsBasic[j] && IsUnitColumn(j);
  }
  CollectPricedRows();
  AllColumns(-1, -1, 1.0);
}

bool FastPivot::IsUnitColumn(int32_t j) const {
  int32_t ones = 0;
  for (double v : state_.StdModel.Coef[j]) {
    if (v == 1.0) {
      ++ones;
    } else if (v != 0.0) {
      return false;
    }
  }
  return ones == 1;
}

void FastPivot::ColumnPass(int32_t begin, int32_t end, int32_t k, double p) {
  const TStandardModel& sm = state_.StdModel;
  int32_t batch[kBatch];
  int count = 0;
  for (int32_t w = begin; w < end; ++w) {
    const int32_t j = work_[w];
    if (k >= 0) {
      if (sm.Coef[j][k] == 0.0 && !has_negative_zero_[j]) continue;
      UpdateColumn(j, k, p);
    }
    batch[count++] = j;
    if (count == kBatch) {
      PriceBatch(batch, count);
      count = 0;
    }
  }
  if (count > 0) PriceBatch(batch, count);
}

void FastPivot::AllColumns(int32_t pos, int32_t k, double p) {
  // A basic column is a unit vector with its 1.0 outside row k (row k's
  // basic column is pos now): its update and its price change nothing.
  work_.clear();
  const std::vector<uint8_t>& basic = state_.IsBasic;
  for (int32_t j = 0; j < columns_used_; ++j) {
    if (k >= 0 && basic[j] && unit_[j] && !has_negative_zero_[j] && j != pos) continue;
    work_.push_back(j);
  }
  const auto columns = static_cast<int32_t>(work_.size());
  // Whether to share is judged by the whole tableau, as the threshold was
  // measured (about half its columns are basic and skipped).
  const int64_t entries = static_cast<int64_t>(columns_used_) * state_.StdModel.RowCount;
  if (!workers_ || entries < workers_->MinEntries()) {
    ColumnPass(0, columns, k, p);
    return;
  }
  const std::function<void(int32_t, int32_t)> task = [this, k, p](int32_t begin, int32_t end) {
    ColumnPass(begin, end, k, p);
  };
  workers_->Run(columns, task);
}

void FastPivot::CollectPricedRows() {
  priced_rows_.clear();
  priced_costs_.clear();
  for (int32_t i = 0; i < state_.StdModel.RowCount; ++i) {
    if (state_.BasisCost[i] != 0.0) {
      priced_rows_.push_back(i);
      priced_costs_.push_back(state_.BasisCost[i]);
    }
  }
}

void FastPivot::PriceBatch(const int32_t* batch, int count) {
  const TStandardModel& sm = state_.StdModel;
  const size_t terms = priced_rows_.size();
  const int32_t* rows = priced_rows_.data();
  const double* costs = priced_costs_.data();
  // A short batch repeats its last column: one running sum alone would wait
  // on each rounding in turn, eight side by side keep the unit busy.
  int32_t cols[kBatch];
  for (int q = 0; q < kBatch; ++q) cols[q] = batch[q < count ? q : count - 1];
  const double* c0 = sm.Coef[cols[0]].data();
  const double* c1 = sm.Coef[cols[1]].data();
  const double* c2 = sm.Coef[cols[2]].data();
  const double* c3 = sm.Coef[cols[3]].data();
  const double* c4 = sm.Coef[cols[4]].data();
  const double* c5 = sm.Coef[cols[5]].data();
  const double* c6 = sm.Coef[cols[6]].data();
  const double* c7 = sm.Coef[cols[7]].data();
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0, s5 = 0.0, s6 = 0.0, s7 = 0.0;
  for (size_t t = 0; t < terms; ++t) {
    const int32_t i = rows[t];
    const double b = costs[t];
    s0 = arith::MulAdd(s0, b, c0[i]);
    s1 = arith::MulAdd(s1, b, c1[i]);
    s2 = arith::MulAdd(s2, b, c2[i]);
    s3 = arith::MulAdd(s3, b, c3[i]);
    s4 = arith::MulAdd(s4, b, c4[i]);
    s5 = arith::MulAdd(s5, b, c5[i]);
    s6 = arith::MulAdd(s6, b, c6[i]);
    s7 = arith::MulAdd(s7, b, c7[i]);
  }
  const double sums[kBatch] = {s0, s1, s2, s3, s4, s5, s6, s7};
  for (int q = 0; q < count; ++q) {
    const int32_t j = cols[q];
    const double sigma = arith::Sub(sm.Cost[j], sums[q]);
    state_.Sigma[j] = sigma;
    // The test for an unbounded column, while the column is in cache.
    if (sigma > 0.0) {
      const std::vector<double>& c = sm.Coef[j];
      positive_[j] = std::any_of(c.begin(), c.end(), [](double v) { return v > 0.0; });
    }
  }
}

void FastPivot::UpdateColumn(int32_t j, int32_t k, double p) {
  std::vector<double>& col = state_.StdModel.Coef[j];
  // x - f*ck is -0.0 only where x was -0.0 or where a non-zero result is too
  // small for a double. The wide update never comes near such results (its
  // operands, and so ck, are of moderate size); in the long double loop the
  // underflow flag tells, so a column without -0.0 needs no scan afterwards
  // unless it was raised.
  const bool wide_operands = f_safe_ && safe_[j];
  if (!wide_operands) ClearUnderflow();
  const double ck = arith::Div(col[k], p);
  col[k] = ck;
  bool safe = false;
  bool underflow = false;
  if (wide_operands && wide::InSafeRange(ck)) {
    safe = wide::MulSubRange(col.data(), f_.data(), static_cast<int32_t>(col.size()), k, ck);
  } else {
    if (wide_operands) ClearUnderflow();
    MulSubColumnX87(col.data(), f_.data(), static_cast<int32_t>(col.size()), k, ck);
    underflow = std::fetestexcept(FE_UNDERFLOW) != 0;
    safe = wide_ && wide::InSafeRange(col.data(), static_cast<int32_t>(col.size()));
  }
  // The flags of neighbouring columns share cache lines across threads:
  // write them only when they change.
  if (safe_[j] != safe) safe_[j] = safe;
  if (has_negative_zero_[j] || underflow) {
    const bool negative_zero = HoldsNegativeZero(col);
    if (has_negative_zero_[j] != negative_zero) has_negative_zero_[j] = negative_zero;
  }
  if (underflow) std::feclearexcept(FE_UNDERFLOW);
}

void FastPivot::PivotAndPrice(int32_t pos, int32_t k) {
  TStandardModel& sm = state_.StdModel;
  f_ = sm.Coef[pos];
  const double p = f_[k];
  f_safe_ = wide_ && wide::InSafeRange(f_.data(), static_cast<int32_t>(f_.size()));

  // The basis changes first, so that each updated column can be priced at
  // once against the basis costs of the next iteration.
  state_.IsBasic[pos] = 1;
  state_.IsBasic[state_.BasisCol[k]] = 0;
  state_.BasisCol[k] = pos;
  state_.BasisCost[k] = sm.Cost[pos];
  CollectPricedRows();
  AllColumns(pos, k, p);
  // The entering column is now an exact unit vector: p / p is 1 and every
  // f - f * 1 is +0.
  unit_[pos] = 1;

  const double rk = arith::Div(sm.Rhs[k], p);
  sm.Rhs[k] = rk;
  for (int32_t h = 0; h < sm.RowCount; ++h) {
    if (h != k) sm.Rhs[h] = arith::MulSub(sm.Rhs[h], f_[h], rk);
  }
}

}  // namespace tarnel
