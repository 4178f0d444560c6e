#include "ui/output/ReportBreaks.h"

namespace tarnel {
namespace {

bool IsAscii(QChar c) { return c.unicode() < 0x80; }

// Punctuation that belongs to the text before it.
bool Closes(QChar c) {
  return c == QChar(u'，') || c == QChar(u'：') || c == QChar(u'）') || c == QChar(u'。');
}

}  // namespace

bool ReportBreakBefore(const QString& line, qsizetype k) {
  if (k <= 0 || k >= line.size()) return false;
  const QChar a = line.at(k - 1);
  const QChar b = line.at(k);
  if (b.isLowSurrogate()) return false;
  // Before a run of spaces: the spaces go with the term they lead to, so a
  // continued line keeps its columns.
  if (b == QLatin1Char(' ')) return a != QLatin1Char(' ');
  if (a == QLatin1Char(' ')) return false;
  if (b == QLatin1Char('+') || b == QLatin1Char('-')) {
    // The sign of a term, unless it is an exponent's ("1E-5"), a right-hand
    // side's ("<=-3") or a value's in the solution ("(-2").
    const QString inside = QStringLiteral("Ee=<>(+-");
    return !inside.contains(a);
  }
  if (Closes(b)) return false;
  // Chinese text breaks between characters; a name or number next to it
  // stays whole.
  return !IsAscii(a) || !IsAscii(b);
}

QString WithBreakMarks(const QString& line) {
  QString marked;
  marked.reserve(line.size() + line.size() / 4);
  for (qsizetype k = 0; k < line.size(); ++k) {
    if (ReportBreakBefore(line, k)) marked += QChar(kBreakMark);
    marked += line.at(k);
  }
  return marked;
}

QString WithoutBreakMarks(QString text) {
  text.remove(QChar(kBreakMark));
  return text;
}

}  // namespace tarnel
