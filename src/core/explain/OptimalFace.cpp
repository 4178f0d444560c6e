/*
 * Decides in exact arithmetic whether the optimum a floating-point solve ended on is the only
 * optimal point. ExactFinalBasis rebuilds the standard form, pivots to the solver's final basis
 * and checks it. DecideOptimalFace then collects the moves that cost nothing into a MoveCone and
 * looks for one that changes X: first single columns, then a small LP per component. A move found
 * becomes a second optimum or a ray; none at all proves uniqueness, which SettleManyOptima writes
 * back to the solver state.
 */
#include "core/explain/OptimalFace.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "core/explain/ExactLp.h"
#include "core/solver/StandardForm.h"

namespace tarnel {
namespace {

using Clock = std::chrono::steady_clock;

bool Cancelled(StopToken cancel) { return cancel.StopRequested(); }

bool FiniteForm(const TStandardModel& sm) {
  auto finite = [](const std::vector<double>& v) {
    for (double x : v) {
      if (!std::isfinite(x)) return false;
    }
    return true;
  };
  if (!finite(sm.Cost) || !finite(sm.Rhs)) return false;
  for (const auto& column : sm.Coef) {
    if (!finite(column)) return false;
  }
  return true;
}

// The decision variable a column stands for (own +1, copy -1), or sign 0.
struct ColumnVariable {
  int32_t Var = -1;
  int Sign = 0;
};

// Columns below VarCount are the variables themselves, the next ones their negative copies, and
// the rest stand for no variable. With VarCount 3 and CopyOf = {1}, column 3 gives {1, -1} and
// column 4 gives sign 0.
ColumnVariable VariableOf(const CopyColumns& copies, int32_t col) {
  const int32_t n = copies.VarCount;
  if (col < n) return {col, 1};
  const auto k = static_cast<size_t>(col - n);
  if (k < copies.CopyOf.size()) return {copies.CopyOf[k], -1};
  return {};
}

// Pivots each column of the wanted basis in, on a row whose basic column is
// not wanted. False when none has a non-zero entry (a singular basis).
std::optional<BasisStatus> InstallBasis(RationalTableau& t, const std::vector<int32_t>& wanted,
                                        Clock::time_point deadline, StopToken cancel) {
  std::vector<uint8_t> in_basis(static_cast<size_t>(t.ColCount), 0);
  for (int32_t c : wanted) in_basis[c] = 1;
  // The pivot row is chosen for a non-zero entry alone, so right-hand sides may turn negative on
  // the way; ExactFinalBasis judges them at the end. A row that already holds a wanted column is
  // passed over, or that column would be thrown out again. If only such rows have entries, c
  // depends on the wanted columns already basic.
  for (int32_t c : wanted) {
    if (t.IsBasic[c]) continue;
    int32_t row = -1;
    for (int32_t k = 0; k < t.RowCount && row < 0; ++k) {
      if (!in_basis[t.BasisCol[k]] && sgn(t.Coef[c][k]) != 0) row = k;
    }
    if (row < 0) return BasisStatus::kSingular;
    PivotExact(t, c, row, t.ColCount);
    if (Cancelled(cancel)) return BasisStatus::kCancelled;
    if (Clock::now() >= deadline) return BasisStatus::kOutOfTime;
  }
  return std::nullopt;
}

// The cone of moves along the zero reduced costs (see the header).
struct MoveCone {
  std::vector<int32_t> Cols;                 // Z
  std::vector<std::vector<mpq_class>> Move;  // Move[z]: change of X per unit of Cols[z]
  std::vector<int32_t> Rows;                 // rows that limit the moves
  std::vector<uint8_t> Equal;                // per limiting row: an artificial held at 0
};

MoveCone BuildCone(const ModelStore& store, const ExactBasis& b) {
  const RationalTableau& t = b.T;
  const CopyColumns copies(store);
  const auto n = static_cast<size_t>(store.VarCount);
  MoveCone cone;
  for (int32_t j = 0; j < b.Columns; ++j) {
    if (t.IsBasic[j] || sgn(b.Sigma[j]) != 0) continue;
    if (copies.PartnerIsBasic(t.IsBasic, j)) continue;  // moves nothing (exact negatives)
    cone.Cols.push_back(j);
    std::vector<mpq_class> move(n);
    const ColumnVariable own = VariableOf(copies, j);
    if (own.Sign != 0) move[own.Var] += own.Sign;
    for (int32_t r = 0; r < t.RowCount; ++r) {
      const mpq_class& a = t.Coef[j][r];
      if (sgn(a) == 0) continue;
      const ColumnVariable basic = VariableOf(copies, t.BasisCol[r]);
      // One unit more of column j takes a from the basic value of row r. If a copy is basic there,
      // X falls as the copy rises, so the sign flips: a = 2 moves X by -2 under an own column and
      // by +2 under a copy.
      if (basic.Sign > 0) move[basic.Var] -= a;
      if (basic.Sign < 0) move[basic.Var] += a;
    }
    cone.Move.push_back(std::move(move));
  }
  for (int32_t r = 0; r < t.RowCount; ++r) {
    const bool artificial = t.BasisCol[r] >= b.Columns;
    // A basic value above 0 allows some positive step in any direction, so only rows at 0 limit
    // the moves.
    if (!artificial && sgn(t.Rhs[r]) != 0) continue;
    bool limits = false;
    for (int32_t j : cone.Cols) {
      const int s = sgn(t.Coef[j][r]);
      // A positive entry would push a basic value of 0 below 0, a negative one raises it. An
      // artificial may do neither, as its row would then no longer hold.
      limits = limits || s > 0 || (artificial && s != 0);
    }
    if (!limits) continue;
    cone.Rows.push_back(r);
    cone.Equal.push_back(artificial ? 1 : 0);
  }
  return cone;
}

// Whether the move e_z alone stays in the cone.
bool ColumnMoves(const MoveCone& cone, const RationalTableau& t, size_t z) {
  const int32_t j = cone.Cols[z];
  for (size_t i = 0; i < cone.Rows.size(); ++i) {
    const int s = sgn(t.Coef[j][cone.Rows[i]]);
    if (s > 0 || (cone.Equal[i] && s != 0)) return false;
  }
  return true;
}

bool NonZero(const std::vector<mpq_class>& v) {
  for (const mpq_class& x : v) {
    if (sgn(x) != 0) return true;
  }
  return false;
}

// The second optimal point (or ray) along the move y from the basis.
void SetWitness(const MoveCone& cone, const ExactBasis& b, const std::vector<mpq_class>& y,
                FaceVerdict& verdict) {
  // Expects y in the cone and a move that changes X. Rows at 0 then never fall, so every ratio is
  // positive and the step leads to a different point. With right-hand sides 6 and 4 falling by 2
  // and 1 the ratios are 3 and 4, and the step is 3. When no row falls, the move is a ray.
  const RationalTableau& t = b.T;
  std::vector<mpq_class> d(b.X.size());
  for (size_t z = 0; z < cone.Cols.size(); ++z) {
    if (sgn(y[z]) == 0) continue;
    for (size_t k = 0; k < d.size(); ++k) d[k] += y[z] * cone.Move[z][k];
  }
  // Basic value r changes by -(A_Z y)_r per unit step; it may fall to 0.
  bool limited = false;
  mpq_class step;
  for (int32_t r = 0; r < t.RowCount; ++r) {
    mpq_class fall = 0;
    for (size_t z = 0; z < cone.Cols.size(); ++z) {
      if (sgn(y[z]) != 0) fall += t.Coef[cone.Cols[z]][r] * y[z];
    }
    if (sgn(fall) <= 0) continue;
    const mpq_class ratio = t.Rhs[r] / fall;
    if (!limited || ratio < step) step = ratio;
    limited = true;
  }
  verdict.Kind = FaceKind::kMany;
  verdict.IsRay = !limited;
  if (!limited) {
    verdict.Ray = std::move(d);
    return;
  }
  verdict.Other = b.X;
  for (size_t k = 0; k < d.size(); ++k) verdict.Other[k] += step * d[k];
}

// Largest and smallest component k of M y over the cone with sum(y) <= 1:
// a move that changes X_k, or nothing when both are 0.
std::optional<std::vector<mpq_class>> MoveChanging(const MoveCone& cone, const RationalTableau& t,
                                                   size_t k, StopToken cancel) {
  ExactLp lp;
  lp.VarCount = static_cast<int32_t>(cone.Cols.size());
  lp.RowCount = static_cast<int32_t>(cone.Rows.size()) + 1;
  lp.Free.assign(cone.Cols.size(), 0);
  for (size_t i = 0; i < cone.Rows.size(); ++i) {
    std::vector<mpq_class> row(cone.Cols.size());
    for (size_t z = 0; z < cone.Cols.size(); ++z) row[z] = t.Coef[cone.Cols[z]][cone.Rows[i]];
    lp.Rows.push_back(std::move(row));
    lp.Rhs.emplace_back(0);
    lp.Rel.push_back(cone.Equal[i] ? Relation::kEqual : Relation::kLessEqual);
  }
  // The cone contains every positive multiple of its moves, so this bound loses none of them and
  // keeps the LP from being unbounded.
  lp.Rows.emplace_back(cone.Cols.size(), mpq_class(1));
  lp.Rhs.emplace_back(1);
  lp.Rel.push_back(Relation::kLessEqual);
  for (size_t z = 0; z < cone.Cols.size(); ++z) lp.Cost.push_back(cone.Move[z][k]);
  // Both directions are needed: if the moves can only lower X_k, the maximum is 0 and the minimum
  // alone shows the change.
  for (const bool minimise : {false, true}) {
    lp.IsMin = minimise;
    const OptimiseResult r = Optimise(lp, cancel.Flag());
    if (r.Outcome != OptimiseResult::Kind::kOptimal) continue;  // never: 0 is feasible, sum <= 1
    mpq_class value = 0;
    for (size_t z = 0; z < cone.Cols.size(); ++z) value += lp.Cost[z] * r.Point[z];
    if (sgn(value) != 0) return r.Point;
  }
  return std::nullopt;
}

}  // namespace

ExactBasis ExactFinalBasis(const ModelStore& store, const SolverState& state,
                           const ExactBudget& budget, StopToken cancel) {
  const Clock::time_point deadline = Clock::now() + budget.Time;
  ExactBasis b;
  if (!IsOptimum(state.SolveState)) return b;
  SolverState start;
  start.StdModel.ColCount = store.VarCount;
  start.StdModel.RowCount = store.ConsCount;
  start.IsMin = IsMinimise(store);
  ModelStore copy = store;  // rows are already rewritten; the caller's store stays
  AnalyseModel(copy, start);
  const TStandardModel& sm = start.StdModel;
  if (sm.ColCount <= sm.RowCount || sm.ColCount != state.StdModel.ColCount ||
      static_cast<int32_t>(state.BasisCol.size()) < sm.RowCount) {
    return b;
  }
  // InstallBasis uses these numbers as indices without a check, so each must be in range and occur
  // once.
  std::vector<uint8_t> seen(static_cast<size_t>(sm.ColCount), 0);
  for (int32_t r = 0; r < sm.RowCount; ++r) {
    const int32_t c = state.BasisCol[r];
    if (c < 0 || c >= sm.ColCount || seen[c]) return b;
    seen[c] = 1;
  }
  // Widened before multiplying: 60,000 columns by 50,000 rows are 3,000,000,000 entries, past the
  // range of int32_t. The test comes before BuildStandardForm so that an oversized form is never
  // filled in.
  if (static_cast<int64_t>(sm.ColCount) * sm.RowCount > budget.Entries) {
    b.Status = BasisStatus::kTooBig;
    return b;
  }
  BuildStandardForm(copy, start);
  // Has to precede ExactTableau: GMP cannot turn an infinity or a NaN into a rational.
  if (!FiniteForm(start.StdModel)) {
    b.Status = BasisStatus::kNotFinite;
    return b;
  }
  b.T = ExactTableau(start);
  RationalTableau& t = b.T;
  b.Columns = t.ColCount - start.ArtCount;
  // An artificial column still basic is held at 0; it keeps the phase-1
  // cost -1 as in the engine (any cost of a variable fixed at 0 leaves the
  // optimal points as they are).
  for (int32_t j = b.Columns; j < t.ColCount; ++j) t.Cost[j] = -1;
  const std::vector<int32_t> wanted(state.BasisCol.begin(), state.BasisCol.begin() + sm.RowCount);
  if (const auto stop = InstallBasis(t, wanted, deadline, cancel)) {
    b.Status = *stop;
    return b;
  }
  RefreshBasisCost(t);
  PriceExact(t, b.Columns, b.Sigma);

  const CopyColumns copies(store);
  b.X.assign(static_cast<size_t>(store.VarCount), mpq_class(0));
  b.Status = BasisStatus::kOptimal;
  // Nonbasic variables are 0, so X is made up of basic values alone; a copy at 5 gives X = -5. An
  // artificial above 0 means its row is not met, which counts as infeasible like a negative value.
  for (int32_t r = 0; r < t.RowCount; ++r) {
    const int32_t c = t.BasisCol[r];
    const bool artificial = c >= b.Columns;
    if (sgn(t.Rhs[r]) < 0 || (artificial && sgn(t.Rhs[r]) != 0))
      b.Status = BasisStatus::kInfeasible;
    const ColumnVariable v = VariableOf(copies, c);
    if (v.Sign > 0) b.X[v.Var] += t.Rhs[r];
    if (v.Sign < 0) b.X[v.Var] -= t.Rhs[r];
  }
  b.Objective = BasisObjectiveExact(t);
  if (b.Status != BasisStatus::kOptimal) return b;
  // A positive reduced cost means the objective could still improve, so a basis optimal in rounded
  // arithmetic can fail here.
  for (int32_t j = 0; j < b.Columns; ++j) {
    if (!t.IsBasic[j] && sgn(b.Sigma[j]) > 0) b.Status = BasisStatus::kNotOptimal;
  }
  return b;
}

FaceVerdict DecideOptimalFace(const ModelStore& store, const SolverState& state,
                              const ExactBudget& budget, StopToken cancel) {
  const Clock::time_point deadline = Clock::now() + budget.Time;
  FaceVerdict verdict;
  const ExactBasis b = ExactFinalBasis(store, state, budget, cancel);
  verdict.Basis = b.Status;
  if (b.Status != BasisStatus::kOptimal) return verdict;
  verdict.X = b.X;
  verdict.Objective = b.Objective;

  const MoveCone cone = BuildCone(store, b);
  if (cone.Cols.empty()) {
    verdict.Kind = FaceKind::kUnique;
    verdict.Reason = UniqueReason::kNoZeroReducedCost;
    return verdict;
  }
  std::vector<uint8_t> changes(b.X.size(), 0);  // components some move touches
  for (size_t z = 0; z < cone.Cols.size(); ++z) {
    for (size_t k = 0; k < b.X.size(); ++k) changes[k] |= sgn(cone.Move[z][k]) != 0 ? 1 : 0;
    // A column that moves by itself settles the question without an LP.
    if (NonZero(cone.Move[z]) && ColumnMoves(cone, b.T, z)) {
      std::vector<mpq_class> y(cone.Cols.size());
      y[z] = 1;
      SetWitness(cone, b, y, verdict);
      return verdict;
    }
  }
  try {
    for (size_t k = 0; k < b.X.size(); ++k) {
      if (!changes[k]) continue;
      if (Clock::now() >= deadline) {
        verdict.Basis = BasisStatus::kOutOfTime;
        return verdict;
      }
      if (const auto y = MoveChanging(cone, b.T, k, cancel)) {
        SetWitness(cone, b, *y, verdict);
        return verdict;
      }
    }
  } catch (const ExplainCancelled&) {
    verdict.Basis = BasisStatus::kCancelled;
    return verdict;
  }
  // Every component has both maximum and minimum 0 over the cone, so all moves leave X where it
  // is: zero reduced costs exist but lead nowhere.
  verdict.Kind = FaceKind::kUnique;
  verdict.Reason = UniqueReason::kDegenerateVertex;
  return verdict;
}

FaceVerdict SettleManyOptima(const ModelStore& store, SolverState& state, StopToken cancel) {
  if (state.SolveState != kManyOptima) return {};
  FaceVerdict verdict = DecideOptimalFace(store, state, {}, cancel);
  // Only a proof of uniqueness changes the state. A second optimum, a ray, or a test that ran out
  // of budget or was cancelled leaves the reported outcome as it stands.
  if (verdict.Kind == FaceKind::kUnique) state.SolveState = kUniqueOptimum;
  return verdict;
}

}  // namespace tarnel
