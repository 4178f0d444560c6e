// tarnel-mip-referee [N] [FIRST_SEED]: N seeded integer models against GLPK's
// MIP solver and N tiny bounded ones against complete enumeration in exact
// arithmetic; prints the counts and every model that came out wrong. Exit
// status 1 when any came out wrong.
#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "MipReferee.h"

int main(int argc, char** argv) {
  using namespace tarnel::testing;
  const uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000;
  const uint64_t first = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 0;
  int wrong = 0;
  // Each model with the nodes solved exactly and with the warm start.
  for (const tarnel::NodeArithmetic arithmetic :
       {tarnel::NodeArithmetic::kExact, tarnel::NodeArithmetic::kWarm}) {
    const char* name = arithmetic == tarnel::NodeArithmetic::kExact ? "exact" : "warm ";
    for (int referee = 0; referee < 2; ++referee) {
      int counts[4] = {};
      for (uint64_t seed = first; seed < first + count; ++seed) {
        const MipJudgement j = referee == 0
                                   ? JudgeWithGlpk(RandomMipModel(seed), arithmetic)
                                   : JudgeWithEnumeration(TinyBoundedMipModel(seed), arithmetic);
        ++counts[static_cast<int>(j.Result)];
        if (j.Result == MipVerdict::kWrong) {
          ++wrong;
          std::cout << name << (referee == 0 ? " glpk" : " enumeration") << " seed " << seed << ": "
                    << j.Detail << "\n";
        }
      }
      std::cout << name
                << (referee == 0 ? " nodes against GLPK glp_intopt: "
                                 : " nodes against enumeration:     ")
                << count << " models, " << counts[0] << " agree, " << counts[1] << " wrong, "
                << counts[2] << " skipped, " << counts[3] << " stopped\n";
    }
  }
  return wrong == 0 ? 0 : 1;
}
