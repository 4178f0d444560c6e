// The report on paper: the printed and PDF pages of the report lines, and
// the report as a plain UTF-8 text file.
//
// Pages use the report's own font at its size in points, so the columns of
// the model line up as they do on screen. A line wider than the page breaks
// at the page width and goes on in the next line; every page carries its
// number at the foot ("第 1 页，共 3 页").
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace tarnel {

// The report font for paper: the same family at the size it has on screen
// (12 pixels at 96 dots per inch are 9 points).
[[nodiscard]] QFont ReportPrintFont(const QFont& screen_font);

// Draws the lines on as many pages of the device as they need. False when
// the device cannot be painted on.
bool PaintReportPages(QPagedPaintDevice& device, const QStringList& lines, const QFont& font);

// Writes the pages as a PDF file (A4), replacing the file only once the whole
// document is written. title goes into the document's properties.
[[nodiscard]] bool WriteReportPdf(const QString& path, const QStringList& lines, const QFont& font,
                                  const QString& title);

// Writes the lines as UTF-8 text, each ending in a line feed, replacing the
// file only once everything is written.
[[nodiscard]] bool WriteReportText(const QString& path, const QStringList& lines);

}  // namespace tarnel
