#include <gtest/gtest.h>

#include <vector>

#include "LpFixture.h"
#include "core/exact/ExactNumber.h"
#include "core/exact/RationalTableau.h"
#include "core/solver/StandardForm.h"

namespace tarnel {
namespace {

using testing::Lp;
using testing::MakeStore;

// The standard form of lp, as a solve builds it before the first pivot.
SolverState StandardFormOf(ModelStore& store) {
  SolverState state;
  state.StdModel.ColCount = store.VarCount;
  state.StdModel.RowCount = store.ConsCount;
  state.IsMin = IsMinimise(store);
  AnalyseModel(store, state);
  BuildStandardForm(store, state);
  return state;
}

TEST(RationalTableauTest, ReplaysTheTextbookPivotsExactly) {
  // Max 2 x1 + 3 x2;  x1 + x2 <= 4;  x1 + 2 x2 <= 6.  x2 enters in row 1,
  // then x1 in row 0: optimum (2, 2), objective 10.
  ModelStore store = MakeStore(Lp{0, {2, 3}, {}, {{1, 1}, {1, 2}}, {"<=", "<="}, {4, 6}});
  const SolverState state = StandardFormOf(store);
  RationalTableau t = ExactTableau(state);
  ASSERT_EQ(t.ColCount, 4);
  ASSERT_EQ(t.RowCount, 2);

  std::vector<mpq_class> sigma;
  PriceExact(t, t.ColCount, sigma);
  EXPECT_EQ(sigma, (std::vector<mpq_class>{2, 3, 0, 0}));

  PivotExact(t, 1, 1, t.ColCount);
  EXPECT_EQ(t.Rhs, (std::vector<mpq_class>{1, 3}));
  EXPECT_EQ(t.Coef[0], (std::vector<mpq_class>{mpq_class(1, 2), mpq_class(1, 2)}));
  PivotExact(t, 0, 0, t.ColCount);
  EXPECT_EQ(t.Rhs, (std::vector<mpq_class>{2, 2}));
  EXPECT_EQ(t.BasisCol, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(BasisObjectiveExact(t), 10);
  PriceExact(t, t.ColCount, sigma);
  EXPECT_EQ(sigma, (std::vector<mpq_class>{0, 0, -1, -1}));
}

TEST(RationalTableauTest, TakesTheDataAsTyped) {
  // 0.1 x1 + 0.2 x2 <= 0.3: a third of it in exact decimals, not binary.
  ModelStore store = MakeStore(Lp{0, {1, 1}, {}, {{0.1, 0.2}}, {"<="}, {0.3}});
  const SolverState state = StandardFormOf(store);
  RationalTableau t = ExactTableau(state);
  PivotExact(t, 0, 0, t.ColCount);
  EXPECT_EQ(t.Rhs[0], 3);
  EXPECT_EQ(t.Coef[1][0], 2);
  EXPECT_EQ(NearestDouble(t.Coef[2][0]), 10.0);
}

TEST(RationalTableauTest, ColumnsFromColumnsUsedOnAreLeftAlone) {
  ModelStore store = MakeStore(Lp{1, {2, 3}, {}, {{1, 1}, {1, 2}}, {">=", ">="}, {4, 6}});
  const SolverState state = StandardFormOf(store);
  RationalTableau t = ExactTableau(state);
  const int32_t used = t.ColCount - 2;  // the two artificial columns last
  const std::vector<mpq_class> last = t.Coef[t.ColCount - 1];
  PivotExact(t, 1, 1, used);
  EXPECT_EQ(t.Coef[t.ColCount - 1], last);
}

}  // namespace
}  // namespace tarnel
