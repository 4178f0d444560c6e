/*
 * Shows the state of a solve running elsewhere by polling shared atomics from a GUI timer. The
 * solver's side writes the progress fields and the finished flag; each tick of Refresh reads them
 * and rewrites the labels, or closes the dialog once the flag is set. Cancelling goes the other
 * way: reject only raises CancelRequested, and the dialog stays open until the flag arrives. Both
 * objects are held by reference, so they must outlive the dialog.
 */
#include "ui/shared/SolveProgressDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace tarnel {
namespace {

QString PhaseText(int32_t phase) {
  switch (phase) {
    case 1:
      return QStringLiteral("第一阶段：寻找初始可行解");
    case 2:
      return QStringLiteral("第二阶段：寻找最优解");
    default:
      return QStringLiteral("单纯形法迭代中");
  }
}

}  // namespace

SolveProgressDialog::SolveProgressDialog(SolveProgress& progress, const std::atomic<bool>& finished,
                                         bool is_min, const NumberFormat& format,
                                         std::chrono::steady_clock::time_point started,
                                         QWidget* owner, bool integer)
    : QDialog(owner),
      progress_(progress),
      finished_(finished),
      is_min_(is_min),
      integer_(integer),
      format_(format),
      started_(started) {
  setObjectName(QStringLiteral("SolveProgress"));
  setWindowTitle(QStringLiteral("正在求解"));
  setModal(true);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  phase_ = new QLabel(this);
  phase_->setObjectName(QStringLiteral("Phase"));
  pivots_ = new QLabel(this);
  pivots_->setObjectName(QStringLiteral("Pivots"));
  objective_ = new QLabel(this);
  objective_->setObjectName(QStringLiteral("Objective"));
  bound_ = new QLabel(this);
  bound_->setObjectName(QStringLiteral("Bound"));
  // The simplex display never fills this label, so it is hidden there instead of showing an empty
  // row.
  bound_->setVisible(integer);
  elapsed_ = new QLabel(this);
  elapsed_->setObjectName(QStringLiteral("Elapsed"));
  cancel_ = new QPushButton(QStringLiteral("取消"), this);
  cancel_->setObjectName(QStringLiteral("CancelSolve"));
  connect(cancel_, &QPushButton::clicked, this, &SolveProgressDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(phase_);
  layout->addWidget(pivots_);
  layout->addWidget(objective_);
  layout->addWidget(bound_);
  layout->addWidget(elapsed_);
  layout->addLayout(buttons);
  setMinimumWidth(300);

  timer_ = new QTimer(this);
  timer_->setInterval(100);
  connect(timer_, &QTimer::timeout, this, &SolveProgressDialog::Refresh);
  timer_->start();
  // Fill the labels now, as the first tick comes only 100 ms after the event loop starts.
  UpdateLabels();
  UpdateElapsed();
}

void SolveProgressDialog::Refresh() {
  // Runs only inside exec(), so closing here always ends the modal run.
  if (finished_.load(std::memory_order_acquire)) {
    timer_->stop();
    accept();
    return;
  }
  // After a cancel the button is disabled, and skipping the update keeps the stopping text that
  // reject set. The clock goes on.
  if (cancel_->isEnabled()) UpdateLabels();
  UpdateElapsed();
}

void SolveProgressDialog::UpdateElapsed() {
  // The cast truncates, so 1.9 seconds shows as 1.
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started_)
          .count();
  elapsed_->setText(QStringLiteral("已用时间：%1 秒").arg(seconds));
}

void SolveProgressDialog::UpdateLabels() {
  if (integer_) {
    UpdateIntegerLabels();
    return;
  }
  // Exact takes precedence over the phase number. The relaxed loads are independent, so one
  // refresh may mix values from neighbouring moments.
  const bool exact = progress_.Exact.load(std::memory_order_relaxed);
  phase_->setText(exact ? QStringLiteral("正在用精确算术重新求解…")
                        : PhaseText(progress_.Phase.load(std::memory_order_relaxed)));
  pivots_->setText(
      QStringLiteral("已完成迭代：%1 次").arg(progress_.Pivots.load(std::memory_order_relaxed)));
  // The solver works on the maximised form; a minimum is shown as such.
  const double objective = progress_.Objective.load(std::memory_order_relaxed);
  // For a minimum, a stored objective of -12 is shown as 12.
  const std::string text = NumberToText(is_min_ ? -objective : objective, format_);
  objective_->setText(QStringLiteral("当前目标函数值：") + QString::fromStdString(text));
}

// Values in the model's own sense: the search works on the maximised form.
void SolveProgressDialog::UpdateIntegerLabels() {
  phase_->setText(QStringLiteral("分支定界法搜索中"));
  // The same counter that holds iterations in a simplex solve is read here as the number of nodes.
  pivots_->setText(
      QStringLiteral("已求解节点：%1 个").arg(progress_.Pivots.load(std::memory_order_relaxed)));
  const QString z = is_min_ ? QStringLiteral("MinZ") : QStringLiteral("MaxZ");
  if (progress_.HasIncumbent.load(std::memory_order_relaxed)) {
    const double objective = progress_.Objective.load(std::memory_order_relaxed);
    objective_->setText(
        QStringLiteral("目前最好的整数解：") + z + QStringLiteral("=") +
        QString::fromStdString(NumberToText(is_min_ ? -objective : objective, format_)));
  } else {
    objective_->setText(QStringLiteral("目前最好的整数解：尚未找到"));
  }
  const double bound = progress_.Bound.load(std::memory_order_relaxed);
  // NaN stands for no bound yet and must be caught before the number is formatted.
  if (std::isnan(bound)) {
    bound_->setText(QStringLiteral("已证明的界：尚未得到"));
  } else {
    // Negating the bound also turns the relation round: a maximised bound of -40 means -Z <= -40,
    // shown as MinZ>=40.
    bound_->setText(QStringLiteral("已证明的界：") + z +
                    (is_min_ ? QStringLiteral(">=") : QStringLiteral("<=")) +
                    QString::fromStdString(NumberToText(is_min_ ? -bound : bound, format_)));
  }
}

// QDialog::reject is deliberately not called, since it would end exec while the solver may still
// be using the shared state. Refresh later closes with accept, even after a cancel, so the
// dialog's result code does not tell the two endings apart.
void SolveProgressDialog::reject() {
  // The dialog stays until the solve has really stopped; the timer closes it.
  progress_.CancelRequested.store(true, std::memory_order_relaxed);
  cancel_->setEnabled(false);
  phase_->setText(QStringLiteral("正在停止求解…"));
}

}  // namespace tarnel
