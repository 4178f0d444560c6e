// The integer points of a two-variable region: a textbook integer program,
// and seeded random models against a point-by-point check of every row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LpFixture.h"
#include "RandomLp.h"
#include "core/exact/ExactNumber.h"
#include "core/geometry/GraphGeometry.h"
#include "core/geometry/GraphView.h"
#include "core/geometry/LatticePoints.h"

namespace tarnel {
namespace {

using testing::MakeStore;

// Whether the integer point (x, y) satisfies every row and sign of the
// store, evaluated directly.
bool Feasible(const ModelStore& s, long x, long y) {
  if (!IsFree(s, 0) && x < 0) return false;
  if (!IsFree(s, 1) && y < 0) return false;
  for (int32_t i = 0; i < s.ConsCount; ++i) {
    const mpq_class lhs =
        ExactFromDouble(s.CoefMatrix[0][i]) * x + ExactFromDouble(s.CoefMatrix[1][i]) * y;
    const mpq_class rhs = ExactFromDouble(s.RhsVec[i]);
    const Relation rel = s.ConsType[i];
    if (rel == Relation::kGreaterEqual ? lhs < rhs
        : rel == Relation::kEqual      ? lhs != rhs
                                       : lhs > rhs) {
      return false;
    }
  }
  return true;
}

TEST(LatticePointsTest, TextbookIntegerProgram) {
  // max 5x1 + 8x2, x1 + x2 <= 6, 5x1 + 9x2 <= 45: relaxation (9/4, 15/4) with
  // 41.25, integer optimum (0, 5) with 40 (and no other point reaches 40).
  const ModelStore store = MakeStore(
      {.OptType = 0, .Cost = {5, 8}, .A = {{1, 1}, {5, 9}}, .Rel = {"<=", "<="}, .Rhs = {6, 45}});
  const TwoVariableGraph graph = BuildGraph(store);
  const GraphView view = ChooseView(graph);
  const LatticePoints lattice = IntegerPointsIn(graph, mpq_class(view.X0), mpq_class(view.X1),
                                                mpq_class(view.Y0), mpq_class(view.Y1));
  ASSERT_EQ(lattice.Status, LatticeStatus::kReady);
  EXPECT_TRUE(lattice.Complete);
  ASSERT_TRUE(lattice.HaveOptimum);
  EXPECT_EQ(lattice.Optimum, (ExactPoint{0, 5}));
  EXPECT_EQ(lattice.OptimalValue, 40);
  EXPECT_EQ(lattice.OptimumCount, 1);
  // Columns x1 = 0..6 hold x2 up to 5, 4, 3, 3, 2, 1, 0: 6+5+4+4+3+2+1 points.
  EXPECT_EQ(lattice.Points.size(), 25u);
  EXPECT_EQ(lattice.Points.front(), (ExactPoint{0, 0}));
  EXPECT_EQ(lattice.Points.back(), (ExactPoint{6, 0}));
}

TEST(LatticePointsTest, UnboundedRegionIsNotComplete) {
  // min x1 + x2 with x1 + x2 >= 2.5: the dots in the window, no claimed optimum.
  const ModelStore store =
      MakeStore({.OptType = 1, .Cost = {1, 1}, .A = {{1, 1}}, .Rel = {">="}, .Rhs = {2.5}});
  const TwoVariableGraph graph = BuildGraph(store);
  const LatticePoints lattice = IntegerPointsIn(graph, 0, 4, 0, 4);
  EXPECT_FALSE(lattice.Complete);
  EXPECT_FALSE(lattice.HaveOptimum);
  EXPECT_EQ(lattice.Points.size(), 25u - 6u);  // x1 + x2 <= 2 leaves out 6 points
  // Too wide a window lists nothing.
  const LatticePoints wide = IntegerPointsIn(graph, 0, kLatticePointLimit * 2, 0, 4);
  EXPECT_EQ(wide.Status, LatticeStatus::kTooMany);
  EXPECT_TRUE(wide.Points.empty());
}

TEST(LatticePointsTest, AgreesWithAPointByPointCheckOnRandomModels) {
  int bounded_with_points = 0;
  for (uint64_t seed = 0; seed < 400; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    const ModelStore store = testing::RandomLpOfSize(seed, 2, 0, 5);
    const TwoVariableGraph graph = BuildGraph(store);
    ASSERT_EQ(graph.Status, GraphStatus::kReady);
    constexpr long kHalf = 25;
    const LatticePoints lattice = IntegerPointsIn(graph, -kHalf, kHalf, -kHalf, kHalf);
    if (lattice.Status != LatticeStatus::kReady) continue;
    std::vector<ExactPoint> expected;
    for (long x = -kHalf; x <= kHalf; ++x) {
      for (long y = -kHalf; y <= kHalf; ++y) {
        if (Feasible(store, x, y)) expected.push_back({x, y});
      }
    }
    ASSERT_EQ(lattice.Points, expected);
    if (!lattice.HaveOptimum) continue;
    ++bounded_with_points;
    // The best by the objective, from the list the direct check made.
    mpq_class best = 0;
    for (size_t k = 0; k < expected.size(); ++k) {
      mpq_class value = ExactFromDouble(store.CostVec[0]) * expected[k].X +
                        ExactFromDouble(store.CostVec[1]) * expected[k].Y;
      if (IsMinimise(store)) value = -value;
      if (k == 0 || value > best) best = value;
    }
    EXPECT_EQ(IsMinimise(store) ? mpq_class(-best) : best, lattice.OptimalValue);
  }
  EXPECT_GT(bounded_with_points, 25);
}

}  // namespace
}  // namespace tarnel
