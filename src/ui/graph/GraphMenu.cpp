/*
 * Keeps a menu item in step with the current model and manages the graph window behind it.
 * ReportShown updates the item and then an open window; Open creates the window if there is none
 * and refreshes it before showing it.
 */
#include "ui/graph/GraphMenu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "ui/graph/GraphWindow.h"

namespace tarnel {
namespace {

const QString kOnlyTwoVariables = QStringLiteral("图解法只适用于恰有两个变量的模型");

}  // namespace

GraphItem::GraphItem(QWidget& owner, QMenu& menu, AppState& app, Dialogs& dialogs)
    : QObject(&owner), owner_(owner), app_(app), dialogs_(dialogs) {
  item_ = new QAction(QStringLiteral("图解法"), &owner);
  item_->setObjectName(QStringLiteral("GraphItem"));
  menu.addAction(item_);
  // Menus do not show their items' tooltips by default, and the reason for a disabled item is
  // given there.
  menu.setToolTipsVisible(true);
  Update(false);
  connect(item_, &QAction::triggered, this, &GraphItem::Open);
}

void GraphItem::Update(bool model_shown) {
  const bool drawable = model_shown && app_.Store.VarCount == 2;
  item_->setEnabled(drawable);
  const QString why = drawable ? QString() : kOnlyTwoVariables;
  item_->setToolTip(why.isEmpty() ? item_->text() : why);
  item_->setStatusTip(why);
}

void GraphItem::Open() {
  if (app_.Store.VarCount != 2) return;
  // The QPointer turns null when the window is destroyed, so a new one is then made.
  if (window_.isNull()) window_ = new GraphWindow(app_, dialogs_, &owner_);
  window_->Refresh();
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void GraphItem::ReportShown() {
  Update(true);
  // A hidden window needs no redraw here, as Open refreshes it before showing it again.
  if (window_.isNull() || !window_->isVisible()) return;
  if (app_.Store.VarCount == 2) {
    window_->Refresh();
  } else {
    window_->close();
  }
}

}  // namespace tarnel
