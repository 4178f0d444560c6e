// The typed terms of a model: the direction of optimisation, the relation of
// a constraint and the sign condition of a variable, with their texts.
//
// The store holds these as enums; the texts ("Max", "<=", ">=0", "无约束")
// and the codes of the model file are converted at those boundaries only
// (the report, the wizard, the file, LP/MPS interchange).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string_view>

namespace tarnel {

inline constexpr std::string_view kRelLessEqual = "<=";
inline constexpr std::string_view kRelEqual = "=";
inline constexpr std::string_view kRelGreaterEqual = ">=";
inline constexpr std::string_view kSignNonNeg = ">=0";
inline constexpr std::string_view kSignFree = "无约束";

// The direction, held as the int32 the model file stores (OptType): 0 is
// Max, 1 is Min, the item index of the wizard's drop-down list. A file may
// hold any other value; it is kept as it is (the underlying type holds every
// value), written back unchanged, and means Max, as every value but 1 does.
enum class Direction : int32_t { kMax = 0, kMin = 1 };

// The int32 of the file and of the drop-down list, and back: every value
// converts, and back to the same value.
[[nodiscard]] constexpr int32_t DirectionCode(Direction d) { return static_cast<int32_t>(d); }
[[nodiscard]] constexpr Direction DirectionFromCode(int32_t code) {
  return static_cast<Direction>(code);
}
[[nodiscard]] constexpr bool IsMinimise(Direction d) { return d == Direction::kMin; }

// The relation of a constraint. A value-initialised relation (a new entry
// of AllocModel) is "<=", which is how every reader has always taken a
// relation it does not know.
enum class Relation : uint8_t { kLessEqual = 0, kEqual = 1, kGreaterEqual = 2 };

// The sign condition of a variable. A value-initialised sign (a new entry of
// AllocModel) is free: a variable is non-negative only when it is said so.
enum class Sign : uint8_t { kFree = 0, kNonNeg = 1 };

// "<=", "=", ">=".
[[nodiscard]] std::string_view RelationText(Relation relation);
// The one relation parser: exactly "<=", "=" or ">=", byte for byte; any
// other text has no relation.
[[nodiscard]] std::optional<Relation> ParseRelation(std::string_view text);
// "<=" for ">=", ">=" for "<=", "=" stays: the relation of a negated row.
[[nodiscard]] Relation Flipped(Relation relation);

// ">=0", "无约束".
[[nodiscard]] std::string_view SignText(Sign sign);
// Exactly ">=0" or "无约束"; any other text has no sign.
[[nodiscard]] std::optional<Sign> ParseSign(std::string_view text);
[[nodiscard]] constexpr bool IsFree(Sign sign) { return sign != Sign::kNonNeg; }

// For logs and test output.
std::ostream& operator<<(std::ostream& out, Direction direction);
std::ostream& operator<<(std::ostream& out, Relation relation);
std::ostream& operator<<(std::ostream& out, Sign sign);

}  // namespace tarnel
