#include "ui/graph/GraphExport.h"

#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace tarnel {

GraphFileKind GraphFileKindOf(const QString& path) {
  if (path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) return GraphFileKind::kPng;
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) return GraphFileKind::kSvg;
  return GraphFileKind::kUnknown;
}

QImage RenderGraphImage(const GraphPicture& picture, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintGraph(painter, QRectF(QPointF(0, 0), QSizeF(size)), picture);
  painter.end();
  return image;
}

bool WriteGraphFile(const GraphPicture& picture, const QString& path, QSize size) {
  const GraphFileKind kind = GraphFileKindOf(path);
  if (kind == GraphFileKind::kUnknown) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (kind == GraphFileKind::kPng) {
    if (!RenderGraphImage(picture, size).save(&file, "PNG")) {
      file.cancelWriting();
      return false;
    }
  } else {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QStringLiteral("图解法"));
    QPainter painter;
    if (!painter.begin(&svg)) {
      file.cancelWriting();
      return false;
    }
    PaintGraph(painter, QRectF(QPointF(0, 0), QSizeF(size)), picture);
    painter.end();
  }
  return file.commit();
}

}  // namespace tarnel
