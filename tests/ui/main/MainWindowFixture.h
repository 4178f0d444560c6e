// Shared set-up of the main-window tests: a real TForm1 on the offscreen
// platform, scripted dialogs, a stand-in for the wizard that does what a
// Compute does (commit a model and its outcome, set the flags), sample
// models with their exact report lines, and a snapshot of everything a
// command may change.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ObjectNames.h"
#include "ScriptedDialogs.h"
#include "core/files/ModelFile.h"
#include "core/model/ModelStore.h"
#include "core/solver/Solve.h"
#include "core/solver/SolverState.h"
#include "ui/AppState.h"
#include "ui/main/TForm1.h"
#include "ui/output/ReportBreaks.h"

namespace tarnel::testing {

struct SampleModel {
  ModelStore Store;
  SolveOutcome Outcome;
  QStringList ReportLines;  // what Memo1 shows for it
};

// Max 3x1 + 5x2 with x1 <= 4, 2x2 <= 12, 3x1 + 2x2 <= 18, x >= 0: the unique
// optimum x = (2, 6), MaxZ = 36.
inline SampleModel MaxSample() {
  SampleModel m;
  ModelStore& s = m.Store;
  s.VarCount = 2;
  s.ConsCount = 3;
  s.OptType = Direction::kMax;
  AllocModel(s);
  s.CostVec = {3, 5};
  s.RhsVec = {4, 12, 18};
  s.ConsType = {Relation::kLessEqual, Relation::kLessEqual, Relation::kLessEqual};
  s.VarSign = {Sign::kNonNeg, Sign::kNonNeg};
  s.CoefMatrix = {{1, 0, 3}, {0, 2, 2}};
  s.Solution = {2, 6};
  m.Outcome = {kUniqueOptimum, 36.0, false, true, false};
  m.ReportLines = {
      QStringLiteral("数学模型：MaxZ=3X1+5X2"),
      QStringLiteral("            X1    <=4"),
      QStringLiteral("               2X2<=12"),
      QStringLiteral("           3X1+2X2<=18"),
      QStringLiteral("          X1，X2>=0"),
      QStringLiteral("此优化问题有唯一最优解：Opt(X)=(2，6)，MaxZ=36"),
  };
  return m;
}

// Min -x1 + 2x2 + 0.5x3 with x1 + x2 <= 4, x1 - x3 = 1.5, x1, x2 >= 0 and x3
// free: the unique optimum x = (4, 0, 2.5), MinZ = -2.75.
inline SampleModel MinSample() {
  SampleModel m;
  ModelStore& s = m.Store;
  s.VarCount = 3;
  s.ConsCount = 2;
  s.OptType = Direction::kMin;
  AllocModel(s);
  s.CostVec = {-1, 2, 0.5};
  s.RhsVec = {4, 1.5};
  s.ConsType = {Relation::kLessEqual, Relation::kEqual};
  s.VarSign = {Sign::kNonNeg, Sign::kNonNeg, Sign::kFree};
  s.CoefMatrix = {{1, 1}, {1, 0}, {0, -1}};
  s.Solution = {4, 0, 2.5};
  m.Outcome = {kUniqueOptimum, 2.75, true, true, true};
  m.ReportLines = {
      QStringLiteral("数学模型：MinZ=-X1+2X2+0.5X3"),
      QStringLiteral("            X1 +X2    <=4"),
      QStringLiteral("            X1     -X3=1.5"),
      QStringLiteral("          X1，X2>=0，X3为无约束"),
      QStringLiteral("此优化问题有唯一最优解：Opt(X)=(4，0，2.5)，MinZ=-2.75"),
  };
  return m;
}

// Everything a project command may change, for "nothing changed" checks.
struct WindowState {
  QString Caption;
  QString ProjectName;
  QString ProjectPath;
  QString Memo;
  bool N4 = false, N5 = false, SaveButton = false;
  bool ModelChanged = false, HaveModel = false, WizardAccepted = false, Untitled = false;
  ModelStore Store;
  SolveOutcome Outcome;
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // No recent files from an earlier test.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tarnel"),
              QStringLiteral("tarnel"))
        .clear();
    form_ = std::make_unique<TForm1>(app_, dialogs_);
    form_->SetWizardRunner([this](AppState& app, Dialogs&, QWidget* owner) {
      ++wizard_runs_;
      wizard_owner_ = owner;
      app.Flags.WizardAccepted = false;  // the wizard's creation
      if (!wizard_computes_) return;     // closed without Compute
      app.Store = wizard_model_.Store;
      SetOutcome(app.Solver, wizard_model_.Outcome);
      if (wizard_changes_model_) app.Flags.ModelChanged = true;
      app.Flags.HaveModel = true;
      app.Flags.WizardAccepted = true;
    });
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }

  void TearDown() override {
    // Leave no window behind that would ask on destruction.
    app_.Flags.ModelChanged = false;
    app_.Flags.Untitled = false;
    form_.reset();
  }

  template <typename T>
  T* Find(const char* name) const {
    T* found = form_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  QPlainTextEdit* Memo() const { return Find<QPlainTextEdit>(kReportBox); }
  // The report lines as the user reads and copies them: a line wider than
  // the box carries break marks on screen (ReportBox), which are no part of it.
  QStringList MemoLines() const {
    return WithoutBreakMarks(Memo()->toPlainText()).split(QLatin1Char('\n'));
  }

  QString StartPath() const { return QCoreApplication::applicationDirPath() + QLatin1Char('/'); }
  QString PathIn(const QString& name) const { return dir_.filePath(name); }

  // Writes a sample model as a file in the test's directory; returns its path.
  QString WriteSample(const QString& name, const SampleModel& model) const {
    const QString path = PathIn(name);
    std::string written = QFile::encodeName(path).toStdString();
    EXPECT_TRUE(WriteModelFile(written, model.Store, model.Outcome));
    return path;
  }

  QString WriteBytes(const QString& name, const QByteArray& bytes) const {
    const QString path = PathIn(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  static QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
  }

  // The file image of the model in memory (store and outcome).
  QByteArray CurrentImage() const {
    const std::vector<uint8_t> bytes = EncodeModel(app_.Store, OutcomeOf(app_.Solver));
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
  }

  // The wizard stand-in computes by solving wizard_model_, as the wizard's
  // Compute does (the solver state then holds the final basis); after, when
  // given, changes the answer once the solve is done.
  void ComputeBySolving(std::function<void(ModelStore&, SolverState&)> after = {}) {
    form_->SetWizardRunner([this, after](AppState& app, Dialogs&, QWidget*) {
      app.Flags.WizardAccepted = false;
      app.Store = wizard_model_.Store;
      std::fill(app.Store.Solution.begin(), app.Store.Solution.end(), 0.0);
      (void)Solve(app.Store, app.Solver);
      if (after) after(app.Store, app.Solver);
      app.Flags.HaveModel = true;
      app.Flags.WizardAccepted = true;
    });
  }

  void Trigger(const char* action) { Find<QAction>(action)->trigger(); }

  void Click(const char* button) { QTest::mouseClick(Find<QToolButton>(button), Qt::LeftButton); }

  // New at start with a Compute of the given model: an untitled, changed project.
  void MakeUntitledModel(const SampleModel& model) {
    wizard_model_ = model;
    wizard_computes_ = true;
    Trigger(kMenuNew);
    ASSERT_TRUE(app_.Flags.Untitled);
  }

  // Opens a file through the menu, answering the open dialog with path.
  void OpenThroughMenu(const QString& path) {
    dialogs_.OpenAnswers.push_back(path);
    Trigger(kMenuOpen);
  }

  WindowState State() const {
    WindowState s;
    s.Caption = form_->windowTitle();
    s.ProjectName = form_->ProjectName;
    s.ProjectPath = form_->ProjectPath;
    s.Memo = Memo()->toPlainText();
    s.N4 = Find<QAction>(kMenuSave)->isEnabled();
    s.N5 = Find<QAction>(kMenuSaveAs)->isEnabled();
    s.SaveButton = Find<QToolButton>(kButtonSave)->isEnabled();
    s.ModelChanged = app_.Flags.ModelChanged;
    s.HaveModel = app_.Flags.HaveModel;
    s.WizardAccepted = app_.Flags.WizardAccepted;
    s.Untitled = app_.Flags.Untitled;
    s.Store = app_.Store;
    s.Outcome = OutcomeOf(app_.Solver);
    return s;
  }

  static void ExpectSameState(const WindowState& before, const WindowState& after) {
    EXPECT_EQ(after.Caption, before.Caption);
    EXPECT_EQ(after.ProjectName, before.ProjectName);
    EXPECT_EQ(after.ProjectPath, before.ProjectPath);
    EXPECT_EQ(after.Memo, before.Memo);
    EXPECT_EQ(after.N4, before.N4);
    EXPECT_EQ(after.N5, before.N5);
    EXPECT_EQ(after.SaveButton, before.SaveButton);
    EXPECT_EQ(after.ModelChanged, before.ModelChanged);
    EXPECT_EQ(after.HaveModel, before.HaveModel);
    EXPECT_EQ(after.WizardAccepted, before.WizardAccepted);
    EXPECT_EQ(after.Untitled, before.Untitled);
    EXPECT_TRUE(after.Store == before.Store);
    EXPECT_TRUE(after.Outcome == before.Outcome);
  }

  static void ExpectSavingEnabled(const WindowState& s, bool enabled) {
    EXPECT_EQ(s.N4, enabled);
    EXPECT_EQ(s.N5, enabled);
    EXPECT_EQ(s.SaveButton, enabled);
  }

  QTemporaryDir dir_;
  AppState app_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<TForm1> form_;

  // The wizard stand-in and what its next run does.
  int wizard_runs_ = 0;
  QWidget* wizard_owner_ = nullptr;
  bool wizard_computes_ = true;
  bool wizard_changes_model_ = true;
  SampleModel wizard_model_ = MaxSample();
};

}  // namespace tarnel::testing
