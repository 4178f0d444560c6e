/*
 * Solves a linear program in exact rational arithmetic through QSopt_ex and turns the result into
 * an ExactLpAnswer. The data first pass a size test, are loaded column by column, and go through a
 * quick double-precision run that can only hint at unboundedness. The exact solver decides the
 * rest, starting from the caller's basis if there is one. A claim of unboundedness is accepted
 * only after two further exact solves confirm it. Small owning wrappers release the library's
 * problems, the rationals and the basis arrays on every return path.
 */
#include "exact-helper/QsoptSolve.h"

#include <gmp.h>

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" {
#include <qsopt_ex/QSopt_ex.h>
#include <qsopt_ex/exact.h>
}

namespace tarnel {
namespace {

// A C array of mpq_t, as QSopt_ex's interface takes them.
class MpqArray {
 public:
  // mpq_init sets each number to 0, so an entry that is never assigned is still a valid rational.
  // The size is fixed here, which pairs every init with one clear.
  explicit MpqArray(size_t size) : values_(size) {
    for (__mpq_struct& v : values_) mpq_init(&v);
  }
  ~MpqArray() {
    for (__mpq_struct& v : values_) mpq_clear(&v);
  }
  // A copy would share the numbers' storage and clear it twice.
  MpqArray(const MpqArray&) = delete;
  MpqArray& operator=(const MpqArray&) = delete;

  // An mpq_t is an array of one __mpq_struct, so the contiguous structs can be passed as an array
  // of mpq_t.
  mpq_t* Data() { return reinterpret_cast<mpq_t*>(values_.data()); }
  __mpq_struct* operator[](size_t i) { return &values_[i]; }
  [[nodiscard]] size_t Size() const { return values_.size(); }

 private:
  // Holds the structs because a vector cannot have elements of an array type such as mpq_t.
  std::vector<__mpq_struct> values_;
};

class Problem {
 public:
  // Takes ownership of p, which may be null after a failed load; callers test Get() before using
  // it.
  explicit Problem(mpq_QSprob p) : p_(p) {}
  ~Problem() {
    if (p_) mpq_QSfree_prob(p_);
  }
  Problem(const Problem&) = delete;
  Problem& operator=(const Problem&) = delete;
  mpq_QSprob Get() const { return p_; }

 private:
  mpq_QSprob p_;
};

// The basis QSexact_solver reads and replaces; its arrays are malloc'd, as
// the library frees and allocates them.
class Basis {
 public:
  // Null arrays and zero counts mean "no basis yet", and freeing them is harmless.
  Basis() { std::memset(&b_, 0, sizeof b_); }
  ~Basis() {
    std::free(b_.cstat);
    std::free(b_.rstat);
  }
  Basis(const Basis&) = delete;
  Basis& operator=(const Basis&) = delete;

  // Call at most once, on a fresh object: the array pointers are overwritten without being freed.
  void Set(const std::string& columns, const std::string& rows) {
    b_.nstruct = static_cast<int>(columns.size());
    b_.nrows = static_cast<int>(rows.size());
    // The extra byte keeps the request above zero. For a model without rows, malloc(0) may return
    // null, which the test below would take for exhausted memory.
    b_.cstat = static_cast<char*>(std::malloc(columns.size() + 1));
    b_.rstat = static_cast<char*>(std::malloc(rows.size() + 1));
    if (!b_.cstat || !b_.rstat) std::abort();
    for (size_t j = 0; j < columns.size(); ++j) b_.cstat[j] = ColumnStatus(columns[j]);
    for (size_t i = 0; i < rows.size(); ++i) b_.rstat[i] = RowStatus(rows[i]);
  }
  QSbasis* Get() { return &b_; }

  // The letters of the basis the solver left, or false when it left none.
  bool Letters(int32_t n, int32_t m, std::string& columns, std::string& rows) const {
    // The sizes must match before the loops index the arrays by n and m.
    if (b_.nstruct != n || b_.nrows != m || !b_.cstat || !b_.rstat) return false;
    columns.assign(static_cast<size_t>(n), '?');
    rows.assign(static_cast<size_t>(m), '?');
    for (int32_t j = 0; j < n; ++j) columns[j] = ColumnLetter(b_.cstat[j]);
    for (int32_t i = 0; i < m; ++i) rows[i] = RowLetter(b_.rstat[i]);
    return IsBasisText(columns, rows, n, m);
  }

 private:
  static char ColumnStatus(char letter) {
    switch (letter) {
      case kBasisBasic:
        return QS_COL_BSTAT_BASIC;
      case kBasisUpper:
        return QS_COL_BSTAT_UPPER;
      case kBasisFree:
        return QS_COL_BSTAT_FREE;
      default:
        return QS_COL_BSTAT_LOWER;
    }
  }
  // Rows have no free status, so any letter other than basic or upper becomes lower.
  static char RowStatus(char letter) {
    return letter == kBasisBasic   ? QS_ROW_BSTAT_BASIC
           : letter == kBasisUpper ? QS_ROW_BSTAT_UPPER
                                   : QS_ROW_BSTAT_LOWER;
  }
  static char ColumnLetter(char status) {
    switch (status) {
      case QS_COL_BSTAT_BASIC:
        return kBasisBasic;
      case QS_COL_BSTAT_UPPER:
        return kBasisUpper;
      case QS_COL_BSTAT_FREE:
        return kBasisFree;
      case QS_COL_BSTAT_LOWER:
        return kBasisLower;
      // Unlike the conversion from letters, an unknown status is not turned into lower but stays
      // visible as '?'.
      default:
        return '?';
    }
  }
  static char RowLetter(char status) {
    switch (status) {
      case QS_ROW_BSTAT_BASIC:
        return kBasisBasic;
      case QS_ROW_BSTAT_UPPER:
        return kBasisUpper;
      case QS_ROW_BSTAT_LOWER:
        return kBasisLower;
      default:
        return '?';
    }
  }

  QSbasis b_;
};

char SenseLetter(Relation rel) {
  return rel == Relation::kLessEqual ? 'L' : rel == Relation::kGreaterEqual ? 'G' : 'E';
}

// The model's rows and signs with the given objective and right-hand sides,
// loaded column by column.
mpq_QSprob Load(const ExactLpProgram& lp, const std::vector<mpq_class>& cost,
                const std::vector<mpq_class>& rhs, bool maximise) {
  // Builds compressed columns: the rows (1,0) and (2,3) give count {2,1}, begin {0,2}, index
  // {0,1,1} and values 1, 2, 3.
  const auto n = static_cast<size_t>(lp.VarCount);
  const auto m = static_cast<size_t>(lp.RowCount);
  std::vector<int> count(n, 0);
  std::vector<int> begin(n, 0);
  std::vector<int> index;
  size_t nonzeros = 0;
  for (size_t j = 0; j < n; ++j) {
    for (size_t i = 0; i < m; ++i) nonzeros += sgn(lp.Rows[i][j]) != 0 ? 1 : 0;
  }
  MpqArray values(nonzeros);
  index.reserve(nonzeros);
  for (size_t j = 0; j < n; ++j) {
    begin[j] = static_cast<int>(index.size());
    for (size_t i = 0; i < m; ++i) {
      if (sgn(lp.Rows[i][j]) == 0) continue;
      // index.size() is the slot of the next nonzero, so the value must be stored before the row
      // number is pushed.
      mpq_set(values[index.size()], lp.Rows[i][j].get_mpq_t());
      index.push_back(static_cast<int>(i));
      ++count[j];
    }
  }
  MpqArray obj(n);
  MpqArray lower(n);
  MpqArray upper(n);
  for (size_t j = 0; j < n; ++j) {
    mpq_set(obj[j], cost[j].get_mpq_t());
    // kNonNeg gives [0, inf), kNonPos gives (-inf, 0], and any other sign leaves both sides open;
    // the ILL constants are the library's marks for a missing bound.
    const ExactSign s = lp.Sign[j];
    if (s == ExactSign::kNonNeg) {
      mpq_set_ui(lower[j], 0, 1);
    } else {
      mpq_set(lower[j], mpq_ILL_MINDOUBLE);
    }
    if (s == ExactSign::kNonPos) {
      mpq_set_ui(upper[j], 0, 1);
    } else {
      mpq_set(upper[j], mpq_ILL_MAXDOUBLE);
    }
  }
  MpqArray right(m);
  std::vector<char> sense(m);
  for (size_t i = 0; i < m; ++i) {
    mpq_set(right[i], rhs[i].get_mpq_t());
    sense[i] = SenseLetter(lp.Relation[i]);
  }
  // With an all-zero matrix index.data() may be null; this gives the library a real address, and
  // every count is 0.
  int no_entry = 0;
  return mpq_QSload_prob("tarnel", static_cast<int>(n), static_cast<int>(m), count.data(),
                         begin.data(), index.empty() ? &no_entry : index.data(), values.Data(),
                         maximise ? QS_MAX : QS_MIN, obj.Data(), right.Data(), sense.data(),
                         lower.Data(), upper.Data(), nullptr, nullptr);
}

// QSexact_solver on p: its status, and x and y (sized for the problem) when
// it is optimal. False when the solver itself failed.
bool Run(mpq_QSprob p, Basis* basis, int& status, MpqArray* x, MpqArray* y) {
  // A true return says only that the solver ran; callers must still test status.
  status = 0;
  const int rval = QSexact_solver(p, x ? x->Data() : nullptr, y ? y->Data() : nullptr,
                                  basis ? basis->Get() : nullptr, PRIMAL_SIMPLEX, &status);
  return rval == 0;
}

// The limit is 10^149, and a magnitude equal to it already counts as too large.
bool DataTooLarge(const ExactLpProgram& lp) {
  // Not a static: no GMP number may outlive QSexactClear.
  const mpq_class limit(mpz_class("1" + std::string(149, '0')));
  auto TooLarge = [&limit](const mpq_class& v) { return abs(v) >= limit; };
  for (const mpq_class& v : lp.Cost) {
    if (TooLarge(v)) return true;
  }
  for (const mpq_class& v : lp.Rhs) {
    if (TooLarge(v)) return true;
  }
  for (const auto& row : lp.Rows) {
    for (const mpq_class& v : row) {
      if (TooLarge(v)) return true;
    }
  }
  return false;
}

// QSexact_solver reports unbounded without proof: confirm it by a feasible
// point (the model with a zero objective has an optimum) and an improving
// direction (max c.d over A d within the relations at right-hand side 0,
// d within the signs, and c.d <= 1 for a max model, reaches 1).
bool ConfirmUnbounded(const ExactLpProgram& lp) {
  const auto n = static_cast<size_t>(lp.VarCount);
  const auto m = static_cast<size_t>(lp.RowCount);
  {
    // With zero cost every feasible point is optimal, so an optimal status proves feasibility.
    Problem feasible(Load(lp, std::vector<mpq_class>(n), lp.Rhs, lp.Maximise));
    int status = 0;
    if (!feasible.Get() || !Run(feasible.Get(), nullptr, status, nullptr, nullptr) ||
        status != QS_LP_OPTIMAL) {
      return false;
    }
  }
  // The added row caps the gain, since any improving direction could otherwise be scaled up
  // forever. For max x with x - y <= 1 and both variables nonnegative, d = (1,1) reaches the cap
  // of 1; a model without such a direction stops at 0. A min model uses c.d >= -1 and must reach
  // -1.
  ExactLpProgram ray = lp;
  ray.RowCount = lp.RowCount + 1;
  ray.Rows.push_back(lp.Cost);
  ray.Relation.push_back(lp.Maximise ? Relation::kLessEqual : Relation::kGreaterEqual);
  std::vector<mpq_class> rhs(m + 1);
  rhs[m] = lp.Maximise ? 1 : -1;
  Problem direction(Load(ray, lp.Cost, rhs, lp.Maximise));
  if (!direction.Get()) return false;
  MpqArray x(static_cast<size_t>(direction.Get()->qslp->ncols));
  MpqArray y(static_cast<size_t>(direction.Get()->qslp->nrows));
  int status = 0;
  if (!Run(direction.Get(), nullptr, status, &x, &y) || status != QS_LP_OPTIMAL) return false;
  mpq_class gain = 0;
  for (size_t j = 0; j < n; ++j) gain += lp.Cost[j] * mpq_class(x[j]);
  // Exact equality needs no tolerance, because the gain is summed from rationals.
  return gain == rhs[m];
}

}  // namespace

ExactLpAnswer SolveWithQsopt(const ExactLpProgram& lp) {
  ExactLpAnswer answer;
  // Every early return below reports failure unless it sets another status first.
  answer.Status = ExactLpStatus::kFailed;
  if (DataTooLarge(lp)) return answer;
  Problem problem(Load(lp, lp.Cost, lp.Rhs, lp.Maximise));
  if (!problem.Get()) return answer;
  const mpq_QSprob p = problem.Get();
  const auto n = static_cast<size_t>(lp.VarCount);
  const auto m = static_cast<size_t>(lp.RowCount);
  MpqArray x(static_cast<size_t>(p->qslp->ncols));
  MpqArray y(static_cast<size_t>(p->qslp->nrows));
  Basis basis;
  // Without a starting basis the object stays empty, but it is still passed to Run to receive the
  // final one.
  if (!lp.ColumnBasis.empty()) basis.Set(lp.ColumnBasis, lp.RowBasis);
  // QSexact_solver has no exact test for unboundedness and retries it at
  // every precision up to its last: when the double-precision simplex
  // already finds the model unbounded, prove it directly instead.
  {
    dbl_QSprob approximate = QScopy_prob_mpq_dbl(p, "approximate");
    int approximate_status = 0;
    const bool unbounded = approximate && dbl_QSopt_primal(approximate, &approximate_status) == 0 &&
                           approximate_status == QS_LP_UNBOUNDED;
    if (approximate) dbl_QSfree_prob(approximate);
    // If the proof fails, the hint is dropped and the exact solver runs as usual.
    if (unbounded && ConfirmUnbounded(lp)) {
      answer.Status = ExactLpStatus::kUnbounded;
      return answer;
    }
  }
  int status = 0;
  if (!Run(p, &basis, status, &x, &y)) return answer;
  if (status == QS_LP_INFEASIBLE) {
    answer.Status = ExactLpStatus::kInfeasible;
    return answer;
  }
  if (status == QS_LP_UNBOUNDED) {
    // An unconfirmed claim stays kFailed.
    if (ConfirmUnbounded(lp)) answer.Status = ExactLpStatus::kUnbounded;
    return answer;
  }
  if (status != QS_LP_OPTIMAL) return answer;
  if (!basis.Letters(lp.VarCount, lp.RowCount, answer.ColumnBasis, answer.RowBasis)) {
    return answer;
  }
  answer.Values.resize(n);
  answer.ReducedCosts.resize(n);
  answer.Duals.resize(m);
  for (size_t i = 0; i < m; ++i) answer.Duals[i] = mpq_class(y[i]);
  answer.Objective = 0;
  for (size_t j = 0; j < n; ++j) {
    answer.Values[j] = mpq_class(x[j]);
    answer.Objective += lp.Cost[j] * answer.Values[j];
    // Reduced cost is c_j minus the sum of y_i * a_ij: cost 5, column (1,2) and duals (1,2) give 5
    // - 1 - 4 = 0.
    mpq_class d = lp.Cost[j];
    for (size_t i = 0; i < m; ++i) {
      if (sgn(lp.Rows[i][j]) != 0 && sgn(answer.Duals[i]) != 0)
        d -= answer.Duals[i] * lp.Rows[i][j];
    }
    answer.ReducedCosts[j] = d;
  }
  // Set last, so kOptimal comes only with the basis, values, duals and reduced costs filled in.
  answer.Status = ExactLpStatus::kOptimal;
  return answer;
}

}  // namespace tarnel
