// The dual simplex rules on a final tableau, in binary64 and in rationals:
// a row appended to an optimal tableau is satisfied again by dual pivots,
// with the optimum a solve from scratch finds, or proved infeasible by a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

#include "LpFixture.h"
#include "RandomLp.h"
#include "core/exact/ExactNumber.h"
#include "core/exact/ExactSolve.h"
#include "core/exact/RationalTableau.h"
#include "core/solver/DualSimplex.h"
#include "core/solver/Solve.h"

namespace tarnel {
namespace {

using testing::Lp;
using testing::MakeStore;

// The final tableau of a floating-point solve, in the number type T.
template <class T>
Tableau<T> FinalTableau(const SolverState& state);
template <>
Tableau<double> FinalTableau(const SolverState& state) {
  return FloatTableauOf(state);
}
template <>
Tableau<mpq_class> FinalTableau(const SolverState& state) {
  return ExactTableau(state);
}

double AsDouble(double v) { return v; }
double AsDouble(const mpq_class& v) { return NearestDouble(v); }

template <class T>
T Objective(const Tableau<T>& t) {
  T sum(0);
  for (int32_t i = 0; i < t.RowCount; ++i) sum += T(t.Rhs[i] * t.Cost[t.BasisCol[i]]);
  return sum;
}

// Value of column j in the basic solution.
template <class T>
T ValueOf(const Tableau<T>& t, int32_t j) {
  for (int32_t i = 0; i < t.RowCount; ++i) {
    if (t.BasisCol[i] == j) return t.Rhs[i];
  }
  return T(0);
}

struct Solved {
  ModelStore Store;
  SolverState State;
};

Solved SolveModel(const Lp& lp) {
  Solved s{MakeStore(lp), {}};
  EXPECT_EQ(Solve(s.Store, s.State, {.Engine = SolveEngine::kReference}), SolveMessage::kNone);
  return s;
}

template <class T>
class DualSimplexTest : public ::testing::Test {};
using NumberTypes = ::testing::Types<double, mpq_class>;
TYPED_TEST_SUITE(DualSimplexTest, NumberTypes);

// Max 2 x1 + 3 x2;  x1 + x2 <= 4;  x1 + 2 x2 <= 6: optimum (2, 2), 10.
const Lp kTextbook{
    .OptType = 0, .Cost = {2, 3}, .A = {{1, 1}, {1, 2}}, .Rel = {"<=", "<="}, .Rhs = {4, 6}};

TYPED_TEST(DualSimplexTest, BoundRowCutsOffTheOptimumAndOnePivotRestoresIt) {
  using T = TypeParam;
  const Solved s = SolveModel(kTextbook);
  Tableau<T> t = FinalTableau<T>(s.State);
  std::vector<uint8_t> blocked = ArtificialColumns(t.ColCount, s.State.ArtCount);
  // x2 <= 1: the new row's Rhs is 1 - 2 = -1 in the current basis.
  const int32_t row = AppendRow(t, blocked, std::vector<T>{0, 1}, T(1));
  EXPECT_EQ(row, 2);
  EXPECT_EQ(AsDouble(t.Rhs[row]), -1.0);

  // The watcher sees the pivot before it happens: row 2 leaves (the only
  // negative Rhs) and the tableau still holds Rhs -1 there.
  std::vector<std::pair<int32_t, int32_t>> seen;
  const DualOutcome out = DualSimplex(t, blocked, rules::kProgram, [&](const DualPivotEvent<T>& e) {
    EXPECT_EQ(AsDouble(e.Before.Rhs[e.Row]), -1.0);
    EXPECT_FALSE(e.Bland);
    seen.emplace_back(e.Row, e.Column);
  });
  EXPECT_EQ(out.End, DualEnd::kOptimal);
  EXPECT_EQ(out.Pivots, 1);
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0].first, row);
  EXPECT_EQ(AsDouble(ValueOf(t, 0)), 3.0);
  EXPECT_EQ(AsDouble(ValueOf(t, 1)), 1.0);
  EXPECT_EQ(AsDouble(Objective(t)), 9.0);
  // Still optimal for the maximisation form: no reduced cost above 0.
  std::vector<T> sigma;
  PriceTableau(t, t.ColCount, sigma);
  for (const T& v : sigma) EXPECT_LE(AsDouble(v), 0.0);
}

TYPED_TEST(DualSimplexTest, SatisfiedRowNeedsNoPivot) {
  using T = TypeParam;
  const Solved s = SolveModel(kTextbook);
  Tableau<T> t = FinalTableau<T>(s.State);
  std::vector<uint8_t> blocked = ArtificialColumns(t.ColCount, s.State.ArtCount);
  (void)AppendRow(t, blocked, std::vector<T>{1, 0}, T(10));
  const DualOutcome out = DualSimplex(t, blocked);
  EXPECT_EQ(out.End, DualEnd::kOptimal);
  EXPECT_EQ(out.Pivots, 0);
  EXPECT_EQ(AsDouble(Objective(t)), 10.0);
}

TYPED_TEST(DualSimplexTest, InfeasibleRowIsNamedWithItsProof) {
  using T = TypeParam;
  const Solved s = SolveModel(kTextbook);
  Tableau<T> t = FinalTableau<T>(s.State);
  std::vector<uint8_t> blocked = ArtificialColumns(t.ColCount, s.State.ArtCount);
  // x1 + x2 >= 5 written as -x1 - x2 <= -5, against x1 + x2 <= 4.
  const int32_t row = AppendRow(t, blocked, std::vector<T>{-1, -1}, T(-5));
  const DualOutcome out = DualSimplex(t, blocked);
  ASSERT_EQ(out.End, DualEnd::kInfeasible);
  EXPECT_EQ(out.ProofRow, row);
  // The proof: a negative right-hand side and no negative entry in a column
  // that may enter, so no non-negative point satisfies that row.
  EXPECT_LT(AsDouble(t.Rhs[out.ProofRow]), 0.0);
  for (int32_t j = 0; j < t.ColCount; ++j) {
    if (!blocked[j]) {
      EXPECT_GE(AsDouble(t.Coef[j][out.ProofRow]), 0.0) << "column " << j;
    }
  }
}

TYPED_TEST(DualSimplexTest, TwoPhaseTableauWithArtificialsTakesARowToo) {
  using T = TypeParam;
  // Min 2 x1 + 3 x2;  x1 + x2 >= 4;  x1 + 2 x2 >= 6: optimum (2, 2), -10 in
  // the maximisation form; with x1 <= 1 it moves to (1, 3), -11.
  const Solved s = SolveModel(
      {.OptType = 1, .Cost = {2, 3}, .A = {{1, 1}, {1, 2}}, .Rel = {">=", ">="}, .Rhs = {4, 6}});
  ASSERT_GT(s.State.ArtCount, 0);
  Tableau<T> t = FinalTableau<T>(s.State);
  std::vector<uint8_t> blocked = ArtificialColumns(t.ColCount, s.State.ArtCount);
  (void)AppendRow(t, blocked, std::vector<T>{1, 0}, T(1));
  const DualOutcome out = DualSimplex(t, blocked);
  EXPECT_EQ(out.End, DualEnd::kOptimal);
  EXPECT_EQ(AsDouble(ValueOf(t, 0)), 1.0);
  EXPECT_EQ(AsDouble(ValueOf(t, 1)), 3.0);
  EXPECT_EQ(AsDouble(Objective(t)), -11.0);
}

// Random models: the dual simplex after one appended row agrees with the
// exact solve of the model with that row from scratch.
TYPED_TEST(DualSimplexTest, AgreesWithASolveFromScratch) {
  using T = TypeParam;
  int compared = 0;
  int infeasible = 0;
  for (uint64_t seed = 1; seed <= 400 && compared < 60; ++seed) {
    ModelStore store = testing::RandomLp(seed, 7);
    if (std::any_of(store.VarSign.begin(), store.VarSign.end(),
                    [](Sign sign) { return IsFree(sign); })) {
      continue;
    }
    SolverState state;
    if (Solve(store, state, {.Engine = SolveEngine::kReference}) != SolveMessage::kNone ||
        !IsOptimum(state.SolveState)) {
      continue;
    }
    // A row that the optimum violates by 1 or more: a.x <= floor(a.x*) - 1.
    std::vector<double> a(static_cast<size_t>(store.VarCount));
    double at_optimum = 0.0;
    for (int32_t j = 0; j < store.VarCount; ++j) {
      a[j] = static_cast<double>(static_cast<int>((seed * 7 + j * 13) % 9) - 3);
      at_optimum += a[j] * store.Solution[j];
    }
    const double b = std::floor(at_optimum) - 1.0;

    // Rationals start from the exact solve's final tableau, binary64 from
    // the floating-point one.
    Tableau<T> t;
    int32_t art_count = state.ArtCount;
    if constexpr (std::is_same_v<T, mpq_class>) {
      ExactResult exact = ExactSolve(store);
      ASSERT_EQ(exact.Status, ExactStatus::kFinished) << "seed " << seed;
      if (!IsOptimum(exact.SolveState)) continue;
      t = std::move(exact.Tableau);
      art_count = exact.Start.ArtCount;
    } else {
      t = FinalTableau<T>(state);
    }
    std::vector<uint8_t> blocked = ArtificialColumns(t.ColCount, art_count);
    std::vector<T> row;
    for (const double v : a) row.emplace_back(v);
    (void)AppendRow(t, blocked, row, T(b));
    const DualOutcome out = DualSimplex(t, blocked);

    ModelStore with_row = store;
    const int32_t m = with_row.ConsCount++;
    AllocModel(with_row);
    for (int32_t j = 0; j < with_row.VarCount; ++j) with_row.CoefMatrix[j][m] = a[j];
    with_row.ConsType[m] = Relation::kLessEqual;
    with_row.RhsVec[m] = b;
    const ExactResult scratch = ExactSolve(with_row);
    ASSERT_EQ(scratch.Status, ExactStatus::kFinished) << "seed " << seed;
    if (scratch.SolveState == kInfeasible) {
      EXPECT_EQ(out.End, DualEnd::kInfeasible) << "seed " << seed;
      ++infeasible;
    } else {
      ASSERT_TRUE(IsOptimum(scratch.SolveState)) << "seed " << seed;
      ASSERT_EQ(out.End, DualEnd::kOptimal) << "seed " << seed;
      const double want = NearestDouble(scratch.ObjValue);
      EXPECT_NEAR(AsDouble(Objective(t)), want, 1e-9 * std::max(1.0, std::fabs(want)))
          << "seed " << seed;
      if constexpr (std::is_same_v<T, mpq_class>) {
        EXPECT_EQ(Objective(t), scratch.ObjValue) << "seed " << seed;
      }
    }
    ++compared;
  }
  EXPECT_GE(compared, 30);
  EXPECT_GE(infeasible, 1);
}

}  // namespace
}  // namespace tarnel
