#include <gtest/gtest.h>

#include <vector>

#include "LpFixture.h"
#include "core/geometry/GraphView.h"

namespace tarnel {
namespace {

using testing::MakeStore;

TEST(GraphViewTest, NiceSteps) {
  EXPECT_EQ(NiceStep(10.0, 6), 2.0);
  EXPECT_EQ(NiceStep(6.0, 6), 1.0);
  EXPECT_EQ(NiceStep(30.0, 6), 5.0);
  EXPECT_EQ(NiceStep(0.06, 6), 0.01);
  EXPECT_EQ(NiceStep(5000.0, 6), 1000.0);
}

TEST(GraphViewTest, TicksAreMultiplesAndZeroIsExact) {
  EXPECT_EQ(TickValues(0.0, 10.0, 2.0), (std::vector<double>{0, 2, 4, 6, 8, 10}));
  const std::vector<double> ticks = TickValues(-0.3, 0.3, 0.1);
  ASSERT_EQ(ticks.size(), 7u);
  EXPECT_EQ(ticks[3], 0.0);
  EXPECT_TRUE(TickValues(0.0, 1.0, 0.0).empty());
}

TEST(GraphViewTest, ViewHoldsVerticesInterceptsAndOrigin) {
  // x1 <= 4, 2 x2 <= 12, 3 x1 + 2 x2 <= 18: intercepts up to (6, 0) and (0, 9).
  const TwoVariableGraph graph = BuildGraph(
      MakeStore({0, {3, 5}, {}, {{1, 0}, {0, 2}, {3, 2}}, {"<=", "<=", "<="}, {4, 12, 18}}));
  const GraphView view = ChooseView(graph);
  ASSERT_TRUE(view.Finite());
  EXPECT_LT(view.X0, 0.0);
  EXPECT_GT(view.X1, 6.0);
  EXPECT_LT(view.Y0, 0.0);
  EXPECT_GT(view.Y1, 9.0);
  // Non-negative variables: only a margin below zero.
  EXPECT_GT(view.X0, -2.0);
  EXPECT_GT(view.Y0, -2.0);
}

TEST(GraphViewTest, FarCrossingOfANearlyParallelLineIsLeftOut) {
  // x2 + 1e-9 x1 <= 1 crosses the x1 axis at 1e9: the view stays near the
  // corners, which lie within [0, 2] x [0, 1].
  const TwoVariableGraph graph =
      BuildGraph(MakeStore({0, {1, 1}, {}, {{1e-9, 1}, {1, 0}}, {"<=", "<="}, {1, 2}}));
  const GraphView view = ChooseView(graph);
  EXPECT_LT(view.X1, 100.0);
  EXPECT_GT(view.X1, 2.0);
  EXPECT_GT(view.Y1, 1.0);
}

TEST(GraphViewTest, FreeVariableShowsNegativeValues) {
  const TwoVariableGraph graph =
      BuildGraph(MakeStore({0, {1, 1}, {"无约束", ">=0"}, {{1, 1}}, {"<="}, {4}}));
  const GraphView view = ChooseView(graph);
  EXPECT_LE(view.X0, -0.2 * (view.X1 - view.X0));
  EXPECT_GT(view.Y0, -2.0);
}

}  // namespace
}  // namespace tarnel
