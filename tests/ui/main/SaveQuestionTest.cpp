// The save question before New, Open and closing drop a changed or
// untitled model: every answer path for every command that asks.
#include <ostream>

#include "MainWindowFixture.h"
#include "ObjectNames.h"

namespace tarnel::testing {
namespace {

// Puts a main window holding a changed, untitled model through New, Open or close, with one row
// for each pairing of three commands and five answer paths, fifteen in all. The test body queues
// the answers its path needs and builds the list of dialogs it expects alongside them. It then
// issues the command and compares the dialogs, the flags and the window state with the row.
// Answers must be queued before the command is issued, because the dialogs take them while the
// command runs.
enum class Command { kNew, kOpen, kClose };
// The three Yes paths give the same answer to the question and differ in what the save dialog
// returns: no path, a path that can be written, or one that cannot.
enum class Path { kCancel, kNo, kYesSaveCancelled, kYesSaved, kYesWriteFails };

struct QuestionCase {
  const char* name;
  Command command;
  Path path;
  bool goes_on;              // the command continued after the question
  // Depends on the path alone, not on the command: false after a Yes whose save succeeded or was
  // cancelled, true after Cancel, No and a failed write.
  bool model_changed_after;  // flags after everything
  // False for kYesSaved alone. A cancelled save clears the changed flag but leaves the model
  // untitled, so the two flags need separate columns.
  bool untitled_after;
};

// A failing case is named, not dumped as raw bytes.
void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.name; }

// Yes saves first: a cancelled save dialog still lets the command go on, a
// failed write stops it (the model would be lost otherwise).
const QuestionCase kQuestionCases[] = {
    {.name = "NewCancel",
     .command = Command::kNew,
     .path = Path::kCancel,
     .goes_on = false,
     .model_changed_after = true,
     .untitled_after = true},
    {.name = "NewNo",
     .command = Command::kNew,
     .path = Path::kNo,
     .goes_on = true,
     .model_changed_after = true,
     .untitled_after = true},
    {.name = "NewYesSaveCancelled",
     .command = Command::kNew,
     .path = Path::kYesSaveCancelled,
     .goes_on = true,
     .model_changed_after = false,
     .untitled_after = true},
    {.name = "NewYesSaved",
     .command = Command::kNew,
     .path = Path::kYesSaved,
     .goes_on = true,
     .model_changed_after = false,
     .untitled_after = false},
    {.name = "NewYesWriteFails",
     .command = Command::kNew,
     .path = Path::kYesWriteFails,
     .goes_on = false,
     .model_changed_after = true,
     .untitled_after = true},
    {.name = "OpenCancel",
     .command = Command::kOpen,
     .path = Path::kCancel,
     .goes_on = false,
     .model_changed_after = true,
     .untitled_after = true},
    {.name = "OpenNo",
     .command = Command::kOpen,
     .path = Path::kNo,
     .goes_on = true,
     .model_changed_after = true,
     .untitled_after = true},
    {.name = "OpenYesSaveCancelled",
     .command = Command::kOpen,
     .path = Path::kYesSaveCancelled,
     .goes_on = true,
     .model_changed_after = false,
     .untitled_after = true},
    {.name = "OpenYesSaved",
     .command = Command::kOpen,
     .path = Path::kYesSaved,
     .goes_on = true,
     .model_changed_after = false,
     .untitled_after = false},
    {.name = "OpenYesWriteFails",
     .command = Command::kOpen,
     .path = Path::kYesWriteFails,
     .goes_on = false,
     .model_changed_after = true,
     .untitled_after = true},
    {.name = "CloseCancel",
     .command = Command::kClose,
     .path = Path::kCancel,
     .goes_on = false,
     .model_changed_after = true,
     .untitled_after = true},
    {.name = "CloseNo",
     .command = Command::kClose,
     .path = Path::kNo,
     .goes_on = true,
     .model_changed_after = true,
     .untitled_after = true},
    {.name = "CloseYesSaveCancelled",
     .command = Command::kClose,
     .path = Path::kYesSaveCancelled,
     .goes_on = true,
     .model_changed_after = false,
     .untitled_after = true},
    {.name = "CloseYesSaved",
     .command = Command::kClose,
     .path = Path::kYesSaved,
     .goes_on = true,
     .model_changed_after = false,
     .untitled_after = false},
    {.name = "CloseYesWriteFails",
     .command = Command::kClose,
     .path = Path::kYesWriteFails,
     .goes_on = false,
     .model_changed_after = true,
     .untitled_after = true},
};

// The parameter comes in through WithParamInterface because MainWindowTest is already a test
// fixture; TestWithParam would add a second ::testing::Test base.
class SaveQuestionTest : public MainWindowTest,
                         public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(SaveQuestionTest, AnswerDecidesWhetherTheCommandGoesOn) {
  const QuestionCase& c = GetParam();
  MakeUntitledModel(MaxSample());
  // Taken once the model exists and before the command runs, so the comparisons at the end show
  // what the command itself changed.
  const WindowState before = State();
  const QString saved_path = PathIn(QStringLiteral("kept.lpd"));
  // The test does not create missing-dir, so a file cannot be written there.
  const QString unwritable = PathIn(QStringLiteral("missing-dir/kept"));

  // Order matters, as the whole list is compared. OpenYesSaved, for example, ends up as question,
  // save dialog, open dialog.
  std::vector<DialogKind> expected_dialogs = {DialogKind::kAskYesNoCancel};
  switch (c.path) {
    case Path::kCancel:
      dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kCancel);
      break;
    case Path::kNo:
      dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kNo);
      break;
    case Path::kYesSaveCancelled:
      dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kYes);
      dialogs_.SaveAnswers.push_back(std::nullopt);
      expected_dialogs.push_back(DialogKind::kSave);
      break;
    case Path::kYesSaved:
      dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kYes);
      dialogs_.SaveAnswers.push_back(saved_path);
      expected_dialogs.push_back(DialogKind::kSave);
      break;
    case Path::kYesWriteFails:
      dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kYes);
      dialogs_.SaveAnswers.push_back(unwritable);
      expected_dialogs.push_back(DialogKind::kSave);
      // The failure message has no answer to queue, but it still counts as a dialog shown.
      expected_dialogs.push_back(DialogKind::kPrompt);
      break;
  }

  wizard_computes_ = false;  // a New that goes on runs the wizard, closed unused
  bool closed = false;
  switch (c.command) {
    case Command::kNew:
      Trigger(kMenuNew);
      // Building the model already accounts for one wizard run. NewNo therefore expects 2, and
      // NewCancel, which stops at the question, stays at 1.
      EXPECT_EQ(wizard_runs_, c.goes_on ? 2 : 1);
      break;
    case Command::kOpen:
      // An answer is queued just for the rows that reach the open dialog; in the others it would
      // be left over and fail the check that all answers were used. The empty answer cancels the
      // dialog, so the old model stays loaded.
      if (c.goes_on) {
        dialogs_.OpenAnswers.push_back(std::nullopt);
        expected_dialogs.push_back(DialogKind::kOpen);
      }
      Trigger(kMenuOpen);
      break;
    case Command::kClose:
      // QWidget::close returns false when the close event is refused, and the window then stays
      // visible. After an accepted close the form object still exists, so the checks below can
      // read it.
      closed = form_->close();
      EXPECT_EQ(closed, c.goes_on);
      EXPECT_EQ(form_->isVisible(), !c.goes_on);
      break;
  }

  EXPECT_EQ(dialogs_.Kinds(), expected_dialogs);
  // The list of kinds shows which dialogs opened; this also catches a queued answer that nothing
  // asked for.
  EXPECT_TRUE(dialogs_.AllAnswersUsed());
  const std::vector<DialogCall> questions = dialogs_.CallsOf(DialogKind::kAskYesNoCancel);
  // Stops the test here on a wrong count, since the next lines index the first question.
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].Owner, form_.get());
  EXPECT_EQ(questions[0].Text,
            StartPath() + QStringLiteral(" 文件中的模型已经改动。\n\r想保存文件吗？"));
  // Pins the byte order of the line break, line feed before carriage return, which is easily
  // swapped unnoticed in the literal above.
  EXPECT_TRUE(questions[0].Text.toUtf8().contains(QByteArray("\x0A\x0D")));

  EXPECT_EQ(app_.Flags.ModelChanged, c.model_changed_after);
  EXPECT_EQ(app_.Flags.Untitled, c.untitled_after);
  // Holds for all rows, even when the command goes on: the wizard is closed unused and the open
  // dialog is cancelled, so nothing replaces the model. The report text stays the same for that
  // reason too.
  EXPECT_TRUE(app_.Flags.HaveModel);

  const WindowState after = State();
  EXPECT_EQ(after.Memo, before.Memo);
  ExpectSavingEnabled(after, true);
  if (c.path == Path::kYesSaved) {
    // The file must match the current model image byte for byte, and the window must have taken
    // over the new name and path even though the command went on afterwards.
    EXPECT_EQ(ReadBytes(saved_path), CurrentImage());
    EXPECT_EQ(after.Caption, QStringLiteral("Tarnel-kept.lpd"));
    EXPECT_EQ(after.ProjectPath, saved_path);
  } else if (c.path == Path::kYesWriteFails) {
    EXPECT_EQ(dialogs_.CallsOf(DialogKind::kPrompt)[0].Text, QStringLiteral("文件保存失败"));
  } else {
    // Covers Cancel, No and the cancelled save, none of which gives the model a file name.
    EXPECT_EQ(after.Caption, before.Caption);
    EXPECT_EQ(after.ProjectPath, before.ProjectPath);
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, SaveQuestionTest, ::testing::ValuesIn(kQuestionCases),
                         [](const ::testing::TestParamInfo<QuestionCase>& info) {
                           // Becomes the last part of the test's name, as in
                           // Paths/SaveQuestionTest.AnswerDecidesWhetherTheCommandGoesOn/NewCancel.
                           // GoogleTest needs these names to be unique, so a new row must not
                           // reuse one.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tarnel::testing
