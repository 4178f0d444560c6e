#include "ui/explain/ExplainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "core/explain/Explain.h"
#include "core/explain/ExplainText.h"
#include "ui/main/ReportFont.h"
#include "ui/platform/WindowKeys.h"

namespace tarnel {
namespace {

QString Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return QString::fromStdString(text);
}

}  // namespace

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
  return app.Solver.SolveState == kInfeasible || app.Solver.SolveState == kUnbounded;
}

void ExplainWindow::StopWorker() {
  if (cancel_) cancel_->store(true);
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
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  const int generation = generation_;
  QPointer<ExplainWindow> self(this);
  worker_ = std::thread([self, generation, cancel = cancel_, store = app_.Store,
                         outcome = OutcomeOf(app_.Solver), format = app_.Format] {
    const Explanation e = ExplainOutcome(store, outcome.SolveState, cancel.get());
    if (e.Verdict == ExplainVerdict::kCancelled) return;
    const QString text = Joined(ExplanationLines(store, outcome, e, format));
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
