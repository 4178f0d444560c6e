/*
 * Checks the rows in order and then the columns, returning at the first mismatch, so a stray
 * IsBasic flag is reported only once every row has passed.
 */
#include "core/solver/BasisCheck.h"

#include <vector>

namespace tarnel {

std::string BasisProblem(const SolverState& state, int32_t ColumnsUsed) {
  const TStandardModel& sm = state.StdModel;
  const int32_t m = sm.RowCount;
  if (static_cast<int32_t>(state.BasisCol.size()) < m)
    return "BasisCol has fewer entries than rows";
  // Rows seen per column: if column 3 is basic in rows 0 and 2, its count reaches 2 at row 2, the
  // row reported.
  std::vector<int32_t> rows_of(static_cast<size_t>(sm.ColCount), 0);
  for (int32_t r = 0; r < m; ++r) {
    const int32_t c = state.BasisCol[r];
    const std::string row = "row " + std::to_string(r);
    // Must come first, since c indexes the vectors below.
    if (c < 0 || c >= sm.ColCount) return row + ": basic column out of range";
    if (++rows_of[c] > 1) return row + ": column " + std::to_string(c) + " is basic twice";
    if (!state.IsBasic[c]) return row + ": basic column not flagged in IsBasic";
    if (state.BasisCost[r] != sm.Cost[c]) return row + ": BasisCost differs from the column's cost";
    if (c >= ColumnsUsed) continue;
    for (int32_t i = 0; i < m; ++i) {
      // Exact comparison without tolerance: -0.0 passes as zero, NaN fails.
      if (sm.Coef[c][i] != (i == r ? 1.0 : 0.0)) {
        return row + ": basic column " + std::to_string(c) + " is not a unit column";
      }
    }
  }
  // The reverse direction: the row loop cannot see a flagged column that no row holds.
  for (int32_t j = 0; j < sm.ColCount; ++j) {
    if (state.IsBasic[j] && rows_of[j] == 0) {
      return "column " + std::to_string(j) + " flagged basic but in no row";
    }
  }
  return {};
}

}  // namespace tarnel
