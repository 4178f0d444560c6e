// The frame of the windows that show one text of the core's: a read-only,
// unwrapped text box in the report font, "复制" (copies the whole text) and
// "关闭", Esc closes. Not modal; deleted when closed. The window says when
// the text for the current model is complete (Finished).
//
// Components: the text box (named by the window), CopyButton, CloseButton.
#pragma once

#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace tarnel {

class TextReportWindow : public QWidget {
  Q_OBJECT

 public:
  // text_name: the object name of the text box.
  TextReportWindow(const QString& object_name, const QString& title, const QString& text_name,
                   QWidget* parent);

  // The text shown, as "复制" copies it.
  [[nodiscard]] QString Text() const;

 signals:
  // The whole text for the current model is on screen.
  void Finished();

 protected:
  // Puts text; complete texts enable "复制" and are announced by Finished,
  // a text standing in for one still computed does neither.
  void ShowText(const QString& text, bool complete);

 private:
  void CopyText();

  QPlainTextEdit* text_ = nullptr;
  QPushButton* copy_ = nullptr;
};

}  // namespace tarnel
