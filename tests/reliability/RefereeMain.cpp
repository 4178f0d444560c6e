// tarnel-referee [N] [FIRST_SEED]: solves N seeded models (default 1000)
// with our solver and with GLPK and prints the counts by outcome class, with
// every model that came out wrong or stopped. Exit status 1 when any came
// out wrong.
//
// tarnel-referee --exact [N] [FIRST_SEED]: the program's solve with its
// exact fallback, before and after, by family (the project families over N
// seeds, then N textbook models), with every model still refused or wrong,
// and the exact solve's times. Exit status 1 when any answer is wrong.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "FallbackReferee.h"
#include "Referee.h"
#include "RefereeModels.h"
#include "TextbookLp.h"

namespace {

using namespace tarnel::testing;

int RunClassic(uint64_t count, uint64_t first) {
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

int RunExact(uint64_t count, uint64_t first) {
  std::map<std::string, FallbackCounts> by_family;
  std::vector<double> times;
  auto judge = [&](const std::string& family, uint64_t seed, const tarnel::ModelStore& model) {
    const FallbackJudgement j = JudgeFallback(model);
    by_family[family].Add(j);
    if (j.After == FallbackVerdict::kExactAnswer) times.push_back(j.ExactMilliseconds);
    if (j.After == FallbackVerdict::kWrong || j.After == FallbackVerdict::kStillRefused ||
        j.Before == FallbackVerdict::kWrong) {
      std::cout << family << " seed " << seed << ": "
                << (j.After == FallbackVerdict::kStillRefused ? "still refused; " : "") << j.Detail
                << "\n"
                << (j.After == FallbackVerdict::kWrong ? DescribeModel(model) : "") << std::flush;
    }
  };
  for (uint64_t seed = first; seed < first + count; ++seed) {
    judge(std::string(FamilyName(FamilyOfSeed(seed))), seed, RefereeModel(seed));
  }
  for (uint64_t seed = first; seed < first + count; ++seed) {
    judge("textbook", seed, TextbookLp(seed));
  }
  std::cout << count << " seeds from " << first << " (project families share them)\n"
            << FallbackHeader();
  FallbackCounts total;
  int64_t wrong = 0;
  for (const auto& [family, c] : by_family) {
    std::cout << FallbackLine(family, c);
    wrong += c.After[static_cast<size_t>(FallbackVerdict::kWrong)];
  }
  if (!times.empty()) {
    std::sort(times.begin(), times.end());
    std::cout << "exact answers: " << times.size() << ", whole solve median "
              << times[times.size() / 2] << " ms, slowest " << times.back() << " ms\n";
  }
  return wrong == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool exact = argc > 1 && std::strcmp(argv[1], "--exact") == 0;
  const int at = exact ? 2 : 1;
  const uint64_t count = argc > at ? std::strtoull(argv[at], nullptr, 10) : 1000;
  const uint64_t first = argc > at + 1 ? std::strtoull(argv[at + 1], nullptr, 10) : 0;
  return exact ? RunExact(count, first) : RunClassic(count, first);
}
