/*
 * Reads and writes cell texts in columns that grow on demand. Get never grows them and answers
 * with one shared empty string outside the stored area.
 */
#include "ui/platform/controls/GridStorage.h"

namespace tarnel {

const std::string& GridStorage::Get(int column, int row) const {
  if (column < 0 || row < 0) return empty_;
  const auto c = static_cast<std::size_t>(column);
  const auto r = static_cast<std::size_t>(row);
  if (c >= columns_.size() || r >= columns_[c].size()) return empty_;
  // The reference points into the column, so a later Set that grows the storage can invalidate it.
  return columns_[c][r];
}

void GridStorage::Set(int column, int row, std::string_view text) {
  if (column < 0 || row < 0) return;
  const auto c = static_cast<std::size_t>(column);
  const auto r = static_cast<std::size_t>(row);
  if (c >= columns_.size()) {
    // An empty text outside the stored area changes nothing a reader can see.
    if (text.empty()) return;
    columns_.resize(c + 1);
  }
  std::vector<std::string>& cells = columns_[c];
  if (r >= cells.size()) {
    if (text.empty()) return;
    cells.resize(r + 1);
  }
  cells[r].assign(text);
}

}  // namespace tarnel
