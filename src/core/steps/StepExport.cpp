/*
 * Writes recorded simplex steps as plain text, tab-separated text, HTML or LaTeX. The three
 * exports of a whole sequence put the sequence notes first, then let ForEachTable build one
 * StepTable after another and append it to the output before the next is built. They share one
 * grid: row 1 holds the headings, the first three columns are C_B, X_B and b, the last is the
 * ratio column, and a label row uses its first cell for all three left columns. The pivot list
 * stands apart and reads the marks of the record, not its tableaus.
 */
#include "core/steps/StepExport.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/text/TextWidth.h"

namespace tarnel {
namespace {

// Width is counted by TextWidth, not in bytes, since the labels hold Chinese and Greek characters.
// Text already wider than the column comes back whole, without padding.
std::string Pad(const std::string& text, int32_t width, bool left) {
  const std::string pad(static_cast<size_t>(std::max(0, width - TextWidth(text))), ' ');
  return left ? text + pad : pad + text;
}

// The σ row and the dual ratio row: their label spans three columns.
bool IsLabelRow(const std::vector<StepCell>& row) {
  return row[0].Kind == CellKind::kSigmaLabel || row[0].Kind == CellKind::kDualRatioLabel;
}

// A drifted pivot reads "[3/2]*". The column widths are measured on this same text, so the marks
// do not upset the alignment.
std::string PlainCell(const StepCell& cell) {
  std::string text = cell.Pivot ? "[" + cell.Text + "]" : cell.Text;
  if (cell.Drift) text += "*";
  return text;
}

void AppendPlainTable(const StepTable& table, std::string& out) {
  out += "== " + table.Title + " ==\n";
  for (const std::string& note : table.Notes) out += note + "\n";
  // The first row sets the width for the whole table, so there must be at least one row and no row
  // may be shorter.
  const size_t width = table.Cells.front().size();
  // The σ label (and the dual ratio label) spans the C_B, X_B and b columns.
  std::vector<int32_t> widths(width, 0);
  for (size_t r = 0; r < table.Cells.size(); ++r) {
    // Label rows are measured from column 3 on; otherwise their long label would widen the C_B
    // column alone.
    for (size_t c = IsLabelRow(table.Cells[r]) ? 3 : 0; c < width; ++c) {
      widths[c] = std::max(widths[c], TextWidth(PlainCell(table.Cells[r][c])));
    }
  }
  for (const auto& row : table.Cells) {
    if (!IsLabelRow(row)) continue;
    // The 4 is the two gaps of two spaces between the three columns. Widths 3, 2 and 2 give 11; a
    // label of 14 then widens the b column by 3, to 5. This has to be settled before the first
    // line is written.
    const int32_t label_width = widths[0] + widths[1] + widths[2] + 4;
    if (TextWidth(row[0].Text) > label_width) widths[2] += TextWidth(row[0].Text) - label_width;
  }
  for (size_t r = 0; r < table.Cells.size(); ++r) {
    const auto& row = table.Cells[r];
    std::string line;
    size_t c = 0;
    if (IsLabelRow(row)) {
      line = Pad(row[0].Text, widths[0] + widths[1] + widths[2] + 4, true);
      c = 3;
    }
    for (; c < width; ++c) {
      if (c > 0) line += "  ";
      // Numbers are set to the right, so that their last digits line up; names, labels and empty
      // cells are set to the left.
      const bool left = row[c].Kind != CellKind::kNumber;
      line += Pad(PlainCell(row[c]), widths[c], left);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
}

// Works byte by byte, which is sound for UTF-8: the bytes of a multi-byte character are all above
// the ASCII range and pass through unchanged.
std::string HtmlEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Labels with subscripts are fixed markup and must not go through HtmlEscape, which would show the
// tags as text. The pivot gets no bracket here; HtmlStepsText marks it by a class.
std::string HtmlCellText(const StepCell& cell) {
  switch (cell.Kind) {
    case CellKind::kCjLabel:
      return "c<sub>j</sub>";
    case CellKind::kCbLabel:
      return "C<sub>B</sub>";
    case CellKind::kXbLabel:
      return "X<sub>B</sub>";
    case CellKind::kSigmaLabel:
      return "检验数 σ<sub>j</sub>";
    case CellKind::kDualRatioLabel:
      return "比值 |σ<sub>j</sub> / a<sub>rj</sub>|";
    default:
      return HtmlEscape(cell.Text) + (cell.Drift ? "<sup>*</sup>" : "");
  }
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again. The searched text must not be empty, or the loop would find it without
  // end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Plain note text in LaTeX: special characters escaped, symbols in math mode.
std::string LatexText(std::string_view text) {
  std::string out;
  // One pass over the input, so the backslashes and braces written here are not themselves
  // escaped.
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\textbackslash{}";
        break;
      case '&':
      case '%':
      case '$':
      case '#':
      case '_':
      case '{':
      case '}':
        out += '\\';
        out += c;
        break;
      case '~':
        out += "\\textasciitilde{}";
        break;
      case '^':
        out += "\\textasciicircum{}";
        break;
      default:
        out += c;
    }
  }
  // These replacements must follow the escaping, which would otherwise turn their dollar signs and
  // backslashes into plain text. For the same reason the first one looks for c\_j: the underscore
  // has its backslash by now.
  out = ReplaceAll(out, "c\\_j", "$c_j$");
  out = ReplaceAll(out, "σ", "$\\sigma$");
  out = ReplaceAll(out, "≤", "$\\le$");
  out = ReplaceAll(out, "θ", "$\\theta$");
  out = ReplaceAll(out, "—", "---");
  return out;
}

// "-7/3" -> "-\frac{7}{3}", "1.5E-10" -> "1.5\mathrm{E}{-10}", math mode.
std::string LatexNumber(const std::string& text) {
  const size_t slash = text.find('/');
  if (slash != std::string::npos) {
    // The sign is taken off and put before the whole fraction, not into the numerator. For "-7/3"
    // the slash is at 2, and one character from position 1 gives the numerator 7.
    const bool negative = text[0] == '-';
    const std::string p = text.substr(negative ? 1 : 0, slash - (negative ? 1 : 0));
    return std::string(negative ? "-" : "") + "\\frac{" + p + "}{" + text.substr(slash + 1) + "}";
  }
  std::string out;
  for (char c : text) {
    if (c == 'E') {
      out += "\\mathrm{E}";
    } else if (c == ',') {
      // The braces make the comma an ordinary symbol; a bare one would get a punctuation space
      // after it in math mode.
      out += "{,}";
    } else {
      out += c;
    }
  }
  return out;
}

// "X3'" -> "X_{3}'"; the name's letter, its number, the prime.
std::string LatexName(const std::string& name) {
  const bool prime = !name.empty() && name.back() == '\'';
  // For "X12'" the length is 4 - 1 - 1 = 2, which gives "12" and so X_{12}'. The name must not be
  // empty, because substr throws when it starts past the end.
  const std::string number = name.substr(1, name.size() - 1 - (prime ? 1 : 0));
  return name.substr(0, 1) + "_{" + number + "}" + (prime ? "'" : "");
}

std::string LatexCell(const StepCell& cell) {
  std::string math;
  // Labels and the missing ratio return as finished text; names and numbers alone go on to the
  // pivot and drift marks. A name always ends with a dollar sign, on which the arrow in
  // LatexStepsText relies.
  switch (cell.Kind) {
    case CellKind::kEmpty:
      return {};
    case CellKind::kCjLabel:
      return "$c_j$";
    case CellKind::kCbLabel:
      return "$C_B$";
    case CellKind::kXbLabel:
      return "$X_B$";
    case CellKind::kBLabel:
      return "$b$";
    case CellKind::kThetaLabel:
      return "$\\theta$";
    case CellKind::kSigmaLabel:
      return "检验数 $\\sigma_j$";
    case CellKind::kDualRatioLabel:
      return "比值 $|\\sigma_j / a_{rj}|$";
    case CellKind::kNoRatio:
      return "---";
    case CellKind::kName:
      math = LatexName(cell.Text);
      break;
    case CellKind::kNumber:
      math = LatexNumber(cell.Text);
      break;
  }
  // The box is drawn before the star is added, so the star stands outside it as a superscript.
  if (cell.Pivot) math = "\\boxed{" + math + "}";
  if (cell.Drift) math += "^{*}";
  return "$" + math + "$";
}

template <typename Each>
void ForEachTable(const StepRecord& record, const ExactReplay* replay, NumberMode mode,
                  const NumberFormat& format, Each each) {
  for (int32_t s = 0; s < static_cast<int32_t>(record.Steps.size()); ++s) {
    // The table is a temporary that lives until the callback returns, so the callback must not
    // keep a reference to it.
    each(BuildStepTable(record, replay, s, mode, format));
  }
}

}  // namespace

std::string PivotListText(const StepRecord& record) {
  std::string out;
  for (const PivotMark& mark : record.Pivots) {
    switch (mark.Kind) {
      case PivotMarkKind::kPivot:
      case PivotMarkKind::kDrive:
        out += mark.Kind == PivotMarkKind::kPivot ? "pivot (" : "drive (";
        out += std::to_string(mark.Column) + "," + std::to_string(mark.Row) + ")\n";
        break;
      case PivotMarkKind::kPhaseTwo:
        out += "phase 2\n";
        break;
      case PivotMarkKind::kDualPivot:
        out += "dual (" + std::to_string(mark.Column) + "," + std::to_string(mark.Row) + ")\n";
        break;
    }
  }
  // This count comes from the record and is not a tally of the lines above, among which "phase 2"
  // is no pivot.
  out += "PivotCount " + std::to_string(record.PivotCount) + "\n";
  return out;
}

std::string PlainStepsText(const StepRecord& record, const ExactReplay* replay, NumberMode mode,
                           const NumberFormat& format) {
  std::string out;
  for (const std::string& note : SequenceNotes(record, replay, mode)) out += note + "\n";
  ForEachTable(record, replay, mode, format, [&out](const StepTable& table) {
    out += "\n";
    AppendPlainTable(table, out);
  });
  return out;
}

// Takes the bare cell text, without pivot brackets or drift stars, so that a pasted number stays a
// number. Label rows are written cell by cell like the others, which keeps the columns in place;
// the notes are left out.
std::string TabSeparatedText(const StepTable& table) {
  std::string out = table.Title + "\n";
  for (const auto& row : table.Cells) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out += '\t';
      out += row[c].Text;
    }
    out += "\n";
  }
  return out;
}

std::string HtmlStepsText(const StepRecord& record, const ExactReplay* replay, NumberMode mode,
                          const NumberFormat& format) {
  // The class names must match those given to the cells below. A pivot cell can also be entering
  // and leaving; the rules have equal weight and the later one wins, so .pivot must stay behind
  // those two to show its own background.
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>单纯形表</title>\n<style>\n"
      "body { font-family: sans-serif; }\n"
      "table { border-collapse: collapse; margin: 0.5em 0 1.5em 0; }\n"
      "td, th { border: 1px solid #888; padding: 2px 8px; text-align: right; }\n"
      "th { background: #eee; text-align: center; }\n"
      "td.label { text-align: center; }\n"
      ".entering { background: #e3f0ff; }\n"
      ".leaving { background: #fff0d8; }\n"
      ".pivot { background: #ffd54f; font-weight: bold; outline: 2px solid #c00; }\n"
      ".drift { color: #c00; }\n"
      "</style>\n</head>\n<body>\n<h1>单纯形表</h1>\n";
  for (const std::string& note : SequenceNotes(record, replay, mode)) {
    out += "<p>" + HtmlEscape(note) + "</p>\n";
  }
  ForEachTable(record, replay, mode, format, [&out](const StepTable& table) {
    out += "<h2>" + HtmlEscape(table.Title) + "</h2>\n";
    for (const std::string& note : table.Notes) out += "<p>" + HtmlEscape(note) + "</p>\n";
    out += "<table>\n";
    for (size_t r = 0; r < table.Cells.size(); ++r) {
      const auto& row = table.Cells[r];
      const bool label_row = IsLabelRow(row);
      out += "<tr>";
      for (size_t c = 0; c < row.size(); ++c) {
        const StepCell& cell = row[c];
        // The first cell is written with colspan 3; writing these two as well would push the rest
        // of the row two columns to the right.
        if (label_row && c == 1) continue;  // the σ label spans three cells
        if (label_row && c == 2) continue;
        const bool head = r == 1 || cell.Kind == CellKind::kCjLabel;
        std::string classes;
        if (cell.Entering) classes += " entering";
        if (cell.Leaving) classes += " leaving";
        if (cell.Pivot) classes += " pivot";
        if (cell.Drift) classes += " drift";
        if (cell.Kind == CellKind::kName || cell.Kind == CellKind::kNoRatio ||
            cell.Kind == CellKind::kSigmaLabel || cell.Kind == CellKind::kDualRatioLabel) {
          classes += " label";
        }
        out += head ? "<th" : "<td";
        if (label_row && c == 0) out += " colspan=\"3\"";
        if (!classes.empty()) {
          out += " class=\"";
          // Each class was added with a space before it; copying from position 1 drops the first
          // one, so " entering pivot" becomes "entering pivot".
          out.append(classes, 1);
          out += '"';
        }
        out += '>';
        out += HtmlCellText(cell);
        out += head ? "</th>" : "</td>";
      }
      out += "</tr>\n";
    }
    out += "</table>\n";
  });
  out += "</body>\n</html>\n";
  return out;
}

std::string LatexStepsText(const StepRecord& record, const ExactReplay* replay, NumberMode mode,
                           const NumberFormat& format) {
  std::string out =
      "\\documentclass[UTF8]{ctexart}\n\\usepackage{amsmath}\n"
      "\\usepackage[margin=2cm]{geometry}\n\\begin{document}\n"
      "\\section*{单纯形表}\n";
  for (const std::string& note : SequenceNotes(record, replay, mode)) {
    out += LatexText(note) + "\n\n";
  }
  ForEachTable(record, replay, mode, format, [&out](const StepTable& table) {
    out += "\\subsection*{" + LatexText(table.Title) + "}\n";
    for (const std::string& note : table.Notes) out += LatexText(note) + "\n\n";
    const size_t width = table.Cells.front().size();
    // Three columns on the left and the ratio column on the right leave width - 4 between the
    // rules: a width of 9 gives ccc|ccccc|c. The subtraction is unsigned, so the width must be at
    // least 4.
    out += "\\begin{center}\n\\begin{tabular}{ccc|" + std::string(width - 4, 'c') + "|c}\n";
    for (size_t r = 0; r < table.Cells.size(); ++r) {
      const auto& row = table.Cells[r];
      const bool label_row = IsLabelRow(row);
      // Rules go below the c_j row, below the headings and above the σ row; the dual ratio row
      // gets none of its own.
      if (r == 1 || r == 2 || row[0].Kind == CellKind::kSigmaLabel) out += "\\hline\n";
      for (size_t c = 0; c < width; ++c) {
        // Skipped together with their separators, because \multicolumn already fills three
        // columns. At width 9 a label row has 7 cells and 6 separators.
        if (label_row && (c == 1 || c == 2)) continue;
        if (c > 0) out += " & ";
        std::string cell = LatexCell(row[c]);
        // \multicolumn replaces the column format it spans, so the vertical rule after the b
        // column has to be given again.
        if (label_row && c == 0) cell = "\\multicolumn{3}{c|}{" + cell + "}";
        // Inserted before the closing dollar sign, so the arrow stays in math mode: $X_{2}$
        // becomes $X_{2}\downarrow$.
        if (r == 1 && row[c].Entering) cell.insert(cell.size() - 1, "\\downarrow");
        // The leaving row's arrow goes behind the last cell in math mode of its own, as that cell
        // may be empty or a plain dash.
        if (c + 1 == width && row[c].Leaving) cell += " $\\leftarrow$";
        out += cell;
      }
      out += " \\\\\n";
    }
    out += "\\end{tabular}\n\\end{center}\n\n";
  });
  out += "\\end{document}\n";
  return out;
}

}  // namespace tarnel
