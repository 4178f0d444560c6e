// The About box: product name, version and a credit line beside the
// program's icon. Any click inside it closes it, and so do Enter and Space
// (the keys that press a dialog's button); Esc does not (it has no cancel
// button), the close box does.
#pragma once

#include <QDialog>

class QKeyEvent;
class QMouseEvent;

namespace tarnel {

class TAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TAbout(QWidget* parent = nullptr);

 protected:
  // Clicks on the labels, the picture and the panel reach the window too,
  // so one handler closes the box for all of them.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace tarnel
