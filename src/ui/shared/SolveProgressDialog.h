// The modal window shown while a long solve runs: what phase it is in (or
// that exact arithmetic has taken over), how many pivots it has made, the
// objective of its current basis and how long it has run, refreshed ten
// times a second, with a Cancel button. For a model with integer or binary
// variables it shows the branch and bound instead: the nodes solved, the
// best integer point's objective and the proved bound.
#pragma once

#include <QDialog>
#include <atomic>
#include <chrono>

#include "core/solver/Solve.h"
#include "core/text/NumberText.h"

class QLabel;
class QPushButton;
class QTimer;

namespace tarnel {

class SolveProgressDialog : public QDialog {
  Q_OBJECT

 public:
  // Closes itself once finished becomes true. Cancel asks the solve to stop
  // and waits for it.
  // started: when the solve began, for the time shown; integer: the solve is
  // the branch and bound.
  SolveProgressDialog(SolveProgress& progress, const std::atomic<bool>& finished, bool is_min,
                      const NumberFormat& format, std::chrono::steady_clock::time_point started,
                      QWidget* owner, bool integer = false);

  void reject() override;  // Cancel, Esc and the close box

 private:
  void Refresh();
  void UpdateLabels();
  void UpdateIntegerLabels();
  void UpdateElapsed();

  SolveProgress& progress_;
  const std::atomic<bool>& finished_;
  bool is_min_;
  bool integer_;
  NumberFormat format_;
  std::chrono::steady_clock::time_point started_;
  QLabel* phase_ = nullptr;
  QLabel* pivots_ = nullptr;
  QLabel* objective_ = nullptr;
  QLabel* bound_ = nullptr;  // the integer search only
  QLabel* elapsed_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QTimer* timer_ = nullptr;
};

}  // namespace tarnel
