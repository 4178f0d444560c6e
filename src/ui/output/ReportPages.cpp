#include "ui/output/ReportPages.h"

#include <QFontMetricsF>
#include <QHash>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "ui/output/ReportBreaks.h"

namespace tarnel {
namespace {

constexpr double kPrintPointSize = 9.0;
constexpr double kPdfMarginMillimetres = 15.0;
// Lines kept free between the last line of text and the page number.
constexpr int kFooterLines = 2;

// Breaks one report line into pieces no wider than width, between terms
// (ReportBreakBefore); only a single term wider than the page is cut where
// the page ends. Advances are summed character by character: the report
// font gives every character a whole number of cells, so the sum is exactly
// what drawText takes.
class LineBreaker {
 public:
  LineBreaker(const QFontMetricsF& metrics, qreal width) : metrics_(metrics), width_(width) {}

  void Break(const QString& line, QStringList& pieces) {
    if (line.isEmpty()) {
      pieces << QString();
      return;
    }
    qsizetype start = 0;
    qreal used = 0;
    qsizetype last_break = -1;  // the last place after start the line may break
    qreal used_before_break = 0;
    for (qsizetype k = 0; k < line.size(); ++k) {
      // A surrogate pair stays together.
      const qsizetype length = line.at(k).isHighSurrogate() && k + 1 < line.size() ? 2 : 1;
      const qreal advance = Advance(line.mid(k, length));
      if (k > start && ReportBreakBefore(line, k)) {
        last_break = k;
        used_before_break = used;
      }
      if (used + advance > width_ && k > start) {
        // Back to the last break between terms, or cut a term wider than the page.
        const qsizetype end = last_break > start ? last_break : k;
        pieces << line.mid(start, end - start);
        used = end == k ? 0 : used - used_before_break;
        start = end;
        last_break = -1;
      }
      used += advance;
      k += length - 1;
    }
    pieces << line.mid(start);
  }

 private:
  qreal Advance(const QString& character) {
    const auto found = advances_.constFind(character);
    if (found != advances_.constEnd()) return *found;
    const qreal advance = metrics_.horizontalAdvance(character);
    advances_.insert(character, advance);
    return advance;
  }

  const QFontMetricsF& metrics_;
  qreal width_;
  QHash<QString, qreal> advances_;
};

}  // namespace

QFont ReportPrintFont(const QFont& screen_font) {
  QFont font = screen_font;
  font.setPointSizeF(kPrintPointSize);
  return font;
}

bool PaintReportPages(QPagedPaintDevice& device, const QStringList& lines, const QFont& font) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  painter.setFont(font);
  const QFontMetricsF metrics(painter.font(), &device);
  const qreal width = device.width();
  const qreal line_height = metrics.lineSpacing();
  const int per_page =
      std::max(1, static_cast<int>(std::floor(device.height() / line_height)) - kFooterLines);

  QStringList rows;
  LineBreaker breaker(metrics, width);
  for (const QString& line : lines) breaker.Break(line, rows);
  const int pages = std::max<int>(1, static_cast<int>((rows.size() + per_page - 1) / per_page));

  for (int page = 0; page < pages; ++page) {
    if (page > 0) device.newPage();
    const qsizetype first = static_cast<qsizetype>(page) * per_page;
    const qsizetype last = std::min<qsizetype>(rows.size(), first + per_page);
    for (qsizetype r = first; r < last; ++r) {
      const qreal baseline = static_cast<qreal>(r - first) * line_height + metrics.ascent();
      painter.drawText(QPointF(0, baseline), rows.at(r));
    }
    const QString number = QStringLiteral("第 %1 页，共 %2 页").arg(page + 1).arg(pages);
    const QRectF foot(0, device.height() - line_height, width, line_height);
    painter.drawText(foot, Qt::AlignHCenter | Qt::AlignBottom, number);
  }
  return painter.end();
}

bool WriteReportPdf(const QString& path, const QStringList& lines, const QFont& font,
                    const QString& title) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  {
    QPdfWriter writer(&file);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Tarnel"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kPdfMarginMillimetres, kPdfMarginMillimetres,
                                               kPdfMarginMillimetres, kPdfMarginMillimetres),
                                     QPageLayout::Millimeter));
    if (!PaintReportPages(writer, lines, font)) {
      file.cancelWriting();
      return false;
    }
  }
  return file.commit();
}

bool WriteReportText(const QString& path, const QStringList& lines) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray text;
  for (const QString& line : lines) {
    text += line.toUtf8();
    text += '\n';
  }
  if (file.write(text) != text.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace tarnel
