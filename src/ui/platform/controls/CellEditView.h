// Common behaviour of the grid controls: the current cell always shows its
// editor while the control has the focus, typed text is stored as it is typed
// (CellEditDelegate), Tab moves to the next control of the window, and a
// one-cell selection also makes that cell the current cell.
#pragma once

#include <QTableView>

namespace tarnel {

class CellEditDelegate;

class CellEditView : public QTableView {
  Q_OBJECT

 public:
  explicit CellEditView(QWidget* parent = nullptr);

  // Selects the one cell and makes it current (scrolled into view).
  void SelectIndex(const QModelIndex& index);

  // Gives the focus to the control (its current cell's editor), unless it
  // already holds it.
  void FocusCurrentCell();

  // Moves the focus to the next (or previous) control of the window that
  // takes the focus by Tab, skipping this control's own editors.
  void FocusNeighbour(bool forward);

  // Moves the current cell for a navigation key that arrived in an editor.
  void NavigationKey(QKeyEvent* event) { QTableView::keyPressEvent(event); }

  [[nodiscard]] CellEditDelegate* CellDelegate() const { return delegate_; }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void OpenCurrentEditor();

  CellEditDelegate* delegate_;
};

}  // namespace tarnel
