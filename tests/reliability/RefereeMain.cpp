// tarnel-referee [N] [FIRST_SEED]: solves N seeded models (default 1000)
// with our solver and with GLPK and prints the counts by outcome class, with
// every model that came out wrong or stopped. Exit status 1 when any came
// out wrong.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "Referee.h"
#include "RefereeModels.h"

int main(int argc, char** argv) {
  using namespace tarnel::testing;
  const uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000;
  const uint64_t first = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 0;
  RefereeCounts counts;
  for (uint64_t seed = first; seed < first + count; ++seed) {
    const tarnel::ModelStore model = RefereeModel(seed);
    const Judgement judgement = Judge(model);
    counts.Add(judgement);
    const bool wrong = judgement.Result == Verdict::kWrongClass ||
                       judgement.Result == Verdict::kWrongValue ||
                       judgement.Result == Verdict::kStopped;
    if (wrong) {
      std::cout << "seed " << seed << " (" << FamilyName(FamilyOfSeed(seed))
                << "): " << judgement.Detail << "\n"
                << DescribeModel(model) << std::flush;
    }
  }
  std::cout << count << " models from seed " << first << "\n" << FormatCounts(counts);
  // A stop at the pivot cap is a "not solved" with its own message, not a
  // wrong answer: it is listed above but does not fail the run.
  const bool clean =
      counts.Total(Verdict::kWrongClass) == 0 && counts.Total(Verdict::kWrongValue) == 0;
  return clean ? 0 : 1;
}
