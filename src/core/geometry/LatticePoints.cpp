/*
 * Lists the whole-number points of a two-variable region column by column, in rationals, so no
 * point near an edge is lost or gained by rounding. Each whole x1 in the window is substituted
 * into the rows, which narrows the window's x2 range to an interval, and the whole numbers in it
 * become points. Only when the list covers the entire region is it scanned for the best point.
 */
#include "core/geometry/LatticePoints.h"

#include <algorithm>

namespace tarnel {
namespace {

mpz_class Ceil(const mpq_class& value) {
  mpz_class result;
  mpz_cdiv_q(result.get_mpz_t(), value.get_num_mpz_t(), value.get_den_mpz_t());
  return result;
}

mpz_class Floor(const mpq_class& value) {
  mpz_class result;
  mpz_fdiv_q(result.get_mpz_t(), value.get_num_mpz_t(), value.get_den_mpz_t());
  return result;
}

// The interval of x2 allowed at x1 = x by every row and sign condition,
// starting from [lo, hi]; false when it is empty.
bool ColumnInterval(const TwoVariableGraph& graph, const mpq_class& x, mpq_class& lo,
                    mpq_class& hi) {
  // lo and hi are narrowed in place, so after a false return they may be half updated and must not
  // be used.
  if (!graph.Free[0] && sgn(x) < 0) return false;
  if (!graph.Free[1] && sgn(lo) < 0) lo = 0;
  for (const GraphRow& row : graph.Rows) {
    if (!row.HasLine) {
      if (!row.Holds) return false;
      continue;
    }
    const mpq_class rest = row.C - row.A * x;  // B * x2 (rel) rest
    // Without x2 the row only tests this x1: 0 (rel) rest, hence the sign of rest decides.
    if (sgn(row.B) == 0) {
      const int s = sgn(rest);
      const bool holds = row.Relation == Relation::kLessEqual      ? s >= 0
                         : row.Relation == Relation::kGreaterEqual ? s <= 0
                                                                   : s == 0;
      if (!holds) return false;
      continue;
    }
    // For -2*x2 <= 6 the bound is -3 and becomes a lower one, x2 >= -3; an equality sets both
    // ends.
    const mpq_class bound = rest / row.B;
    // Dividing by a negative B turns the relation round.
    const bool upper = row.Relation == Relation::kEqual ||
                       ((row.Relation == Relation::kLessEqual) == (sgn(row.B) > 0));
    const bool lower = row.Relation == Relation::kEqual || !upper;
    if (upper && bound < hi) hi = bound;
    if (lower && bound > lo) lo = bound;
  }
  return lo <= hi;
}

bool Inside(const ExactPoint& p, const mpq_class& x0, const mpq_class& x1, const mpq_class& y0,
            const mpq_class& y1) {
  return p.X >= x0 && p.X <= x1 && p.Y >= y0 && p.Y <= y1;
}

}  // namespace

LatticePoints IntegerPointsIn(const TwoVariableGraph& graph, const mpq_class& x0,
                              const mpq_class& x1, const mpq_class& y0, const mpq_class& y1,
                              std::array<bool, 2> binary) {
  LatticePoints lattice;
  if (graph.Empty) {
    lattice.Complete = true;
    return lattice;
  }
  // A binary variable's 0..1 cuts the window (not the test of completeness:
  // the points of the region inside the window are still all listed).
  const mpq_class bx0 = binary[0] && x0 < 0 ? mpq_class(0) : x0;
  const mpq_class bx1 = binary[0] && x1 > 1 ? mpq_class(1) : x1;
  const mpq_class by0 = binary[1] && y0 < 0 ? mpq_class(0) : y0;
  const mpq_class by1 = binary[1] && y1 > 1 ? mpq_class(1) : y1;
  const mpz_class first = Ceil(bx0);
  const mpz_class last = Floor(bx1);
  // Checked before the loop, since even columns that yield no points cost a pass over the rows.
  if (last - first + 1 > kLatticePointLimit) {
    lattice.Status = LatticeStatus::kTooMany;
    return lattice;
  }
  for (mpz_class x = first; x <= last; ++x) {
    const mpq_class xq(x);
    mpq_class lo = by0;
    mpq_class hi = by1;
    if (!ColumnInterval(graph, xq, lo, hi)) continue;
    // An interval such as [1/3, 2/3] gives 1 and 0 here: no whole number, so the column is
    // skipped.
    const mpz_class y_first = Ceil(lo);
    const mpz_class y_last = Floor(hi);
    if (y_last < y_first) continue;
    // Counted before the column is added, so the list never outgrows the limit; a partial list is
    // dropped.
    if (static_cast<int64_t>(lattice.Points.size()) + (y_last - y_first + 1) > kLatticePointLimit) {
      lattice.Status = LatticeStatus::kTooMany;
      lattice.Points.clear();
      return lattice;
    }
    for (mpz_class y = y_first; y <= y_last; ++y) lattice.Points.push_back({xq, mpq_class(y)});
  }

  lattice.Complete =
      graph.Bounded && std::all_of(graph.Region.begin(), graph.Region.end(),
                                   [&](const ExactPoint& p) { return Inside(p, x0, x1, y0, y1); });
  if (!lattice.Complete || lattice.Points.empty()) return lattice;
  mpq_class best = MaxFormObjective(graph, lattice.Points.front());
  size_t best_at = 0;
  for (size_t k = 1; k < lattice.Points.size(); ++k) {
    const mpq_class value = MaxFormObjective(graph, lattice.Points[k]);
    // Strictly greater, so the first of equal points stays.
    if (value > best) {
      best = value;
      best_at = k;
    }
  }
  lattice.HaveOptimum = true;
  lattice.Optimum = lattice.Points[best_at];
  lattice.OptimalValue = graph.IsMin ? mpq_class(-best) : best;
  lattice.OptimumCount =
      std::count_if(lattice.Points.begin(), lattice.Points.end(),
                    [&](const ExactPoint& p) { return MaxFormObjective(graph, p) == best; });
  return lattice;
}

}  // namespace tarnel
