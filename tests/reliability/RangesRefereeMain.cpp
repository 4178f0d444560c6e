// tarnel-ranges-referee [N] [FIRST_SEED]: analyses the optimum of N seeded
// models (default 1000) and compares every figure with GLPK on the same
// basis; prints the counts and every model that disagreed. Exit status 1
// when any disagreed.
#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "RangesReferee.h"
#include "Referee.h"
#include "RefereeModels.h"

int main(int argc, char** argv) {
  using namespace tarnel::testing;
  const uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000;
  const uint64_t first = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 0;
  RangesCounts counts;
  for (uint64_t seed = first; seed < first + count; ++seed) {
    const tarnel::ModelStore model = RefereeModel(seed);
    const RangesJudgement judgement = JudgeRanges(model);
    counts.Add(judgement);
    if (judgement.Compared && !judgement.Agree) {
      std::cout << "seed " << seed << " (" << FamilyName(FamilyOfSeed(seed))
                << "): " << judgement.Detail << "\n"
                << DescribeModel(model) << std::flush;
    }
  }
  std::cout << count << " models from seed " << first << "\n" << FormatRangesCounts(counts);
  return counts.Agreed == counts.Compared ? 0 : 1;
}
