#include "core/text/CellBlock.h"

namespace tarnel {
namespace {

bool IsBreak(char c) { return c == '\n' || c == '\r'; }

// Length of the line break at text[at] (0 when there is none).
size_t BreakLength(std::string_view text, size_t at) {
  if (at >= text.size() || !IsBreak(text[at])) return 0;
  return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

// The end of the quoted cell that opens at text[open] (the index just past
// its closing quote), or npos when the quote is never closed.
size_t QuotedEnd(std::string_view text, size_t open) {
  for (size_t at = open + 1; at < text.size(); ++at) {
    if (text[at] != '"') continue;
    if (at + 1 < text.size() && text[at + 1] == '"') {
      ++at;  // a doubled quote inside
      continue;
    }
    return at + 1;
  }
  return std::string_view::npos;
}

}  // namespace

CellBlock ParseCellBlock(std::string_view text, bool comma_separates) {
  char separator = '\0';
  if (text.find('\t') != std::string_view::npos) {
    separator = '\t';
  } else if (comma_separates) {
    separator = ',';
  }
  // No separator at all: a NUL byte is an ordinary character then.
  const auto IsSeparator = [separator](char c) { return separator != '\0' && c == separator; };
  CellBlock block;
  std::vector<std::string> row;
  std::string cell;
  size_t at = 0;
  while (at < text.size()) {
    // At the start of a cell.
    if (text[at] == '"') {
      const size_t end = QuotedEnd(text, at);
      if (end != std::string_view::npos) {
        for (size_t k = at + 1; k + 1 < end; ++k) {
          cell += text[k];
          if (text[k] == '"') ++k;  // "" stands for one quote
        }
        at = end;
      }
    }
    // The rest of the cell, up to a separator or a line break.
    while (at < text.size() && !IsSeparator(text[at]) && !IsBreak(text[at])) cell += text[at++];
    row.push_back(std::move(cell));
    cell.clear();
    if (at < text.size() && IsSeparator(text[at])) {
      ++at;
      if (at < text.size()) continue;
      row.emplace_back();  // a separator ends the text: one more empty cell
    } else {
      at += BreakLength(text, at);
    }
    block.push_back(std::move(row));
    row.clear();
  }
  return block;
}

std::string FormatCellBlock(const CellBlock& block) {
  std::string text;
  for (const std::vector<std::string>& row : block) {
    for (size_t k = 0; k < row.size(); ++k) {
      if (k > 0) text += '\t';
      const std::string& cell = row[k];
      const bool quote =
          cell.find_first_of("\t,\r\n") != std::string::npos || (!cell.empty() && cell[0] == '"');
      if (!quote) {
        text += cell;
        continue;
      }
      text += '"';
      for (const char c : cell) {
        text += c;
        if (c == '"') text += '"';
      }
      text += '"';
    }
    text += '\n';
  }
  return text;
}

}  // namespace tarnel
