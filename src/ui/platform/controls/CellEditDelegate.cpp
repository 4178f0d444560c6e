#include "ui/platform/controls/CellEditDelegate.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "ui/platform/controls/CellEditView.h"

namespace tarnel {
namespace {

// The dynamic property that keeps a cell's text as it was when its editor
// opened (the model follows every keystroke, so it no longer has it).
constexpr char kOpeningText[] = "tarnelOpeningText";

void RememberOpeningText(QWidget* editor, const QModelIndex& index) {
  editor->setProperty(kOpeningText, index.data(Qt::EditRole).toString());
}

// The first click into a freshly opened editor (the current cell clicked
// again) keeps the whole text selected, as a cell entered any other way
// has it, so that typing replaces the text instead of appending to it.
// Once the user has typed or clicked there, clicks place the caret.
class EnteringClickFilter : public QObject {
 public:
  explicit EnteringClickFilter(QLineEdit* edit) : QObject(edit), edit_(edit) {
    edit->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object != edit_ || !fresh_) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        fresh_ = false;
        edit_->setFocus(Qt::MouseFocusReason);
        edit_->selectAll();
        return true;
      case QEvent::KeyPress:
      case QEvent::InputMethod:
      case QEvent::MouseButtonDblClick:
        fresh_ = false;
        return false;
      default:
        return false;
    }
  }

 private:
  QLineEdit* edit_;
  bool fresh_ = true;
};

}  // namespace

CellEditDelegate::CellEditDelegate(CellEditView* view) : QStyledItemDelegate(view), view_(view) {}

QWidget* CellEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                        const QModelIndex& index) const {
  const QStringList items = PickList ? PickList(index) : QStringList();
  auto* self = const_cast<CellEditDelegate*>(this);
  if (!items.isEmpty()) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFrame(false);
    combo->addItems(items);
    combo->setCompleter(nullptr);  // the typed text must stay exactly as typed
    connect(combo->lineEdit(), &QLineEdit::textEdited, self,
            [self, combo] { self->OnUserEdit(combo); });
    connect(combo, &QComboBox::activated, self, [self, combo] { self->OnUserEdit(combo); });
    new EnteringClickFilter(combo->lineEdit());
    RememberOpeningText(combo, index);
    return combo;
  }
  auto* edit = new QLineEdit(parent);
  edit->setFrame(false);
  connect(edit, &QLineEdit::textEdited, self, [self, edit] { self->OnUserEdit(edit); });
  new EnteringClickFilter(edit);
  RememberOpeningText(edit, index);
  return edit;
}

void CellEditDelegate::RevertEdit(QWidget* editor) {
  const QString opening = editor->property(kOpeningText).toString();
  if (EditorText(editor) != opening) {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      combo->setEditText(opening);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      edit->setText(opening);
    }
    emit commitData(editor);
    emit CellEdited(editor);
  }
  // As a freshly entered cell: typing replaces the text.
  if (auto* combo = qobject_cast<QComboBox*>(editor); combo != nullptr && combo->lineEdit()) {
    combo->lineEdit()->selectAll();
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->selectAll();
  }
}

void CellEditDelegate::OnUserEdit(QWidget* editor) {
  // A combo box that loses the focus re-selects the item matching its text
  // and reports that as a pick, after the view has already closed (hidden)
  // the editor: nothing was typed then.
  if (!editor->isVisible()) return;
  emit commitData(editor);
  emit CellEdited(editor);
}

void CellEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QString text = index.data(Qt::EditRole).toString();
  // The model echoes every keystroke back; rewriting an unchanged text would
  // move the caret to the end while the user types.
  if (EditorText(editor) == text) return;
  // A text replaced from outside is selected, as a freshly entered cell is,
  // so that typing replaces it.
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    combo->setEditText(text);
    if (combo->lineEdit() != nullptr) combo->lineEdit()->selectAll();
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(text);
    edit->selectAll();
  }
}

void CellEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
  model->setData(index, EditorText(editor), Qt::EditRole);
}

void CellEditDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex& /*index*/) const {
  editor->setGeometry(option.rect);
}

bool CellEditDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(object);
  if (editor != nullptr && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Copy, paste and delete of a block, and Shift+arrows, belong to the
    // control; what it leaves goes to the editor's own text.
    if (view_->BlockKey(key)) return true;
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
      // Tab leaves the control for the next one in the window, as in a dialog;
      // it does not walk through the cells.
      emit commitData(editor);
      const bool backwards =
          key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
      view_->FocusNeighbour(!backwards);
      return true;
    }
    const bool rowKey = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                        key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
    if (plain && rowKey && qobject_cast<QComboBox*>(editor) != nullptr) {
      // Up and Down move between rows, as in a plain cell; Alt+Down or F4
      // opens the pick list.
      view_->NavigationKey(key);
      return true;
    }
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
      // Esc takes back what was typed since the cell was entered, and only
      // that: it never reaches the window, whose cancel button would drop
      // every entry (the editor is open whenever the control has the focus).
      RevertEdit(editor);
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

QString EditorText(const QWidget* editor) {
  if (const auto* combo = qobject_cast<const QComboBox*>(editor)) return combo->currentText();
  if (const auto* edit = qobject_cast<const QLineEdit*>(editor)) return edit->text();
  return {};
}

}  // namespace tarnel
