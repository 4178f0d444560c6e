#include "ui/main/TAbout.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>

#include "ui/main/Pictures.h"
#include "ui/shared/ReportFont.h"

namespace tarnel {
namespace {

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->move(left, top);
  label->adjustSize();
  return label;
}

}  // namespace

TAbout::TAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("About"));
  setWindowTitle(QStringLiteral("关于"));
  setFont(ReportFont());
  setFixedSize(174, 77);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  // Inner and outer bevel both lowered: a sunken frame two pixels deep.
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setLineWidth(2);
  panel->setGeometry(24, 8, 43, 41);
  panel->setAutoFillBackground(true);
  QPalette white = panel->palette();
  white.setColor(QPalette::Window, Qt::white);
  panel->setPalette(white);

  auto* image = new QLabel(panel);
  image->setObjectName(QStringLiteral("Image1"));
  image->setGeometry(6, 4, 37, 37);
  image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Drawn for the density of the screen the box opens on.
  image->setPixmap(ProgramIconPixmap(kAboutIconSize, image->devicePixelRatioF()));

  AddLabel(this, "Label1", QStringLiteral("Tarnel "), 78, 12);
  AddLabel(this, "Label3", QStringLiteral("Version 1.0"), 80, 36);
  AddLabel(this, "Label2", QStringLiteral("Tarnel 开发组 编写"), 20, 58);
}

void TAbout::mousePressEvent(QMouseEvent* event) {
  pressed_ = true;
  event->accept();
}

void TAbout::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // A click is a press and a release inside the box.
  if (!pressed_) return;
  pressed_ = false;
  close();
}

void TAbout::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      // QDialog would reject on Esc; this box has no cancel button.
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // A keyboard user's click: the whole box acts as its one button.
      event->accept();
      close();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

}  // namespace tarnel
