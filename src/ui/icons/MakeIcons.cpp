// Build-time tool: writes the program icon for installation, drawn by the
// same code as the window icon: hicolor/<N>x<N>/apps/tarnel.png for every
// size of the icon theme, and hicolor/scalable/apps/tarnel.svg.
//
//   tarnel-make-icons OUTPUT_DIR
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QSvgGenerator>
#include <cstdio>

#include "ui/main/Pictures.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int kSvgSize = 32;  // the picture's own grid

// Returns false when the directory cannot be made or the image cannot be saved; a directory that
// already exists is no failure.
bool WritePng(const QString& root, int size) {
  // arg() replaces both places of %1, so size 48 gives hicolor/48x48/apps.
  const QString dir = root + QStringLiteral("/hicolor/%1x%1/apps").arg(size);
  if (!QDir().mkpath(dir)) return false;
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels; the fill also leaves the area outside the icon's rounded
  // corners transparent.
  image.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is saved.
    QPainter painter(&image);
    tarnel::PaintProgramIcon(painter, size);
  }
  return image.save(dir + QStringLiteral("/tarnel.png"), "PNG");
}

bool WriteSvg(const QString& root) {
  const QString dir = root + QStringLiteral("/hicolor/scalable/apps");
  if (!QDir().mkpath(dir)) return false;
  QSvgGenerator svg;
  svg.setFileName(dir + QStringLiteral("/tarnel.svg"));
  svg.setSize(QSize(kSvgSize, kSvgSize));
  // View box and size are equal, so one drawing unit is one unit of the file and PaintProgramIcon
  // scales by 32 / 32 = 1.
  svg.setViewBox(QRect(0, 0, kSvgSize, kSvgSize));
  svg.setTitle(QStringLiteral("Tarnel"));
  svg.setDescription(QStringLiteral("A feasible region with its optimal corner"));
  QPainter painter;
  // begin() opens the output file and fails when it cannot be written.
  if (!painter.begin(&svg)) return false;
  tarnel::PaintProgramIcon(painter, kSvgSize);
  return painter.end();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: tarnel-make-icons OUTPUT_DIR\n", stderr);
    // Exit code 2 means wrong usage, 1 a failed write.
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  for (const int size : kSizes) {
    if (!WritePng(root, size)) {
      std::fprintf(stderr, "cannot write the %d pixel icon\n", size);
      return 1;
    }
  }
  if (!WriteSvg(root)) {
    std::fputs("cannot write the scalable icon\n", stderr);
    return 1;
  }
  return 0;
}
