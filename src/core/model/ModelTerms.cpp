/*
 * Converts relations and signs between their enums and the exact texts of the model, and prints
 * them for logs. The parsers return nullopt for other text, leaving the choice of a fallback to
 * the caller.
 */
#include "core/model/ModelTerms.h"

#include <ostream>

namespace tarnel {

std::string_view RelationText(Relation relation) {
  switch (relation) {
    case Relation::kEqual:
      return kRelEqual;
    case Relation::kGreaterEqual:
      return kRelGreaterEqual;
    // Leaving by break lets a value outside the three enumerators end as "<=" too.
    case Relation::kLessEqual:
      break;
  }
  return kRelLessEqual;
}

std::optional<Relation> ParseRelation(std::string_view text) {
  if (text == kRelLessEqual) return Relation::kLessEqual;
  if (text == kRelEqual) return Relation::kEqual;
  if (text == kRelGreaterEqual) return Relation::kGreaterEqual;
  return std::nullopt;
}

// Negating x <= 4 gives -x >= -4, so the relation turns with the row; flipping twice restores it.
Relation Flipped(Relation relation) {
  switch (relation) {
    case Relation::kLessEqual:
      return Relation::kGreaterEqual;
    case Relation::kGreaterEqual:
      return Relation::kLessEqual;
    case Relation::kEqual:
      break;
  }
  return Relation::kEqual;
}

std::string_view SignText(Sign sign) { return sign == Sign::kNonNeg ? kSignNonNeg : kSignFree; }

std::optional<Sign> ParseSign(std::string_view text) {
  if (text == kSignNonNeg) return Sign::kNonNeg;
  if (text == kSignFree) return Sign::kFree;
  return std::nullopt;
}

std::ostream& operator<<(std::ostream& out, Direction direction) {
  if (direction == Direction::kMax) return out << "Max";
  if (direction == Direction::kMin) return out << "Min";
  // A stored code other than 0 or 1 stays visible: 7 prints as "direction 7".
  return out << "direction " << DirectionCode(direction);
}

std::ostream& operator<<(std::ostream& out, Relation relation) {
  return out << RelationText(relation);
}

std::ostream& operator<<(std::ostream& out, Sign sign) {
  // Prints "free" instead of the store's text, so ParseSign does not accept this output for a free
  // variable.
  return out << (sign == Sign::kNonNeg ? ">=0" : "free");
}

}  // namespace tarnel
