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

#include "ui/main/LocaleFormat.h"
#include "ui/main/Pictures.h"
#include "ui/main/ReportFont.h"
#include "ui/wizard/TForm2.h"

namespace tarnel {
namespace {

constexpr int kToolBarHeight = 24;
constexpr int kToolButtonWidth = 24;
constexpr int kToolButtonHeight = 22;

void RunTForm2(AppState& app, Dialogs& dialogs, QWidget* owner) {
  TForm2 wizard(app, dialogs, owner);
  wizard.exec();
}

}  // namespace

TForm1::TForm1(AppState& app, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), app_(app), dialogs_(dialogs), wizard_runner_(RunTForm2) {
  setObjectName(QStringLiteral("Form1"));
  CreateMenu();
  CreateToolBar();
  CreateMemo();
  // The toolbar is part of the window's fixed layout: no pop-up that hides it.
  setContextMenuPolicy(Qt::PreventContextMenu);
  resize(620, 440);
  move(246, 164);
  FormCreate();
}

void TForm1::SetWizardRunner(WizardRunner runner) { wizard_runner_ = std::move(runner); }

void TForm1::CreateMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));

  const auto add_item = [this](QMenu* menu, const char* name, const QString& caption,
                               const QKeySequence& shortcut, void (TForm1::*handler)()) {
    auto* item = new QAction(caption, this);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(shortcut);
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

  QMenu* modelling = bar->addMenu(QStringLiteral("建模"));
  modelling->setObjectName(QStringLiteral("N6"));
  N7_ = add_item(modelling, "N7", QStringLiteral("通过向导"), QKeySequence(Qt::CTRL | Qt::Key_E),
                 &TForm1::N7Click);
  N8_ = add_item(modelling, "N8", QStringLiteral("关于"), QKeySequence(), &TForm1::N8Click);

  AnalysisMenu_ = bar->addMenu(QStringLiteral("分析"));
  AnalysisMenu_->setObjectName(QStringLiteral("AnalysisMenu"));

  // Saving needs a model; a disabled item's shortcut does nothing.
  N4_->setEnabled(false);
  N5_->setEnabled(false);
}

void TForm1::CreateToolBar() {
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ToolBar1"));
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setIconSize(QSize(kToolPictureSize, kToolPictureSize));
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  bar->setFixedHeight(kToolBarHeight);
  bar->setContentsMargins(4, 0, 0, 0);
  addToolBar(Qt::TopToolBarArea, bar);

  const auto add_button = [this, bar](const char* name, ToolPicture picture, const QString& hint,
                                      void (TForm1::*handler)()) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);  // flat until the mouse is over it
    button->setIcon(ToolPictureIcon(picture));
    button->setIconSize(QSize(kToolPictureSize, kToolPictureSize));
    button->setToolTip(hint);
    button->setFixedSize(kToolButtonWidth, kToolButtonHeight);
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
  Save_->setEnabled(false);
}

void TForm1::CreateMemo() {
  Memo1_ = new QPlainTextEdit(this);
  Memo1_->setObjectName(QStringLiteral("Memo1"));
  Memo1_->setReadOnly(true);
  Memo1_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Memo1_->setUndoRedoEnabled(false);
  Memo1_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // A term list longer than the box breaks at a space where there is one,
  // anywhere otherwise (model lines often have no space at all).
  Memo1_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  Memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1_->setFont(ReportFont());
  setCentralWidget(Memo1_);
}

void TForm1::FormCreate() {
  app_.Flags.ModelChanged = false;
  app_.Flags.HaveModel = false;
  QString program_dir = QCoreApplication::applicationDirPath();
  if (!program_dir.endsWith(QLatin1Char('/'))) program_dir += QLatin1Char('/');
  SetCurrentFile(program_dir, QStringLiteral("无工程名"));
  Memo1_->setPlainText(QStringLiteral("当前无模型"));
}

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
}

void TForm1::closeEvent(QCloseEvent* event) {
  bool can_close = true;
  FormCloseQuery(can_close);
  if (can_close) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) ReadDecimalSeparator(app_.Format);
  QMainWindow::changeEvent(event);
}

}  // namespace tarnel
