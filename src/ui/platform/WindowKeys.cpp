#include "ui/platform/WindowKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace tarnel {
namespace {

// Closes its window on an Esc that no control of the window took: a key
// press the focus control leaves unaccepted goes on to its parents, as a
// dialog's own Esc does.
class EscapeCloses : public QObject {
 public:
  explicit EscapeCloses(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
        window_.close();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget& window_;
};

}  // namespace

void CloseOnEscape(QWidget& window) { new EscapeCloses(window); }

QPushButton* MakeCloseButton(QWidget& window) {
  auto* close = new QPushButton(QStringLiteral("关闭"), &window);
  close->setObjectName(QStringLiteral("CloseButton"));
  QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);
  return close;
}

}  // namespace tarnel
