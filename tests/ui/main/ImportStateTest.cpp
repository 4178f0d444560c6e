// The project's state around an import. An imported model is a new, unsaved
// model: changed, untitled, named "无工程名". Its untitled state ends with a
// save, or when a model file is opened in its place (unlike a model made by
// New, which stays untitled across an Open). Each row runs a sequence of
// commands and checks the flags, the name, and what the next Open and Save
// do: whether Open asks the save question, whether Save shows its dialog.
#include "MainWindowFixture.h"
#include "ObjectNames.h"

namespace tarnel::testing {
namespace {

enum class Step {
  kImport,         // 导入… of a small LP file, the save question (if any) answered No
  kOpenNo,         // Open of max.lpd, the save question (if any) answered No
  kOpenYesCancel,  // Open of max.lpd, Yes to the save question, its save dialog cancelled
  kOpenBadNo,      // Open of a damaged file, the save question (if any) answered No
  kNewNo,          // New with a Compute, the save question (if any) answered No
  kSaveAs,         // 另存为 to saved.lpd
  kEditCompute,    // the wizard on the current model, ended by Compute
};

struct ImportCase {
  const char* Name;
  std::vector<Step> Steps;
  bool ModelChanged;
  bool Untitled;
  const char* ProjectName;
  bool OpenAsks;  // the next Open asks the save question
  bool SaveAsks;  // the next Save shows the save dialog
};

class ImportStateTest : public MainWindowTest, public ::testing::WithParamInterface<ImportCase> {
 protected:
  // The save question is asked only for a changed or untitled model.
  void AnswerNoIfAsked() {
    if (app_.Flags.ModelChanged || app_.Flags.Untitled) {
      dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kNo);
    }
  }

  void Run(Step step) {
    switch (step) {
      case Step::kImport:
        AnswerNoIfAsked();
        dialogs_.ImportAnswers.push_back(lp_file_);
        Trigger(kMenuImport);
        break;
      case Step::kOpenNo:
        AnswerNoIfAsked();
        OpenThroughMenu(model_file_);
        break;
      case Step::kOpenYesCancel:
        ASSERT_TRUE(app_.Flags.ModelChanged || app_.Flags.Untitled);
        dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kYes);
        dialogs_.SaveAnswers.push_back(std::nullopt);
        OpenThroughMenu(model_file_);
        break;
      case Step::kOpenBadNo:
        AnswerNoIfAsked();
        OpenThroughMenu(bad_file_);
        break;
      case Step::kNewNo:
        AnswerNoIfAsked();
        wizard_model_ = MinSample();
        Trigger(kMenuNew);
        break;
      case Step::kSaveAs:
        dialogs_.SaveAnswers.push_back(PathIn(QStringLiteral("saved.lpd")));
        Trigger(kMenuSaveAs);
        break;
      case Step::kEditCompute:
        wizard_model_ = MaxSample();
        Trigger(kMenuWizard);
        break;
    }
  }

  void SetUp() override {
    MainWindowTest::SetUp();
    lp_file_ =
        WriteBytes(QStringLiteral("small.lp"), "min\n obj: x + y\nst\n c1: x + y >= 2\nend\n");
    model_file_ = WriteSample(QStringLiteral("max.lpd"), MaxSample());
    bad_file_ = WriteBytes(QStringLiteral("bad.lpd"), "too short");
  }

  QString lp_file_;
  QString model_file_;
  QString bad_file_;
};

TEST_P(ImportStateTest, FlagsNameAndTheNextOpenAndSave) {
  const ImportCase& c = GetParam();
  for (const Step step : c.Steps) Run(step);
  ASSERT_TRUE(dialogs_.AllAnswersUsed());
  EXPECT_EQ(app_.Flags.ModelChanged, c.ModelChanged);
  EXPECT_EQ(app_.Flags.Untitled, c.Untitled);
  EXPECT_TRUE(app_.Flags.HaveModel);
  EXPECT_EQ(form_->ProjectName, QString::fromUtf8(c.ProjectName));
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Tarnel-") + QString::fromUtf8(c.ProjectName));

  // The next Open: the save question (answered Cancel), or straight to its
  // dialog (cancelled). Either way nothing changes.
  const size_t questions = dialogs_.CallsOf(DialogKind::kAskYesNoCancel).size();
  if (c.OpenAsks) {
    dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kCancel);
  } else {
    dialogs_.OpenAnswers.push_back(std::nullopt);
  }
  Trigger(kMenuOpen);
  EXPECT_EQ(dialogs_.CallsOf(DialogKind::kAskYesNoCancel).size() - questions, c.OpenAsks ? 1u : 0u);

  // The next Save (Ctrl+S): the save dialog (cancelled), or a write to the
  // project's file.
  const size_t save_dialogs = dialogs_.CallsOf(DialogKind::kSave).size();
  if (c.SaveAsks) dialogs_.SaveAnswers.push_back(std::nullopt);
  QTest::keyClick(Memo(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dialogs_.CallsOf(DialogKind::kSave).size() - save_dialogs, c.SaveAsks ? 1u : 0u);
  if (!c.SaveAsks) {
    EXPECT_FALSE(app_.Flags.ModelChanged);
    EXPECT_EQ(ReadBytes(form_->ProjectPath), CurrentImage());
  }
  EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ImportStateTest,
    ::testing::Values(
        ImportCase{"Import", {Step::kImport}, true, true, "无工程名", true, true},
        // The reported fault: the file opened after the import counted as untitled.
        ImportCase{"ImportThenOpen",
                   {Step::kImport, Step::kOpenNo},
                   false,
                   false,
                   "max.lpd",
                   false,
                   false},
        ImportCase{"ImportThenOpenAfterACancelledSave",
                   {Step::kImport, Step::kOpenYesCancel},
                   false,
                   false,
                   "max.lpd",
                   false,
                   false},
        ImportCase{"ImportThenADamagedFile",
                   {Step::kImport, Step::kOpenBadNo},
                   true,
                   true,
                   "无工程名",
                   true,
                   true},
        ImportCase{"ImportEditedThenOpen",
                   {Step::kImport, Step::kEditCompute, Step::kOpenNo},
                   false,
                   false,
                   "max.lpd",
                   false,
                   false},
        ImportCase{"ImportSavedAs",
                   {Step::kImport, Step::kSaveAs},
                   false,
                   false,
                   "saved.lpd",
                   false,
                   false},
        ImportCase{
            "OpenThenImport", {Step::kOpenNo, Step::kImport}, true, true, "无工程名", true, true},
        ImportCase{"NewThenImportThenOpen",
                   {Step::kNewNo, Step::kImport, Step::kOpenNo},
                   false,
                   false,
                   "max.lpd",
                   false,
                   false},
        // New after an import is New: its model stays untitled across an Open.
        ImportCase{"ImportThenNewThenOpen",
                   {Step::kImport, Step::kNewNo, Step::kOpenNo},
                   false,
                   true,
                   "max.lpd",
                   true,
                   true},
        ImportCase{"ImportTwiceThenOpen",
                   {Step::kImport, Step::kImport, Step::kOpenNo},
                   false,
                   false,
                   "max.lpd",
                   false,
                   false}),
    [](const ::testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace tarnel::testing
