// The window as it starts, its menu and toolbar, the report box, and how
// the shortcuts and toolbar buttons reach the commands.
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolBar>
#include <QWindow>

#include "MainWindowFixture.h"
#include "ObjectNames.h"
#include "ui/shared/ReportFont.h"

namespace tarnel::testing {
namespace {

TEST_F(MainWindowTest, StartState) {
  const WindowState s = State();
  EXPECT_EQ(s.Caption, QStringLiteral("Tarnel-无工程名"));
  EXPECT_EQ(s.ProjectName, QStringLiteral("无工程名"));
  EXPECT_EQ(s.ProjectPath, StartPath());
  EXPECT_TRUE(s.ProjectPath.endsWith(QLatin1Char('/')));
  EXPECT_EQ(s.Memo, QStringLiteral("当前无模型"));
  ExpectSavingEnabled(s, false);
  EXPECT_FALSE(s.ModelChanged);
  EXPECT_FALSE(s.HaveModel);
  EXPECT_FALSE(s.WizardAccepted);
  EXPECT_FALSE(s.Untitled);
  EXPECT_EQ(form_->size(), QSize(620, 440));
}

TEST_F(MainWindowTest, MenuItemsCaptionsShortcutsAndEnabling) {
  struct Item {
    const char* name;
    QString caption;
    QKeySequence shortcut;
    bool enabled;
  };
  const Item items[] = {
      {.name = kMenuNew,
       .caption = QStringLiteral("新建"),
       .shortcut = QKeySequence(QStringLiteral("Ctrl+N")),
       .enabled = true},
      {.name = kMenuOpen,
       .caption = QStringLiteral("打开"),
       .shortcut = QKeySequence(QStringLiteral("Ctrl+O")),
       .enabled = true},
      {.name = kMenuSave,
       .caption = QStringLiteral("保存"),
       .shortcut = QKeySequence(QStringLiteral("Ctrl+S")),
       .enabled = false},
      {.name = kMenuSaveAs,
       .caption = QStringLiteral("另存为"),
       .shortcut = QKeySequence(),
       .enabled = false},
      {.name = kMenuWizard,
       .caption = QStringLiteral("通过向导"),
       .shortcut = QKeySequence(QStringLiteral("Ctrl+E")),
       .enabled = true},
      {.name = kMenuAbout,
       .caption = QStringLiteral("关于"),
       .shortcut = QKeySequence(),
       .enabled = true},
  };
  for (const Item& item : items) {
    SCOPED_TRACE(item.name);
    auto* action = Find<QAction>(item.name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), item.caption);
    EXPECT_EQ(action->shortcut(), item.shortcut);
    EXPECT_EQ(action->isEnabled(), item.enabled);
    EXPECT_TRUE(action->icon().isNull());
  }

  auto* bar = Find<QMenuBar>(kMainMenu);
  ASSERT_NE(bar, nullptr);
  auto* project = Find<QMenu>(kMenuProject);
  auto* modelling = Find<QMenu>(kMenuModelling);
  ASSERT_NE(project, nullptr);
  ASSERT_NE(modelling, nullptr);
  EXPECT_EQ(project->title(), QStringLiteral("工程"));
  EXPECT_EQ(modelling->title(), QStringLiteral("建模"));
  // The analysis windows have their own menu after the project and modelling
  // menus.
  auto* analysis = Find<QMenu>(kMenuAnalysis);
  ASSERT_NE(analysis, nullptr);
  EXPECT_EQ(analysis->title(), QStringLiteral("分析"));
  EXPECT_EQ(bar->actions(), QList<QAction*>({project->menuAction(), modelling->menuAction(),
                                             analysis->menuAction()}));
  // The four project items come first; the recent files and the report's
  // output follow after a separator.
  const QList<QAction*> project_items = project->actions();
  ASSERT_GE(project_items.size(), 5);
  EXPECT_EQ(project_items.mid(0, 4),
            QList<QAction*>({Find<QAction>(kMenuNew), Find<QAction>(kMenuOpen),
                             Find<QAction>(kMenuSave), Find<QAction>(kMenuSaveAs)}));
  EXPECT_TRUE(project_items.at(4)->isSeparator());
  EXPECT_EQ(modelling->actions(),
            QList<QAction*>({Find<QAction>(kMenuWizard), Find<QAction>(kMenuAbout)}));
}

TEST_F(MainWindowTest, ToolBarButtons) {
  struct Button {
    const char* name;
    QString hint;
    bool enabled;
  };
  const Button buttons[] = {
      {.name = kButtonNew, .hint = QStringLiteral("新建"), .enabled = true},
      {.name = kButtonOpen, .hint = QStringLiteral("打开"), .enabled = true},
      {.name = kButtonSave, .hint = QStringLiteral("保存"), .enabled = false},
      {.name = kButtonEdit, .hint = QStringLiteral("编辑向导"), .enabled = true},
  };
  auto* bar = Find<QToolBar>(kToolBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->height(), 24);
  int previous_x = -1;
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.name);
    auto* button = Find<QToolButton>(b.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), b.hint);
    EXPECT_EQ(button->isEnabled(), b.enabled);
    EXPECT_TRUE(button->autoRaise());
    EXPECT_EQ(button->width(), 24);
    EXPECT_EQ(button->text(), QString());
    EXPECT_EQ(button->icon().pixmap(16, 16).size(), QSize(16, 16));
    EXPECT_GT(button->x(), previous_x);  // left to right in this order
    previous_x = button->x();
  }
}

TEST_F(MainWindowTest, ReportBoxIsReadOnlySelectableAndWraps) {
  QPlainTextEdit* memo = Memo();
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(form_->centralWidget(), memo);
  EXPECT_EQ(memo->font().pixelSize(), 12);
  EXPECT_TRUE(KeepsCellWidths(memo->font())) << memo->font().family().toStdString();

  MakeUntitledModel(MaxSample());
  const QString report = memo->toPlainText();
  memo->setFocus();
  QTest::keyClicks(memo, QStringLiteral("abc"));
  QTest::keyClick(memo, Qt::Key_Backspace);
  QTest::keyClick(memo, Qt::Key_Return);
  EXPECT_EQ(memo->toPlainText(), report);

  QGuiApplication::clipboard()->clear();
  QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), report);
}

// A report line wider than the box wraps instead of running off to the right.
TEST_F(MainWindowTest, LongLinesWrapAtTheBoxWidth) {
  SampleModel wide = MaxSample();
  ModelStore& s = wide.Store;
  s.VarCount = 60;
  AllocModel(s);
  for (int j = 0; j < 60; ++j) {
    s.CostVec[j] = 1000 + j;
    s.VarSign[j] = Sign::kNonNeg;
    s.CoefMatrix[j] = {1.5, 2.5, 3.5};
  }
  MakeUntitledModel(wide);
  QPlainTextEdit* memo = Memo();
  const QTextBlock objective = memo->document()->firstBlock();
  EXPECT_GT(objective.layout()->lineCount(), 1);
  EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0);
}

// A place the box may break a report line: one the report allows, or after
// a space (where the text engine breaks a run of spaces).
bool BetweenTerms(const QString& line, qsizetype k) {
  return ReportBreakBefore(line, k) || (k > 0 && line.at(k - 1) == QLatin1Char(' '));
}

// Where the box breaks the shown line of a block, counted in the characters
// of the report line (the shown line without its break marks).
QList<qsizetype> BoxBreaks(const QTextBlock& block) {
  const QString shown = block.text();
  QList<qsizetype> breaks;
  for (int i = 1; i < block.layout()->lineCount(); ++i) {
    qsizetype at = block.layout()->lineAt(i).textStart();
    while (at < shown.size() && shown.at(at) == QChar(kBreakMark)) ++at;
    breaks << at - shown.left(at).count(QChar(kBreakMark));
  }
  return breaks;
}

// Every place the box breaks the report's lines is one between terms.
void ExpectBreaksBetweenTerms(const QPlainTextEdit& memo, int& breaks) {
  for (QTextBlock block = memo.document()->firstBlock(); block.isValid(); block = block.next()) {
    const QString line = WithoutBreakMarks(block.text());
    for (const qsizetype at : BoxBreaks(block)) {
      EXPECT_TRUE(BetweenTerms(line, at))
          << "line " << block.blockNumber() << ": " << line.mid(at - 10, 10).toStdString() << " | "
          << line.mid(at, 10).toStdString();
      ++breaks;
    }
  }
}

// A line wider than the box goes on between terms: every place the box
// breaks it is one where the report may break (never inside "1000.25" or
// "X12"). Lines that fit are shown as they are, and a copy is the report.
TEST_F(MainWindowTest, LongLinesBreakBetweenTermsOnly) {
  SampleModel wide = MaxSample();
  ModelStore& s = wide.Store;
  s.VarCount = 60;
  AllocModel(s);
  for (int j = 0; j < 60; ++j) {
    s.CostVec[j] = j % 2 == 0 ? 1000.20302030718483 + j : -7.5e-20 * (j + 1);
    s.VarSign[j] = Sign::kNonNeg;
    s.CoefMatrix[j] = {1.5, 2.5, j < 4 ? 3.5 : 0.0};
  }
  MakeUntitledModel(wide);
  QPlainTextEdit* memo = Memo();
  const QStringList report = MemoLines();
  for (QTextBlock block = memo->document()->firstBlock(); block.isValid(); block = block.next()) {
    const int k = block.blockNumber();
    ASSERT_LT(k, report.size());
    EXPECT_EQ(WithoutBreakMarks(block.text()), report.at(k));
    if (block.layout()->lineCount() == 1) {
      EXPECT_EQ(block.text(), report.at(k)) << "a line that fits is shown exactly as it is";
    }
  }
  int breaks = 0;
  ExpectBreaksBetweenTerms(*memo, breaks);
  EXPECT_GE(breaks, 2);
  EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0);

  QGuiApplication::clipboard()->clear();
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), report.join(QLatin1Char('\n')));

  // Narrowed, the box marks the lines that no longer fit.
  form_->resize(300, form_->height());
  QCoreApplication::processEvents();
  int narrow_breaks = 0;
  ExpectBreaksBetweenTerms(*memo, narrow_breaks);
  EXPECT_GT(narrow_breaks, breaks);
  EXPECT_EQ(MemoLines(), report);
}

// The break rule itself: between terms, never inside a number or a name.
TEST(ReportBreaksTest, BreaksBetweenTermsOnly) {
  const QString line = QStringLiteral("数学模型：MaxZ=5.2030203X1-1E-5X2 +X3<=-3，X4为无约束");
  QList<qsizetype> allowed;
  for (qsizetype k = 1; k < line.size(); ++k) {
    if (ReportBreakBefore(line, k)) allowed << k;
  }
  QStringList pieces;
  qsizetype from = 0;
  for (const qsizetype k : allowed) {
    pieces << line.mid(from, k - from);
    from = k;
  }
  pieces << line.mid(from);
  EXPECT_EQ(pieces, QStringList({"数", "学", "模", "型：", "MaxZ=5.2030203X1", "-1E-5X2",
                                 " +X3<=-3，", "X4", "为", "无", "约", "束"}));
  EXPECT_EQ(WithoutBreakMarks(WithBreakMarks(line)), line);
  EXPECT_EQ(WithBreakMarks(QStringLiteral("X1")), QStringLiteral("X1"));
}

TEST_F(MainWindowTest, ShortcutsRunTheirCommandsOnlyWhileEnabled) {
  wizard_computes_ = false;
  // Ctrl+S before any model: the item is disabled, nothing happens.
  QTest::keyClick(Memo(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(dialogs_.Calls.empty());

  QTest::keyClick(Memo(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(wizard_runs_, 1);
  QTest::keyClick(Memo(), Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(wizard_runs_, 2);
  dialogs_.OpenAnswers.push_back(std::nullopt);
  QTest::keyClick(Memo(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(dialogs_.Kinds(), std::vector<DialogKind>({DialogKind::kOpen}));

  // With a model, Ctrl+S saves (untitled: through the save dialog).
  MakeUntitledModel(MaxSample());
  dialogs_.SaveAnswers.push_back(std::nullopt);
  QTest::keyClick(Memo(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dialogs_.CallsOf(DialogKind::kSave).size(), 1u);
  EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

TEST_F(MainWindowTest, ToolBarButtonsRunTheirCommands) {
  wizard_computes_ = false;
  Click(kButtonSave);  // disabled at start
  EXPECT_TRUE(dialogs_.Calls.empty());
  Click(kButtonNew);
  EXPECT_EQ(wizard_runs_, 1);
  Click(kButtonEdit);
  EXPECT_EQ(wizard_runs_, 2);
  dialogs_.OpenAnswers.push_back(std::nullopt);
  Click(kButtonOpen);
  EXPECT_EQ(dialogs_.CallsOf(DialogKind::kOpen).size(), 1u);

  MakeUntitledModel(MaxSample());
  dialogs_.SaveAnswers.push_back(std::nullopt);
  Click(kButtonSave);
  EXPECT_EQ(dialogs_.CallsOf(DialogKind::kSave).size(), 1u);
  EXPECT_EQ(wizard_owner_, form_.get());
  EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

TEST_F(MainWindowTest, CloseWithoutModelAsksNothing) {
  EXPECT_TRUE(form_->close());
  EXPECT_TRUE(dialogs_.Calls.empty());
}

// Qt reads a single "[*]" in a caption as a placeholder; the file's name
// must still be shown as it is.
TEST_F(MainWindowTest, CaptionShowsFileNamesWithPlaceholderTextLiterally) {
  const QString path = WriteSample(QStringLiteral("a[*]b.lpd"), MaxSample());
  OpenThroughMenu(path);
  EXPECT_EQ(form_->ProjectName, QStringLiteral("a[*]b.lpd"));
  ASSERT_NE(form_->windowHandle(), nullptr);
  EXPECT_EQ(form_->windowHandle()->title(), QStringLiteral("Tarnel-a[*]b.lpd"));
}

TEST_F(MainWindowTest, LocaleChangeRereadsTheDecimalSeparator) {
  app_.Format.DecimalSeparator = "#";
  QEvent change(QEvent::LocaleChange);
  QCoreApplication::sendEvent(form_.get(), &change);
  const QString expected = QLocale::system().decimalPoint();
  EXPECT_EQ(QString::fromStdString(app_.Format.DecimalSeparator),
            expected.isEmpty() ? QStringLiteral(".") : expected);
}

}  // namespace
}  // namespace tarnel::testing
