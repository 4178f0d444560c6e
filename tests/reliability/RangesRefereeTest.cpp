// The sensitivity analysis against GLPK on the same basis, over the seeded
// referee models: every figure of every optimum must agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>

#include "RangesReferee.h"
#include "Referee.h"
#include "RefereeModels.h"

namespace tarnel::testing {
namespace {

// About a fifth of the seeds end in an optimum: some 430 optima.
constexpr uint64_t kModels = 2000;

TEST(RangesRefereeTest, AnalysisAgreesWithGlpkOnTheSameBasis) {
  RangesCounts counts;
  for (uint64_t seed = 0; seed < kModels; ++seed) {
    const ModelStore model = RefereeModel(seed);
    const RangesJudgement judgement = JudgeRanges(model);
    counts.Add(judgement);
    if (judgement.Compared && !judgement.Agree) {
      ADD_FAILURE() << "seed " << seed << " (" << FamilyName(FamilyOfSeed(seed))
                    << "): " << judgement.Detail << "\n"
                    << DescribeModel(model);
    }
  }
  std::cout << FormatRangesCounts(counts);
  EXPECT_EQ(counts.Agreed, counts.Compared);
  EXPECT_EQ(counts.Mismatches, 0);
  // Each kind the analysis must handle turns up often enough to count.
  EXPECT_GE(counts.Compared, 300);
  EXPECT_GE(counts.Degenerate, 50);
  EXPECT_GE(counts.Compared - counts.Degenerate, 50);
  EXPECT_GE(counts.ManyOptima, 10);
  EXPECT_GE(counts.WithFree, 50);
  EXPECT_GE(counts.WithEqual, 50);
  EXPECT_GE(counts.Min, 50);
  EXPECT_GE(counts.Compared - counts.Min, 50);
}

}  // namespace
}  // namespace tarnel::testing
