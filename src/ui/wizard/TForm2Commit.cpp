// Compute: change detection, the commit into the model store, the solve.
#include <QComboBox>
#include <algorithm>
#include <utility>

#include "core/model/ModelStore.h"
#include "core/solver/Solve.h"
#include "core/text/NumberText.h"
#include "ui/platform/controls/StringGrid.h"
#include "ui/platform/controls/ValueListEditor.h"
#include "ui/shared/SolveRunner.h"
#include "ui/wizard/TForm2.h"

namespace tarnel {

// Numbers compare as binary64 values ("1", "1.0" and "1e0" all equal a stored
// 1); signs and relations compare as exact texts. Every text read here was
// accepted by the checks, which also ensured it fits a binary64; the grid's
// numbers are the ones CheckPage3 has just read.
bool TForm2::ModelDiffers() const {
  const ModelStore& store = app_.Store;
  if (WizVarCount_ != store.VarCount || WizConsCount_ != store.ConsCount || OptTypeChanged_) {
    return true;
  }
  const NumberFormat& format = app_.Format;
  const int32_t n = store.VarCount;
  const int32_t m = store.ConsCount;
  for (int32_t k = 1; k <= n; ++k) {
    if (TextToDouble(VL1_->Value(k).toStdString(), format) != store.CostVec[k - 1]) return true;
    if (VL2_->Value(k).toStdString() != SignText(store.VarSign[k - 1])) return true;
    if (VL3_->Value(k).toStdString() != VarKindText(KindOf(store, k - 1))) return true;
  }
  for (int32_t r = 1; r <= m; ++r) {
    if (CheckedNumber(RhsColumn(n), r) != store.RhsVec[r - 1]) return true;
    if (SG_->CellUtf8(RelationColumn(n), r) != RelationText(store.ConsType[r - 1])) return true;
  }
  for (int32_t j = 1; j <= n; ++j) {
    const std::vector<double>& column = store.CoefMatrix[j - 1];
    for (int32_t r = 1; r <= m; ++r) {
      if (CheckedNumber(j, r) != column[r - 1]) return true;
    }
  }
  return false;
}

// The new model is built aside and replaces the store in one move, so a
// failure half-way (memory) leaves the store as it was.
void TForm2::CommitModel() {
  const NumberFormat& format = app_.Format;
  ModelStore next;
  next.VarCount = WizVarCount_;
  next.ConsCount = WizConsCount_;
  next.OptType = DirectionFromCode(CB1_->currentIndex());
  next.ColWidth = app_.Store.ColWidth;  // only sized here; the report sets the values
  AllocModel(next);
  const int32_t n = next.VarCount;
  const int32_t m = next.ConsCount;
  for (int32_t k = 1; k <= n; ++k) {
    next.CostVec[k - 1] = TextToDouble(VL1_->Value(k).toStdString(), format);
    // The checks let only the two sign texts through.
    next.VarSign[k - 1] = ParseSign(VL2_->Value(k).toStdString()).value_or(Sign::kNonNeg);
  }
  // The kinds from the type list; none at all while every variable is
  // continuous, so a linear program's store is exactly what it always was.
  std::vector<VarKind> kinds;
  for (int32_t k = 1; k <= n; ++k) {
    kinds.push_back(ParseVarKind(VL3_->Value(k).toStdString()).value_or(VarKind::kContinuous));
  }
  if (HasIntegerVariables(kinds)) next.VarKinds = std::move(kinds);
  for (int32_t r = 1; r <= m; ++r) {
    next.RhsVec[r - 1] = CheckedNumber(RhsColumn(n), r);
    next.ConsType[r - 1] =
        ParseRelation(SG_->CellUtf8(RelationColumn(n), r)).value_or(Relation::kLessEqual);
  }
  for (int32_t j = 1; j <= n; ++j) {
    std::vector<double>& column = next.CoefMatrix[j - 1];
    for (int32_t r = 1; r <= m; ++r) column[r - 1] = CheckedNumber(j, r);
  }
  std::fill(next.Solution.begin(), next.Solution.end(), 0.0);
  app_.Store = std::move(next);
}

// A long solve runs on a worker thread with a progress dialog that can stop it.
SolveMessage TForm2::RunSolve() {
  return RunSolveWithProgress(app_.Store, app_.Solver, this, app_.Format);
}

void TForm2::ShowSolveMessage(SolveMessage message) {
  const std::string_view text = SolveMessageText(message);
  if (text.empty()) return;
  const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (SolveMessageUsesPromptBox(message)) {
    dialogs_.Prompt(this, shown);
  } else {
    dialogs_.SimpleMessage(this, shown);
  }
}

void TForm2::CountClick() {
  if (!CheckPage3()) return;
  // Everything Compute may change, so that a solve the user stops leaves no
  // trace: as if Compute had not been pressed.
  const ModelStore saved_store = app_.Store;
  const SolveOutcome saved_outcome = OutcomeOf(app_.Solver);
  const ProjectFlags saved_flags = app_.Flags;
  if (ModelDiffers()) app_.Flags.ModelChanged = true;
  CommitModel();
  const SolveMessage message = RunSolve();
  if (message == SolveMessage::kCancelled) {
    app_.Store = saved_store;
    SetOutcome(app_.Solver, saved_outcome);
    app_.Flags = saved_flags;
    return;
  }
  // A solve that stops without an outcome has said why; the model is in the
  // store all the same, and the wizard closes as accepted.
  ShowSolveMessage(message);
  app_.Flags.HaveModel = true;
  app_.Flags.WizardAccepted = true;
  // Same modal result as Cancel: the main window looks only at WizardAccepted.
  done(QDialog::Rejected);
}

}  // namespace tarnel
