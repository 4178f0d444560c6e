// The exact LP helper's readers on arbitrary bytes: never a crash; a program
// that reads writes back to a text that reads to the same program; an answer
// is read for a few model sizes.
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "core/exact/ExactProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using tarnel::fuzz::Check;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto program = tarnel::ReadExactLp(text);
  if (program) {
    const auto again = tarnel::ReadExactLp(tarnel::WriteExactLp(*program));
    Check(again.has_value(), "a written program does not read");
    Check(again->Cost == program->Cost && again->Rows == program->Rows &&
              again->Rhs == program->Rhs && again->Sign == program->Sign &&
              again->Relation == program->Relation && again->Maximise == program->Maximise &&
              again->ColumnBasis == program->ColumnBasis && again->RowBasis == program->RowBasis,
          "a program changed on its way through text");
  }
  for (int32_t n = 1; n <= 3; ++n) {
    for (int32_t m = 1; m <= 3; ++m) {
      const auto answer = tarnel::ReadExactLpAnswer(text, n, m);
      if (!answer) continue;
      const auto again = tarnel::ReadExactLpAnswer(tarnel::WriteExactLpAnswer(*answer), n, m);
      Check(again.has_value() && again->Values == answer->Values &&
                again->Objective == answer->Objective && again->Duals == answer->Duals,
            "an answer changed on its way through text");
    }
  }
  return 0;
}
