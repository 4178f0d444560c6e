/*
 * Checks how a stored linear program becomes the simplex method's starting tableau: the column
 * order, the costs, the first basis and whether phase 1 is needed. Build seeds a solver state from
 * the store, analyses the model and then constructs the standard form, and the tests compare the
 * resulting state with small models worked by hand. ColumnLayoutOf is checked straight from a
 * store, without a solver state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LpFixture.h"
#include "core/solver/StandardForm.h"

namespace tarnel {
namespace {

using testing::Lp;
using testing::MakeStore;

// Runs the two construction steps as a solve does.
SolverState Build(ModelStore& store) {
  SolverState state;
  // ColCount starts as the number of decision variables and is larger after the build once columns
  // are added: 2 becomes 7 in the first test.
  state.StdModel.ColCount = store.VarCount;
  state.StdModel.RowCount = store.ConsCount;
  state.IsMin = IsMinimise(store);
  AnalyseModel(store, state);
  BuildStandardForm(store, state);
  return state;
}

std::vector<int> BasicColumns(const SolverState& state) {
  std::vector<int> cols;
  for (size_t j = 0; j < state.IsBasic.size(); ++j) {
    if (state.IsBasic[j]) cols.push_back(static_cast<int>(j));
  }
  return cols;
}

TEST(StandardFormTest, ColumnLayoutWithFreeVariableAndArtificials) {
  ModelStore store = MakeStore(
      {0, {1, 1}, {">=0", "无约束"}, {{1, 2}, {3, 4}, {5, 6}}, {">=", "<=", "="}, {1, 2, 3}});
  SolverState state = Build(store);
  const TStandardModel& sm = state.StdModel;
  EXPECT_EQ(state.ArtCount, 2);
  EXPECT_TRUE(state.NeedPhase1);
  EXPECT_TRUE(state.AnyFree);
  EXPECT_TRUE(state.AnyNonNeg);
  // 2 decision columns + 1 copy + 1 surplus + 1 slack + 2 artificials = 7.
  ASSERT_EQ(sm.ColCount, 7);
  EXPECT_EQ(sm.Coef[2], (std::vector<double>{-2, -4, -6})) << "copy column of x2";
  EXPECT_EQ(sm.Coef[3], (std::vector<double>{-1, 0, 0})) << "surplus of row 0";
  EXPECT_EQ(sm.Coef[4], (std::vector<double>{0, 1, 0})) << "slack of row 1";
  EXPECT_EQ(sm.Coef[5], (std::vector<double>{0, 0, 1})) << "artificial of row 2";
  EXPECT_EQ(sm.Coef[6], (std::vector<double>{1, 0, 0})) << "artificial of row 0";
  EXPECT_EQ(BasicColumns(state), (std::vector<int>{4, 5, 6}));
  // Indexed by row, unlike IsBasic, which is indexed by column: row 0 starts on artificial 6, row
  // 1 on slack 4, row 2 on artificial 5.
  EXPECT_EQ(state.BasisCol, (std::vector<int32_t>{6, 4, 5}));
  EXPECT_EQ(sm.Cost, (std::vector<double>{1, 1, -1, 0, 0, 0, 0}));
}

// The one description of the layout says what each of those columns is.
TEST(StandardFormTest, ColumnLayoutNamesEveryColumn) {
  const ModelStore store = MakeStore(
      {0, {1, 1}, {">=0", "无约束"}, {{1, 2}, {3, 4}, {5, 6}}, {">=", "<=", "="}, {1, 2, 3}});
  const ColumnLayout layout = ColumnLayoutOf(store);
  using K = ColumnKind;
  ASSERT_EQ(layout.ColCount, 7);
  EXPECT_EQ(layout.ArtCount, 2);
  EXPECT_EQ(layout.Kind, (std::vector<K>{K::kDecision, K::kDecision, K::kCopy, K::kSurplus,
                                         K::kSlack, K::kArtificial, K::kArtificial}));
  // An owner is a variable for decision and copy columns but a row for the rest, so the 1 at
  // column 2 means x2 and the 1 at column 4 means row 1.
  EXPECT_EQ(layout.Owner, (std::vector<int32_t>{0, 1, 1, 0, 1, 2, 0}));
  EXPECT_EQ(layout.CopyCol, (std::vector<int32_t>{-1, 2}));
  EXPECT_EQ(layout.SlackCol, (std::vector<int32_t>{3, 4, -1}));
  EXPECT_EQ(layout.ArtCol, (std::vector<int32_t>{6, -1, 5}));
  EXPECT_EQ(layout.Partner(1), 2);
  EXPECT_EQ(layout.Partner(2), 1);
  EXPECT_EQ(layout.Partner(0), -1);
  EXPECT_EQ(layout.Partner(3), -1);
}

TEST(StandardFormTest, UnitDecisionColumnCoversItsGreaterEqualRow) {
  struct Case {
    double Entry;
    double Other;
    bool Unit;
  };
  // Column 0 reads (0, Entry, Other). Only an exact 1 with zeros elsewhere can start as basic in
  // row 1; an entry off by 1e-7 still costs an artificial.
  for (const Case& c : {Case{1.0, 0.0, true}, Case{1.0000001, 0.0, false}, Case{1.0, 2.0, false}}) {
    ModelStore store = MakeStore(
        {0, {1, 1}, {}, {{0, 1}, {c.Entry, 1}, {c.Other, 1}}, {"<=", ">=", "<="}, {1, 2, 3}});
    SolverState state = Build(store);
    SCOPED_TRACE(c.Entry);
    EXPECT_EQ(state.UnitCol[0] != 0, c.Unit);
    EXPECT_EQ(state.ArtCount, c.Unit ? 0 : 1);
    EXPECT_EQ(state.NeedPhase1, !c.Unit);
    if (c.Unit) {
      EXPECT_EQ(state.BasisCol[1], 0);
    }
  }
}

TEST(StandardFormTest, OnlyLessEqualRowsNeedNoArtificial) {
  ModelStore store = MakeStore({0, {1, 2, 3}, {}, {{1, 1, 1}, {2, 0, 1}}, {"<=", "<="}, {4, 5}});
  SolverState state = Build(store);
  EXPECT_FALSE(state.NeedPhase1);
  EXPECT_EQ(state.StdModel.ColCount, 5);
  // x2's column is (1, 0), a unit column too, yet row 0 still starts on its slack.
  EXPECT_EQ(state.BasisCol, (std::vector<int32_t>{3, 4}));
}

TEST(StandardFormTest, MinimisationNegatesDecisionCosts) {
  ModelStore max_store = MakeStore({0, {2, -3}, {}, {{1, 1}}, {"<="}, {1}});
  ModelStore min_store = MakeStore({1, {2, -3}, {}, {{1, 1}}, {"<="}, {1}});
  const SolverState max_state = Build(max_store);
  const SolverState min_state = Build(min_store);
  EXPECT_EQ(max_state.StdModel.Cost[0], -min_state.StdModel.Cost[0]);
  EXPECT_EQ(max_state.StdModel.Cost[1], -min_state.StdModel.Cost[1]);
  // Fixes which side is negated: the two comparisons above would also hold if the Max costs were
  // flipped instead.
  EXPECT_EQ(max_state.StdModel.Cost[0], 2);
}

}  // namespace
}  // namespace tarnel
