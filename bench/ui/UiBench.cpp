// Times the desktop program on a 1000 x 1000 model, offscreen: opening the
// model file and showing its report, opening the wizard on it and going
// through its three pages (scrolling the grid to its far corner), and
// Compute (check of the whole grid, commit and solve).
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

#include "LpFamilies.h"
#include "core/files/ModelFile.h"
#include "core/solver/Solve.h"
#include "ui/AppState.h"
#include "ui/main/TForm1.h"
#include "ui/platform/dialogs/Dialogs.h"
#include "ui/wizard/TForm2.h"

namespace {

using tarnel::Dialogs;
using tarnel::SaveAnswer;

// Answers every open dialog with one path and stays silent otherwise.
class BenchDialogs : public Dialogs {
 public:
  // The path is fixed for the whole run: main passes the file it has just written, so openClick
  // gets its answer without a user.
  explicit BenchDialogs(QString path) : path_(std::move(path)) {}
  void Prompt(QWidget*, const QString& text) override { Report("prompt", text); }
  void SimpleMessage(QWidget*, const QString& text) override { Report("message", text); }
  SaveAnswer AskYesNoCancel(QWidget*, const QString&) override { return SaveAnswer::kNo; }
  std::optional<QString> GetOpenFileName(QWidget*, const QString&, const QString&) override {
    return path_;
  }
  std::optional<QString> GetSaveFileName(QWidget*, const QString&, const QString&) override {
    return std::nullopt;
  }
  std::optional<QString> GetCsvSaveFileName(QWidget*, const QString&, const QString&) override {
    return std::nullopt;
  }
  bool ConfirmReplace(QWidget*, const QString&) override { return false; }
  std::optional<QString> GetExportFileName(QWidget*, const QString&, const QString&) override {
    return std::nullopt;
  }
  std::optional<QString> GetReportExportFileName(QWidget*, const QString&, const QString&,
                                                 const QString&, const QString&) override {
    return std::nullopt;
  }
  // The painting callback is dropped uncalled, so no preview rendering can enter a timing.
  void PrintPreview(QWidget*, const std::function<void(QPrinter&)>&) override {}
  std::optional<QString> GetImportFileName(QWidget*, const QString&) override {
    return std::nullopt;
  }
  std::optional<QString> GetModelExportFileName(QWidget*, const QString&, const QString&) override {
    return std::nullopt;
  }

 private:
  // Dialog texts go to stdout among the timing rows, so a message raised during a step shows up
  // just before that step's row.
  static void Report(const char* kind, const QString& text) {
    std::printf("  (%s: %s)\n", kind, qPrintable(text));
  }
  QString path_;
};

// Reads the timer without stopping it, so each step must restart it first. Nanoseconds become
// seconds: 1,500,000,000 prints as 1.500. The flush shows each row as soon as its step ends.
void Print(const char* what, const QElapsedTimer& timer) {
  std::printf("%-44s %8.3f s\n", what, static_cast<double>(timer.nsecsElapsed()) / 1e9);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before the QApplication constructor, which reads this variable to choose the
  // platform plugin.
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  QApplication app(argc, argv);
  // One number sets both dimensions: an argument of 200 gives a 200 x 200 model.
  const int size = argc > 1 ? std::atoi(argv[1]) : 1000;

  // The directory and the model file in it are deleted when main returns, so this object has to
  // outlive openClick.
  QTemporaryDir dir;
  std::string path = (dir.path() + QStringLiteral("/big.lpd")).toStdString();
  {
    // The inner scope frees this model before the timings start; the window gets its data from the
    // file alone. Solving first gives the file an outcome for the report to show.
    tarnel::ModelStore store = tarnel::bench::MakeFamilyModel("pos", size, size, 7);
    tarnel::SolverState state;
    (void)tarnel::Solve(store, state);
    if (!tarnel::WriteModelFile(path, store, tarnel::OutcomeOf(state))) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  std::printf("UI timings, %d x %d model\n", size, size);

  // Window and wizard share this state and the dialogs. Declared first, both are destroyed last.
  tarnel::AppState state;
  BenchDialogs dialogs(QString::fromStdString(path));
  tarnel::TForm1 window(state, dialogs);
  window.show();
  // Handles the events of the first show now, so they don't count towards opening the file.
  QApplication::processEvents();

  QElapsedTimer timer;
  timer.start();
  window.openClick();
  // Painting and layout are queued as events; without this call the row would leave them out.
  QApplication::processEvents();
  Print("open the file and show its report", timer);

  timer.restart();
  // Construction is part of the measured time.
  tarnel::TForm2 wizard(state, dialogs, &window);
  wizard.show();
  QApplication::processEvents();
  Print("open the wizard on the model (page 1)", timer);

  // Found by object name, outside the timed span, and used for both page changes.
  auto* next = wizard.findChild<QPushButton*>(QStringLiteral("Next"));
  timer.restart();
  next->click();
  QApplication::processEvents();
  Print("page 2", timer);

  timer.restart();
  next->click();
  QApplication::processEvents();
  Print("page 3 (grid of the whole model)", timer);

  timer.restart();
  for (auto* view : wizard.findChildren<QAbstractItemView*>()) {
    // Skips views that are not on show, such as those of other pages.
    if (!view->isVisible()) continue;
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
  }
  QApplication::processEvents();
  Print("scroll the grid to its far corner", timer);

  timer.restart();
  wizard.findChild<QPushButton*>(QStringLiteral("Count"))->click();
  QApplication::processEvents();
  Print("Compute: check page 3, commit and solve", timer);
  return 0;
}
