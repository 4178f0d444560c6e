// Where the file dialogs start before the first Open or Save: in the
// program's directory while it can be written to; otherwise (an installed
// program in /usr/bin) where the user last kept a model, or the home
// directory. The save question still names the program's directory, and
// the open dialog offers no file name that does not exist there.
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>

#include "MainWindowFixture.h"
#include "ObjectNames.h"
#include "ui/main/RecentFiles.h"

namespace tarnel::testing {
namespace {

enum class StartDir { kWritable, kMissing, kReadOnly };

struct StartCase {
  const char* Name;
  StartDir Start;
  bool RecentFile;  // a model was opened or saved in an earlier run
};

class DialogStartTest : public MainWindowTest, public ::testing::WithParamInterface<StartCase> {
 protected:
  void TearDown() override {
    if (!read_only_.isEmpty()) {
      QFile::setPermissions(
          read_only_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    MainWindowTest::TearDown();
  }

  QString read_only_;
};

TEST_P(DialogStartTest, FirstDialogsStartWhereAModelCanBeSaved) {
  const StartCase& c = GetParam();
  QString program_dir;
  switch (c.Start) {
    case StartDir::kWritable:
      program_dir = StartPath();
      break;
    case StartDir::kMissing:
      program_dir = PathIn(QStringLiteral("gone/"));
      break;
    case StartDir::kReadOnly:
      read_only_ = PathIn(QStringLiteral("bin"));
      ASSERT_TRUE(QDir().mkpath(read_only_));
      ASSERT_TRUE(
          QFile::setPermissions(read_only_, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
      if (QFileInfo(read_only_).isWritable()) {
        GTEST_SKIP() << "this user may write to any directory (root)";
      }
      program_dir = read_only_ + QLatin1Char('/');
      break;
  }
  QString kept_dir;
  if (c.RecentFile) {
    const QString kept = PathIn(QStringLiteral("kept/model.lpd"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(kept).absolutePath()));
    kept_dir = QFileInfo(kept).absolutePath() + QLatin1Char('/');
    WriteSample(QStringLiteral("kept/model.lpd"), MaxSample());
    RecentFiles().Add(kept);
  }
  form_->ProjectPath = program_dir;  // as at start
  const QString expected = c.Start == StartDir::kWritable ? program_dir
                           : c.RecentFile                 ? kept_dir
                                                          : QDir::homePath() + QLatin1Char('/');

  dialogs_.OpenAnswers.push_back(std::nullopt);
  Trigger(kMenuOpen);
  dialogs_.ImportAnswers.push_back(std::nullopt);
  Trigger(kMenuImport);
  MakeUntitledModel(MaxSample());
  dialogs_.SaveAnswers.push_back(std::nullopt);
  Trigger(kMenuSave);
  dialogs_.ReportExportAnswers.push_back(std::nullopt);
  Trigger(kMenuExportPdf);
  dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kCancel);
  Trigger(kMenuOpen);
  ASSERT_TRUE(dialogs_.AllAnswersUsed());

  const DialogCall open = dialogs_.CallsOf(DialogKind::kOpen).at(0);
  EXPECT_EQ(open.InitialDir, expected);
  EXPECT_EQ(open.FileName, QString()) << "no file named 无工程名 to offer";
  EXPECT_EQ(dialogs_.CallsOf(DialogKind::kImport).at(0).InitialDir, expected);
  const DialogCall save = dialogs_.CallsOf(DialogKind::kSave).at(0);
  EXPECT_EQ(save.InitialDir, expected);
  EXPECT_EQ(save.FileName, QStringLiteral("无工程名"));
  EXPECT_EQ(dialogs_.Exports.at(0).Suggested,
            QDir::cleanPath(expected + QStringLiteral("无工程名.pdf")));
  // The project itself still stands where the program started.
  EXPECT_EQ(form_->ProjectPath, program_dir);
  EXPECT_TRUE(dialogs_.CallsOf(DialogKind::kAskYesNoCancel)
                  .at(0)
                  .Text.startsWith(program_dir + QStringLiteral(" 文件中的模型已经改动。")));
}

INSTANTIATE_TEST_SUITE_P(
    Starts, DialogStartTest,
    ::testing::Values(StartCase{"Writable", StartDir::kWritable, false},
                      StartCase{"WritableWithRecentFile", StartDir::kWritable, true},
                      StartCase{"Missing", StartDir::kMissing, false},
                      StartCase{"MissingWithRecentFile", StartDir::kMissing, true},
                      StartCase{"ReadOnly", StartDir::kReadOnly, false},
                      StartCase{"ReadOnlyWithRecentFile", StartDir::kReadOnly, true}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.Name); });

// A new model after an Open is "无工程名", which is no file by the opened
// one: the open dialog starts there and offers no name.
TEST_F(MainWindowTest, OpenDialogOffersNoNameForANewModel) {
  const QString path = WriteSample(QStringLiteral("max.lpd"), MaxSample());
  OpenThroughMenu(path);
  MakeUntitledModel(MinSample());
  dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kNo);
  dialogs_.OpenAnswers.push_back(std::nullopt);
  Trigger(kMenuOpen);
  const DialogCall again = dialogs_.CallsOf(DialogKind::kOpen).at(1);
  EXPECT_EQ(again.InitialDir, path);
  EXPECT_EQ(again.FileName, QString());
}

}  // namespace
}  // namespace tarnel::testing
