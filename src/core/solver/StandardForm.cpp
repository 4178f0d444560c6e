#include "core/solver/StandardForm.h"

#include <cstddef>

namespace tarnel {
namespace {

bool IsGreaterEqual(Relation rel) { return rel == Relation::kGreaterEqual; }
bool IsEqual(Relation rel) { return rel == Relation::kEqual; }
bool IsLessEqual(Relation rel) { return rel == Relation::kLessEqual; }

}  // namespace

CopyColumns::CopyColumns(const ModelStore& store)
    : VarCount(store.VarCount), CopyCol(static_cast<size_t>(store.VarCount), -1) {
  for (int32_t j = 0; j < VarCount; ++j) {
    if (IsFree(store, j)) {
      CopyCol[j] = VarCount + static_cast<int32_t>(CopyOf.size());
      CopyOf.push_back(j);
    }
  }
}

bool CopyColumns::PartnerIsBasic(const std::vector<uint8_t>& is_basic, int32_t j) const {
  const int32_t n = VarCount;
  const int32_t copies = static_cast<int32_t>(CopyOf.size());
  if (j < n) return CopyCol[j] >= 0 && is_basic[CopyCol[j]];
  return j < n + copies && is_basic[CopyOf[j - n]];
}

double DecisionCost(const ModelStore& store, const SolverState& state, int32_t j) {
  const double c = store.CostVec[static_cast<size_t>(j)];
  return state.IsMin ? -c : c;
}

void AnalyseModel(ModelStore& store, SolverState& state) {
  const int32_t n = store.VarCount;
  const int32_t m = store.ConsCount;
  state.ArtCount = 0;
  int32_t covered = 0;  // rows that already have an initial basic column

  for (int32_t i = 0; i < m; ++i) {
    if (store.RhsVec[i] < 0.0) {
      for (int32_t j = 0; j < n; ++j) store.CoefMatrix[j][i] = -store.CoefMatrix[j][i];
      store.RhsVec[i] = -store.RhsVec[i];
      store.ConsType[i] = Flipped(store.ConsType[i]);
    }
  }

  for (int32_t j = 0; j < n; ++j) {
    if (IsFree(store, j)) {
      state.AnyFree = true;
      ++state.StdModel.ColCount;
    } else {
      state.AnyNonNeg = true;
    }
  }

  for (int32_t i = 0; i < m; ++i) {
    if (!IsEqual(store.ConsType[i])) ++state.StdModel.ColCount;
    if (IsLessEqual(store.ConsType[i])) ++covered;
  }

  state.RowCovered.assign(static_cast<size_t>(m), 0);
  state.UnitCol.assign(static_cast<size_t>(n), 0);

  // A decision column starts in the basis only when it is a unit column whose
  // 1.0 lies in a ">=" or "=" row that no earlier unit column covers: "<="
  // rows already have their slack, and each row takes one basic column.
  for (int32_t j = 0; j < n; ++j) {
    const std::vector<double>& col = store.CoefMatrix[j];
    int32_t zeros = 0;
    int32_t ones = 0;
    int32_t one_row = -1;
    for (int32_t i = 0; i < m; ++i) {
      if (col[i] == 0.0) {
        ++zeros;
      } else if (col[i] == 1.0) {
        ++ones;
        one_row = i;
      }
    }
    if (ones == 1 && zeros == m - 1 && !IsLessEqual(store.ConsType[one_row]) &&
        !state.RowCovered[one_row]) {
      state.UnitCol[j] = 1;
      state.RowCovered[one_row] = 1;
      ++covered;
    }
  }

  if (covered < m) {
    state.NeedPhase1 = true;
    state.ArtCount = m - covered;
    state.StdModel.ColCount += state.ArtCount;
  }
}

void AddColumn(const ModelStore& store, SolverState& state, int32_t row, bool artificial,
               double value) {
  TStandardModel& sm = state.StdModel;
  ++state.AddedCols;
  // Artificial columns are counted from the last column backwards; the
  // others follow the copy, slack and surplus columns placed so far.
  const int32_t col = artificial ? sm.ColCount - state.ArtAdded
                                 : store.VarCount - 1 + state.AddedCols - state.ArtAdded;
  std::vector<double>& c = sm.Coef[col];
  c.assign(static_cast<size_t>(sm.RowCount), 0.0);
  c[row] = value;
  if (value == 1.0) state.IsBasic[col] = 1;
}

void BuildStandardForm(const ModelStore& store, SolverState& state) {
  TStandardModel& sm = state.StdModel;
  const int32_t n = store.VarCount;
  const int32_t m = store.ConsCount;
  const auto cols = static_cast<size_t>(sm.ColCount);
  const auto rows = static_cast<size_t>(sm.RowCount);

  sm.Cost.assign(cols, 0.0);
  sm.Rhs.assign(rows, 0.0);
  sm.Coef.resize(cols);
  for (auto& c : sm.Coef) c.assign(rows, 0.0);
  state.IsBasic.assign(cols, 0);
  state.BasisCost.assign(rows, 0.0);
  state.BasisCol.assign(rows, 0);
  state.Theta.assign(rows, 0.0);
  state.Sigma.assign(cols, 0.0);

  for (int32_t i = 0; i < m; ++i) sm.Rhs[i] = store.RhsVec[i];

  state.AddedCols = 0;
  state.ArtAdded = 0;
  for (int32_t j = 0; j < n; ++j) {
    sm.Coef[j] = store.CoefMatrix[j];
    sm.Cost[j] = DecisionCost(store, state, j);
    if (IsFree(store, j)) {
      ++state.AddedCols;
      const int32_t copy = n + state.AddedCols - 1;
      for (int32_t i = 0; i < m; ++i) sm.Coef[copy][i] = -store.CoefMatrix[j][i];
      // The copy column is the variable's negative part: its objective entry
      // is the negated entry of the variable's own column.
      sm.Cost[copy] = -sm.Cost[j];
    } else {
      state.AnyNonNeg = true;
    }
  }

  for (int32_t i = 0; i < m; ++i) {
    const Relation rel = store.ConsType[i];
    if (IsGreaterEqual(rel)) {
      AddColumn(store, state, i, false, -1.0);
      if (!state.RowCovered[i]) {
        ++state.ArtAdded;
        AddColumn(store, state, i, true, 1.0);
      }
    } else if (IsEqual(rel)) {
      if (!state.RowCovered[i]) {
        ++state.ArtAdded;
        AddColumn(store, state, i, true, 1.0);
      }
    } else {
      AddColumn(store, state, i, false, 1.0);
    }
  }

  for (int32_t j = 0; j < n; ++j) state.IsBasic[j] = state.UnitCol[j];
  BuildBasisList(state);
}

void BuildBasisList(SolverState& state) {
  const TStandardModel& sm = state.StdModel;
  for (int32_t j = 0; j < sm.ColCount; ++j) {
    if (!state.IsBasic[j]) continue;
    const std::vector<double>& c = sm.Coef[j];
    for (int32_t i = 0; i < sm.RowCount; ++i) {
      if (c[i] == 1.0) {
        state.BasisCol[i] = j;
        break;
      }
    }
  }
  for (int32_t r = 0; r < sm.RowCount; ++r) state.BasisCost[r] = sm.Cost[state.BasisCol[r]];
}

}  // namespace tarnel
