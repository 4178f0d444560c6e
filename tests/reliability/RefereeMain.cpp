// tarnel-referee [N] [FIRST_SEED]: solves N seeded models (default 1000)
// with our solver and with GLPK and prints the counts by outcome class, with
// every model that came out wrong or stopped. Exit status 1 when any came
// out wrong.
//
// tarnel-referee --exact [N] [FIRST_SEED] [MAX_SIZE] [TIER1_MS]: the program's solve
// with its exact fallback, before and after, by family (the project families
// over N seeds with counts up to MAX_SIZE, default 30, then N textbook
// models), with every model still refused or wrong, the exact solve's times,
// and by size which tier answered the refused models. Every exact answer is
// checked against QSopt_ex on the same rational data. Beyond 30 the exact
// rules get 5 s as the referee of unique / many. Exit status 1 when any
// answer is wrong. TIER1_MS replaces the exact rules' time budget (0 sends
// every model the rules refuse to the exact LP solver).
#include <algorithm>
#include <chrono>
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

// Which tier answered the models sent to the exact path, by size.
struct TierCounts {
  int64_t Tier1 = 0;
  int64_t Tier2 = 0;
  int64_t Neither = 0;
};

int RunExact(uint64_t count, uint64_t first, int32_t max_size, long tier1_ms) {
  std::map<std::string, FallbackCounts> by_family;
  std::map<int32_t, TierCounts> by_size;  // key: upper end of the size class
  std::vector<double> times;
  FallbackRefereeOptions options;
  if (max_size > 30) options.TruthTime = std::chrono::milliseconds(5000);
  if (tier1_ms >= 0) options.Fallback.TimeBudget = std::chrono::milliseconds(tier1_ms);
  auto judge = [&](const std::string& family, uint64_t seed, const tarnel::ModelStore& model) {
    const FallbackJudgement j = JudgeFallback(model, options);
    by_family[family].Add(j);
    if (j.After == FallbackVerdict::kExactAnswer) times.push_back(j.ExactMilliseconds);
    if (j.After == FallbackVerdict::kExactAnswer || j.After == FallbackVerdict::kStillRefused) {
      const int32_t size = std::max(model.VarCount, model.ConsCount);
      const int32_t bound = size <= 30    ? 30
                            : size <= 60  ? 60
                            : size <= 100 ? 100
                            : size <= 150 ? 150
                                          : 200;
      TierCounts& t = by_size[bound];
      (j.Tier == 1 ? t.Tier1 : j.Tier == 2 ? t.Tier2 : t.Neither) += 1;
    }
    if (j.After == FallbackVerdict::kWrong || j.After == FallbackVerdict::kStillRefused ||
        j.Before == FallbackVerdict::kWrong) {
      std::cout << family << " seed " << seed << ": "
                << (j.After == FallbackVerdict::kStillRefused ? "still refused; " : "") << j.Detail
                << "\n"
                << (j.After == FallbackVerdict::kWrong ? DescribeModel(model) : "") << std::flush;
    }
  };
  for (uint64_t seed = first; seed < first + count; ++seed) {
    judge(std::string(FamilyName(FamilyOfSeed(seed))), seed, RefereeModel(seed, max_size));
  }
  for (uint64_t seed = first; seed < first + count; ++seed) {
    judge("textbook", seed, TextbookLp(seed));
  }
  std::cout << count << " seeds from " << first << " (project families share them, sizes 1.."
            << max_size << ")\n"
            << FallbackHeader();
  int64_t wrong = 0;
  for (const auto& [family, c] : by_family) {
    std::cout << FallbackLine(family, c);
    wrong += c.After[static_cast<size_t>(FallbackVerdict::kWrong)];
  }
  std::cout << "sent to the exact path, by size (larger of n and m): exact rules / exact LP "
               "solver / neither\n";
  int32_t lower = 1;
  for (const auto& [bound, t] : by_size) {
    std::cout << "  " << lower << ".." << bound << ": " << t.Tier1 << " / " << t.Tier2 << " / "
              << t.Neither << "\n";
    lower = bound + 1;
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
  const long max_size = argc > at + 2 ? std::strtol(argv[at + 2], nullptr, 10) : 30;
  const long tier1_ms = argc > at + 3 ? std::strtol(argv[at + 3], nullptr, 10) : -1;
  if (max_size < 1 || max_size > 1000) return 2;
  return exact ? RunExact(count, first, static_cast<int32_t>(max_size), tier1_ms)
               : RunClassic(count, first);
}
