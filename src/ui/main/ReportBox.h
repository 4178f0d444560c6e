// The report box Memo1: a read-only text box of whole report lines that wrap
// at its width. A line wider than the box breaks between terms, never inside
// a number or a variable name: such a line is shown with zero-width break
// marks (ReportBreaks.h) at the places it may break. Lines that fit are
// shown exactly as they are; the marks are never copied, and Lines() gives
// the report without them.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <vector>

namespace tarnel {

class ReportBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit ReportBox(QWidget* parent = nullptr);

  // Replaces the whole content with these lines.
  void SetLines(const QStringList& lines);
  [[nodiscard]] const QStringList& Lines() const { return lines_; }

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Shows the lines, marking every one that is wider than the box or was
  // marked before; false when nothing needed a (new) mark and the text was
  // already shown.
  bool Render(bool always);
  [[nodiscard]] bool Fits(const QString& line, qreal width) const;

  QStringList lines_;
  std::vector<bool> marked_;
};

}  // namespace tarnel
