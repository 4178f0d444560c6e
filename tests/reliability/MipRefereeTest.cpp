// A small run of the integer referees in every test run; tarnel-mip-referee
// runs as many models as asked.
#include <gtest/gtest.h>

#include "MipReferee.h"

namespace tarnel::testing {
namespace {

// Every node solved exactly, and every node reoptimised in binary64 from a
// warm start with its verdict checked in rationals.
class MipRefereeTest : public ::testing::TestWithParam<NodeArithmetic> {};

INSTANTIATE_TEST_SUITE_P(Arithmetic, MipRefereeTest,
                         ::testing::Values(NodeArithmetic::kExact, NodeArithmetic::kWarm));

TEST_P(MipRefereeTest, AgreesWithEnumerationOnTinyModels) {
  int agreed = 0;
  for (uint64_t seed = 0; seed < 300; ++seed) {
    const MipJudgement j = JudgeWithEnumeration(TinyBoundedMipModel(seed), GetParam());
    EXPECT_NE(j.Result, MipVerdict::kWrong) << "seed " << seed << ": " << j.Detail;
    EXPECT_NE(j.Result, MipVerdict::kStopped) << "seed " << seed;
    agreed += j.Result == MipVerdict::kAgree;
  }
  EXPECT_EQ(agreed, 300);
}

TEST_P(MipRefereeTest, AgreesWithGlpkOnRandomModels) {
  int agreed = 0;
  for (uint64_t seed = 0; seed < 200; ++seed) {
    const MipJudgement j = JudgeWithGlpk(RandomMipModel(seed), GetParam());
    EXPECT_NE(j.Result, MipVerdict::kWrong) << "seed " << seed << ": " << j.Detail;
    agreed += j.Result == MipVerdict::kAgree;
  }
  // Skipped (GLPK failed) or stopped models are allowed, but must be rare.
  EXPECT_GE(agreed, 190);
}

}  // namespace
}  // namespace tarnel::testing
