// Where a report line may break when it is wider than its page or box: only
// between terms (before the sign of a term, before a run of spaces, after
// "，" or "：", between Chinese characters), never inside a number ("1.5E-20") or a
// variable name ("X12"), so a broken line never shows part of a value as if
// it were the value.
#pragma once

#include <QString>

namespace tarnel {

// True when the line may break between line[k - 1] and line[k] (0 < k < size).
[[nodiscard]] bool ReportBreakBefore(const QString& line, qsizetype k);

// The zero-width space that marks a break in a text box; it is never part
// of the report's text (copies and files leave it out).
inline constexpr char16_t kBreakMark = u'\u200B';

// The line with a break mark at each place it may break.
[[nodiscard]] QString WithBreakMarks(const QString& line);

// The text without break marks.
[[nodiscard]] QString WithoutBreakMarks(QString text);

}  // namespace tarnel
