// The font of the report box and the small windows: "宋体" at 12 pixels,
// where an ASCII character fills one character cell and a Chinese character
// or full-width mark exactly two, so the report's columns line up.
#pragma once

#include <QFont>

namespace tarnel {

inline constexpr int kReportFontPixels = 12;

// "宋体" when installed; otherwise the first installed CJK font that keeps
// the one-cell / two-cell rule at 12 pixels ("WenQuanYi Zen Hei Mono" on
// Debian); otherwise the best we have.
[[nodiscard]] QFont ReportFont();

// True when, in this font, every ASCII character tried takes the same
// advance and a Chinese character and a full-width comma exactly twice that.
[[nodiscard]] bool KeepsCellWidths(const QFont& font);

}  // namespace tarnel
