// The exact check of the optimum the main window shows: a background run of
// CheckAnswer after an accepted Compute, its result in the status bar.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include "ui/main/AnswerCheck.h"
#include "ui/main/TForm1.h"

namespace tarnel {
namespace {

const QString kVerified = QStringLiteral("结果已用精确算术验证");
const QString kUnverified = QStringLiteral("未验证");
const QString kVerifying = QStringLiteral("正在用精确算术验证结果…");

}  // namespace

void TForm1::CreateAnswerCheck() {
  answer_check_ = new AnswerCheck(this);
  answer_check_->setObjectName(QStringLiteral("AnswerCheck"));
  connect(answer_check_, &AnswerCheck::Finished, this, &TForm1::AnswerChecked);
  VerifyStatus_ = new QLabel(this);
  VerifyStatus_->setObjectName(QStringLiteral("VerifyStatus"));
  statusBar()->setObjectName(QStringLiteral("StatusBar"));
  statusBar()->addWidget(VerifyStatus_);
  // Any command stops a check that is still running: its answer may be
  // about to change, and the user has moved on. These signals come after
  // the command's own handler; a check that handler just started stays.
  const auto after_command = [this] {
    if (!check_just_started_) CancelAnswerCheck();
  };
  for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
    connect(menu, &QMenu::triggered, this, after_command);
  }
  for (QToolButton* button : findChildren<QToolButton*>()) {
    connect(button, &QAbstractButton::clicked, this, after_command);
  }
}

void TForm1::StartAnswerCheck() {
  const OutcomeCode outcome = app_.Solver.SolveState;
  if (outcome != kUniqueOptimum && outcome != kManyOptima) {
    VerifyStatus_->clear();
    return;
  }
  VerifyStatus_->setText(kVerifying);
  answer_check_->Start(app_.Store, app_.Solver);
  check_just_started_ = true;
  QTimer::singleShot(0, this, [this] { check_just_started_ = false; });
}

void TForm1::CancelAnswerCheck() {
  if (answer_check_->Cancel()) VerifyStatus_->setText(kUnverified);
}

void TForm1::AnswerChecked(const CheckedAnswer& answer, const ModelStore& store,
                           const SolverState& state) {
  // A command waiting for the user (a dialog) is under way: its outcome may
  // change the model, so the result is not taken.
  if (QApplication::activeModalWidget() != nullptr) {
    VerifyStatus_->setText(kUnverified);
    return;
  }
  if (answer.Replaced) {
    // The floating-point answer was wrong: the exact one takes its place,
    // as when the exact path answers a Compute.
    app_.Store = store;
    app_.Solver = state;
    ShowReport();
    VerifyStatus_->setText(kVerified);
    const std::string_view text = SolveMessageText(SolveMessage::kExactAnswer);
    dialogs_.SimpleMessage(this,
                           QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return;
  }
  VerifyStatus_->setText(answer.Check.Status == VerifyStatus::kVerified ? kVerified : kUnverified);
}

}  // namespace tarnel
