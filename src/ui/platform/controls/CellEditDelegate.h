// Cell editor of the grid controls. Every keystroke is written into the model
// at once, so code that reads the cells while an editor is open reads what the
// user sees. A cell with a pick list gets an editable combo box (drop-down
// button, free typing still possible); any other cell a plain line edit.
// Esc in an editor gives the cell back the text it had when the editor
// opened, and goes no further (the window's cancel button is not pressed).
#pragma once

#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

namespace tarnel {

class CellEditView;

class CellEditDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit CellEditDelegate(CellEditView* view);

  // Asked each time an editor opens; an empty list gives a plain line edit.
  std::function<QStringList(const QModelIndex&)> PickList;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

 signals:
  // The user changed the editor's text (typing or picking from the list).
  void CellEdited(QWidget* editor);

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void OnUserEdit(QWidget* editor);
  // Esc: the cell gets back the text it had when the editor opened.
  void RevertEdit(QWidget* editor);

  CellEditView* view_;
};

// The text an editor made by CellEditDelegate currently shows.
[[nodiscard]] QString EditorText(const QWidget* editor);

}  // namespace tarnel
