// A block of cell texts as spreadsheets put it on the clipboard: one line per
// row, cells separated by tabs (or by commas, as in CSV), a cell holding a
// separator, a line break or a leading quote written in double quotes with
// inner quotes doubled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// Rows of cells, front to back; rows may differ in length.
using CellBlock = std::vector<std::vector<std::string>>;

// Splits text into rows at "\r\n", "\n" or "\r"; a line break at the very end
// ends the last row instead of starting an empty one (so "" has no rows and
// "\n" one row with one empty cell). Cells are separated by tabs when the
// text holds a tab; otherwise by commas when comma_separates (callers whose
// decimal symbol is the comma pass false), else each line is one cell. A
// cell that starts with a quote and has a closing quote is read as a quoted
// cell ("" inside stands for one quote; separators and line breaks inside
// belong to it); a quote with no closing quote is an ordinary character.
// Texts are kept as they are (no blanks trimmed).
[[nodiscard]] CellBlock ParseCellBlock(std::string_view text, bool comma_separates = true);

// The block as a spreadsheet reads it: cells joined by tabs, each row ended
// by "\n"; a cell holding a tab, comma, line break or a leading quote is
// quoted. ParseCellBlock(FormatCellBlock(b)) == b for every block whose
// rows each hold at least one cell.
[[nodiscard]] std::string FormatCellBlock(const CellBlock& block);

}  // namespace tarnel
