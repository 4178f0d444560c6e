/*
 * Checks how AllocModel fits a store's arrays to its VarCount and ConsCount. The counts are set
 * first and the call makes the arrays follow. The tests start from FilledStore, whose distinct
 * numbers show which elements survive, then change the counts and call AllocModel again.
 * CoefMatrix is held by variable, so its outer size is VarCount and each inner array has ConsCount
 * elements.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/model/ModelStore.h"

namespace tarnel {
namespace {

// A 2-variable, 3-constraint store with every element distinct.
ModelStore FilledStore() {
  ModelStore store;
  store.VarCount = 2;
  store.ConsCount = 3;
  store.OptType = 1;
  AllocModel(store);
  store.CostVec = {1.5, -2.5};
  store.VarSign = {">=0", "无约束"};
  store.RhsVec = {10, 20, 30};
  store.ConsType = {"<=", "=", ">="};
  store.CoefMatrix = {{11, 12, 13}, {21, 22, 23}};
  store.Solution = {7, 8};
  store.ColWidth = {3, 4};
  store.VarKinds = {VarKind::kBinary, VarKind::kInteger};
  return store;
}

// VarKinds is left out because a store whose variables are all continuous may hold none.
void ExpectSizes(const ModelStore& store, size_t n, size_t m) {
  EXPECT_EQ(store.CostVec.size(), n);
  EXPECT_EQ(store.VarSign.size(), n);
  EXPECT_EQ(store.Solution.size(), n);
  EXPECT_EQ(store.ColWidth.size(), n);
  EXPECT_EQ(store.RhsVec.size(), m);
  EXPECT_EQ(store.ConsType.size(), m);
  ASSERT_EQ(store.CoefMatrix.size(), n);
  for (const auto& column : store.CoefMatrix) EXPECT_EQ(column.size(), m);
}

TEST(AllocModelTest, KeepsTheCommonPartAndZeroesNewElements) {
  ModelStore store = FilledStore();
  // One count grows while the other shrinks in the same call: the third constraint leaves each old
  // column (13 and 23 drop out), and X3 arrives with zeros and an empty sign.
  store.VarCount = 3;
  store.ConsCount = 2;
  AllocModel(store);

  ExpectSizes(store, 3, 2);
  EXPECT_EQ(store.CostVec, (std::vector<double>{1.5, -2.5, 0.0}));
  EXPECT_EQ(store.VarSign, (std::vector<std::string>{">=0", "无约束", ""}));
  EXPECT_EQ(store.RhsVec, (std::vector<double>{10, 20}));
  EXPECT_EQ(store.ConsType, (std::vector<std::string>{"<=", "="}));
  EXPECT_EQ(store.CoefMatrix, (std::vector<std::vector<double>>{{11, 12}, {21, 22}, {0, 0}}));
  EXPECT_EQ(store.Solution, (std::vector<double>{7, 8, 0}));
  EXPECT_EQ(store.ColWidth, (std::vector<int32_t>{3, 4, 0}));
  EXPECT_EQ(store.VarKinds,
            (std::vector<VarKind>{VarKind::kBinary, VarKind::kInteger, VarKind::kContinuous}));
  // A store without kinds (all continuous) keeps none.
  ModelStore plain;
  plain.VarCount = 4;
  AllocModel(plain);
  EXPECT_TRUE(plain.VarKinds.empty());
  EXPECT_FALSE(HasIntegerVariables(plain));
  // Index 3 is the last of the four variables; with no kinds list, KindOf must answer without an
  // element to read.
  EXPECT_EQ(KindOf(plain, 3), VarKind::kContinuous);
  EXPECT_TRUE(HasIntegerVariables(store));
  EXPECT_EQ(store.OptType, 1);
}

TEST(AllocModelTest, GrowingBothCountsExtendsEveryInnerArray) {
  ModelStore store = FilledStore();
  store.VarCount = 3;
  store.ConsCount = 4;
  AllocModel(store);
  ExpectSizes(store, 3, 4);
  EXPECT_EQ(store.CoefMatrix,
            (std::vector<std::vector<double>>{{11, 12, 13, 0}, {21, 22, 23, 0}, {0, 0, 0, 0}}));
  EXPECT_EQ(store.ConsType, (std::vector<std::string>{"<=", "=", ">=", ""}));
}

TEST(AllocModelTest, ZeroCountsEmptyTheirArrays) {
  ModelStore no_constraints = FilledStore();
  no_constraints.ConsCount = 0;
  AllocModel(no_constraints);
  // Both columns remain, each with no elements.
  ExpectSizes(no_constraints, 2, 0);
  EXPECT_EQ(no_constraints.CostVec, (std::vector<double>{1.5, -2.5}));

  ModelStore no_variables = FilledStore();
  no_variables.VarCount = 0;
  AllocModel(no_variables);
  ExpectSizes(no_variables, 0, 3);
  EXPECT_EQ(no_variables.RhsVec, (std::vector<double>{10, 20, 30}));
}

TEST(AllocModelTest, NegativeCountFailsAndLeavesTheStoreAsItWas) {
  for (const auto& [n, m] : {std::pair{-1, 3}, std::pair{2, -1}, std::pair{-5, -5}}) {
    ModelStore store = FilledStore();
    ModelStore before = store;
    store.VarCount = n;
    store.ConsCount = m;
    // The copy takes the same bad counts, because the failed call leaves them as the caller set
    // them; what must be unchanged is the contents of the arrays.
    before.VarCount = n;
    before.ConsCount = m;
    EXPECT_THROW(AllocModel(store), std::invalid_argument);
    EXPECT_EQ(store, before);
  }
}

}  // namespace
}  // namespace tarnel
