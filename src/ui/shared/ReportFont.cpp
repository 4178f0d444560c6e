/*
 * Chooses a font by measuring it rather than trusting its name. ReportFont walks a ranked family
 * list, builds each installed one at the report's pixel size and takes the first that
 * KeepsCellWidths accepts; if none passes, it settles for a less exact one.
 */
#include "ui/shared/ReportFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

namespace tarnel {
namespace {

QFont FontOf(const QString& family) {
  QFont font(family);
  font.setPixelSize(kReportFontPixels);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

}  // namespace

bool KeepsCellWidths(const QFont& font) {
  const QFontMetricsF metrics(font);
  const qreal cell = metrics.horizontalAdvance(QLatin1Char('0'));
  // A zero cell would let glyphs without any advance pass the comparisons below. With a cell of 6,
  // narrow samples must measure exactly 6 and wide ones exactly 12.
  if (cell <= 0) return false;
  for (const QString& ascii : {QStringLiteral(" "), QStringLiteral("X"), QStringLiteral("i"),
                               QStringLiteral("W"), QStringLiteral("+"), QStringLiteral("=")}) {
    if (metrics.horizontalAdvance(ascii) != cell) return false;
  }
  for (const QString& wide : {QStringLiteral("数"), QStringLiteral("无"), QStringLiteral("，"),
                              QStringLiteral("："), QStringLiteral("（")}) {
    if (metrics.horizontalAdvance(wide) != 2 * cell) return false;
  }
  return true;
}

QFont ReportFont() {
  const QStringList candidates = {
      QStringLiteral("宋体"),
      QStringLiteral("SimSun"),
      QStringLiteral("NSimSun"),
      QStringLiteral("WenQuanYi Zen Hei Mono"),
      QStringLiteral("WenQuanYi Zen Hei Sharp"),
      QStringLiteral("Noto Sans Mono CJK SC"),
      QStringLiteral("Sarasa Mono SC"),
  };
  QStringList installed;
  for (const QString& family : candidates) {
    // QFont silently substitutes another font for a missing family, so measuring an uninstalled
    // name would test the wrong font.
    if (QFontDatabase::hasFamily(family)) installed << family;
  }
  for (const QString& family : installed) {
    const QFont font = FontOf(family);
    if (KeepsCellWidths(font)) return font;
  }
  if (!installed.isEmpty()) return FontOf(installed.constFirst());
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPixelSize(kReportFontPixels);
  return fixed;
}

}  // namespace tarnel
