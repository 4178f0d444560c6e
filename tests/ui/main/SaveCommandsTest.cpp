// Save and Save As: when the dialog is shown, the ".lpd" rule, the extra
// question before replacing the extended name, and failed writes.
#include <QDir>
#include <QFileInfo>
#include <ostream>

#include "MainWindowFixture.h"
#include "ObjectNames.h"

namespace tarnel::testing {
namespace {

// With a file name known and Untitled false, Save goes straight to ProjectPath and clears
// ModelChanged, which in turn lets the window close without a question.
TEST_F(MainWindowTest, SaveOnATitledProjectWritesAtOnce) {
  const QString path = WriteSample(QStringLiteral("max.lpd"), MaxSample());
  OpenThroughMenu(path);
  // The wizard delivers another model than the file holds, so the bytes on disk match only if Save
  // really wrote the new one.
  wizard_model_ = MinSample();
  Trigger(kMenuWizard);  // Edit and Compute: a changed model under the same name
  // Without a changed model the checks below would prove little, so the test stops here if Edit
  // did not set the flag.
  ASSERT_TRUE(app_.Flags.ModelChanged);
  dialogs_.Calls.clear();

  Trigger(kMenuSave);
  EXPECT_TRUE(dialogs_.Calls.empty());
  EXPECT_EQ(ReadBytes(path), CurrentImage());
  EXPECT_FALSE(app_.Flags.ModelChanged);
  EXPECT_FALSE(app_.Flags.Untitled);
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Tarnel-max.lpd"));
  EXPECT_EQ(form_->ProjectPath, path);
  EXPECT_TRUE(form_->close());  // saved: nothing to ask
  EXPECT_TRUE(dialogs_.Calls.empty());
}

// Keeps the typed and the written name apart, because the caption and ProjectName follow the first
// and ProjectPath the second.
struct SuffixCase {
  const char* name;
  QString typed;    // the name returned by the save dialog
  QString written;  // the file that is written
  QString caption;
};

// A failing case is named, not dumped as raw bytes.
void PrintTo(const SuffixCase& c, std::ostream* os) { *os << c.name; }

// ".lpd" is appended when the last four characters are not exactly ".lpd";
// the caption shows the name as the dialog returned it.
const SuffixCase kSuffixCases[] = {
    {.name = "NoExtension",
     .typed = QStringLiteral("model"),
     .written = QStringLiteral("model.lpd"),
     .caption = QStringLiteral("Tarnel-model")},
    {.name = "WithExtension",
     .typed = QStringLiteral("model.lpd"),
     .written = QStringLiteral("model.lpd"),
     .caption = QStringLiteral("Tarnel-model.lpd")},
    {.name = "UpperCaseExtension",
     .typed = QStringLiteral("MODEL.LPD"),
     .written = QStringLiteral("MODEL.LPD.lpd"),
     .caption = QStringLiteral("Tarnel-MODEL.LPD")},
    {.name = "OtherExtension",
     .typed = QStringLiteral("模型.txt"),
     .written = QStringLiteral("模型.txt.lpd"),
     .caption = QStringLiteral("Tarnel-模型.txt")},
};

class SuffixTest : public MainWindowTest, public ::testing::WithParamInterface<SuffixCase> {};

// Saves an untitled model under each typed name. For "model" the file is model.lpd and ProjectPath
// ends in that name, while ProjectName and the caption keep "model".
TEST_P(SuffixTest, UntitledSaveAsksForANameAndWritesWithTheExtension) {
  const SuffixCase& c = GetParam();
  MakeUntitledModel(MaxSample());
  dialogs_.SaveAnswers.push_back(PathIn(c.typed));
  // Uses the toolbar button, where the other save tests go through the menu, so both ways into the
  // command are covered.
  Click(kButtonSave);

  const std::vector<DialogCall> saves = dialogs_.CallsOf(DialogKind::kSave);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].Owner, form_.get());
  EXPECT_EQ(saves[0].InitialDir, StartPath());
  EXPECT_EQ(saves[0].FileName, QStringLiteral("无工程名"));

  EXPECT_EQ(ReadBytes(PathIn(c.written)), CurrentImage());
  // When the extension was added, a file under the bare typed name must not be left behind as
  // well.
  if (c.typed != c.written) {
    EXPECT_FALSE(QFileInfo::exists(PathIn(c.typed)));
  }
  EXPECT_EQ(form_->windowTitle(), c.caption);
  EXPECT_EQ(form_->ProjectName, c.typed);
  EXPECT_EQ(form_->ProjectPath, PathIn(c.written));
  EXPECT_FALSE(app_.Flags.ModelChanged);
  EXPECT_FALSE(app_.Flags.Untitled);
  // No file with the extended name existed, so the save dialog is the only one; ReplaceTest covers
  // the case where it does.
  EXPECT_EQ(dialogs_.Kinds(), std::vector<DialogKind>({DialogKind::kSave}));
}

INSTANTIATE_TEST_SUITE_P(Names, SuffixTest, ::testing::ValuesIn(kSuffixCases),
                         [](const ::testing::TestParamInfo<SuffixCase>& info) {
                           return std::string(info.param.name);
                         });

// Save As shows the dialog even though the project has a name and no changes. It starts from the
// current file, and afterwards the caption names the copy.
TEST_F(MainWindowTest, SaveAsOnATitledProjectAsksForANewName) {
  const QString path = WriteSample(QStringLiteral("max.lpd"), MaxSample());
  OpenThroughMenu(path);
  // Read before the command, so that the check below can prove the first file was left untouched.
  const QByteArray original = ReadBytes(path);
  dialogs_.SaveAnswers.push_back(PathIn(QStringLiteral("copy.lpd")));
  Trigger(kMenuSaveAs);

  const std::vector<DialogCall> saves = dialogs_.CallsOf(DialogKind::kSave);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].InitialDir, path);
  EXPECT_EQ(saves[0].FileName, QStringLiteral("max.lpd"));
  EXPECT_EQ(ReadBytes(PathIn(QStringLiteral("copy.lpd"))), CurrentImage());
  EXPECT_EQ(ReadBytes(path), original);
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Tarnel-copy.lpd"));
}

TEST_F(MainWindowTest, CancelledSaveDialogLeavesTheProjectAsItWas) {
  MakeUntitledModel(MaxSample());
  const WindowState before = State();
  // One nullopt for each of the two Save commands; each stands for a cancelled dialog.
  dialogs_.SaveAnswers = {std::nullopt, std::nullopt};
  Trigger(kMenuSave);
  ExpectSameState(before, State());
  Trigger(kMenuSave);  // still untitled: the dialog again
  EXPECT_EQ(dialogs_.Kinds(), std::vector<DialogKind>({DialogKind::kSave, DialogKind::kSave}));
  // A cancelled dialog must not leave even an empty file in the directory.
  EXPECT_TRUE(QDir(dir_.path()).isEmpty());
  dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kCancel);
  EXPECT_FALSE(form_->close());  // and closing still asks
}

// Describes one save into a directory that already holds old.lpd. The members with empty defaults
// can be omitted from a row, which then expects no dialog after the first.
struct ReplaceCase {
  const char* name;
  QString typed;
  // Answers to the program's own question, in the order they are used: true replaces the file,
  // false returns to the save dialog.
  std::deque<bool> replace_answers{};
  // Bare names, which the test turns into full paths; nullopt cancels the dialog.
  std::deque<std::optional<QString>> more_names{};  // answers of a re-shown dialog
  std::vector<DialogKind> dialogs{};                // after the first save dialog
  QString written;                                  // empty: nothing written
};

// A failing case is named, not dumped as raw bytes.
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

// Must stay above the table, whose rows copy it: objects in one source file are initialised in the
// order of their definition.
const QString kExisting = QStringLiteral("old.lpd");

// The dialog asks only about the name as typed; a typed name without
// ".lpd" whose extended name exists gets its own question, and "No" goes
// back to the dialog.
const ReplaceCase kReplaceCases[] = {
    {.name = "ExtendedNameExistsReplace",
     .typed = QStringLiteral("old"),
     .replace_answers = {true},
     .dialogs = {DialogKind::kConfirmReplace},
     .written = kExisting},
    {.name = "ExtendedNameExistsKeepThenCancel",
     .typed = QStringLiteral("old"),
     .replace_answers = {false},
     .more_names = {std::nullopt},
     .dialogs = {DialogKind::kConfirmReplace, DialogKind::kSave},
     .written = QString()},
    {.name = "ExtendedNameExistsKeepThenOtherName",
     .typed = QStringLiteral("old"),
     .replace_answers = {false},
     .more_names = {QStringLiteral("new")},
     .dialogs = {DialogKind::kConfirmReplace, DialogKind::kSave},
     .written = QStringLiteral("new.lpd")},
    {.name = "TypedWithExtensionAskedByTheDialog",
     .typed = QStringLiteral("old.lpd"),
     .written = kExisting},
    {.name = "ExtendedNameFree",
     .typed = QStringLiteral("fresh"),
     .written = QStringLiteral("fresh.lpd")},
};

class ReplaceTest : public MainWindowTest, public ::testing::WithParamInterface<ReplaceCase> {};

// Walks through one row. With "old", then No, then "new", the dialogs are save, replace question,
// save; new.lpd is written and old.lpd keeps its bytes.
TEST_P(ReplaceTest, ExtendedNameIsNotReplacedWithoutAsking) {
  const ReplaceCase& c = GetParam();
  // These bytes are not a model image, so any write to the file is noticed.
  const QByteArray old_bytes = QByteArray("previous contents");
  WriteBytes(kExisting, old_bytes);
  MakeUntitledModel(MaxSample());
  dialogs_.SaveAnswers.push_back(PathIn(c.typed));
  // The later names join the same queue as the first one, because a dialog shown again takes its
  // answer from there.
  for (const auto& name : c.more_names) {
    dialogs_.SaveAnswers.push_back(name ? std::optional<QString>(PathIn(*name)) : std::nullopt);
  }
  dialogs_.ReplaceAnswers = c.replace_answers;
  Trigger(kMenuSave);

  // The first save dialog is common to the rows, so the table lists only what follows it.
  std::vector<DialogKind> expected = {DialogKind::kSave};
  expected.insert(expected.end(), c.dialogs.begin(), c.dialogs.end());
  EXPECT_EQ(dialogs_.Kinds(), expected);
  EXPECT_TRUE(dialogs_.AllAnswersUsed());
  const std::vector<DialogCall> questions = dialogs_.CallsOf(DialogKind::kConfirmReplace);
  if (!questions.empty()) {
    // The question must name the file that would be lost, old.lpd, and not the typed "old".
    EXPECT_EQ(questions[0].Text, PathIn(kExisting));
  }
  const std::vector<DialogCall> saves = dialogs_.CallsOf(DialogKind::kSave);
  if (saves.size() > 1) {  // back to the dialog with the name the user typed
    EXPECT_EQ(saves[1].InitialDir, PathIn(c.typed));
    EXPECT_EQ(saves[1].FileName, c.typed);
  }

  // The user kept the old file and then cancelled: neither the file nor the flags may change, and
  // the checks of a finished save below do not apply.
  if (c.written.isEmpty()) {
    EXPECT_EQ(ReadBytes(PathIn(kExisting)), old_bytes);
    EXPECT_TRUE(app_.Flags.Untitled);
    EXPECT_TRUE(app_.Flags.ModelChanged);
    return;
  }
  EXPECT_EQ(ReadBytes(PathIn(c.written)), CurrentImage());
  // In the rows that write old.lpd itself, the old bytes are meant to be gone.
  if (c.written != kExisting) {
    EXPECT_EQ(ReadBytes(PathIn(kExisting)), old_bytes);
  }
  EXPECT_EQ(form_->ProjectPath, PathIn(c.written));
  EXPECT_FALSE(app_.Flags.Untitled);
  EXPECT_FALSE(app_.Flags.ModelChanged);
}

INSTANTIATE_TEST_SUITE_P(Names, ReplaceTest, ::testing::ValuesIn(kReplaceCases),
                         [](const ::testing::TestParamInfo<ReplaceCase>& info) {
                           return std::string(info.param.name);
                         });

// Each value selects a setup in the switch of the test below, which makes the write fail in a
// different way.
enum class FailureKind {
  kUntitledIntoMissingDirectory,
  kTitledDirectoryRemoved,
  kTargetIsDirectory
};

struct WriteFailureCase {
  const char* name;
  FailureKind kind;
};

// A failing case is named, not dumped as raw bytes.
void PrintTo(const WriteFailureCase& c, std::ostream* os) { *os << c.name; }

const WriteFailureCase kWriteFailureCases[] = {
    {.name = "UntitledIntoMissingDirectory", .kind = FailureKind::kUntitledIntoMissingDirectory},
    {.name = "TitledDirectoryRemoved", .kind = FailureKind::kTitledDirectoryRemoved},
    {.name = "TargetIsDirectory", .kind = FailureKind::kTargetIsDirectory},
};

class WriteFailureTest : public MainWindowTest,
                         public ::testing::WithParamInterface<WriteFailureCase> {};

// A write that fails is reported and the project still counts as unsaved.
TEST_P(WriteFailureTest, FailedWriteIsReportedAndLeavesTheFlags) {
  const WriteFailureCase& c = GetParam();
  switch (c.kind) {
    case FailureKind::kUntitledIntoMissingDirectory:
      MakeUntitledModel(MaxSample());
      // The directory "missing" is never created, so the file cannot be created in it.
      dialogs_.SaveAnswers.push_back(PathIn(QStringLiteral("missing/model")));
      break;
    case FailureKind::kTitledDirectoryRemoved: {
      ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("sub")));
      // The order matters: the directory must exist while the file is written and opened, and it
      // is removed only after Edit has made a change worth saving.
      OpenThroughMenu(WriteSample(QStringLiteral("sub/max.lpd"), MaxSample()));
      Trigger(kMenuWizard);  // Edit and Compute: changed, titled
      ASSERT_TRUE(QDir(PathIn(QStringLiteral("sub"))).removeRecursively());
      break;
    }
    case FailureKind::kTargetIsDirectory:
      MakeUntitledModel(MaxSample());
      // A directory takes the target name. The typed name already ends in ".lpd", so the program's
      // own replace question does not come up.
      ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("taken.lpd")));
      dialogs_.SaveAnswers.push_back(PathIn(QStringLiteral("taken.lpd")));
      break;
  }
  // Remembered because it differs by case: false for the opened file, true for the two new models.
  // The failed save must leave either value alone.
  const bool untitled = app_.Flags.Untitled;
  ASSERT_TRUE(app_.Flags.ModelChanged);
  // Drops the calls made by the setup but not the queued answers, which Save still needs.
  dialogs_.Calls.clear();

  Trigger(kMenuSave);

  // Picks out the messages only, since the untitled cases show the save dialog first.
  const std::vector<DialogCall> prompts = dialogs_.CallsOf(DialogKind::kPrompt);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].Text, QStringLiteral("文件保存失败"));
  EXPECT_EQ(prompts[0].Owner, form_.get());
  // If a failed write cleared this flag, closing the window would no longer ask and the changes
  // would be lost.
  EXPECT_TRUE(app_.Flags.ModelChanged);
  EXPECT_EQ(app_.Flags.Untitled, untitled);
  // Proves that the untitled cases did reach the save dialog; the titled case queues no answer.
  EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

INSTANTIATE_TEST_SUITE_P(Failures, WriteFailureTest, ::testing::ValuesIn(kWriteFailureCases),
                         [](const ::testing::TestParamInfo<WriteFailureCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tarnel::testing
