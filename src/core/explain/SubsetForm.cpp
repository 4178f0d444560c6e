/*
 * Turns chosen rows of an ExactLp into a tableau whose starting basis is an identity matrix, ready
 * for phase 1. A first pass settles each row's sign and counts the columns, so the tables are
 * sized once before later passes fill them. Rows of the result are numbered by their position in
 * the list, not by their number in the ExactLp.
 */
#include "core/explain/SubsetForm.h"

namespace tarnel {

SubsetForm BuildSubsetForm(const ExactLp& lp, std::span<const int32_t> rows) {
  SubsetForm form;
  const int32_t n = lp.VarCount;
  const auto m = static_cast<int32_t>(rows.size());
  std::vector<Relation> rel(static_cast<size_t>(m));
  form.Orientation.assign(static_cast<size_t>(m), 1);
  int32_t free_count = 0;
  for (int32_t j = 0; j < n; ++j) free_count += lp.Free[j] != 0 ? 1 : 0;
  int32_t slack_count = 0;
  int32_t art_count = 0;
  for (int32_t r = 0; r < m; ++r) {
    rel[r] = lp.Rel[rows[r]];
    // For example x - y >= -3 becomes -x + y <= 3, which needs a slack but no artificial. A
    // right-hand side of 0 is left as it is.
    if (sgn(lp.Rhs[rows[r]]) < 0) {
      form.Orientation[r] = -1;
      rel[r] = Flipped(rel[r]);
    }
    slack_count += rel[r] != Relation::kEqual ? 1 : 0;
    art_count += rel[r] != Relation::kLessEqual ? 1 : 0;
  }

  RationalTableau& t = form.T;
  t.RowCount = m;
  t.ColCount = n + free_count + slack_count + art_count;
  // With two variables, one of them free, and one "<=" and one ">=" row, there are 2 + 1 + 2 + 1 =
  // 6 columns and ArtStart is 5.
  form.ArtStart = t.ColCount - art_count;
  t.Cost.assign(static_cast<size_t>(t.ColCount), mpq_class(0));
  t.Coef.assign(static_cast<size_t>(t.ColCount), std::vector<mpq_class>(static_cast<size_t>(m)));
  t.Rhs.resize(static_cast<size_t>(m));
  t.IsBasic.assign(static_cast<size_t>(t.ColCount), 0);
  t.BasisCol.assign(static_cast<size_t>(m), -1);
  form.CopyCol.assign(static_cast<size_t>(n), -1);
  form.UnitCol.assign(static_cast<size_t>(m), -1);

  int32_t next_copy = n;
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t r = 0; r < m; ++r) {
      const mpq_class& a = lp.Rows[rows[r]][j];
      if (sgn(a) != 0) t.Coef[j][r] = form.Orientation[r] > 0 ? a : mpq_class(-a);
    }
    if (lp.Free[j] != 0) {
      form.CopyCol[j] = next_copy;
      // Column j already carries the row's orientation, so a plain negation is right here.
      for (int32_t r = 0; r < m; ++r) t.Coef[next_copy][r] = -t.Coef[j][r];
      ++next_copy;
    }
  }
  int32_t next_slack = next_copy;
  int32_t next_art = form.ArtStart;
  for (int32_t r = 0; r < m; ++r) {
    const mpq_class& b = lp.Rhs[rows[r]];
    t.Rhs[r] = form.Orientation[r] > 0 ? b : mpq_class(-b);
    if (rel[r] != Relation::kEqual) {
      const int32_t col = next_slack++;
      t.Coef[col][r] = rel[r] == Relation::kLessEqual ? 1 : -1;
      if (rel[r] == Relation::kLessEqual) form.UnitCol[r] = col;
    }
    if (rel[r] != Relation::kLessEqual) {
      const int32_t col = next_art++;
      t.Coef[col][r] = 1;
      t.Cost[col] = -1;  // phase 1: maximise minus the sum of the artificials
      form.UnitCol[r] = col;
    }
    // UnitCol is set for every relation by now: by the slack for "<=", by the artificial
    // otherwise.
    t.IsBasic[form.UnitCol[r]] = 1;
    t.BasisCol[r] = form.UnitCol[r];
  }
  RefreshBasisCost(t);
  return form;
}

}  // namespace tarnel
