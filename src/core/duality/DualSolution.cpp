#include "core/duality/DualSolution.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "core/duality/DualModel.h"
#include "core/exact/ExactNumber.h"
#include "core/exact/ExactSolve.h"
#include "core/solver/StandardForm.h"

namespace tarnel {
namespace {

using Clock = std::chrono::steady_clock;

// The model's data as exact rationals.
struct ExactModel {
  std::vector<std::vector<mpq_class>> A;  // A[j][i], variable-major like the store
  std::vector<mpq_class> c;
  std::vector<mpq_class> b;
};

ExactModel ExactData(const ModelStore& store) {
  ExactModel data;
  const auto n = static_cast<size_t>(store.VarCount);
  const auto m = static_cast<size_t>(store.ConsCount);
  data.A.resize(n);
  for (size_t j = 0; j < n; ++j) {
    data.A[j].reserve(m);
    for (size_t i = 0; i < m; ++i) data.A[j].push_back(ExactFromDouble(store.CoefMatrix[j][i]));
    data.c.push_back(ExactFromDouble(store.CostVec[j]));
  }
  for (size_t i = 0; i < m; ++i) data.b.push_back(ExactFromDouble(store.RhsVec[i]));
  return data;
}

// The standard form's columns as the solver lays them out: for each column,
// the variable it belongs to (own or copy column) or, for a slack, surplus
// or artificial column, the row of its single entry (encoded -1 - row).
std::vector<int32_t> ColumnOwners(const ModelStore& store) {
  ModelStore copy = store;
  SolverState fresh;
  fresh.StdModel.ColCount = store.VarCount;
  fresh.StdModel.RowCount = store.ConsCount;
  AnalyseModel(copy, fresh);
  BuildStandardForm(copy, fresh);
  const CopyColumns copies(store);
  std::vector<int32_t> owner(static_cast<size_t>(fresh.StdModel.ColCount), 0);
  for (int32_t col = 0; col < fresh.StdModel.ColCount; ++col) {
    const auto c = static_cast<size_t>(col);
    if (col < store.VarCount) {
      owner[c] = col;
    } else if (col < store.VarCount + static_cast<int32_t>(copies.CopyOf.size())) {
      owner[c] = copies.CopyOf[c - static_cast<size_t>(store.VarCount)];
    } else {
      const std::vector<double>& entries = fresh.StdModel.Coef[c];
      const auto row =
          std::find_if(entries.begin(), entries.end(), [](double v) { return v != 0; });
      owner[c] = -1 - static_cast<int32_t>(row - entries.begin());
    }
  }
  return owner;
}

// Basic variables and tight rows of a basis; nothing when the basis does not
// fit the model (wrong size, a variable twice, counts that differ).
struct BasisSplit {
  std::vector<int32_t> Basic;  // variables, in row order of the basis
  std::vector<int32_t> Tight;  // rows, ascending
};

std::optional<BasisSplit> SplitBasis(const ModelStore& store, const std::vector<int32_t>& owners,
                                     const std::vector<int32_t>& basis_col) {
  const auto m = static_cast<size_t>(store.ConsCount);
  if (basis_col.size() != m) return std::nullopt;
  std::vector<uint8_t> variable_basic(static_cast<size_t>(store.VarCount), 0);
  std::vector<uint8_t> logical_basic(m, 0);
  BasisSplit split;
  for (const int32_t col : basis_col) {
    if (col < 0 || static_cast<size_t>(col) >= owners.size()) return std::nullopt;
    const int32_t owner = owners[static_cast<size_t>(col)];
    uint8_t& seen = owner >= 0 ? variable_basic[static_cast<size_t>(owner)]
                               : logical_basic[static_cast<size_t>(-1 - owner)];
    if (seen != 0) return std::nullopt;
    seen = 1;
    if (owner >= 0) split.Basic.push_back(owner);
  }
  for (size_t i = 0; i < m; ++i) {
    if (logical_basic[i] == 0) split.Tight.push_back(static_cast<int32_t>(i));
  }
  if (split.Tight.size() != split.Basic.size()) return std::nullopt;
  return split;
}

// The elimination's K x K rationals stay within the exact solve's budget.
bool TooBig(const BasisSplit& split) {
  const auto k = static_cast<int64_t>(split.Basic.size());
  return k * k > kExactEntryBudget;
}

enum class Elimination { kSolved, kSingular, kStopped };

// Solves M z = r (M square, row-major) by Gaussian elimination with the first
// non-zero pivot of each column; M and r are overwritten, z is left in r.
Elimination SolveSquare(std::vector<std::vector<mpq_class>>& M, std::vector<mpq_class>& r,
                        StopToken cancel, Clock::time_point deadline) {
  const size_t k = r.size();
  for (size_t col = 0; col < k; ++col) {
    if (cancel.StopRequested() || Clock::now() > deadline) {
      return Elimination::kStopped;
    }
    size_t pivot = col;
    while (pivot < k && sgn(M[pivot][col]) == 0) ++pivot;
    if (pivot == k) return Elimination::kSingular;
    std::swap(M[pivot], M[col]);
    std::swap(r[pivot], r[col]);
    for (size_t row = 0; row < k; ++row) {
      if (row == col || sgn(M[row][col]) == 0) continue;
      const mpq_class factor = M[row][col] / M[col][col];
      for (size_t j = col; j < k; ++j) M[row][j] -= factor * M[col][j];
      r[row] -= factor * r[col];
    }
  }
  for (size_t row = 0; row < k; ++row) r[row] /= M[row][row];
  return Elimination::kSolved;
}

enum class RowKind { kLessEqual, kEqual, kGreaterEqual };

RowKind KindOf(Relation relation) {
  if (relation == Relation::kGreaterEqual) return RowKind::kGreaterEqual;
  if (relation == Relation::kEqual) return RowKind::kEqual;
  return RowKind::kLessEqual;
}

// Fills the solution from a basis split; kDone only for an exactly optimal pair.
DualStatus FromSplit(const ModelStore& store, const ExactModel& data, const BasisSplit& split,
                     StopToken cancel, Clock::time_point deadline, DualSolution& out) {
  if (TooBig(split)) return DualStatus::kTooBig;
  const size_t k = split.Basic.size();
  const auto n = static_cast<size_t>(store.VarCount);
  const auto m = static_cast<size_t>(store.ConsCount);
  // Dual: row q of the system is basic variable q; unknowns the tight rows' Y.
  std::vector<std::vector<mpq_class>> M(k, std::vector<mpq_class>(k));
  std::vector<mpq_class> y_tight(k);
  for (size_t q = 0; q < k; ++q) {
    const auto j = static_cast<size_t>(split.Basic[q]);
    for (size_t r = 0; r < k; ++r) M[q][r] = data.A[j][static_cast<size_t>(split.Tight[r])];
    y_tight[q] = data.c[j];
  }
  // Primal: the transpose; row r is tight row r, unknowns the basic values.
  std::vector<std::vector<mpq_class>> Mt(k, std::vector<mpq_class>(k));
  std::vector<mpq_class> x_basic(k);
  for (size_t r = 0; r < k; ++r) {
    for (size_t q = 0; q < k; ++q) Mt[r][q] = M[q][r];
    x_basic[r] = data.b[static_cast<size_t>(split.Tight[r])];
  }
  for (auto* system : {&M, &Mt}) {
    auto& rhs = system == &M ? y_tight : x_basic;
    const Elimination e = SolveSquare(*system, rhs, cancel, deadline);
    if (e == Elimination::kStopped) {
      return cancel.StopRequested() ? DualStatus::kCancelled : DualStatus::kTooBig;
    }
    if (e == Elimination::kSingular) return DualStatus::kNotExact;
  }

  out.X.assign(n, 0);
  out.Y.assign(m, 0);
  for (size_t q = 0; q < k; ++q) out.X[static_cast<size_t>(split.Basic[q])] = x_basic[q];
  for (size_t r = 0; r < k; ++r) out.Y[static_cast<size_t>(split.Tight[r])] = y_tight[r];

  const bool primal_min = PrimalIsMin(store);
  const DualProblem dual = BuildDual(store);
  bool optimal = true;
  out.Degenerate = false;
  for (size_t q = 0; q < k; ++q) out.Degenerate = out.Degenerate || sgn(x_basic[q]) == 0;
  out.RowSlack.assign(m, 0);
  std::vector<uint8_t> tight(m, 0);
  for (const int32_t row : split.Tight) tight[static_cast<size_t>(row)] = 1;
  for (size_t i = 0; i < m; ++i) {
    if (cancel.StopRequested()) return DualStatus::kCancelled;
    mpq_class lhs = 0;
    for (size_t j = 0; j < n; ++j) {
      if (sgn(out.X[j]) != 0) lhs += data.A[j][i] * out.X[j];
    }
    const RowKind kind = KindOf(store.ConsType[i]);
    out.RowSlack[i] =
        kind == RowKind::kGreaterEqual ? mpq_class(lhs - data.b[i]) : mpq_class(data.b[i] - lhs);
    const int slack_sign = sgn(out.RowSlack[i]);
    if (slack_sign < 0 || (kind == RowKind::kEqual && slack_sign != 0)) optimal = false;
    if (tight[i] == 0 && slack_sign == 0) out.Degenerate = true;
    const int y_sign = sgn(out.Y[i]);
    if ((dual.Signs[i] == DualSign::kNonNegative && y_sign < 0) ||
        (dual.Signs[i] == DualSign::kNonPositive && y_sign > 0)) {
      optimal = false;
    }
  }
  out.DualSlack.assign(n, 0);
  for (size_t j = 0; j < n; ++j) {
    const bool free = IsFree(store.VarSign[j]);
    if (!free && sgn(out.X[j]) < 0) optimal = false;
    mpq_class activity = 0;
    for (size_t i = 0; i < m; ++i) {
      if (sgn(out.Y[i]) != 0) activity += data.A[j][i] * out.Y[i];
    }
    out.DualSlack[j] =
        primal_min ? mpq_class(data.c[j] - activity) : mpq_class(activity - data.c[j]);
    const int gap_sign = sgn(out.DualSlack[j]);
    if (gap_sign < 0 || (free && gap_sign != 0)) optimal = false;
  }
  if (!optimal) return DualStatus::kNotExact;
  out.PrimalValue = 0;
  for (size_t j = 0; j < n; ++j) out.PrimalValue += data.c[j] * out.X[j];
  out.DualValue = 0;
  for (size_t i = 0; i < m; ++i) out.DualValue += data.b[i] * out.Y[i];
  return DualStatus::kDone;
}

bool NoNegativeRhs(const ModelStore& store) {
  return std::none_of(store.RhsVec.begin(), store.RhsVec.end(), [](double v) { return v < 0; });
}

}  // namespace

DualSolution SolveDualFromBasis(const ModelStore& store, const SolverState& state,
                                StopToken cancel) {
  DualSolution out;
  if (state.SolveState != kUniqueOptimum && state.SolveState != kManyOptima) return out;
  // After a solve every right-hand side is >= 0; a store that still has a
  // negative one is not the model that basis belongs to.
  if (!NoNegativeRhs(store)) {
    out.Status = DualStatus::kNotExact;
    return out;
  }
  const Clock::time_point deadline = Clock::now() + kExactTimeBudget;
  const std::vector<int32_t> owners = ColumnOwners(store);
  std::optional<BasisSplit> split;
  if (static_cast<size_t>(state.StdModel.ColCount) == owners.size()) {
    split = SplitBasis(store, owners, state.BasisCol);
  }
  // Too many basic variables: known before the data are converted.
  if (split && TooBig(*split)) {
    out.Status = DualStatus::kTooBig;
    return out;
  }
  const ExactModel data = ExactData(store);
  out.Status = DualStatus::kNotExact;
  if (split) out.Status = FromSplit(store, data, *split, cancel, deadline, out);
  if (out.Status != DualStatus::kNotExact) return out;

  // The floating-point basis is optimal only to rounding: the exact rules'.
  const ExactResult exact = ExactSolve(store);
  if (exact.Status != ExactStatus::kFinished ||
      (exact.SolveState != kUniqueOptimum && exact.SolveState != kManyOptima)) {
    return out;
  }
  if (const std::optional<BasisSplit> split = SplitBasis(store, owners, exact.Tableau.BasisCol)) {
    out.Status = FromSplit(store, data, *split, cancel, deadline, out);
  }
  return out;
}

}  // namespace tarnel
