// Times the sensitivity analysis at 1000 x 1000 (goal: under 0.5 s) and the
// opening of the analysis window (goal: under 1 s), offscreen: right after a
// Compute (the solver state holds the basis) and after an Open (the model
// is solved again first). CPU seconds are printed beside the wall-clock
// seconds, as the machine may be shared. Usage: tarnel-analysis-bench [SIZE]
#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "LpFamilies.h"
#include "core/analysis/Sensitivity.h"
#include "core/solver/Solve.h"
#include "ui/AppState.h"
#include "ui/analysis/SensitivityWindow.h"
#include "ui/platform/dialogs/QtDialogs.h"

namespace {

struct Stopwatch {
  std::chrono::steady_clock::time_point Wall = std::chrono::steady_clock::now();
  std::clock_t Cpu = std::clock();

  void Print(const char* family, const char* what) const {
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Wall).count();
    const double cpu = static_cast<double>(std::clock() - Cpu) / CLOCKS_PER_SEC;
    std::printf("  %-5s %-44s %8.3f s  (CPU %.3f s)\n", family, what, wall, cpu);
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  QApplication app(argc, argv);
  const int size = argc > 1 ? std::atoi(argv[1]) : 1000;
  std::printf("Sensitivity analysis, %d x %d\n", size, size);

  for (const char* family : {"pos", "tight"}) {
    tarnel::AppState state;
    state.Store = tarnel::bench::MakeFamilyModel(family, size, size, 7);
    state.Flags.HaveModel = true;
    Stopwatch solve;
    (void)tarnel::Solve(state.Store, state.Solver);
    solve.Print(family, "solve (for reference)");
    for (const int threads : {1, 2}) {
      Stopwatch watch;
      const tarnel::SensitivityReport report =
          tarnel::AnalyseSensitivity(state.Store, state.Solver, threads);
      watch.Print(family, threads == 1 ? "analysis, one thread" : "analysis, two threads");
      if (report.Status != tarnel::AnalysisStatus::kDone) std::printf("  (no analysis)\n");
    }
    tarnel::QtDialogs dialogs;
    for (const bool after_compute : {true, false}) {
      Stopwatch watch;
      tarnel::SensitivityWindow window(state, dialogs, nullptr);
      window.Open(after_compute);
      QApplication::processEvents();
      const auto* table = window.findChild<QTableWidget*>(QStringLiteral("VariableTable"));
      if (table == nullptr || table->rowCount() != size) std::printf("  (window not filled)\n");
      watch.Print(family, after_compute ? "window open after Compute"
                                        : "window open after Open (solves again)");
    }
  }
  return 0;
}
