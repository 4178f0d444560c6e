// New, Edit and Open: their effect on the caption, the project fields, the
// flags, the enabling of the save items and the report box.
#include <QDir>
#include <QElapsedTimer>
#include <QTextDocument>
#include <ostream>

#include "MainWindowFixture.h"
#include "ModalWatch.h"
#include "ObjectNames.h"
#include "ui/wizard/TForm2.h"

namespace tarnel::testing {
namespace {

// One row drives one run of WizardCommandTest: the first fields set up the start state, the
// command and how the wizard ends, and the last two hold the expected result. untitled_after and
// caption_after are read only when computes is true; a row with a closed wizard is compared with
// the state before the command instead.
struct WizardCase {
  const char* name;
  bool open_first;  // a model file was opened before the command
  const char* item;
  bool computes;  // the wizard run ends with Compute
  bool untitled_after;
  QString caption_after;
};

// A failing case is named, not dumped as raw bytes.
void PrintTo(const WizardCase& c, std::ostream* os) { *os << c.name; }

// The eight rows are the 2 x 2 x 2 combinations of file opened or not, New or Edit, and computed
// or closed. After Compute, only Edit on an opened file keeps the project titled; the other three
// computed rows end untitled.
const WizardCase kWizardCases[] = {
    {.name = "NewAtStartComputed",
     .open_first = false,
     .item = kMenuNew,
     .computes = true,
     .untitled_after = true,
     .caption_after = QStringLiteral("Tarnel-无工程名")},
    {.name = "NewAtStartClosed",
     .open_first = false,
     .item = kMenuNew,
     .computes = false,
     .untitled_after = false,
     .caption_after = QStringLiteral("Tarnel-无工程名")},
    {.name = "EditAtStartComputedActsAsNew",
     .open_first = false,
     .item = kMenuWizard,
     .computes = true,
     .untitled_after = true,
     .caption_after = QStringLiteral("Tarnel-无工程名")},
    {.name = "EditAtStartClosed",
     .open_first = false,
     .item = kMenuWizard,
     .computes = false,
     .untitled_after = false,
     .caption_after = QStringLiteral("Tarnel-无工程名")},
    {.name = "NewAfterOpenComputed",
     .open_first = true,
     .item = kMenuNew,
     .computes = true,
     .untitled_after = true,
     .caption_after = QStringLiteral("Tarnel-无工程名")},
    {.name = "NewAfterOpenClosed",
     .open_first = true,
     .item = kMenuNew,
     .computes = false,
     .untitled_after = false,
     .caption_after = QStringLiteral("Tarnel-min.lpd")},
    {.name = "EditAfterOpenComputed",
     .open_first = true,
     .item = kMenuWizard,
     .computes = true,
     .untitled_after = false,
     .caption_after = QStringLiteral("Tarnel-min.lpd")},
    {.name = "EditAfterOpenClosed",
     .open_first = true,
     .item = kMenuWizard,
     .computes = false,
     .untitled_after = false,
     .caption_after = QStringLiteral("Tarnel-min.lpd")},
};

class WizardCommandTest : public MainWindowTest,
                          public ::testing::WithParamInterface<WizardCase> {};

TEST_P(WizardCommandTest, ComputeRendersAndNewMakesTheProjectUntitled) {
  const WizardCase& c = GetParam();
  QString opened;
  // The opened file holds MinSample while the wizard delivers MaxSample, so the report after
  // Compute can be told apart from the one that Open put there.
  if (c.open_first) {
    opened = WriteSample(QStringLiteral("min.lpd"), MinSample());
    OpenThroughMenu(opened);
  }
  const WindowState before = State();
  // Opening the file recorded its own dialog call. Without this clear, the check for no dialogs
  // would fail in the rows with open_first.
  dialogs_.Calls.clear();
  wizard_computes_ = c.computes;
  // The model is set even for a wizard that will be closed, so a window that took it over without
  // Compute would fail the comparison of states.
  wizard_model_ = MaxSample();

  Trigger(c.item);

  EXPECT_EQ(wizard_runs_, 1);
  EXPECT_EQ(wizard_owner_, form_.get());
  EXPECT_TRUE(dialogs_.Calls.empty());  // nothing to ask: no changed or untitled model
  const WindowState after = State();
  // Closing the wizard must leave the whole state alone, so these rows end here and never reach
  // the checks of the caption and flags.
  if (!c.computes) {
    ExpectSameState(before, after);
    return;
  }
  EXPECT_EQ(MemoLines(), MaxSample().ReportLines);
  EXPECT_EQ(after.Caption, c.caption_after);
  EXPECT_EQ(after.Untitled, c.untitled_after);
  // New after Open drops the name from the caption but not the path: the caption has no file name
  // while ProjectPath is still that of min.lpd. QuestionAfterNewNamesThePreviousFile shows where
  // the user sees this.
  EXPECT_EQ(after.ProjectPath, c.open_first ? opened : StartPath());  // New keeps the path
  EXPECT_TRUE(after.HaveModel);
  // A computed model exists only in memory, so it counts as changed even when the project keeps
  // its file name.
  EXPECT_TRUE(after.ModelChanged);
  EXPECT_TRUE(after.WizardAccepted);
  ExpectSavingEnabled(after, true);
}

INSTANTIATE_TEST_SUITE_P(Commands, WizardCommandTest, ::testing::ValuesIn(kWizardCases),
                         [](const ::testing::TestParamInfo<WizardCase>& info) {
                           // The row name becomes the end of the test name, so it must be unique
                           // in the table and hold only characters that GoogleTest accepts there.
                           return std::string(info.param.name);
                         });

// A wizard closed without Compute after an earlier accepted run leaves the
// report and the flags of that earlier run.
TEST_F(MainWindowTest, ClosedWizardKeepsThePreviousReport) {
  MakeUntitledModel(MaxSample());
  const WindowState before = State();
  wizard_computes_ = false;
  Trigger(kMenuWizard);
  const WindowState after = State();
  // WizardAccepted speaks of the latest run, so it is checked on its own, and the report, caption
  // and untitled flag are compared with the snapshot one by one.
  EXPECT_FALSE(after.WizardAccepted);
  EXPECT_EQ(after.Memo, before.Memo);
  EXPECT_EQ(after.Caption, before.Caption);
  EXPECT_EQ(after.Untitled, before.Untitled);
}

// Open takes both the model and its outcome from the file. The test writes MinSample, opens it
// through the menu and compares the window's fields with the sample again; WizardAccepted stays
// false because no wizard run was involved.
TEST_F(MainWindowTest, OpenShowsTheStoredModelAndOutcomeWithoutSolving) {
  const QString path = WriteSample(QStringLiteral("min.lpd"), MinSample());
  OpenThroughMenu(path);

  const std::vector<DialogCall> opens = dialogs_.CallsOf(DialogKind::kOpen);
  // An ASSERT, because the next lines index the list and must not run when it is empty.
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].Owner, form_.get());
  EXPECT_EQ(opens[0].InitialDir, StartPath());
  EXPECT_EQ(opens[0].FileName, QString()) << "no file of the project's name to offer";

  const WindowState s = State();
  EXPECT_EQ(s.Caption, QStringLiteral("Tarnel-min.lpd"));
  EXPECT_EQ(s.ProjectName, QStringLiteral("min.lpd"));
  EXPECT_EQ(s.ProjectPath, path);
  EXPECT_EQ(MemoLines(), MinSample().ReportLines);
  EXPECT_FALSE(s.ModelChanged);
  EXPECT_TRUE(s.HaveModel);
  EXPECT_FALSE(s.Untitled);
  EXPECT_FALSE(s.WizardAccepted);
  ExpectSavingEnabled(s, true);
  EXPECT_EQ(s.Store.CostVec, MinSample().Store.CostVec);
  EXPECT_EQ(s.Store.Solution, MinSample().Store.Solution);
  EXPECT_TRUE(s.Outcome == MinSample().Outcome);

  // The next dialog starts at the opened file.
  dialogs_.OpenAnswers.push_back(std::nullopt);
  // The queued nullopt stands for a cancelled dialog, so this second Open only shows what the
  // dialog is offered and must leave the state as it was.
  Trigger(kMenuOpen);
  const std::vector<DialogCall> again = dialogs_.CallsOf(DialogKind::kOpen);
  // The recorded calls were not cleared, so the list holds both open dialogs and the new one is at
  // index 1.
  ASSERT_EQ(again.size(), 2u);
  // InitialDir receives the full path of the opened file, not just its directory.
  EXPECT_EQ(again[1].InitialDir, path);
  EXPECT_EQ(again[1].FileName, QStringLiteral("min.lpd"));
  ExpectSameState(s, State());
}

// Open does not clear the Untitled flag. A project that was untitled before stays so, although its
// caption now names the opened file, and both Save and closing act on the flag rather than on the
// caption.
TEST_F(MainWindowTest, OpenAnsweringNoKeepsTheProjectUntitled) {
  MakeUntitledModel(MaxSample());
  const QString path = WriteSample(QStringLiteral("min.lpd"), MinSample());
  // The question about the old model comes up inside OpenThroughMenu, so its answer has to be
  // queued before that call.
  dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kNo);
  OpenThroughMenu(path);
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Tarnel-min.lpd"));
  EXPECT_EQ(MemoLines(), MinSample().ReportLines);
  EXPECT_FALSE(app_.Flags.ModelChanged);
  EXPECT_TRUE(app_.Flags.Untitled);

  // Still untitled: Save shows the dialog, pre-filled with the opened file.
  dialogs_.SaveAnswers.push_back(std::nullopt);
  // ModelChanged is already false here, so it is Untitled alone that brings up the dialog.
  Trigger(kMenuSave);
  const std::vector<DialogCall> saves = dialogs_.CallsOf(DialogKind::kSave);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].InitialDir, path);
  EXPECT_EQ(saves[0].FileName, QStringLiteral("min.lpd"));

  // And closing asks, naming the opened file.
  dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kCancel);
  // QWidget::close returns false when the window refuses to close, which is what Cancel must
  // cause.
  EXPECT_FALSE(form_->close());
  const std::vector<DialogCall> questions = dialogs_.CallsOf(DialogKind::kAskYesNoCancel);
  // The first question came from Open and the second from closing, hence index 1 below.
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[1].Text, path + QStringLiteral(" 文件中的模型已经改动。\n\r想保存文件吗？"));
  EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

// New leaves ProjectPath as it was, so the question before the second New names max.lpd, although
// the model on screen came from the wizard and the project is untitled.
TEST_F(MainWindowTest, QuestionAfterNewNamesThePreviousFile) {
  const QString path = WriteSample(QStringLiteral("max.lpd"), MaxSample());
  OpenThroughMenu(path);
  Trigger(kMenuNew);  // unchanged and titled: no question; Compute makes it untitled
  ASSERT_TRUE(dialogs_.CallsOf(DialogKind::kAskYesNoCancel).empty());
  dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kCancel);
  Trigger(kMenuNew);
  const std::vector<DialogCall> questions = dialogs_.CallsOf(DialogKind::kAskYesNoCancel);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].Text, path + QStringLiteral(" 文件中的模型已经改动。\n\r想保存文件吗？"));
  // Only the first New reached the wizard; Cancel stops the second one before it starts.
  EXPECT_EQ(wizard_runs_, 1);
}

// Answering No gives up saving, not the model itself: when the file dialog is then cancelled, the
// old model, caption and flags must all still be there.
TEST_F(MainWindowTest, CancelledOpenDialogChangesNothing) {
  MakeUntitledModel(MaxSample());
  const WindowState before = State();
  dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kNo);
  dialogs_.OpenAnswers.push_back(std::nullopt);
  Trigger(kMenuOpen);
  ExpectSameState(before, State());
  // A cancelled dialog is not a failed read, so no message may appear.
  EXPECT_TRUE(dialogs_.CallsOf(DialogKind::kPrompt).empty());
}

// The name is more than a label: MakeBadFile compares it to choose the defect, so renaming a row
// also means changing the branch there.
struct BadFileCase {
  const char* name;
  bool model_first;  // a model is on screen before the failed open
};

// A failing case is named, not dumped as raw bytes.
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

// Missing and OneByteShort appear twice, with and without a model on screen; the suffix added to
// the test name keeps the two apart.
const BadFileCase kBadFileCases[] = {
    {.name = "Missing", .model_first = true},      {.name = "Empty", .model_first = true},
    {.name = "HeaderOnly", .model_first = true},   {.name = "OneByteShort", .model_first = true},
    {.name = "ZeroVars", .model_first = true},     {.name = "TooManyVars", .model_first = true},
    {.name = "NegativeCons", .model_first = true}, {.name = "Directory", .model_first = true},
    {.name = "Missing", .model_first = false},     {.name = "OneByteShort", .model_first = false},
};

class BadFileTest : public MainWindowTest, public ::testing::WithParamInterface<BadFileCase> {
 protected:
  // A file that fails to read, made from a good image of MinSample.
  QString MakeBadFile(const std::string& kind) {
    const QString good = WriteSample(QStringLiteral("good.lpd"), MinSample());
    QByteArray image = ReadBytes(good);
    // Overwrites four bytes of the image at the offset, lowest byte first, and returns a copy. For
    // example 1001 is 0x3E9 and is stored as E9 03 00 00, and -1 as four FF bytes. It changes the
    // captured image itself, which is fine as one call of MakeBadFile uses it at most once.
    const auto with_int = [&image](int offset, qint32 value) {
      for (int k = 0; k < 4; ++k) image[offset + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
      return image;
    };
    const QString name = QStringLiteral("bad.lpd");
    if (kind == "Missing") return PathIn(QStringLiteral("nowhere.lpd"));
    if (kind == "Empty") return WriteBytes(name, QByteArray());
    if (kind == "HeaderOnly") return WriteBytes(name, image.left(23));
    if (kind == "OneByteShort") return WriteBytes(name, image.left(image.size() - 1));
    if (kind == "ZeroVars") return WriteBytes(name, with_int(0, 0));
    // One more than the 1000 variables that LargestModelReportHasAllLines opens successfully.
    if (kind == "TooManyVars") return WriteBytes(name, with_int(0, 1001));
    if (kind == "NegativeCons") return WriteBytes(name, with_int(4, -1));
    // A kind that matches no branch above ends up here, so a new kind needs its branch before this
    // line. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.lpd")));
    return PathIn(QStringLiteral("folder.lpd"));
  }
};

TEST_P(BadFileTest, FailedOpenShowsTheMessageAndChangesNothing) {
  const BadFileCase& c = GetParam();
  // The model on screen is MaxSample while the bad images derive from MinSample, so a partly
  // loaded file would show up as a changed state.
  if (c.model_first) OpenThroughMenu(WriteSample(QStringLiteral("max.lpd"), MaxSample()));
  const QString bad = MakeBadFile(c.name);
  const WindowState before = State();
  dialogs_.Calls.clear();

  OpenThroughMenu(bad);

  // Comparing the whole list proves that the message follows the dialog and that nothing else was
  // shown, and it guards the access to Calls[1] below.
  ASSERT_EQ(dialogs_.Kinds(), std::vector<DialogKind>({DialogKind::kOpen, DialogKind::kPrompt}));
  const DialogCall& prompt = dialogs_.Calls[1];
  EXPECT_EQ(prompt.Text, QStringLiteral("该文件已被非法改动"));
  EXPECT_EQ(prompt.Owner, form_.get());
  ExpectSameState(before, State());
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest, ::testing::ValuesIn(kBadFileCases),
                         [](const ::testing::TestParamInfo<BadFileCase>& info) {
                           return std::string(info.param.name) +
                                  (info.param.model_first ? "AfterModel" : "AtStart");
                         });

// The largest model the wizard makes: 1003 long lines, put in at once.
TEST_F(MainWindowTest, LargestModelReportHasAllLines) {
  // Only the store is enlarged; the stored outcome remains that of MaxSample, which the last line
  // of the report relies on.
  SampleModel big = MaxSample();
  ModelStore& s = big.Store;
  s.VarCount = 1000;
  s.ConsCount = 1000;
  // The counts are set before this call and the elements after it, since the loops write up to
  // index 999 in each direction.
  AllocModel(s);
  for (int j = 0; j < 1000; ++j) {
    // The costs run 1, 2, 3, 4, 5 and start again, so X6 has the cost 1 and is shown without a
    // number, as the expected first line has it.
    s.CostVec[j] = 1 + j % 5;
    s.VarSign[j] = ">=0";
    // The first index is the variable and the second the constraint. The values run from -3 to 3,
    // so zero and negative coefficients occur too.
    for (int i = 0; i < 1000; ++i) s.CoefMatrix[j][i] = (i + j) % 7 - 3;
  }
  for (int i = 0; i < 1000; ++i) {
    s.ConsType[i] = "<=";
    s.RhsVec[i] = 100 + i;
  }
  const QString path = WriteSample(QStringLiteral("big.lpd"), big);
  QElapsedTimer timer;
  timer.start();
  OpenThroughMenu(path);
  // The time is only recorded in the test results; no limit is enforced.
  RecordProperty("open_and_render_ms", static_cast<int>(timer.elapsed()));
  // A text block is one line of the report however often it wraps on screen, so the count does not
  // depend on the window's width.
  EXPECT_EQ(Memo()->document()->blockCount(), 1003);
  EXPECT_TRUE(
      MemoLines().constFirst().startsWith(QStringLiteral("数学模型：MaxZ= X1+2X2+3X3+4X4+5X5+X6")));
  // The values 2 and 6 plus 998 zeros make the 1000 variables. With the costs above they would
  // give 1*2 + 2*6 = 14, so the 36 shows that the stored outcome is displayed and nothing is
  // solved again.
  EXPECT_EQ(MemoLines().constLast(), QStringLiteral("此优化问题有唯一最优解：Opt(X)=(2，6") +
                                         QStringLiteral("，0").repeated(998) +
                                         QStringLiteral(")，MaxZ=36"));
}

// Without a stand-in, New runs the wizard window itself, modally, over the
// main window; closing it without Compute changes nothing.
TEST(MainWindowWizardTest, NewRunsTheWizardWindow) {
  AppState app;
  ScriptedDialogs dialogs;
  TForm1 form(app, dialogs);
  form.show();
  bool was_wizard = false;
  // The watch has to exist before the trigger, because the modal window holds up that call until
  // the callback closes it. Rejecting through QDialog also closes a dialog of another type, so the
  // test then fails on was_wizard instead of hanging.
  ModalWatch watch([&was_wizard](QWidget* modal) {
    was_wizard = qobject_cast<TForm2*>(modal) != nullptr;
    qobject_cast<QDialog*>(modal)->reject();
  });
  form.findChild<QAction*>(QString::fromLatin1(kMenuNew))->trigger();
  EXPECT_TRUE(watch.Acted());
  EXPECT_TRUE(was_wizard);
  EXPECT_FALSE(app.Flags.WizardAccepted);
  EXPECT_FALSE(app.Flags.HaveModel);
  EXPECT_EQ(form.findChild<QPlainTextEdit*>(QString::fromLatin1(kReportBox))->toPlainText(),
            QStringLiteral("当前无模型"));
}

}  // namespace
}  // namespace tarnel::testing
