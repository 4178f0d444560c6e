// Acts on a modal window that a test's next step is about to run with
// exec(): create a ModalWatch first, then trigger the step. The action runs
// on the first modal window that shows up. A modal window still open at the
// deadline is closed and fails the test, so no test hangs on a dialog.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace tarnel::testing {

class ModalWatch {
 public:
  explicit ModalWatch(std::function<void(QWidget*)> act, int deadlineMs = 5000)
      : act_(std::move(act)) {
    poll_.setInterval(10);
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    poll_.start();
    deadline_.setSingleShot(true);
    QObject::connect(&deadline_, &QTimer::timeout, [this] { Expire(); });
    deadline_.start(deadlineMs);
  }

  ModalWatch(const ModalWatch&) = delete;
  ModalWatch& operator=(const ModalWatch&) = delete;

  // The modal window the action ran on (null if none appeared or once it
  // has been destroyed).
  [[nodiscard]] QWidget* Seen() const { return seen_; }
  [[nodiscard]] bool Acted() const { return acted_; }

 private:
  void Poll() {
    if (acted_) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    acted_ = true;
    seen_ = modal;
    poll_.stop();
    act_(modal);
  }

  void Expire() {
    poll_.stop();
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    ADD_FAILURE() << "a modal window was still open at the deadline: "
                  << modal->metaObject()->className();
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  }

  std::function<void(QWidget*)> act_;
  QTimer poll_;
  QTimer deadline_;
  bool acted_ = false;
  QPointer<QWidget> seen_;
};

}  // namespace tarnel::testing
