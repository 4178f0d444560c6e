#include "ui/main/ReportBox.h"

#include <QFontMetricsF>
#include <QMimeData>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "ui/output/ReportBreaks.h"

namespace tarnel {

ReportBox::ReportBox(QWidget* parent) : QPlainTextEdit(parent) {}

void ReportBox::SetLines(const QStringList& lines) {
  lines_ = lines;
  marked_.assign(static_cast<size_t>(lines_.size()), false);
  Render(true);
}

bool ReportBox::Fits(const QString& line, qreal width) const {
  // The report font gives an ASCII character one cell and a Chinese one
  // two: an estimate by cells decides all but the lines near the edge,
  // which are measured (a 1000-variable line is never measured).
  const QFontMetricsF metrics(font());
  const qreal cell = metrics.horizontalAdvance(QLatin1Char('0'));
  qreal cells = 0;
  for (const QChar c : line) cells += c.unicode() < 0x80 ? 1 : 2;
  const qreal estimate = cells * cell;
  if (estimate < width * 0.8) return true;
  if (estimate > width * 1.25) return false;
  return metrics.horizontalAdvance(line) <= width;
}

bool ReportBox::Render(bool always) {
  const qreal width = viewport()->width() - 2 * document()->documentMargin() - cursorWidth();
  bool newly_marked = false;
  // A box not shown yet has no width of its own: showEvent decides.
  for (qsizetype i = 0; isVisible() && i < lines_.size(); ++i) {
    const auto k = static_cast<size_t>(i);
    if (!marked_[k] && !Fits(lines_.at(i), width)) {
      marked_[k] = true;
      newly_marked = true;
    }
  }
  if (!always && !newly_marked) return false;
  QString text;
  for (qsizetype i = 0; i < lines_.size(); ++i) {
    if (i > 0) text += QLatin1Char('\n');
    text += marked_[static_cast<size_t>(i)] ? WithBreakMarks(lines_.at(i)) : lines_.at(i);
  }
  const int scrolled = verticalScrollBar()->value();
  setPlainText(text);
  if (!always) verticalScrollBar()->setValue(scrolled);
  return true;
}

void ReportBox::showEvent(QShowEvent* event) {
  QPlainTextEdit::showEvent(event);
  Render(false);
}

void ReportBox::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  // Narrower: lines that fitted may not any more.
  if (event->size().width() < event->oldSize().width()) Render(false);
}

QMimeData* ReportBox::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  data->setText(WithoutBreakMarks(textCursor().selection().toPlainText()));
  return data;
}

}  // namespace tarnel
