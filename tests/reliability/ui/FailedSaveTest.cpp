// Saves that fail in the main window: the message "文件保存失败", the
// previous file intact byte for byte, and flags that still say the model is
// not saved (so closing asks again).
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <csignal>
#include <string>

#include "MainWindowFixture.h"
#include "ObjectNames.h"

namespace tarnel::testing {
namespace {

// Lowers the file size limit of this process for its lifetime, so that any
// write past `bytes` fails (EFBIG) as on a full disk; SIGXFSZ is ignored
// meanwhile instead of ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  [[nodiscard]] bool Ok() const { return ok_; }

 private:
  rlimit saved_{};
  void (*old_handler_)(int) = nullptr;
  bool ok_ = false;
};

// A model whose file is well over a kilobyte (20 x 20: 3,824 bytes).
SampleModel BigSample() {
  SampleModel big = MaxSample();
  ModelStore& s = big.Store;
  s.VarCount = 20;
  s.ConsCount = 20;
  AllocModel(s);
  for (int j = 0; j < 20; ++j) {
    s.CostVec[j] = j + 1;
    s.VarSign[j] = Sign::kNonNeg;
    for (int i = 0; i < 20; ++i) s.CoefMatrix[j][i] = (i + j) % 5;
  }
  for (int i = 0; i < 20; ++i) {
    s.ConsType[i] = Relation::kLessEqual;
    s.RhsVec[i] = 10 + i;
  }
  return big;
}

QStringList Prompts(const ScriptedDialogs& dialogs) {
  QStringList texts;
  for (const DialogCall& call : dialogs.CallsOf(DialogKind::kPrompt)) texts << call.Text;
  return texts;
}

TEST_F(MainWindowTest, FailedSaveKeepsThePreviousFileAndTheFlags) {
  const QString kept = WriteSample(QStringLiteral("keep.lpd"), MaxSample());
  OpenThroughMenu(kept);
  const QByteArray previous = ReadBytes(kept);
  wizard_model_ = BigSample();
  Trigger(kMenuWizard);  // Edit: the wizard computes the bigger model
  ASSERT_TRUE(app_.Flags.ModelChanged);
  ASSERT_FALSE(app_.Flags.Untitled);
  dialogs_.Calls.clear();

  {
    const FileSizeLimit limit(1024);
    ASSERT_TRUE(limit.Ok());
    Trigger(kMenuSave);
  }
  EXPECT_EQ(Prompts(dialogs_), QStringList{QStringLiteral("文件保存失败")});
  EXPECT_EQ(ReadBytes(kept), previous);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("keep.lpd")});
  EXPECT_TRUE(app_.Flags.ModelChanged);
  EXPECT_FALSE(app_.Flags.Untitled);
  EXPECT_EQ(form_->ProjectPath, kept);
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Tarnel-keep.lpd"));

  // The model still counts as unsaved: closing asks (and Cancel keeps it open).
  dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kCancel);
  EXPECT_FALSE(form_->close());
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(dialogs_.CallsOf(DialogKind::kAskYesNoCancel).size(), 1u);

  // Once the disk has room again the same Save writes the new model.
  dialogs_.Calls.clear();
  Trigger(kMenuSave);
  EXPECT_TRUE(Prompts(dialogs_).isEmpty());
  EXPECT_EQ(ReadBytes(kept), CurrentImage());
  EXPECT_FALSE(app_.Flags.ModelChanged);
}

TEST_F(MainWindowTest, SaveAsToWhatCannotBeAFileFails) {
  MakeUntitledModel(MaxSample());
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.lpd")));
  ASSERT_EQ(mkfifo(QFile::encodeName(PathIn(QStringLiteral("pipe.lpd"))).constData(), 0600), 0);
  struct Target {
    QString chosen;
    bool asks_to_replace;  // the name lacks ".lpd" and the extended name exists
  };
  const Target targets[] = {
      {PathIn(QStringLiteral("no-such-dir/model.lpd")), false},
      {PathIn(QStringLiteral("folder.lpd")), false},
      {PathIn(QStringLiteral("folder")), true},
      {PathIn(QStringLiteral("pipe.lpd")), false},
  };
  // A failed Save As names no file: the untitled project keeps its name, its
  // path (so the next dialog opens where the last one did) and its caption.
  const QString name_before = form_->ProjectName;
  const QString path_before = form_->ProjectPath;
  const QString caption_before = form_->windowTitle();
  for (const Target& t : targets) {
    SCOPED_TRACE(t.chosen.toStdString());
    dialogs_.Calls.clear();
    dialogs_.SaveAnswers.push_back(t.chosen);
    if (t.asks_to_replace) dialogs_.ReplaceAnswers.push_back(true);
    Trigger(kMenuSaveAs);
    EXPECT_EQ(Prompts(dialogs_), QStringList{QStringLiteral("文件保存失败")});
    EXPECT_TRUE(app_.Flags.ModelChanged);
    EXPECT_TRUE(app_.Flags.Untitled);
    EXPECT_TRUE(dialogs_.AllAnswersUsed());
    EXPECT_EQ(form_->ProjectName, name_before);
    EXPECT_EQ(form_->ProjectPath, path_before);
    EXPECT_EQ(form_->windowTitle(), caption_before);
  }
  // The next dialog starts from the name and folder of before.
  dialogs_.Calls.clear();
  dialogs_.SaveAnswers.push_back(std::nullopt);
  Trigger(kMenuSaveAs);
  const auto asked = dialogs_.CallsOf(DialogKind::kSave);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].InitialDir, path_before);
  EXPECT_EQ(asked[0].FileName, name_before);
  struct stat info {};
  ASSERT_EQ(stat(QFile::encodeName(PathIn(QStringLiteral("pipe.lpd"))).constData(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(QDir(dir_.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden),
            (QStringList{QStringLiteral("folder.lpd"), QStringLiteral("pipe.lpd")}));
}

}  // namespace
}  // namespace tarnel::testing
