/*
 * Turns outcome codes into names for logs, the stream operator going through OutcomeCodeName.
 */
#include "core/model/SolveOutcome.h"

#include <ostream>

namespace tarnel {

std::string OutcomeCodeName(OutcomeCode code) {
  switch (code) {
    case kUniqueOptimum:
      return "kUniqueOptimum";
    case kManyOptima:
      return "kManyOptima";
    case kUnbounded:
      return "kUnbounded";
    case kInfeasible:
      return "kInfeasible";
    case kNotSolved:
      return "kNotSolved";
  }
  // Reached only by a byte outside the five codes: 9 gives "byte 9".
  return "byte " + std::to_string(OutcomeByte(code));
}

std::ostream& operator<<(std::ostream& out, OutcomeCode code) {
  return out << OutcomeCodeName(code);
}

}  // namespace tarnel
