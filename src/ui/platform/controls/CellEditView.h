// Common behaviour of the grid controls: the current cell always shows its
// editor while the control has the focus, typed text is stored as it is typed
// (CellEditDelegate), Tab moves to the next control of the window, and a
// one-cell selection also makes that cell the current cell.
//
// Blocks of cells, as in a spreadsheet (CellEditViewBlock.cpp): a block is
// selected with the mouse or Shift+arrows; Ctrl+C copies it (tab-separated
// lines), Delete empties its cells, and Ctrl+V writes a tab- or
// comma-separated block from the clipboard at the current cell, clipped to
// the control. Only the texts are written, exactly as pasted: whatever checks
// the cells' texts later checks them as if typed. A one-cell selection, and a
// clipboard text of one cell on one line, are left to the cell's editor
// (copy, delete and paste within its text).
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

  // Handles a block key (copy, paste, delete, Shift+arrow) that arrived in
  // the control or one of its editors; false when the key is not one, or is
  // left to the editor.
  bool BlockKey(QKeyEvent* event);

  // The selected block as clipboard text (tab-separated, "\n" after each row).
  [[nodiscard]] QString SelectedBlockText() const;
  // Writes a clipboard text at the current cell, clipped to the control, and
  // selects the cells written. False (nothing written) when the text is one
  // cell on one line or there is no current cell.
  bool PasteBlock(const QString& text);
  // Empties every editable selected cell.
  void ClearSelectedCells();

  // Whether a comma separates pasted cells (when the text has no tab); false
  // where the comma is the decimal symbol.
  void SetCommaSeparates(bool separates) { comma_separates_ = separates; }

 protected:
  // Brackets the writes of a paste or a clear; after them, CellsWritten gets
  // every cell written. The defaults do nothing.
  virtual void BeginBlockWrite() {}
  virtual void EndBlockWrite() {}
  virtual void CellsWritten(const QModelIndexList& /*cells*/) {}

  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void OpenCurrentEditor();

  [[nodiscard]] int SelectedCellCount() const;
  void WriteCells(const QModelIndexList& cells, const QStringList& texts);

  CellEditDelegate* delegate_;
  bool comma_separates_ = true;
  QPersistentModelIndex drag_anchor_;  // the cell a left-button press went down on
};

}  // namespace tarnel
