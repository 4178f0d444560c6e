/*
 * Turns a graph picture into an image or into the bytes of a PNG or SVG file, using the same
 * PaintGraph for both. WriteGraphFile picks the format from the name, encodes into memory and only
 * then replaces the target, so an encoding failure returns before the file is touched.
 */
#include "ui/graph/GraphExport.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdint>
#include <span>

#include "core/files/FileAccess.h"

namespace tarnel {

GraphFileKind GraphFileKindOf(const QString& path) {
  // Only the ending counts: "a.PNG" is PNG, "a.png.txt" is unknown.
  if (path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) return GraphFileKind::kPng;
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) return GraphFileKind::kSvg;
  return GraphFileKind::kUnknown;
}

QImage RenderGraphImage(const GraphPicture& picture, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it must be filled before painting.
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintGraph(painter, QRectF(QPointF(0, 0), QSizeF(size)), picture);
  painter.end();
  return image;
}

FileResult WriteGraphFile(const GraphPicture& picture, const QString& path, QSize size) {
  const GraphFileKind kind = GraphFileKindOf(path);
  if (kind == GraphFileKind::kUnknown)
    return FileResult::Failure("the name ends in neither .png nor .svg");
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (kind == GraphFileKind::kPng) {
    if (!RenderGraphImage(picture, size).save(&buffer, "PNG")) {
      return FileResult::Failure("cannot encode the picture as PNG");
    }
  } else {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    // Matches the size, so one painter unit is one unit of the SVG and both formats get the same
    // layout.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QStringLiteral("图解法"));
    QPainter painter;
    if (!painter.begin(&svg)) return FileResult::Failure("cannot draw the picture as SVG");
    PaintGraph(painter, QRectF(QPointF(0, 0), QSizeF(size)), picture);
    // The generator completes its document when painting ends, so this must come before the buffer
    // is closed and its bytes are written.
    painter.end();
  }
  buffer.close();
  // The same writer as every other file the program saves, so a link, a
  // read-only file or a device at the name is treated the same way.
  return ReplaceFileContents(QFile::encodeName(path).toStdString(),
                             std::span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                       static_cast<size_t>(bytes.size())));
}

}  // namespace tarnel
