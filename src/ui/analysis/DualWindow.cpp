#include "ui/analysis/DualWindow.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/duality/DualModel.h"
#include "core/duality/DualSolution.h"
#include "core/duality/DualText.h"
#include "core/exact/ExactFallback.h"
#include "core/solver/Solve.h"
#include "ui/platform/JoinedLines.h"
#include "ui/shared/BackgroundWork.h"

namespace tarnel {
namespace {

const QString kWorking = QStringLiteral("正在计算对偶问题的最优解……");

}  // namespace

DualWindow::DualWindow(const AppState& app, QWidget* parent)
    : TextReportWindow(QStringLiteral("DualWindow"), QStringLiteral("对偶问题"),
                       QStringLiteral("DualText"), parent),
      app_(app),
      work_(new BackgroundWork(this)) {
  resize(640, 420);
}

void DualWindow::Refresh() {
  work_->Cancel();
  // An integer model's dual is that of its LP relaxation, which the worker
  // solves whatever the integer outcome shown.
  const bool integer = HasIntegerVariables(app_.Store);
  std::vector<std::string> model_lines;
  if (integer) model_lines.push_back(RelaxationNote());
  for (std::string& line : DualModelLines(BuildDual(app_.Store), app_.Format)) {
    model_lines.push_back(std::move(line));
  }
  const OutcomeCode shown = app_.Solver.SolveState;
  if (!integer && shown != kUniqueOptimum && shown != kManyOptima) {
    std::vector<std::string> lines = model_lines;
    for (std::string& line : DualOutcomeLines(app_.Store, shown, nullptr)) lines.push_back(line);
    ShowText(JoinedLines(lines), true);
    return;
  }
  ShowText(JoinedLines(model_lines) + QLatin1Char('\n') + kWorking, false);

  // The worker solves its own copy of the model: the main window may show
  // another one meanwhile (it then calls Refresh, which cancels this one).
  work_->Start<QString>(
      [model_lines, store = LpRelaxation(app_.Store)](
          SolveProgress& progress) mutable -> std::optional<QString> {
        SolverState state;
        for (double& value : store.Solution) value = 0.0;
        (void)SolveWithExactFallback(store, state, &progress);
        if (progress.Stop().StopRequested()) return std::nullopt;
        const DualSolution solution = SolveDualFromBasis(store, state, progress.Stop());
        if (solution.Status == DualStatus::kCancelled) return std::nullopt;
        std::vector<std::string> lines = model_lines;
        for (std::string& line : DualOutcomeLines(store, state.SolveState, &solution)) {
          lines.push_back(line);
        }
        return JoinedLines(lines);
      },
      [this](QString&& text) { ShowText(text, true); });
}

}  // namespace tarnel
