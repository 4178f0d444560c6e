#include "ui/graph/GraphMenu.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <memory>

#include "ui/graph/GraphWindow.h"
#include "ui/main/TForm1.h"

namespace tarnel {
namespace {

const QString kOnlyTwoVariables = QStringLiteral("图解法只适用于恰有两个变量的模型");

void UpdateItem(QAction& item, const AppState& app, bool model_shown) {
  const bool drawable = model_shown && app.Store.VarCount == 2;
  item.setEnabled(drawable);
  const QString why = drawable ? QString() : kOnlyTwoVariables;
  item.setToolTip(why.isEmpty() ? item.text() : why);
  item.setStatusTip(why);
}

}  // namespace

QAction* AddGraphItem(TForm1& form, QMenu& menu, AppState& app, Dialogs& dialogs) {
  auto* item = new QAction(QStringLiteral("图解法"), &form);
  item->setObjectName(QStringLiteral("GraphItem"));
  menu.addAction(item);
  menu.setToolTipsVisible(true);
  UpdateItem(*item, app, false);

  // Owned by the form; created on first use.
  auto window = std::make_shared<QPointer<GraphWindow>>();
  QObject::connect(item, &QAction::triggered, &form, [&form, &app, &dialogs, window] {
    if (app.Store.VarCount != 2) return;
    if (window->isNull()) *window = new GraphWindow(app, dialogs, &form);
    GraphWindow* shown = window->data();
    shown->Refresh();
    shown->show();
    shown->raise();
    shown->activateWindow();
  });
  QObject::connect(&form, &TForm1::ReportShown, item, [item, &app, window] {
    // The report now shows the model in the store.
    UpdateItem(*item, app, true);
    GraphWindow* shown = window->data();
    if (shown == nullptr || !shown->isVisible()) return;
    if (app.Store.VarCount == 2) {
      shown->Refresh();
    } else {
      shown->close();
    }
  });
  return item;
}

}  // namespace tarnel
