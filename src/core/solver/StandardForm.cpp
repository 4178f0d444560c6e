/*
 * Turns a stored linear model into the starting tableau of a simplex solve, with a basis that
 * needs no division. AnalyseModel must run first: it rewrites rows and leaves the counts, UnitCol
 * and RowCovered in the state. BuildStandardForm then sizes its arrays from those counts and
 * places the columns as LayoutFromAnalysis says. ColumnLayoutOf repeats the analysis on a copy,
 * for callers that have only the store.
 */
#include "core/solver/StandardForm.h"

#include <cstddef>

namespace tarnel {
namespace {

bool IsEqual(Relation rel) { return rel == Relation::kEqual; }
bool IsLessEqual(Relation rel) { return rel == Relation::kLessEqual; }

}  // namespace

CopyColumns::CopyColumns(const ModelStore& store)
    : VarCount(store.VarCount), CopyCol(static_cast<size_t>(store.VarCount), -1) {
  for (int32_t j = 0; j < VarCount; ++j) {
    if (IsFree(store, j)) {
      // The size is read before the push, so with 3 variables of which 0 and 2 are free, the
      // copies are columns 3 and 4.
      CopyCol[j] = VarCount + static_cast<int32_t>(CopyOf.size());
      CopyOf.push_back(j);
    }
  }
}

bool CopyColumns::PartnerIsBasic(const std::vector<uint8_t>& is_basic, int32_t j) const {
  const int32_t n = VarCount;
  const int32_t copies = static_cast<int32_t>(CopyOf.size());
  if (j < n) return CopyCol[j] >= 0 && is_basic[CopyCol[j]];
  // Slack, surplus and artificial columns fail the range test, which also keeps CopyOf from being
  // read past its end.
  return j < n + copies && is_basic[CopyOf[j - n]];
}

double DecisionCost(const ModelStore& store, const SolverState& state, int32_t j) {
  const double c = store.CostVec[static_cast<size_t>(j)];
  return state.IsMin ? -c : c;
}

int32_t ColumnLayout::Partner(int32_t c) const {
  if (Kind[c] == ColumnKind::kDecision) return CopyCol[Owner[c]];
  if (Kind[c] == ColumnKind::kCopy) return Owner[c];
  return -1;
}

ColumnLayout LayoutFromAnalysis(const ModelStore& store, const SolverState& state) {
  ColumnLayout layout;
  const int32_t n = store.VarCount;
  const int32_t m = store.ConsCount;
  const int32_t cols = state.StdModel.ColCount;
  layout.VarCount = n;
  layout.RowCount = m;
  layout.ColCount = cols;
  layout.ArtCount = state.ArtCount;
  layout.Kind.assign(static_cast<size_t>(cols), ColumnKind::kDecision);
  layout.Owner.assign(static_cast<size_t>(cols), 0);
  layout.CopyCol.assign(static_cast<size_t>(n), -1);
  layout.SlackCol.assign(static_cast<size_t>(m), -1);
  layout.ArtCol.assign(static_cast<size_t>(m), -1);
  int32_t next = 0;
  for (int32_t j = 0; j < n; ++j) layout.Owner[next++] = j;
  for (int32_t j = 0; j < n; ++j) {
    if (!IsFree(store, j)) continue;
    layout.CopyCol[j] = next;
    layout.CopyOf.push_back(j);
    layout.Kind[next] = ColumnKind::kCopy;
    layout.Owner[next++] = j;
  }
  // Slack and surplus columns follow in row order; artificial columns are
  // counted from the last column backwards.
  int32_t artificial = cols;
  for (int32_t i = 0; i < m; ++i) {
    const Relation rel = store.ConsType[i];
    if (rel != Relation::kEqual) {
      layout.SlackCol[i] = next;
      layout.Kind[next] =
          rel == Relation::kGreaterEqual ? ColumnKind::kSurplus : ColumnKind::kSlack;
      layout.Owner[next++] = i;
    }
    if (rel != Relation::kLessEqual && !state.RowCovered[i]) {
      // The count in AnalyseModel makes the two runs meet without a gap. With 2 variables, the
      // first one free, and rows "<=", ">=" and "=" without unit columns, ColCount is 7: slack 3,
      // surplus 4, then artificial 6 for row 1 and 5 for row 2.
      layout.ArtCol[i] = --artificial;
      layout.Kind[artificial] = ColumnKind::kArtificial;
      layout.Owner[artificial] = i;
    }
  }
  return layout;
}

ColumnLayout ColumnLayoutOf(const ModelStore& store) {
  ModelStore scratch = store;
  SolverState state;
  // AnalyseModel adds to ColCount, so the count has to start at VarCount.
  state.StdModel.ColCount = store.VarCount;
  state.StdModel.RowCount = store.ConsCount;
  AnalyseModel(scratch, state);
  return LayoutFromAnalysis(scratch, state);
}

// AnyFree, AnyNonNeg and NeedPhase1 are only raised here, not cleared, so a reused state must have
// them reset before the call.
void AnalyseModel(ModelStore& store, SolverState& state) {
  const int32_t n = store.VarCount;
  const int32_t m = store.ConsCount;
  state.ArtCount = 0;
  int32_t covered = 0;  // rows that already have an initial basic column

  for (int32_t i = 0; i < m; ++i) {
    // A basic variable starts at its row's right-hand side, which must not be negative. For
    // example, -x <= -4 becomes x >= 4. This changes both relations and coefficients, so it has to
    // come before the slacks are counted and unit columns sought.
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
    // The test for a single 1.0 comes first because one_row is still -1 when the column has none.
    if (ones == 1 && zeros == m - 1 && !IsLessEqual(store.ConsType[one_row]) &&
        !state.RowCovered[one_row]) {
      state.UnitCol[j] = 1;
      state.RowCovered[one_row] = 1;
      ++covered;
    }
  }

  if (covered < m) {
    state.NeedPhase1 = true;
    // Each covered row was counted once, by its slack or by one unit column, so the difference is
    // the number of rows that LayoutFromAnalysis gives an artificial column.
    state.ArtCount = m - covered;
    state.StdModel.ColCount += state.ArtCount;
  }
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

  // Column by column as the layout says; a copy column follows its
  // variable's own column, so the own column's cost is set by then.
  const ColumnLayout layout = LayoutFromAnalysis(store, state);
  for (int32_t c = 0; c < sm.ColCount; ++c) {
    const int32_t owner = layout.Owner[c];
    std::vector<double>& column = sm.Coef[c];
    switch (layout.Kind[c]) {
      case ColumnKind::kDecision:
        column = store.CoefMatrix[owner];
        sm.Cost[c] = DecisionCost(store, state, owner);
        if (!IsFree(store, owner)) state.AnyNonNeg = true;
        break;
      case ColumnKind::kCopy:
        // The variable's negative part: negated coefficients and cost.
        for (int32_t i = 0; i < m; ++i) column[i] = -store.CoefMatrix[owner][i];
        sm.Cost[c] = -sm.Cost[owner];
        break;
      case ColumnKind::kSurplus:
        // Not marked basic: with -1.0 the surplus would start at minus the right-hand side. Its
        // row starts on a unit column or an artificial one instead.
        column[owner] = -1.0;
        break;
      case ColumnKind::kSlack:
      case ColumnKind::kArtificial:
        column[owner] = 1.0;
        state.IsBasic[c] = 1;
        break;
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
      // The first exact 1.0 decides the row, so a column flagged basic must be a unit column: with
      // its 1.0 in row 2, column j becomes BasisCol[2].
      if (c[i] == 1.0) {
        state.BasisCol[i] = j;
        break;
      }
    }
  }
  // These are copies, so a later change of Cost reaches them only when they are filled again.
  for (int32_t r = 0; r < sm.RowCount; ++r) state.BasisCost[r] = sm.Cost[state.BasisCol[r]];
}

}  // namespace tarnel
