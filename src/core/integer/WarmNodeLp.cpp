#include "core/integer/WarmNodeLp.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "core/exact/ExactNumber.h"
#include "core/exact/ExactSolve.h"
#include "core/solver/DualSimplex.h"
#include "core/solver/Simplex.h"
#include "core/solver/SolveContext.h"
#include "core/solver/StandardForm.h"

namespace tarnel {
namespace {

// Models up to this size (rows plus variables) solve every node exactly.
constexpr int32_t kWarmMinSize = 40;

// The exact solve of the whole relaxation is tried up to this many tableau
// entries (about rows x (variables + slacks + copies)).
constexpr int64_t kRelaxationEntries = 250'000;

// The last tableau starts again from the root's after this many nodes, so
// that rounding cannot pile up without end.
constexpr int64_t kRestartAfter = 1000;

// The exact solve of the root gets at most this long.
constexpr std::chrono::seconds kRootExactBudget{20};

// The dual simplex's zeros on the binary64 tableau (DualTolerance).
const DualTolerance<double> kTolerance{1e-7, 1e-7, 0.0};

// An integer variable's floating value this close to a whole number is
// taken as that number when choosing where to branch.
constexpr double kWholeSlack = 1e-9;

struct Entry {
  int32_t Row = 0;
  mpq_class Value;
};

}  // namespace

bool UseWarmNodes(const ModelStore& store) {
  return store.VarCount + store.ConsCount > kWarmMinSize;
}

bool RelaxationFitsExactSolve(const ModelStore& store) {
  int64_t rows = store.ConsCount;
  for (int32_t j = 0; j < store.VarCount; ++j) rows += KindOf(store, j) == VarKind::kBinary;
  return rows * (rows + 2 * static_cast<int64_t>(store.VarCount)) <= kRelaxationEntries;
}

struct WarmNodeLp::Impl {
  explicit Impl(const ModelStore& model) : store(model) {}

  const ModelStore& store;
  bool Tried = false;
  bool Usable = false;

  // The relaxation as the floating solve sees it, and where its rows come from.
  ModelStore Lp;
  std::vector<int32_t> RowOrigin;  // per Lp row: the model row, or -1 for a binary's bound
  std::vector<int32_t> SlackCol;   // per Lp row: its slack or surplus column
  std::vector<uint8_t> IsSurplus;  // per Lp row
  std::vector<int32_t> CopyCol;    // per variable: its copy column or -1

  // The model in rationals (maximisation form).
  std::vector<std::vector<Entry>> Columns;  // per variable: its non-zero entries
  std::vector<mpq_class> Rhs;
  std::vector<mpq_class> Cost;
  // Bounds every feasible point keeps, from one pass over the rows with the
  // signs and the binaries' ranges (whole numbers for integer variables).
  std::vector<std::optional<mpq_class>> ImpliedLower;
  std::vector<std::optional<mpq_class>> ImpliedUpper;

  FloatTableau Root;
  std::vector<uint8_t> RootBlocked;
  bool HasLast = false;
  FloatTableau Last;
  std::vector<uint8_t> LastBlocked;

  bool Build(std::chrono::steady_clock::time_point deadline, SolveProgress* progress);
  // The root's exact optimum when the exact solve of the relaxation
  // finished: the root node is then answered exactly.
  bool RootExact = false;
  mpq_class RootValue;
  std::vector<mpq_class> RootPoint;
  [[nodiscard]] std::optional<mpz_class> LowerOf(const NodeBounds& b, int32_t j) const;
  [[nodiscard]] std::optional<mpz_class> UpperOf(const NodeBounds& b, int32_t j) const;
  void FindImpliedBounds();
  void DropIdleArtificials();
  bool TakeLayout(const ColumnLayout& layout);
  // The box of variable j at a node, implied bounds included.
  [[nodiscard]] std::optional<mpq_class> BoxLower(const NodeBounds& b, int32_t j) const;
  [[nodiscard]] std::optional<mpq_class> BoxUpper(const NodeBounds& b, int32_t j) const;
  // The last tableau moved to next's bounds: each bound row's right-hand
  // side changed in place (Shift), new rows appended; false when a row
  // cannot be loosened (then start again from the root).
  void StartFromRoot();
  [[nodiscard]] bool Move(const NodeBounds& next);
  [[nodiscard]] bool IsRelaxation(const NodeBounds& b) const;
  struct BoundRow {
    int32_t Slack = 0;  // the row's slack column
    double Value = 0;   // the bound it holds now
  };
  void Shift(const BoundRow& row, double delta);
  std::vector<std::optional<BoundRow>> UpperRow;  // per variable, in Last
  std::vector<std::optional<BoundRow>> LowerRow;
  int64_t Moves = 0;  // nodes since Last started from the root
  [[nodiscard]] double ValueOf(const FloatTableau& t, int32_t col) const;
  // y per model row from the multipliers of the Lp rows, signs forced.
  [[nodiscard]] std::vector<mpq_class> ModelDuals(const std::vector<double>& lp_rows) const;
  [[nodiscard]] std::optional<mpq_class> SafeBound(const NodeBounds& b,
                                                   const std::vector<mpq_class>& y) const;
  [[nodiscard]] bool ProvesInfeasible(const NodeBounds& b, const std::vector<mpq_class>& y) const;
};

bool WarmNodeLp::Impl::Build(std::chrono::steady_clock::time_point deadline,
                             SolveProgress* progress) {
  // The root's solves stop when the search is cancelled or out of time: a
  // watcher thread asks them to, through a progress link of their own (the
  // search's figures stay the search's).
  SolveProgress stop;
  std::mutex mutex;
  std::condition_variable wake;
  bool done = false;
  std::thread watcher([&] {
    std::unique_lock<std::mutex> lock(mutex);
    while (!done) {
      if (std::chrono::steady_clock::now() >= deadline ||
          (progress && progress->CancelRequested.load(std::memory_order_relaxed))) {
        stop.CancelRequested.store(true, std::memory_order_relaxed);
        return;
      }
      wake.wait_for(lock, std::chrono::milliseconds(10));
    }
  });
  struct Joiner {
    std::mutex& Mutex;
    std::condition_variable& Wake;
    bool& Done;
    std::thread& Thread;
    ~Joiner() {
      {
        const std::lock_guard<std::mutex> lock(Mutex);
        Done = true;
      }
      Wake.notify_all();
      Thread.join();
    }
  } joiner{mutex, wake, done, watcher};
  const int32_t n = store.VarCount;
  Lp.VarCount = n;
  Lp.OptType = Direction::kMax;
  Lp.CostVec = store.CostVec;
  if (IsMinimise(store.OptType)) {
    for (double& c : Lp.CostVec) c = -c;
  }
  Lp.VarSign = store.VarSign;
  Lp.CoefMatrix.assign(static_cast<size_t>(n), {});
  Lp.Solution.assign(static_cast<size_t>(n), 0.0);
  Lp.ColWidth.assign(static_cast<size_t>(n), 0);
  auto add_row = [&](int32_t origin, Relation rel, double rhs, auto&& coef) {
    ++Lp.ConsCount;
    Lp.RhsVec.push_back(rhs);
    Lp.ConsType.push_back(rel);
    RowOrigin.push_back(origin);
    for (int32_t j = 0; j < n; ++j) Lp.CoefMatrix[static_cast<size_t>(j)].push_back(coef(j));
  };
  for (int32_t i = 0; i < store.ConsCount; ++i) {
    const auto row = static_cast<size_t>(i);
    auto coef = [&](int32_t j) { return store.CoefMatrix[static_cast<size_t>(j)][row]; };
    const Relation rel = store.ConsType[row];
    if (rel == Relation::kEqual) {
      add_row(i, Relation::kLessEqual, store.RhsVec[row], coef);
      add_row(i, Relation::kGreaterEqual, store.RhsVec[row], coef);
    } else {
      add_row(i, rel, store.RhsVec[row], coef);
    }
  }
  for (int32_t j = 0; j < n; ++j) {
    if (KindOf(store, j) != VarKind::kBinary) continue;
    auto unit = [j](int32_t k) { return k == j ? 1.0 : 0.0; };
    add_row(-1, Relation::kLessEqual, 1.0, unit);
    if (IsFree(store, j)) add_row(-1, Relation::kGreaterEqual, 0.0, unit);
  }

  // Exact data.
  Columns.assign(static_cast<size_t>(n), {});
  for (int32_t j = 0; j < n; ++j) {
    const std::vector<double>& col = store.CoefMatrix[static_cast<size_t>(j)];
    for (int32_t i = 0; i < store.ConsCount; ++i) {
      if (col[static_cast<size_t>(i)] != 0.0) {
        Columns[static_cast<size_t>(j)].push_back(
            {i, ExactFromDouble(col[static_cast<size_t>(i)])});
      }
    }
    Cost.push_back(ExactFromDouble(Lp.CostVec[static_cast<size_t>(j)]));
  }
  for (double b : store.RhsVec) Rhs.push_back(ExactFromDouble(b));
  FindImpliedBounds();

  // The root exactly where the relaxation is small enough: its final tableau
  // rounded to binary64 is a clean start (no rounding residue posing as a
  // non-zero entry), and the root's answer is exact.
  if (RelaxationFitsExactSolve(store)) {
    ExactOptions options;
    options.SolveSinglePoint = true;
    options.EntryBudget = kNodeEntryBudget;
    const auto now = std::chrono::steady_clock::now();
    options.TimeBudget = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::clamp<std::chrono::steady_clock::duration>(
            deadline - now, std::chrono::steady_clock::duration::zero(), kRootExactBudget));
    ExactResult exact = ExactSolve(Lp, options, &stop);
    if (exact.Status == ExactStatus::kFinished) {
      if (exact.SolveState != kUniqueOptimum && exact.SolveState != kManyOptima) return false;
      const ColumnLayout layout = LayoutFromAnalysis(Lp, exact.Start);
      if (!TakeLayout(layout)) return false;
      const RationalTableau& e = exact.Tableau;
      Root.ColCount = e.ColCount;
      Root.RowCount = e.RowCount;
      auto rounded = [](const std::vector<mpq_class>& values) {
        std::vector<double> out;
        out.reserve(values.size());
        for (const mpq_class& v : values) out.push_back(NearestDouble(v));
        return out;
      };
      Root.Cost = rounded(e.Cost);
      Root.Rhs = rounded(e.Rhs);
      Root.Coef.clear();
      for (const std::vector<mpq_class>& column : e.Coef) Root.Coef.push_back(rounded(column));
      Root.IsBasic = e.IsBasic;
      Root.BasisCol = e.BasisCol;
      Root.BasisCost = rounded(e.BasisCost);
      RootBlocked = ArtificialColumns(Root.ColCount, exact.Start.ArtCount);
      DropIdleArtificials();
      RootExact = true;
      RootValue = exact.ObjValue;
      RootPoint = std::move(exact.Solution);
      return true;
    }
  }

  SolverState state;
  state.StdModel.ColCount = Lp.VarCount;
  state.StdModel.RowCount = Lp.ConsCount;
  state.IsMin = false;
  AnalyseModel(Lp, state);
  BuildStandardForm(Lp, state);
  SolveContext ctx{Lp, state, &stop, StopOf(&stop), SolveEngine::kFastSingleThread};
  std::feclearexcept(FE_ALL_EXCEPT);  // (the passes test the flags for faults)
  try {
    SolveAndExtract(ctx);
  } catch (const SolveAbort&) {
    return false;
  }
  // (A pivot the rounding guard marked leaves a tableau that may be poor,
  // not a wrong claim: every node's verdict is checked in rationals.)
  if (state.SolveState != kUniqueOptimum && state.SolveState != kManyOptima) return false;
  if (!TakeLayout(LayoutFromAnalysis(Lp, state))) return false;
  Root = FloatTableauOf(state);
  RootBlocked = ArtificialColumns(Root.ColCount, state.ArtCount);
  DropIdleArtificials();
  return true;
}

void WarmNodeLp::Impl::DropIdleArtificials() {
  // Artificial columns never enter again: those out of the basis only cost
  // time in every pivot. (They are the last columns; the others keep their
  // places.)
  std::vector<int32_t> place(static_cast<size_t>(Root.ColCount), -1);
  int32_t next = 0;
  for (int32_t j = 0; j < Root.ColCount; ++j) {
    if (RootBlocked[static_cast<size_t>(j)] && !Root.IsBasic[static_cast<size_t>(j)]) continue;
    place[static_cast<size_t>(j)] = next++;
  }
  FloatTableau kept;
  kept.RowCount = Root.RowCount;
  kept.ColCount = next;
  kept.Rhs = std::move(Root.Rhs);
  kept.BasisCost = std::move(Root.BasisCost);
  std::vector<uint8_t> blocked;
  for (int32_t j = 0; j < Root.ColCount; ++j) {
    if (place[static_cast<size_t>(j)] < 0) continue;
    kept.Coef.push_back(std::move(Root.Coef[static_cast<size_t>(j)]));
    kept.Cost.push_back(Root.Cost[static_cast<size_t>(j)]);
    kept.IsBasic.push_back(Root.IsBasic[static_cast<size_t>(j)]);
    blocked.push_back(RootBlocked[static_cast<size_t>(j)]);
  }
  for (int32_t c : Root.BasisCol) kept.BasisCol.push_back(place[static_cast<size_t>(c)]);
  Root = std::move(kept);
  RootBlocked = std::move(blocked);
}

bool WarmNodeLp::Impl::TakeLayout(const ColumnLayout& layout) {
  SlackCol = layout.SlackCol;
  CopyCol = layout.CopyCol;
  IsSurplus.clear();
  for (int32_t k = 0; k < Lp.ConsCount; ++k) {
    const int32_t c = SlackCol[static_cast<size_t>(k)];
    if (c < 0) return false;  // (every row has one)
    IsSurplus.push_back(layout.Kind[static_cast<size_t>(c)] == ColumnKind::kSurplus);
  }
  return true;
}

std::optional<mpz_class> WarmNodeLp::Impl::LowerOf(const NodeBounds& b, int32_t j) const {
  std::optional<mpz_class> lower = b.Lower[static_cast<size_t>(j)];
  if (KindOf(store, j) == VarKind::kBinary || !IsFree(store, j)) {
    if (!lower || *lower < 0) lower = mpz_class(0);
  }
  return lower;
}

std::optional<mpz_class> WarmNodeLp::Impl::UpperOf(const NodeBounds& b, int32_t j) const {
  std::optional<mpz_class> upper = b.Upper[static_cast<size_t>(j)];
  if (KindOf(store, j) == VarKind::kBinary && (!upper || *upper > 1)) upper = mpz_class(1);
  return upper;
}

void WarmNodeLp::Impl::FindImpliedBounds() {
  const int32_t n = store.VarCount;
  ImpliedLower.assign(static_cast<size_t>(n), std::nullopt);
  ImpliedUpper.assign(static_cast<size_t>(n), std::nullopt);
  const NodeBounds none{std::vector<std::optional<mpz_class>>(static_cast<size_t>(n)),
                        std::vector<std::optional<mpz_class>>(static_cast<size_t>(n))};
  std::vector<std::vector<std::pair<int32_t, const mpq_class*>>> rows(
      static_cast<size_t>(store.ConsCount));
  for (int32_t j = 0; j < n; ++j) {
    for (const Entry& e : Columns[static_cast<size_t>(j)]) {
      rows[static_cast<size_t>(e.Row)].push_back({j, &e.Value});
    }
  }
  auto tighten = [&](int32_t j, bool upper, mpq_class value) {
    if (IsIntegerKind(KindOf(store, j))) {
      mpz_class whole;
      if (upper) {
        mpz_fdiv_q(whole.get_mpz_t(), value.get_num_mpz_t(), value.get_den_mpz_t());
      } else {
        mpz_cdiv_q(whole.get_mpz_t(), value.get_num_mpz_t(), value.get_den_mpz_t());
      }
      value = whole;
    }
    auto& slot =
        upper ? ImpliedUpper[static_cast<size_t>(j)] : ImpliedLower[static_cast<size_t>(j)];
    if (!slot || (upper ? value < *slot : value > *slot)) slot = std::move(value);
  };
  // sign * (sum a_ij x_j) <= sign * b_i
  auto pass = [&](int32_t i, int sign) {
    const auto& row = rows[static_cast<size_t>(i)];
    mpq_class least = 0;  // the finite part of the row's least value over the box
    int32_t infinite = 0;
    int32_t infinite_var = -1;
    std::vector<std::optional<mpq_class>> term(row.size());
    for (size_t k = 0; k < row.size(); ++k) {
      const int32_t j = row[k].first;
      const mpq_class a = sign * *row[k].second;
      const std::optional<mpz_class> limit = sgn(a) > 0 ? LowerOf(none, j) : UpperOf(none, j);
      if (!limit) {
        ++infinite;
        infinite_var = j;
        continue;
      }
      term[k] = a * mpq_class(*limit);
      least += *term[k];
    }
    if (infinite > 1) return;
    const mpq_class rhs = sign * Rhs[static_cast<size_t>(i)];
    for (size_t k = 0; k < row.size(); ++k) {
      const int32_t j = row[k].first;
      if (infinite == 1 && j != infinite_var) continue;
      const mpq_class a = sign * *row[k].second;
      const mpq_class others = term[k] ? mpq_class(least - *term[k]) : least;
      tighten(j, sgn(a) > 0, (rhs - others) / a);
    }
  };
  for (int32_t i = 0; i < store.ConsCount; ++i) {
    const Relation rel = store.ConsType[static_cast<size_t>(i)];
    if (rel != Relation::kGreaterEqual) pass(i, 1);
    if (rel != Relation::kLessEqual) pass(i, -1);
  }
}

std::optional<mpq_class> WarmNodeLp::Impl::BoxLower(const NodeBounds& b, int32_t j) const {
  std::optional<mpz_class> own = LowerOf(b, j);
  const std::optional<mpq_class>& implied = ImpliedLower[static_cast<size_t>(j)];
  if (!own) return implied;
  mpq_class value(*own);
  if (implied && *implied > value) return implied;
  return value;
}

std::optional<mpq_class> WarmNodeLp::Impl::BoxUpper(const NodeBounds& b, int32_t j) const {
  std::optional<mpz_class> own = UpperOf(b, j);
  const std::optional<mpq_class>& implied = ImpliedUpper[static_cast<size_t>(j)];
  if (!own) return implied;
  mpq_class value(*own);
  if (implied && *implied < value) return implied;
  return value;
}

void WarmNodeLp::Impl::StartFromRoot() {
  Last = Root;
  LastBlocked = RootBlocked;
  const auto n = static_cast<size_t>(store.VarCount);
  UpperRow.assign(n, std::nullopt);
  LowerRow.assign(n, std::nullopt);
  Moves = 0;
}

void WarmNodeLp::Impl::Shift(const BoundRow& row, double delta) {
  // The row's slack column is B^-1 times its unit column: a change of the
  // row's right-hand side moves every basic value along it.
  const std::vector<double>& column = Last.Coef[static_cast<size_t>(row.Slack)];
  for (int32_t i = 0; i < Last.RowCount; ++i) {
    if (column[static_cast<size_t>(i)] != 0.0) {
      Last.Rhs[static_cast<size_t>(i)] += delta * column[static_cast<size_t>(i)];
    }
  }
}

bool WarmNodeLp::Impl::Move(const NodeBounds& next) {
  const NodeBounds none{std::vector<std::optional<mpz_class>>(static_cast<size_t>(store.VarCount)),
                        std::vector<std::optional<mpz_class>>(static_cast<size_t>(store.VarCount))};
  std::vector<double> coefficients;
  for (int32_t j = 0; j < store.VarCount; ++j) {
    const int32_t copy = CopyCol[static_cast<size_t>(j)];
    for (const bool upper : {false, true}) {
      // The row reads  sign * x <= sign * value  (sign -1 for a lower bound).
      const double sign = upper ? 1.0 : -1.0;
      const std::optional<mpz_class> want = upper ? UpperOf(next, j) : LowerOf(next, j);
      const std::optional<mpz_class> root = upper ? UpperOf(none, j) : LowerOf(none, j);
      std::optional<BoundRow>& row =
          upper ? UpperRow[static_cast<size_t>(j)] : LowerRow[static_cast<size_t>(j)];
      std::optional<double> value;
      if (want && (!root || (upper ? *want < *root : *want > *root))) {
        value = want->get_d();
      } else if (row) {
        // No bound wanted beyond the relaxation's: loosen the row to it, or
        // to a bound every feasible point keeps.
        if (root) {
          value = root->get_d();
        } else {
          const std::optional<mpq_class>& implied =
              upper ? ImpliedUpper[static_cast<size_t>(j)] : ImpliedLower[static_cast<size_t>(j)];
          if (!implied || implied->get_den() != 1 || !BoundFitsExactly(implied->get_num())) {
            return false;
          }
          value = implied->get_d();
        }
      }
      if (!value) continue;
      if (row) {
        if (row->Value != *value) Shift(*row, sign * (*value - row->Value));
        row->Value = *value;
        continue;
      }
      coefficients.assign(static_cast<size_t>(Last.ColCount), 0.0);
      coefficients[static_cast<size_t>(j)] = sign;
      if (copy >= 0) coefficients[static_cast<size_t>(copy)] = -sign;
      const int32_t slack = Last.ColCount;
      (void)AppendRow(Last, LastBlocked, coefficients, sign * *value);
      row = BoundRow{slack, *value};
    }
  }
  return true;
}

bool WarmNodeLp::Impl::IsRelaxation(const NodeBounds& b) const {
  const NodeBounds none{std::vector<std::optional<mpz_class>>(static_cast<size_t>(store.VarCount)),
                        std::vector<std::optional<mpz_class>>(static_cast<size_t>(store.VarCount))};
  for (int32_t j = 0; j < store.VarCount; ++j) {
    if (LowerOf(b, j) != LowerOf(none, j) || UpperOf(b, j) != UpperOf(none, j)) return false;
  }
  return true;
}

double WarmNodeLp::Impl::ValueOf(const FloatTableau& t, int32_t col) const {
  if (!t.IsBasic[static_cast<size_t>(col)]) return 0.0;
  for (int32_t r = 0; r < t.RowCount; ++r) {
    if (t.BasisCol[static_cast<size_t>(r)] == col) return t.Rhs[static_cast<size_t>(r)];
  }
  return 0.0;
}

std::vector<mpq_class> WarmNodeLp::Impl::ModelDuals(const std::vector<double>& lp_rows) const {
  std::vector<mpq_class> y(static_cast<size_t>(store.ConsCount));
  for (int32_t k = 0; k < Lp.ConsCount; ++k) {
    const int32_t i = RowOrigin[static_cast<size_t>(k)];
    const double v = lp_rows[static_cast<size_t>(k)];
    if (i < 0 || !std::isfinite(v) || v == 0.0) continue;
    // "<=" rows take y >= 0, ">=" rows y <= 0 (an equality row is one of each).
    if (Lp.ConsType[static_cast<size_t>(k)] == Relation::kLessEqual ? v < 0.0 : v > 0.0) continue;
    y[static_cast<size_t>(i)] += mpq_class(v);
  }
  return y;
}

std::optional<mpq_class> WarmNodeLp::Impl::SafeBound(const NodeBounds& b,
                                                     const std::vector<mpq_class>& y) const {
  mpq_class bound = 0;
  for (int32_t i = 0; i < store.ConsCount; ++i) {
    if (sgn(y[static_cast<size_t>(i)]) != 0)
      bound += y[static_cast<size_t>(i)] * Rhs[static_cast<size_t>(i)];
  }
  mpq_class r;
  for (int32_t j = 0; j < store.VarCount; ++j) {
    r = Cost[static_cast<size_t>(j)];
    for (const Entry& e : Columns[static_cast<size_t>(j)]) {
      const mpq_class& yi = y[static_cast<size_t>(e.Row)];
      if (sgn(yi) != 0) r -= e.Value * yi;
    }
    const int s = sgn(r);
    if (s == 0) continue;
    const std::optional<mpq_class> limit = s > 0 ? BoxUpper(b, j) : BoxLower(b, j);
    if (!limit) return std::nullopt;
    bound += r * *limit;
  }
  return bound;
}

bool WarmNodeLp::Impl::ProvesInfeasible(const NodeBounds& b,
                                        const std::vector<mpq_class>& y) const {
  // Every feasible x has (A^T y)^T x <= y^T b; none does when the box's
  // least value of the left side is above the right.
  mpq_class right = 0;
  for (int32_t i = 0; i < store.ConsCount; ++i) {
    if (sgn(y[static_cast<size_t>(i)]) != 0)
      right += y[static_cast<size_t>(i)] * Rhs[static_cast<size_t>(i)];
  }
  mpq_class least = 0;
  mpq_class g;
  for (int32_t j = 0; j < store.VarCount; ++j) {
    g = 0;
    for (const Entry& e : Columns[static_cast<size_t>(j)]) {
      const mpq_class& yi = y[static_cast<size_t>(e.Row)];
      if (sgn(yi) != 0) g += e.Value * yi;
    }
    const int s = sgn(g);
    if (s == 0) continue;
    const std::optional<mpq_class> limit = s > 0 ? BoxLower(b, j) : BoxUpper(b, j);
    if (!limit) return false;
    least += g * *limit;
  }
  return least > right;
}

WarmNodeLp::WarmNodeLp(const ModelStore& store, NodeLp& fallback)
    : impl_(std::make_unique<Impl>(store)), fallback_(fallback) {}

WarmNodeLp::~WarmNodeLp() = default;

NodeLpResult WarmNodeLp::SolveExact(const NodeBounds& bounds, bool zero_objective,
                                    std::chrono::steady_clock::time_point deadline,
                                    SolveProgress* progress) {
  const auto start = std::chrono::steady_clock::now();
  if (start >= deadline) {
    // (The exact solve would first build its whole tableau for nothing.)
    NodeLpResult late;
    late.OutOfTime = true;
    return late;
  }
  ++stats_.Fallbacks;
  NodeLpResult result = fallback_.Solve(bounds, zero_objective, deadline, progress);
  stats_.FallbackSeconds +=
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

NodeLpResult WarmNodeLp::Solve(const NodeBounds& bounds, bool zero_objective,
                               std::chrono::steady_clock::time_point deadline,
                               SolveProgress* progress) {
  Impl& m = *impl_;
  if (!m.Tried) {
    m.Tried = true;
    const auto start = std::chrono::steady_clock::now();
    m.Usable = m.Build(deadline, progress);
    stats_.RootSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  if (!m.Usable || zero_objective) return SolveExact(bounds, zero_objective, deadline, progress);
  if (m.RootExact && m.IsRelaxation(bounds)) {
    // The root itself (no bound beyond the relaxation's).
    NodeLpResult result;
    result.Status = NodeLpStatus::kOptimal;
    result.Value = m.RootValue;
    result.Point = m.RootPoint;
    return result;
  }

  // From the last node's tableau; where a check fails there, once more from
  // the root's (rounding may have piled up), then the exact solve.
  std::optional<mpq_class> bound;
  for (int attempt = 0;; ++attempt) {
    const bool fresh = attempt > 0 || !m.HasLast || m.Moves >= kRestartAfter;
    if (fresh) m.StartFromRoot();
    m.HasLast = true;
    ++m.Moves;
    if (!m.Move(bounds)) {
      m.StartFromRoot();
      (void)m.Move(bounds);  // (nothing to loosen from the root)
    }
    ++(m.Moves == 1 ? stats_.FromRoot : stats_.Warm);
    FloatTableau& t = m.Last;
    const DualOutcome out =
        DualSimplex(t, m.LastBlocked, rules::kProgram, NoDualWatcher{}, kTolerance);
    stats_.DualPivots += out.Pivots;
    std::vector<double> lp_rows(static_cast<size_t>(m.Lp.ConsCount));
    if (out.End == DualEnd::kInfeasible) {
      const auto r = static_cast<size_t>(out.ProofRow);
      for (int32_t k = 0; k < m.Lp.ConsCount; ++k) {
        const double a = t.Coef[static_cast<size_t>(m.SlackCol[static_cast<size_t>(k)])][r];
        lp_rows[static_cast<size_t>(k)] = m.IsSurplus[static_cast<size_t>(k)] ? -a : a;
      }
      if (m.ProvesInfeasible(bounds, m.ModelDuals(lp_rows))) {
        ++stats_.FarkasProofs;
        NodeLpResult result;
        result.Status = NodeLpStatus::kInfeasible;
        return result;
      }
    } else if (out.End == DualEnd::kOptimal) {
      for (int32_t k = 0; k < m.Lp.ConsCount; ++k) {
        const double sigma = PriceColumn(t, m.SlackCol[static_cast<size_t>(k)]);
        lp_rows[static_cast<size_t>(k)] = m.IsSurplus[static_cast<size_t>(k)] ? sigma : -sigma;
      }
      bound = m.SafeBound(bounds, m.ModelDuals(lp_rows));
      if (bound) break;
    }
    if (attempt > 0 || m.Moves == 1) {
      m.HasLast = false;
      return SolveExact(bounds, zero_objective, deadline, progress);
    }
  }

  const FloatTableau& t = m.Last;
  NodeLpResult result;
  result.Status = NodeLpStatus::kOptimal;
  result.Exact = false;
  result.Value = std::move(*bound);
  result.Point.reserve(static_cast<size_t>(m.store.VarCount));
  for (int32_t j = 0; j < m.store.VarCount; ++j) {
    double v = m.ValueOf(t, j);
    const int32_t copy = m.CopyCol[static_cast<size_t>(j)];
    if (copy >= 0) v -= m.ValueOf(t, copy);
    if (!std::isfinite(v)) return SolveExact(bounds, zero_objective, deadline, progress);
    if (IsIntegerKind(KindOf(m.store, j)) && std::abs(v - std::nearbyint(v)) <= kWholeSlack) {
      v = std::nearbyint(v);
    }
    result.Point.emplace_back(v);
  }
  return result;
}

}  // namespace tarnel
