// The exact branch and bound: one model per outcome, the order of the tree,
// and the checks every answer must pass in exact arithmetic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IntegerModel.h"
#include "core/exact/ExactNumber.h"
#include "core/integer/IntegerSolve.h"

namespace tarnel {
namespace {

using testing::Model;
using testing::Row;

constexpr VarKind I = VarKind::kInteger;
constexpr VarKind B = VarKind::kBinary;
constexpr VarKind C = VarKind::kContinuous;

struct Solved {
  ModelStore Store;
  SolverState State;
  SolveMessage Message;
  std::vector<std::string> Log;
};

Solved SolveAndLog(ModelStore store, IntegerOptions options = {}) {
  Solved s;
  options.Log = [&s](const NodeLogEntry& e) {
    std::string line =
        std::to_string(e.Id) + " " + std::to_string(e.Parent) + " " + e.Bounds + " " +
        (e.LpStatus == NodeLogEntry::Lp::kOptimal ? RationalText(e.Value) : std::string("-")) +
        " " + e.Status;
    s.Log.push_back(line);
  };
  s.Store = std::move(store);
  s.Message = SolveInteger(s.Store, s.State, nullptr, options);
  return s;
}

// Checks a point against the model by hand, in doubles that are exact here
// (small integers and halves).
bool Feasible(const ModelStore& m, const std::vector<double>& x) {
  for (int32_t i = 0; i < m.ConsCount; ++i) {
    double sum = 0;
    for (int32_t j = 0; j < m.VarCount; ++j) sum += m.CoefMatrix[j][i] * x[j];
    const Relation rel = m.ConsType[i];
    if (rel == Relation::kLessEqual      ? sum > m.RhsVec[i]
        : rel == Relation::kGreaterEqual ? sum < m.RhsVec[i]
                                         : sum != m.RhsVec[i]) {
      return false;
    }
  }
  return true;
}

TEST(IntegerSolveTest, UniqueOptimumBelowTheRelaxation) {
  // max 5x1+4x2, 6x1+4x2<=24, x1+2x2<=6: relaxation (3, 1.5) = 21, integers (4, 0) = 20.
  const Solved s =
      SolveAndLog(Model(false, {5, 4}, {{{6, 4}, "<=", 24}, {{1, 2}, "<=", 6}}, {I, I}));
  const IntegerResult& r = s.Store.Integer;
  EXPECT_EQ(s.Message, SolveMessage::kNone);
  EXPECT_EQ(r.Status, IntegerStatus::kUniqueOptimum);
  EXPECT_EQ(s.Store.Solution, (std::vector<double>{4, 0}));
  EXPECT_EQ(r.ObjValue, 20);
  EXPECT_EQ(r.Bound, 20);
  EXPECT_EQ(r.Relaxation, RelaxationState::kOptimum);
  EXPECT_EQ(r.RelaxValue, 21);
  EXPECT_TRUE(r.HasIncumbent);
  EXPECT_EQ(r.Nodes, static_cast<int64_t>(s.Log.size()));
  // The LP outcome says nothing: the integer outcome is the answer.
  EXPECT_EQ(s.State.SolveState, kNotSolved);
  EXPECT_EQ(s.State.ObjValue, 0.0);
  EXPECT_TRUE(s.State.AnyNonNeg);
  // The tree starts at the relaxation and branches on x2 (fraction 1/2).
  ASSERT_FALSE(s.Log.empty());
  EXPECT_EQ(s.Log[0], "0 -1 - 21 branch x2");
}

TEST(IntegerSolveTest, ManyOptimaCarryASecondOptimalPoint) {
  // max x1+x2, x1+x2<=3.5: every integer point on x1+x2=3 is optimal.
  const Solved s = SolveAndLog(Model(false, {1, 1}, {{{1, 1}, "<=", 3.5}}, {I, I}));
  const IntegerResult& r = s.Store.Integer;
  EXPECT_EQ(r.Status, IntegerStatus::kManyOptima);
  EXPECT_EQ(r.ObjValue, 3);
  ASSERT_EQ(r.SecondPoint.size(), 2u);
  EXPECT_NE(r.SecondPoint, s.Store.Solution);
  EXPECT_EQ(r.SecondPoint[0] + r.SecondPoint[1], 3);
  EXPECT_EQ(s.Store.Solution[0] + s.Store.Solution[1], 3);
  EXPECT_TRUE(Feasible(s.Store, r.SecondPoint));
}

TEST(IntegerSolveTest, MixedModelWithAnotherOptimalIntegerPart) {
  // max x1+x2, x1+x2<=2.5, x1 integer, x2 continuous: x1 = 0, 1 or 2.
  const Solved s = SolveAndLog(Model(false, {1, 1}, {{{1, 1}, "<=", 2.5}}, {I, C}));
  EXPECT_EQ(s.Store.Integer.Status, IntegerStatus::kManyOptima);
  EXPECT_EQ(s.Store.Integer.ObjValue, 2.5);
  EXPECT_NE(s.Store.Integer.SecondPoint[0], s.Store.Solution[0]);
}

TEST(IntegerSolveTest, NoIntegerPointAlthoughTheRelaxationIsFeasible) {
  // 2x1 = 1: the relaxation has x1 = 1/2, no integer has.
  const Solved s = SolveAndLog(Model(false, {1}, {{{2}, "=", 1}}, {I}));
  const IntegerResult& r = s.Store.Integer;
  EXPECT_EQ(r.Status, IntegerStatus::kNoIntegerPoint);
  EXPECT_EQ(r.Relaxation, RelaxationState::kOptimum);
  EXPECT_EQ(r.RelaxValue, 0.5);
  EXPECT_FALSE(r.HasIncumbent);
  EXPECT_EQ(s.Log, (std::vector<std::string>{"0 -1 - 1/2 branch x1", "1 0 x1<=0 - infeasible",
                                             "2 0 x1>=1 - infeasible"}));
}

TEST(IntegerSolveTest, UnboundedWhenAnIntegerPointExistsAndTheRelaxationIsUnbounded) {
  // max x1+x2, x1-x2<=0.5.
  const Solved s = SolveAndLog(Model(false, {1, 1}, {{{1, -1}, "<=", 0.5}}, {I, I}));
  const IntegerResult& r = s.Store.Integer;
  EXPECT_EQ(r.Status, IntegerStatus::kUnbounded);
  EXPECT_EQ(r.Relaxation, RelaxationState::kUnbounded);
  EXPECT_TRUE(r.HasIncumbent);
  EXPECT_TRUE(Feasible(s.Store, s.Store.Solution));
}

TEST(IntegerSolveTest, RelaxationInfeasible) {
  const Solved s = SolveAndLog(Model(true, {1}, {{{1}, ">=", 2}, {{1}, "<=", 1}}, {I}));
  EXPECT_EQ(s.Store.Integer.Status, IntegerStatus::kRelaxationInfeasible);
  EXPECT_EQ(s.Store.Integer.Relaxation, RelaxationState::kInfeasible);
  EXPECT_EQ(s.Store.Integer.Nodes, 1);
}

TEST(IntegerSolveTest, NodeLimitStopsWithTheProvedBound) {
  IntegerOptions options;
  options.NodeLimit = 1;
  const Solved s =
      SolveAndLog(Model(false, {5, 4}, {{{6, 4}, "<=", 24}, {{1, 2}, "<=", 6}}, {I, I}), options);
  const IntegerResult& r = s.Store.Integer;
  EXPECT_EQ(r.Status, IntegerStatus::kStopped);
  EXPECT_EQ(r.Stop, StopReason::kNodeLimit);
  EXPECT_FALSE(r.HasIncumbent);
  EXPECT_EQ(r.Bound, 21);
  EXPECT_EQ(r.Nodes, 1);
}

// 2x1 - 2x2 = 1 has no integer point, but its relaxation is unbounded and
// the tree never ends: the node limit ends it honestly.
TEST(IntegerSolveTest, ATreeThatNeverEndsIsStopped) {
  IntegerOptions options;
  options.NodeLimit = 50;
  const Solved s = SolveAndLog(Model(false, {0, 1}, {{{2, -2}, "=", 1}}, {I, I}), options);
  const IntegerResult& r = s.Store.Integer;
  EXPECT_EQ(r.Status, IntegerStatus::kStopped);
  EXPECT_EQ(r.Stop, StopReason::kNodeLimit);
  EXPECT_FALSE(r.HasIncumbent);
  EXPECT_EQ(r.Nodes, 50);
}

TEST(IntegerSolveTest, BinariesGetTheirUpperBoundFromTheSolver) {
  // max 3x1+2x2+4x3, x1+x2+x3<=2: without x<=1 the relaxation would be x3=2.
  const Solved s = SolveAndLog(
      Model(false, {3, 2, 4}, {{{1, 1, 1}, "<=", 2}}, {B, B, B}, {">=0", "无约束", ">=0"}));
  EXPECT_EQ(s.Store.Integer.Status, IntegerStatus::kUniqueOptimum);
  EXPECT_EQ(s.Store.Solution, (std::vector<double>{1, 0, 1}));
  EXPECT_EQ(s.Store.Integer.ObjValue, 7);
  EXPECT_EQ(s.Store.ConsCount, 1);  // the bounds are no rows of the model
}

TEST(IntegerSolveTest, MinimisationWithAFreeIntegerAndANegativeRightHandSide) {
  // min x1, -x1 <= 2.5 (rewritten as x1 >= -2.5), x1 free: x1 = -2.
  const Solved s = SolveAndLog(Model(true, {1}, {{{-1}, "<=", 2.5}}, {I}, {"无约束"}));
  EXPECT_EQ(s.Store.Integer.Status, IntegerStatus::kUniqueOptimum);
  EXPECT_EQ(s.Store.Solution, (std::vector<double>{-2}));
  EXPECT_EQ(s.Store.Integer.ObjValue, 2);  // the maximisation form: MinZ = -2
  EXPECT_TRUE(s.State.IsMin);
  EXPECT_TRUE(s.State.AnyFree);
}

TEST(IntegerSolveTest, SameModelSameTree) {
  const ModelStore model =
      Model(false, {7, 5, 4, 3}, {{{2, 3, 1.5, 1}, "<=", 7.5}, {{1, -1, 2, 1}, "<=", 4.25}},
            {I, I, B, C});
  const Solved a = SolveAndLog(model);
  const Solved b = SolveAndLog(model);
  EXPECT_EQ(a.Log, b.Log);
  EXPECT_EQ(a.Store, b.Store);
  EXPECT_GT(a.Log.size(), 3u);
}

TEST(IntegerSolveTest, DataBeyondTheNumbersAreRefused) {
  ModelStore model = Model(false, {1}, {{{1}, "<=", 2}}, {I});
  model.RhsVec[0] = std::numeric_limits<double>::infinity();
  const Solved s = SolveAndLog(model);
  EXPECT_EQ(s.Message, SolveMessage::kNumericOverflow);
  EXPECT_EQ(s.Store.Integer.Status, IntegerStatus::kNotSolved);
}

// The warm start (each node reoptimised in binary64 from the last node's or
// the root's tableau, every verdict checked in rationals) gives the answers
// of the exact node solves: outcome, objective, relaxation and, where the
// optimum is unique, the point.
TEST(IntegerSolveTest, WarmNodesGiveTheExactAnswers) {
  const std::vector<ModelStore> models = {
      Model(false, {5, 4}, {{{6, 4}, "<=", 24}, {{1, 2}, "<=", 6}}, {I, I}),
      Model(false, {1, 1}, {{{1, 1}, "<=", 3.5}}, {I, I}),
      Model(false, {1, 1}, {{{1, 1}, "<=", 2.5}}, {I, C}),
      Model(false, {1}, {{{2}, "=", 1}}, {I}),
      Model(false, {1, 1}, {{{1, -1}, "<=", 0.5}}, {I, I}),
      Model(true, {1}, {{{1}, ">=", 2}, {{1}, "<=", 1}}, {I}),
      Model(false, {3, 2, 4}, {{{1, 1, 1}, "<=", 2}}, {B, B, B}, {">=0", "无约束", ">=0"}),
      Model(true, {1}, {{{-1}, "<=", 2.5}}, {I}, {"无约束"}),
      Model(false, {7, 5, 4, 3}, {{{2, 3, 1.5, 1}, "<=", 7.5}, {{1, -1, 2, 1}, "<=", 4.25}},
            {I, I, B, C}),
      // A knapsack whose nodes need several dual pivots, and an equality row.
      Model(false, {12, 11, 9, 8, 7, 5, 3},
            {{{7, 6.5, 5, 4.5, 4, 3, 2}, "<=", 17.25}, {{1, 1, 1, 1, 1, 1, 1}, "<=", 4}},
            {B, B, B, B, I, I, I}),
      Model(true, {3, 2, 4, 1}, {{{1, 1, 1, 1}, "=", 7.5}, {{2, -1, 1, 0}, ">=", 1.25}},
            {I, I, I, C}),
      // Coefficients far apart in size.
      Model(false, {1e6, 1e-4, 3}, {{{1e5, 1e-5, 1}, "<=", 3.5e5}, {{1, 1, 1}, "<=", 1e3}},
            {I, I, I}),
  };
  for (size_t k = 0; k < models.size(); ++k) {
    SCOPED_TRACE(k);
    IntegerOptions exact;
    exact.Arithmetic = NodeArithmetic::kExact;
    IntegerOptions warm;
    warm.Arithmetic = NodeArithmetic::kWarm;
    const Solved e = SolveAndLog(models[k], exact);
    const Solved w = SolveAndLog(models[k], warm);
    const IntegerResult& re = e.Store.Integer;
    const IntegerResult& rw = w.Store.Integer;
    EXPECT_EQ(w.Message, e.Message);
    EXPECT_EQ(rw.Status, re.Status);
    EXPECT_EQ(rw.HasIncumbent, re.HasIncumbent);
    EXPECT_EQ(rw.ObjValue, re.ObjValue);
    EXPECT_EQ(rw.Bound, re.Bound);
    EXPECT_EQ(rw.Relaxation, re.Relaxation);
    EXPECT_EQ(rw.RelaxValue, re.RelaxValue);
    if (re.Status == IntegerStatus::kUniqueOptimum) {
      EXPECT_EQ(w.Store.Solution, e.Store.Solution);
    }
    if (rw.HasIncumbent && rw.Status != IntegerStatus::kUnbounded) {
      EXPECT_TRUE(Feasible(w.Store, w.Store.Solution));
    }
    // The same tree on a second run.
    EXPECT_EQ(SolveAndLog(models[k], warm).Log, w.Log);
  }
}

// A node solved from a warm start logs a proved bound of its optimum: for a
// minimum, at or below it. Knapsack: weights 7, 6.5, 5, 4.5, 4, values 12,
// 11, 9, 8, 7, capacity 17.25; the relaxation takes x3, x4, x5 and 3.75/7 of
// x1 (MinZ = -213/7), the integer optimum x1, x3, x4 (MinZ = -29).
TEST(IntegerSolveTest, WarmNodesLogProvedBounds) {
  const ModelStore model =
      Model(true, {-12, -11, -9, -8, -7}, {{{7, 6.5, 5, 4.5, 4}, "<=", 17.25}}, {B, B, B, B, B});
  IntegerOptions warm;
  warm.Arithmetic = NodeArithmetic::kWarm;
  std::vector<NodeLogEntry> entries;
  warm.Log = [&entries](const NodeLogEntry& e) { entries.push_back(e); };
  ModelStore store = model;
  SolverState state;
  ASSERT_EQ(SolveInteger(store, state, nullptr, warm), SolveMessage::kNone);
  EXPECT_EQ(store.Integer.Status, IntegerStatus::kUniqueOptimum);
  EXPECT_EQ(store.Integer.ObjValue, 29);  // the maximisation form
  EXPECT_EQ(store.Solution, (std::vector<double>{1, 0, 1, 1, 0}));
  EXPECT_EQ(store.Integer.RelaxValue, NearestDouble(mpq_class(213, 7)));
  // The root (the relaxation, solved exactly) logs its optimum, the nodes
  // below it bounds of theirs.
  ASSERT_GT(entries.size(), 2u);
  EXPECT_FALSE(entries[0].ValueIsBound);
  EXPECT_EQ(entries[0].Value, mpq_class(-213, 7));
  int bounds = 0;
  for (const NodeLogEntry& e : entries) {
    if (e.LpStatus != NodeLogEntry::Lp::kOptimal || !e.ValueIsBound) continue;
    ++bounds;
    EXPECT_TRUE(e.Minimise);
    EXPECT_GE(e.Value, mpq_class(-213, 7)) << e.Id;  // no child beats its root
  }
  EXPECT_GT(bounds, 0);
}

}  // namespace
}  // namespace tarnel
