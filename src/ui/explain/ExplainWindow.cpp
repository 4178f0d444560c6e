#include "ui/explain/ExplainWindow.h"

#include <algorithm>
#include <optional>

#include "core/exact/ExactFallback.h"
#include "core/explain/Explain.h"
#include "core/explain/ExplainText.h"
#include "core/explain/OptimalFace.h"
#include "core/explain/OptimumText.h"
#include "ui/platform/JoinedLines.h"
#include "ui/shared/BackgroundWork.h"

namespace tarnel {
namespace {

// The text for a model and its outcome, or nothing when stopped.
std::optional<QString> Explained(const ModelStore& store, const SolveOutcome& outcome,
                                 const NumberFormat& format, SolveProgress& progress) {
  const StopToken stop = progress.Stop();
  if (IsOptimum(outcome.SolveState)) {
    // Unique, or a second optimal point: proved from the final basis of a
    // solve of the model as shown (a model opened from a file has none).
    ModelStore solved = store;
    std::fill(solved.Solution.begin(), solved.Solution.end(), 0.0);
    SolverState state;
    (void)SolveWithExactFallback(solved, state, &progress);
    (void)SettleManyOptima(solved, state, stop);
    const FaceVerdict v = DecideOptimalFace(solved, state, {}, stop);
    if (stop.StopRequested()) return std::nullopt;
    return JoinedLines(OptimumLines(v, format));
  }
  const Explanation e = ExplainOutcome(store, outcome.SolveState, stop);
  if (e.Verdict == ExplainVerdict::kCancelled) return std::nullopt;
  return JoinedLines(ExplanationLines(store, outcome, e, format));
}

}  // namespace

ExplainWindow::ExplainWindow(const AppState& app, QWidget* parent)
    : TextReportWindow(QStringLiteral("ExplainWindow"), QStringLiteral("原因分析"),
                       QStringLiteral("ExplainText"), parent),
      app_(app),
      work_(new BackgroundWork(this)) {
  resize(640, 360);
}

bool ExplainWindow::CanExplain(const AppState& app) {
  // Asked when the report shows a model (Open sets HaveModel only after).
  return app.Solver.SolveState == kInfeasible || app.Solver.SolveState == kUnbounded ||
         IsOptimum(app.Solver.SolveState);
}

bool ExplainWindow::Working() const { return work_->Running(); }

void ExplainWindow::Refresh() {
  work_->Cancel();
  if (!CanExplain(app_)) {
    close();
    return;
  }
  ShowText(QStringLiteral("正在分析……"), false);
  // The worker gets its own copies: the main window may change the model
  // while it runs (it then calls Refresh, which cancels this one).
  work_->Start<QString>(
      [store = app_.Store, outcome = OutcomeOf(app_.Solver), format = app_.Format,
       pause = pause_](SolveProgress& progress) -> std::optional<QString> {
        if (pause) pause();
        return Explained(store, outcome, format, progress);
      },
      [this](QString&& text) { ShowText(text, true); });
}

}  // namespace tarnel
