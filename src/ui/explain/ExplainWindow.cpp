#include "ui/explain/ExplainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <vector>

#include "core/exact/ExactFallback.h"
#include "core/explain/Explain.h"
#include "core/explain/ExplainText.h"
#include "core/explain/OptimalFace.h"
#include "core/explain/OptimumText.h"
#include "ui/main/ReportFont.h"
#include "ui/platform/JoinedLines.h"
#include "ui/platform/WindowKeys.h"

namespace tarnel {
namespace {}  // namespace

ExplainWindow::ExplainWindow(const AppState& app, QWidget* parent)
    : QWidget(parent, Qt::Window), app_(app) {
  setObjectName(QStringLiteral("ExplainWindow"));
  setWindowTitle(QStringLiteral("原因分析"));
  setAttribute(Qt::WA_DeleteOnClose);

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("ExplainText"));
  text_->setReadOnly(true);
  text_->setUndoRedoEnabled(false);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setFont(ReportFont());

  copy_ = new QPushButton(QStringLiteral("复制"), this);
  copy_->setObjectName(QStringLiteral("CopyButton"));
  QPushButton* close = MakeCloseButton(*this);
  connect(copy_, &QPushButton::clicked, this, &ExplainWindow::CopyText);
  CloseOnEscape(*this);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(copy_);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addLayout(buttons);
  resize(640, 360);
}

ExplainWindow::~ExplainWindow() { StopWorker(); }

bool ExplainWindow::CanExplain(const AppState& app) {
  // Asked when the report shows a model (Open sets HaveModel only after).
  return app.Solver.SolveState == kInfeasible || app.Solver.SolveState == kUnbounded ||
         IsOptimum(app.Solver.SolveState);
}

void ExplainWindow::StopWorker() {
  if (cancel_) cancel_->CancelRequested.store(true);
  if (worker_.joinable()) worker_.join();
  cancel_.reset();
}

void ExplainWindow::Refresh() {
  StopWorker();
  ++generation_;
  if (!CanExplain(app_)) {
    close();
    return;
  }
  text_->setPlainText(QStringLiteral("正在分析……"));
  copy_->setEnabled(false);

  // The worker gets its own copies: the main window may change the model
  // while it runs (it then calls Refresh, which stops this worker first).
  cancel_ = std::make_shared<SolveProgress>();
  const int generation = generation_;
  QPointer<ExplainWindow> self(this);
  worker_ = std::thread([self, generation, cancel = cancel_, store = app_.Store,
                         outcome = OutcomeOf(app_.Solver), format = app_.Format] {
    QString text;
    if (IsOptimum(outcome.SolveState)) {
      // Unique, or a second optimal point: proved from the final basis of a
      // solve of the model as shown (a model opened from a file has none).
      ModelStore solved = store;
      std::fill(solved.Solution.begin(), solved.Solution.end(), 0.0);
      SolverState state;
      (void)SolveWithExactFallback(solved, state, cancel.get());
      (void)SettleManyOptima(solved, state, &cancel->CancelRequested);
      const FaceVerdict v = DecideOptimalFace(solved, state, {}, &cancel->CancelRequested);
      if (cancel->CancelRequested.load()) return;
      text = JoinedLines(OptimumLines(v, format));
    } else {
      const Explanation e = ExplainOutcome(store, outcome.SolveState, &cancel->CancelRequested);
      if (e.Verdict == ExplainVerdict::kCancelled) return;
      text = JoinedLines(ExplanationLines(store, outcome, e, format));
    }
    QMetaObject::invokeMethod(
        qApp,
        [self, generation, text] {
          if (self.isNull() || self->generation_ != generation) return;
          self->text_->setPlainText(text);
          self->copy_->setEnabled(true);
          emit self->Finished();
        },
        Qt::QueuedConnection);
  });
}

QString ExplainWindow::Text() const { return text_->toPlainText(); }

void ExplainWindow::CopyText() { QGuiApplication::clipboard()->setText(text_->toPlainText()); }

}  // namespace tarnel
