/*
 * Wraps one read-only text box in a window of its own. A subclass hands its text to ShowText,
 * which replaces the whole content, sets whether it can be copied and emits Finished last, so a
 * slot on that signal already reads the new text through Text.
 */
#include "ui/shared/TextReportWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/platform/WindowKeys.h"
#include "ui/shared/ReportFont.h"

namespace tarnel {

TextReportWindow::TextReportWindow(const QString& object_name, const QString& title,
                                   const QString& text_name, QWidget* parent)
    : QWidget(parent, Qt::Window) {
  setObjectName(object_name);
  setWindowTitle(title);
  // Closing frees the object, so a pointer kept elsewhere has to be cleared when the window is
  // destroyed.
  setAttribute(Qt::WA_DeleteOnClose);

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(text_name);
  text_->setReadOnly(true);
  text_->setUndoRedoEnabled(false);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setFont(ReportFont());

  copy_ = new QPushButton(QStringLiteral("复制"), this);
  copy_->setObjectName(QStringLiteral("CopyButton"));
  connect(copy_, &QPushButton::clicked, this, &TextReportWindow::CopyText);
  CloseOnEscape(*this);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(copy_);
  buttons->addWidget(MakeCloseButton(*this));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addLayout(buttons);
}

QString TextReportWindow::Text() const { return text_->toPlainText(); }

void TextReportWindow::ShowText(const QString& text, bool complete) {
  text_->setPlainText(text);
  copy_->setEnabled(complete);
  // Emitted again for each complete text, not just for the first one.
  if (complete) emit Finished();
}

void TextReportWindow::CopyText() { QGuiApplication::clipboard()->setText(text_->toPlainText()); }

}  // namespace tarnel
