/*
 * Keeps an editor open on the current cell of a table while it has the focus. Focus arriving, a
 * mouse release and a change of current cell each lead to an editor; the first two go through
 * OpenCurrentEditor, which does nothing if one is already open. Tab is taken from the table and
 * handled by walking the window's focus chain.
 */
#include "ui/platform/controls/CellEditView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>

#include "ui/platform/controls/CellEditDelegate.h"

namespace tarnel {

CellEditView::CellEditView(QWidget* parent)
    : QTableView(parent), delegate_(new CellEditDelegate(this)) {
  setItemDelegate(delegate_);
  setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setTabKeyNavigation(false);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setCornerButtonEnabled(false);
  setWordWrap(false);
  horizontalHeader()->setSectionsClickable(false);
  verticalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setHighlightSections(false);
}

void CellEditView::SelectIndex(const QModelIndex& index) {
  if (!index.isValid()) return;
  // ClearAndSelect drops any earlier block, leaving this cell as the whole selection.
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index);
}

void CellEditView::FocusCurrentCell() {
  QWidget* focus = QApplication::focusWidget();
  // With the focus already inside, setFocus might bring no focusInEvent, so the editor is opened
  // directly; otherwise focusInEvent opens it.
  if (focus == this || (focus != nullptr && isAncestorOf(focus))) {
    OpenCurrentEditor();
    return;
  }
  setFocus(Qt::OtherFocusReason);
}

void CellEditView::FocusNeighbour(bool forward) {
  QWidget* candidate = this;
  for (;;) {
    candidate = forward ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
    // The focus chain is a ring: coming back to this control means no other one qualifies, and the
    // focus stays put.
    if (candidate == this || candidate == nullptr) return;
    // Editors, headers and the viewport are descendants, so they are passed over.
    if (isAncestorOf(candidate) || candidate->window() != window()) continue;
    if (!candidate->isVisible() || !candidate->isEnabled()) continue;
    if (!(candidate->focusPolicy() & Qt::TabFocus)) continue;
    if (candidate->focusProxy() != nullptr) continue;
    candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return;
  }
}

void CellEditView::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  // A click opens the editor of the clicked cell once the press has moved
  // the current cell; every other way in opens the current cell at once.
  if (event->reason() != Qt::MouseFocusReason) OpenCurrentEditor();
}

void CellEditView::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  if (hasFocus()) OpenCurrentEditor();
}

void CellEditView::OpenCurrentEditor() {
  if (state() == QAbstractItemView::EditingState || !isVisible()) return;
  const QModelIndex current = currentIndex();
  // Read-only cells are left alone, as edit() would fail on them.
  if (current.isValid() && (current.flags() & Qt::ItemIsEditable)) edit(current);
}

}  // namespace tarnel
