#include "ui/analysis/DualWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>
#include <string>
#include <utility>
#include <vector>

#include "core/duality/DualModel.h"
#include "core/duality/DualSolution.h"
#include "core/duality/DualText.h"
#include "core/exact/ExactFallback.h"
#include "core/solver/Solve.h"
#include "ui/main/ReportFont.h"
#include "ui/platform/JoinedLines.h"
#include "ui/platform/WindowKeys.h"

namespace tarnel {
namespace {

const QString kWorking = QStringLiteral("正在计算对偶问题的最优解……");

}  // namespace

DualWindow::DualWindow(const AppState& app, QWidget* parent)
    : QWidget(parent, Qt::Window), app_(app) {
  setObjectName(QStringLiteral("DualWindow"));
  setWindowTitle(QStringLiteral("对偶问题"));
  setAttribute(Qt::WA_DeleteOnClose);

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("DualText"));
  text_->setReadOnly(true);
  text_->setUndoRedoEnabled(false);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setFont(ReportFont());

  copy_ = new QPushButton(QStringLiteral("复制"), this);
  copy_->setObjectName(QStringLiteral("CopyButton"));
  connect(copy_, &QPushButton::clicked, this, &DualWindow::CopyText);
  CloseOnEscape(*this);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(copy_);
  buttons->addWidget(MakeCloseButton(*this));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addLayout(buttons);
  resize(640, 420);
}

DualWindow::~DualWindow() { Cancel(); }

void DualWindow::Cancel() {
  if (running_) running_->CancelRequested.store(true);
  running_.reset();
}

void DualWindow::Refresh() {
  Cancel();
  const int generation = ++generation_;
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
    text_->setPlainText(JoinedLines(lines));
    copy_->setEnabled(true);
    emit Finished();
    return;
  }
  text_->setPlainText(JoinedLines(model_lines) + QLatin1Char('\n') + kWorking);
  copy_->setEnabled(false);

  // The worker solves its own copy of the model: the main window may show
  // another one meanwhile (it then calls Refresh, which cancels this one).
  running_ = std::make_shared<SolveProgress>();
  QPointer<DualWindow> self(this);
  QThreadPool::globalInstance()->start([self, generation, model_lines, progress = running_,
                                        store = LpRelaxation(app_.Store)]() mutable {
    SolverState state;
    for (double& value : store.Solution) value = 0.0;
    (void)SolveWithExactFallback(store, state, progress.get());
    if (progress->CancelRequested.load()) return;
    const DualSolution solution = SolveDualFromBasis(store, state, &progress->CancelRequested);
    if (solution.Status == DualStatus::kCancelled) return;
    std::vector<std::string> lines = model_lines;
    for (std::string& line : DualOutcomeLines(store, state.SolveState, &solution)) {
      lines.push_back(line);
    }
    const QString text = JoinedLines(lines);
    QMetaObject::invokeMethod(
        qApp,
        [self, generation, text] {
          if (self.isNull() || self->generation_ != generation) return;
          self->running_.reset();
          self->text_->setPlainText(text);
          self->copy_->setEnabled(true);
          emit self->Finished();
        },
        Qt::QueuedConnection);
  });
}

QString DualWindow::Text() const { return text_->toPlainText(); }

void DualWindow::CopyText() { QGuiApplication::clipboard()->setText(text_->toPlainText()); }

}  // namespace tarnel
