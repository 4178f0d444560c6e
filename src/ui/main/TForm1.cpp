// Construction of the main window: menu, toolbar, report box and the
// start-up state. The commands themselves are in TForm1Commands.cpp.
#include "ui/main/TForm1.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <utility>

#include "ui/analysis/DualWindow.h"
#include "ui/analysis/SensitivityWindow.h"
#include "ui/bbtree/TreeWindow.h"
#include "ui/cuts/CutWindow.h"
#include "ui/explain/ExplainWindow.h"
#include "ui/graph/GraphMenu.h"
#include "ui/main/LocaleFormat.h"
#include "ui/main/Pictures.h"
#include "ui/main/ReportBox.h"
#include "ui/shared/ReportFont.h"
#include "ui/steps/StepsWindow.h"
#include "ui/wizard/TForm2.h"

namespace tarnel {
namespace {

constexpr int kToolBarHeight = 24;
constexpr int kToolButtonWidth = 24;
constexpr int kToolButtonHeight = 22;

// exec() returns only when the wizard is closed, so the wizard can live on the stack.
void RunTForm2(AppState& app, Dialogs& dialogs, QWidget* owner) {
  TForm2 wizard(app, dialogs, owner);
  wizard.exec();
}

}  // namespace

// Builds the parts in a fixed order, each Create method filling in the members that later steps
// use. The wizard starts out as RunTForm2 until SetWizardRunner puts another callable in its
// place.
TForm1::TForm1(AppState& app, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), app_(app), dialogs_(dialogs), wizard_runner_(RunTForm2) {
  setObjectName(QStringLiteral("Form1"));
  CreateMenu();
  CreateToolBar();
  CreateMemo();
  CreateAnswerCheck();
  // The toolbar is part of the window's fixed layout: no pop-up that hides it.
  setContextMenuPolicy(Qt::PreventContextMenu);
  resize(620, 440);
  move(246, 164);
  // Comes last, since it writes the first text into Memo1_, which CreateMemo has to have made.
  FormCreate();
}

void TForm1::SetWizardRunner(WizardRunner runner) { wizard_runner_ = std::move(runner); }

// The window is made at the first use and then kept. The lambda captures this, so
// solver_holds_basis_ is read when a report is shown, not when the connection is made.
void TForm1::SensitivityClick() {
  if (sensitivity_window_ == nullptr) {
    sensitivity_window_ = new SensitivityWindow(app_, dialogs_, this);
    connect(this, &TForm1::ReportShown, sensitivity_window_,
            [this] { sensitivity_window_->ModelChanged(solver_holds_basis_); });
  }
  // Open gets the current basis flag each time, also for a window that already exists.
  sensitivity_window_->Open(solver_holds_basis_);
}

void TForm1::CreateMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));

  // Makes one menu item with its object name, shortcut and command. The item belongs to the form,
  // and an empty QKeySequence leaves it without a shortcut.
  const auto add_item = [this](QMenu* menu, const char* name, const QString& caption,
                               const QKeySequence& shortcut, void (TForm1::*handler)()) {
    auto* item = new QAction(caption, this);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(shortcut);
    // The shortcut works while this window is the active one, not in other windows of the program.
    item->setShortcutContext(Qt::WindowShortcut);
    connect(item, &QAction::triggered, this, handler);
    menu->addAction(item);
    return item;
  };

  QMenu* project = bar->addMenu(QStringLiteral("工程"));
  project->setObjectName(QStringLiteral("N1"));
  N2_ = add_item(project, "N2", QStringLiteral("新建"), QKeySequence(Qt::CTRL | Qt::Key_N),
                 &TForm1::N2Click);
  N3_ = add_item(project, "N3", QStringLiteral("打开"), QKeySequence(Qt::CTRL | Qt::Key_O),
                 &TForm1::N3Click);
  N4_ = add_item(project, "N4", QStringLiteral("保存"), QKeySequence(Qt::CTRL | Qt::Key_S),
                 &TForm1::N4Click);
  N5_ = add_item(project, "N5", QStringLiteral("另存为"), QKeySequence(), &TForm1::N5Click);
  // Models of other LP programs (CPLEX LP and MPS files).
  project->addSeparator();
  ImportItem_ = add_item(project, "ImportItem", QStringLiteral("导入…"), QKeySequence(),
                         &TForm1::ImportClick);
  ExportModelItem_ = add_item(project, "ExportModelItem", QStringLiteral("导出模型…"),
                              QKeySequence(), &TForm1::ExportModelClick);
  // Menu items stand in the order they are added, so the place of this call puts the output items
  // after the model export.
  CreateOutputItems(project);

  QMenu* modelling = bar->addMenu(QStringLiteral("建模"));
  modelling->setObjectName(QStringLiteral("N6"));
  N7_ = add_item(modelling, "N7", QStringLiteral("通过向导"), QKeySequence(Qt::CTRL | Qt::Key_E),
                 &TForm1::N7Click);
  N8_ = add_item(modelling, "N8", QStringLiteral("关于"), QKeySequence(), &TForm1::N8Click);

  AnalysisMenu_ = bar->addMenu(QStringLiteral("分析"));
  AnalysisMenu_->setObjectName(QStringLiteral("AnalysisMenu"));
  SensitivityItem_ = add_item(AnalysisMenu_, "SensitivityItem", QStringLiteral("灵敏度分析"),
                              QKeySequence(Qt::CTRL | Qt::Key_R), &TForm1::SensitivityClick);
  ExplainItem_ = add_item(AnalysisMenu_, "ExplainItem", QStringLiteral("原因分析"), QKeySequence(),
                          &TForm1::ExplainClick);
  ExplainItem_->setEnabled(false);  // until an outcome is shown
  StepsItem_ = add_item(AnalysisMenu_, "StepsItem", QStringLiteral("单纯形表"), QKeySequence(),
                        &TForm1::StepsItemClick);
  auto* graph = new GraphItem(*this, *AnalysisMenu_, app_, dialogs_);
  // The graph item follows the report by this signal, as the analysis windows below do.
  connect(this, &TForm1::ReportShown, graph, &GraphItem::ReportShown);
  AnalysisMenu_->addSeparator();
  DualItem_ = add_item(AnalysisMenu_, "DualItem", QStringLiteral("对偶问题"), QKeySequence(),
                       &TForm1::DualItemClick);
  DualItem_->setEnabled(false);  // until a model is shown
  TreeItem_ = add_item(AnalysisMenu_, "TreeItem", QStringLiteral("分支定界树"), QKeySequence(),
                       &TForm1::TreeItemClick);
  TreeItem_->setEnabled(false);  // until an integer model is shown
  AnalysisMenu_->addSeparator();
  CutsItem_ = add_item(AnalysisMenu_, "CutsItem", QStringLiteral("割平面法"), QKeySequence(),
                       &TForm1::CutsItemClick);
  CutsItem_->setEnabled(false);  // until a pure-integer model is shown

  // Saving needs a model; a disabled item's shortcut does nothing.
  N4_->setEnabled(false);
  N5_->setEnabled(false);
  ExportModelItem_->setEnabled(false);
}

void TForm1::ExplainClick() {
  // The first use makes the window, connects it and fills it once. After that each ReportShown
  // refreshes it, also while it is hidden, so opening it again needs no Refresh.
  if (explain_window_.isNull()) {
    explain_window_ = new ExplainWindow(app_, this);
    connect(this, &TForm1::ReportShown, explain_window_.data(), &ExplainWindow::Refresh);
    explain_window_->Refresh();
  }
  // show() alone would leave a window that is already open behind the others; raise() and
  // activateWindow() bring it to the front and ask for the keyboard focus.
  explain_window_->show();
  explain_window_->raise();
  explain_window_->activateWindow();
}

void TForm1::CutsItemClick() {
  if (cut_window_.isNull()) {
    cut_window_ = new CutWindow(app_, this);
    connect(this, &TForm1::ReportShown, cut_window_.data(), &CutWindow::Refresh);
  }
  // Refreshed at each opening, the first one included, besides the refresh at every new report.
  cut_window_->Refresh();
  cut_window_->show();
  cut_window_->raise();
  cut_window_->activateWindow();
}

void TForm1::DualItemClick() {
  if (dual_window_.isNull()) {
    dual_window_ = new DualWindow(app_, this);
    connect(this, &TForm1::ReportShown, dual_window_.data(), &DualWindow::Refresh);
  }
  // The connection above covers only reports shown after the window was made, so the first opening
  // needs this call.
  dual_window_->Refresh();
  dual_window_->show();
  dual_window_->raise();
  dual_window_->activateWindow();
}

void TForm1::CreateToolBar() {
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ToolBar1"));
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setIconSize(QSize(kToolPictureSize, kToolPictureSize));
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // The height of 24 leaves room for the 22 pixel buttons.
  bar->setFixedHeight(kToolBarHeight);
  bar->setContentsMargins(4, 0, 0, 0);
  addToolBar(Qt::TopToolBarArea, bar);

  // The buttons have handlers of their own, apart from those of the menu items with the same
  // captions.
  const auto add_button = [this, bar](const char* name, ToolPicture picture, const QString& hint,
                                      void (TForm1::*handler)()) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);  // flat until the mouse is over it
    button->setIcon(ToolPictureIcon(picture));
    button->setIconSize(QSize(kToolPictureSize, kToolPictureSize));
    button->setToolTip(hint);
    button->setFixedSize(kToolButtonWidth, kToolButtonHeight);
    // A click on the toolbar leaves the keyboard focus where it was, for instance in the report
    // box with its selection.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, handler);
    bar->addWidget(button);
    return button;
  };

  NewItem_ =
      add_button("NewItem", ToolPicture::kNew, QStringLiteral("新建"), &TForm1::newItemClick);
  Open_ = add_button("Open", ToolPicture::kOpen, QStringLiteral("打开"), &TForm1::openClick);
  Save_ = add_button("Save", ToolPicture::kSave, QStringLiteral("保存"), &TForm1::saveClick);
  Edit_ = add_button("Edit", ToolPicture::kEdit, QStringLiteral("编辑向导"), &TForm1::editClick);
  // Disabled like the save items of the menu; EnableSaving turns them all on together.
  Save_->setEnabled(false);
}

void TForm1::CreateMemo() {
  Memo1_ = new ReportBox(this);
  Memo1_->setObjectName(QStringLiteral("Memo1"));
  Memo1_->setReadOnly(true);
  // Set after setReadOnly, which chooses interaction flags itself. These let the user select and
  // copy with mouse and keyboard but not edit.
  Memo1_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // The report is replaced as a whole, so there is no edit to undo.
  Memo1_->setUndoRedoEnabled(false);
  Memo1_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // A line longer than the box breaks between terms (ReportBox); a single
  // term wider than the box, where it must.
  Memo1_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // A scroll bar that is always there keeps the text width the same however long the report is,
  // and ReportBox measures its lines against that width.
  Memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1_->setFont(ReportFont());
  // A model file dropped anywhere on the window reaches the window itself.
  Memo1_->setAcceptDrops(false);
  // The viewport is a widget of its own that takes drops, so switching them off on the box alone
  // is not enough.
  Memo1_->viewport()->setAcceptDrops(false);
  setAcceptDrops(true);
  setCentralWidget(Memo1_);
}

// Puts the program into its state without a model: both flags off, a placeholder name in the
// caption and a single line in the report.
void TForm1::FormCreate() {
  app_.Flags.ModelChanged = false;
  app_.Flags.HaveModel = false;
  QString program_dir = QCoreApplication::applicationDirPath();
  // Gives "/opt/app/" for "/opt/app", and leaves the root "/" as it is, since that already ends in
  // a slash.
  if (!program_dir.endsWith(QLatin1Char('/'))) program_dir += QLatin1Char('/');
  // There is no file yet, so the path is only the program's directory with its closing slash.
  SetCurrentFile(program_dir, QStringLiteral("无工程名"));
  Memo1_->SetLines({QStringLiteral("当前无模型")});
}

// Path and name are stored as given; only the copy used for the caption is changed.
void TForm1::SetCurrentFile(const QString& path, const QString& name) {
  ProjectPath = path;
  ProjectName = name;
  QString caption = QStringLiteral("Tarnel-") + ProjectName;
  // Qt reads a single "[*]" in a caption as the "modified" placeholder and
  // drops it; doubled, it is shown as written.
  caption.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  setWindowTitle(caption);
}

void TForm1::EnableSaving() {
  // Once a model exists, saving stays available for the rest of the run.
  N4_->setEnabled(true);
  N5_->setEnabled(true);
  Save_->setEnabled(true);
  ExportModelItem_->setEnabled(true);
}

// Makes the steps window on first demand. The menu command and the tree window both come through
// here, so they share one window.
StepsWindow& TForm1::Steps() {
  if (!steps_window_) {
    steps_window_ = new StepsWindow(app_, dialogs_, this);
    // A window of figures follows the model the report shows.
    connect(this, &TForm1::ReportShown, steps_window_, [this] {
      // A hidden window is left out of date on purpose: StepsItemClick refreshes it before showing
      // it.
      if (steps_window_->isVisible()) steps_window_->Refresh();
    });
  }
  return *steps_window_;
}

void TForm1::StepsItemClick() {
  // Steps() has to be called first, since it sets steps_window_ for the lines below.
  Steps().Refresh();
  steps_window_->show();
  steps_window_->raise();
  steps_window_->activateWindow();
}

void TForm1::TreeItemClick() {
  if (tree_window_.isNull()) {
    tree_window_ = new TreeWindow(app_, dialogs_, this);
    connect(this, &TForm1::ReportShown, tree_window_.data(), [this] {
      // Skipped while the window is hidden, as opening it from the menu refreshes it anyway.
      if (tree_window_->isVisible()) tree_window_->Refresh();
    });
    connect(tree_window_.data(), &TreeWindow::NodeStepsChosen, this,
            [this](const NodeSteps& steps) {
              // Shows the record of the chosen node instead of the report's model, so Refresh is
              // not called here. Steps() makes the window if the menu has not done so yet.
              Steps().ShowSequence(steps.Record, steps.Exact, QString::fromStdString(steps.Title));
              // Passes on the tree window's setting, so both windows write their numbers the same
              // way.
              steps_window_->SetFractions(tree_window_->Fractions());
              steps_window_->show();
              // No activateWindow() here, unlike in the menu commands, so this code does not ask
              // to take the focus from the tree.
              steps_window_->raise();
            });
  }
  tree_window_->Refresh();
  tree_window_->show();
  tree_window_->raise();
  tree_window_->activateWindow();
}

void TForm1::closeEvent(QCloseEvent* event) {
  bool can_close = true;
  // FormCloseQuery takes the flag by reference and can set it to false; left alone, the window
  // closes.
  FormCloseQuery(can_close);
  if (can_close) {
    event->accept();
  } else {
    // An ignored close event keeps the window open.
    event->ignore();
  }
}

void TForm1::changeEvent(QEvent* event) {
  // Qt sends LocaleChange when the system locale changes. The new symbol goes into the shared
  // format, from which numbers written later take it.
  if (event->type() == QEvent::LocaleChange) ReadDecimalSeparator(app_.Format);
  // The base class gets every change event, the locale change included.
  QMainWindow::changeEvent(event);
}

}  // namespace tarnel
