// The item "图解法" of the analysis menu and the graph window it opens.
#pragma once

#include <QObject>
#include <QPointer>

#include "ui/AppState.h"
#include "ui/platform/dialogs/Dialogs.h"

class QAction;
class QMenu;
class QWidget;

namespace tarnel {

class GraphWindow;

// Adds the item (objectName "GraphItem") to menu. It is enabled while the
// report shows a model with exactly two variables, and says why otherwise.
// The window that owns the menu calls ReportShown whenever it shows another
// model: an open graph window then draws it, or closes when it has no
// picture. The graph window is made on first use, a child of owner.
class GraphItem : public QObject {
  Q_OBJECT

 public:
  GraphItem(QWidget& owner, QMenu& menu, AppState& app, Dialogs& dialogs);

  [[nodiscard]] QAction* Action() const { return item_; }

  // The report now shows the model in the store.
  void ReportShown();

 private:
  void Open();
  void Update(bool model_shown);

  QWidget& owner_;
  AppState& app_;
  Dialogs& dialogs_;
  QAction* item_ = nullptr;
  QPointer<GraphWindow> window_;
};

}  // namespace tarnel
