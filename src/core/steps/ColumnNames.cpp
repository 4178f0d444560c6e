#include "core/steps/ColumnNames.h"

namespace tarnel {

namespace {

// Appending (rather than "X" + ...) keeps GCC 12's -Wrestrict false alarm away.
std::string Named(char letter, int32_t number, bool prime = false) {
  std::string name(1, letter);
  name.append(std::to_string(number));
  if (prime) name.push_back('\'');
  return name;
}

}  // namespace

std::string ColumnName(const StepRecord& record, int32_t c) {
  const int32_t n = record.VarCount;
  const int32_t copies = static_cast<int32_t>(record.CopyOf.size());
  const int32_t first_art = record.ColCount - record.ArtCount;
  if (c < n) return Named('X', c + 1);
  if (c < n + copies) return Named('X', record.CopyOf[c - n] + 1, true);
  if (c < first_art) return Named('S', c - n - copies + 1);
  // The first row that gets an artificial column gets the last column.
  return Named('A', record.ColCount - c);
}

std::vector<int32_t> DisplayOrder(const StepRecord& record, int32_t columns_used) {
  const int32_t first_art = record.ColCount - record.ArtCount;
  std::vector<int32_t> order;
  order.reserve(static_cast<size_t>(columns_used));
  for (int32_t c = 0; c < columns_used && c < first_art; ++c) order.push_back(c);
  for (int32_t c = record.ColCount - 1; c >= first_art; --c) {
    if (c < columns_used) order.push_back(c);
  }
  return order;
}

}  // namespace tarnel
