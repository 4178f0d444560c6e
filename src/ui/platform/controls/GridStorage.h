// Cell texts of a string grid, kept by (column, row) independently of the
// grid's current column and row counts: a text written outside the counts is
// kept and shows once the counts grow, and lowering the counts drops nothing.
// A cell never written reads as the empty text.
//
// Texts are UTF-8 and stored column by column, each column a vector that grows
// to the highest row written in it; short texts such as "0" or "<=" live inside
// the string object, so a 1000 x 1000 table costs no allocation per cell.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

class GridStorage {
 public:
  [[nodiscard]] const std::string& Get(int column, int row) const;
  void Set(int column, int row, std::string_view text);

  // Drops every text.
  void Clear() { columns_.clear(); }

 private:
  std::vector<std::vector<std::string>> columns_;
  std::string empty_;
};

}  // namespace tarnel
