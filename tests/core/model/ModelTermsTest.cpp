/*
 * Pins down the small value types a model is built from: relations, variable signs and the
 * optimisation direction, with their texts, defaults and integer codes. The text checks work in
 * both directions, from value to text and back, and then reject near misses. The last test fills a
 * small store and checks that one non-finite number anywhere in its data is noticed.
 */
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "core/model/ModelStore.h"

namespace tarnel {
namespace {

TEST(ModelTermsTest, EveryRelationAndSignReadsBackFromItsText) {
  for (const Relation r : {Relation::kLessEqual, Relation::kEqual, Relation::kGreaterEqual}) {
    EXPECT_EQ(ParseRelation(RelationText(r)), r) << r;
  }
  // The round trip alone would still pass if two texts were swapped in both functions, so the
  // literals are fixed too.
  EXPECT_EQ(RelationText(Relation::kLessEqual), "<=");
  EXPECT_EQ(RelationText(Relation::kEqual), "=");
  EXPECT_EQ(RelationText(Relation::kGreaterEqual), ">=");
  for (const Sign s : {Sign::kNonNeg, Sign::kFree}) EXPECT_EQ(ParseSign(SignText(s)), s) << s;
  EXPECT_EQ(SignText(Sign::kNonNeg), ">=0");
  EXPECT_EQ(SignText(Sign::kFree), "无约束");
}

TEST(ModelTermsTest, OnlyTheExactTextsParse) {
  // Parsing neither trims nor normalises, and ">=0" is a sign, not a relation.
  for (const char* text : {"", "<", "=<", "==", "=>", " <=", "<= ", ">=0", "≤"}) {
    EXPECT_FALSE(ParseRelation(text).has_value()) << "'" << text << "'";
  }
  for (const char* text : {"", ">= 0", ">=0 ", ">=", "free", "无"}) {
    EXPECT_FALSE(ParseSign(text).has_value()) << "'" << text << "'";
  }
}

TEST(ModelTermsTest, ValueInitialisedTermsAreLessEqualAndFree) {
  EXPECT_EQ(Relation{}, Relation::kLessEqual);
  // A sign left unset therefore means free, not non-negative.
  EXPECT_EQ(Sign{}, Sign::kFree);
  EXPECT_TRUE(IsFree(Sign{}));
  EXPECT_EQ(ModelStore{}.OptType, Direction::kMax);
}

TEST(ModelTermsTest, FlippedSwapsTheInequalitiesAndKeepsEqual) {
  EXPECT_EQ(Flipped(Relation::kLessEqual), Relation::kGreaterEqual);
  EXPECT_EQ(Flipped(Relation::kGreaterEqual), Relation::kLessEqual);
  EXPECT_EQ(Flipped(Relation::kEqual), Relation::kEqual);
}

TEST(ModelTermsTest, EveryDirectionCodeIsKeptAndOnlyOneMinimises) {
  // Codes other than 0 and 1 must survive unchanged; 7, for example, reads back as 7 and does not
  // minimise.
  for (const int32_t code :
       {0, 1, 2, -1, 7, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
    EXPECT_EQ(DirectionCode(DirectionFromCode(code)), code);
    EXPECT_EQ(IsMinimise(DirectionFromCode(code)), code == 1) << code;
  }
  std::ostringstream out;
  out << Direction::kMin << ' ' << DirectionFromCode(7);
  EXPECT_EQ(out.str(), "Min direction 7");
}

TEST(ModelTermsTest, AllFiniteLooksAtCostsRightHandSidesAndCoefficients) {
  ModelStore store;
  store.VarCount = 2;
  store.ConsCount = 2;
  AllocModel(store);
  EXPECT_TRUE(AllFinite(store));
  const double bad[] = {std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()};
  for (const double v : bad) {
    // Each copy carries a single bad value, so each array is proven to be checked on its own.
    ModelStore cost = store;
    cost.CostVec[1] = v;
    ModelStore rhs = store;
    rhs.RhsVec[0] = v;
    ModelStore coef = store;
    coef.CoefMatrix[1][1] = v;
    EXPECT_FALSE(AllFinite(cost));
    EXPECT_FALSE(AllFinite(rhs));
    EXPECT_FALSE(AllFinite(coef));
  }
}

}  // namespace
}  // namespace tarnel
