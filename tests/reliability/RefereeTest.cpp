// Our solver against GLPK's exact simplex on a few hundred seeded models of
// every family: no wrong class and no wrong value may appear.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "Referee.h"
#include "RefereeModels.h"

namespace tarnel::testing {
namespace {

constexpr uint64_t kModels = 600;

TEST(RefereeTest, SolverAgreesWithGlpkOnSeededModels) {
  RefereeCounts counts;
  for (uint64_t seed = 0; seed < kModels; ++seed) {
    const ModelStore model = RefereeModel(seed);
    const Judgement judgement = Judge(model);
    counts.Add(judgement);
    if (judgement.Result == Verdict::kWrongClass || judgement.Result == Verdict::kWrongValue ||
        judgement.Result == Verdict::kStopped) {
      ADD_FAILURE() << "seed " << seed << " (" << FamilyName(FamilyOfSeed(seed))
                    << "): " << judgement.Detail << "\n"
                    << DescribeModel(model);
    }
  }
  std::cout << FormatCounts(counts);
  EXPECT_EQ(counts.Total(Verdict::kWrongClass), 0);
  EXPECT_EQ(counts.Total(Verdict::kWrongValue), 0);
  EXPECT_EQ(counts.Total(Verdict::kStopped), 0);
  // The families exist to reach every class; a generator that stopped doing
  // so would make this test quietly weaker.
  for (const auto& row : counts.ByClass) {
    EXPECT_GE(row[static_cast<size_t>(Verdict::kAgree)], static_cast<int64_t>(kModels / 20));
  }
}

// Models on which a basic value drifted below zero through rounding: once an
// optimum with a negative ">=0" variable, the others an infeasible model
// called unbounded. They must end refused, never with a wrong answer.
TEST(RefereeTest, DriftBelowZeroIsRefused) {
  for (uint64_t seed : {8618u, 67980u, 71955u, 150279u, 158067u, 162135u}) {
    const Judgement judgement = Judge(RefereeModel(seed));
    EXPECT_EQ(judgement.Result, Verdict::kRefused) << "seed " << seed << ": " << judgement.Detail;
  }
}

TEST(RefereeTest, GlpkAnswersTheWorkedExamples) {
  // The referee itself is checked on models whose answers are known.
  struct Case {
    int32_t opt_type;
    std::array<double, 4> a;  // rows (a0 a1), (a2 a3)
    std::array<const char*, 2> rel;
    std::array<double, 2> b;
    std::array<double, 2> c;
    OutcomeClass expected;
    double objective;
  };
  const Case cases[] = {
      {0, {1, 1, 1, 2}, {"<=", "<="}, {4, 6}, {2, 3}, OutcomeClass::kOptimum, 10},
      {1, {1, 1, 1, 2}, {">=", ">="}, {4, 6}, {2, 3}, OutcomeClass::kOptimum, 10},
      {0, {1, -1, 1, -2}, {"<=", "<="}, {1, 2}, {1, 1}, OutcomeClass::kUnbounded, 0},
      {0, {1, 1, 1, 1}, {"<=", ">="}, {2, 4}, {1, 1}, OutcomeClass::kInfeasible, 0},
  };
  for (const Case& c : cases) {
    ModelStore s;
    s.VarCount = 2;
    s.ConsCount = 2;
    s.OptType = DirectionFromCode(c.opt_type);
    AllocModel(s);
    s.CoefMatrix = {{c.a[0], c.a[2]}, {c.a[1], c.a[3]}};
    s.ConsType = {ParseRelation(c.rel[0]).value(), ParseRelation(c.rel[1]).value()};
    s.RhsVec = {c.b[0], c.b[1]};
    s.CostVec = {c.c[0], c.c[1]};
    s.VarSign = {Sign::kNonNeg, Sign::kNonNeg};
    const GlpkAnswer answer = SolveWithGlpk(s);
    EXPECT_EQ(answer.Class, c.expected) << DescribeModel(s);
    if (c.expected == OutcomeClass::kOptimum) {
      EXPECT_EQ(answer.Objective, c.objective);
    }
    EXPECT_EQ(Judge(s).Result, Verdict::kAgree) << DescribeModel(s);
  }
}

}  // namespace
}  // namespace tarnel::testing
