/*
 * Tests, parses and names the variable kinds and integer statuses. Two sets of names exist for a
 * kind: VarKindText and ParseVarKind share the displayed texts, while the stream operator prints
 * enumerator names that ParseVarKind rejects.
 */
#include "core/model/VarKind.h"

#include <algorithm>
#include <ostream>

namespace tarnel {

bool HasIntegerVariables(const std::vector<VarKind>& kinds) {
  // An empty list gives false, which is what makes a store without kinds count as all continuous.
  return std::any_of(kinds.begin(), kinds.end(), IsIntegerKind);
}

std::string_view VarKindText(VarKind kind) {
  switch (kind) {
    case VarKind::kInteger:
      return kKindInteger;
    case VarKind::kBinary:
      return kKindBinary;
    case VarKind::kContinuous:
      break;
  }
  // A byte that is no known kind also ends here and reads as continuous.
  return kKindContinuous;
}

std::optional<VarKind> ParseVarKind(std::string_view text) {
  if (text == kKindContinuous) return VarKind::kContinuous;
  if (text == kKindInteger) return VarKind::kInteger;
  if (text == kKindBinary) return VarKind::kBinary;
  return std::nullopt;
}

std::string IntegerStatusName(IntegerStatus status) {
  switch (status) {
    case IntegerStatus::kNotSolved:
      return "kNotSolved";
    case IntegerStatus::kUniqueOptimum:
      return "kUniqueOptimum";
    case IntegerStatus::kManyOptima:
      return "kManyOptima";
    case IntegerStatus::kNoIntegerPoint:
      return "kNoIntegerPoint";
    case IntegerStatus::kUnbounded:
      return "kUnbounded";
    case IntegerStatus::kRelaxationInfeasible:
      return "kRelaxationInfeasible";
    case IntegerStatus::kStopped:
      return "kStopped";
  }
  // A status outside the enumerators keeps its number: 9 gives "byte 9".
  return "byte " + std::to_string(static_cast<int>(status));
}

std::ostream& operator<<(std::ostream& out, IntegerStatus status) {
  return out << IntegerStatusName(status);
}

std::ostream& operator<<(std::ostream& out, VarKind kind) {
  switch (kind) {
    case VarKind::kContinuous:
      return out << "kContinuous";
    case VarKind::kInteger:
      return out << "kInteger";
    case VarKind::kBinary:
      return out << "kBinary";
  }
  // The cast goes to int because a uint8_t would be streamed as a character, not as a number.
  return out << "byte " << static_cast<int>(kind);
}

}  // namespace tarnel
