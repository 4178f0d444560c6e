// The checks that guard Next and Compute, the default entries written when a
// count changed, and the sign pick list with its validation.
#include <QComboBox>
#include <QLineEdit>

#include "core/model/ModelStore.h"
#include "core/text/NumberText.h"
#include "ui/platform/controls/StringGrid.h"
#include "ui/platform/controls/ValueListEditor.h"
#include "ui/wizard/TForm2.h"

namespace tarnel {
namespace {

// Inclusive limit for both counts: 1000 passes, 1001 is refused. The two messages below spell the
// number out, so they change together with it.
constexpr int32_t kMaxCount = 1000;

constexpr const char* kNeedPositiveInteger = "请输入一个正整数";
constexpr const char* kTooManyVariables = "决策变量个数不能超过1000";
constexpr const char* kTooManyConstraints = "约束条件个数不能超过1000";
constexpr const char* kNeedReal = "请输入一个实数";
constexpr const char* kNeedRelation = "请填入\"<=\"、\"=\"或\">=\"中的一个";

void FocusEdit(QLineEdit* edit) {
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
}

QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

bool IsRelation(const std::string& text) { return ParseRelation(text).has_value(); }

}  // namespace

void TForm2::Message(const char* text) { dialogs_.Prompt(this, QString::fromUtf8(text)); }

// A decimal number the store can hold: besides the text's form, the value
// must lie within the binary64 range, so that the comparison and the commit
// after the checks can never overflow.
std::optional<double> TForm2::ReadNumber(const std::string& text) const {
  return TryTextToDouble(text, app_.Format);
}

// Finds a cell in the column-by-column list that CheckPage3 fills. Coefficient column c is slot c
// - 1, and a column beyond n is read as the right-hand sides in slot n. With n = 2 and m = 3,
// right-hand side column 4, row 2 gives 2 * 3 + 1 = index 7. There is no bounds check: CheckPage3
// must have succeeded with the same counts.
double TForm2::CheckedNumber(int32_t column, int32_t row) const {
  const int32_t slot = column <= WizVarCount_ ? column - 1 : WizVarCount_;
  return checked_numbers_[static_cast<size_t>(slot) * static_cast<size_t>(WizConsCount_) +
                          static_cast<size_t>(row - 1)];
}

bool TForm2::CheckPage1() {
  const std::optional<int32_t> var_count = TryTextToInteger(Edit1_->text().toStdString());
  if (!var_count) {
    Message(kNeedPositiveInteger);
    FocusEdit(Edit1_);
    return false;
  }
  WizVarCount_ = *var_count;
  if (WizVarCount_ < 1 || WizVarCount_ > kMaxCount) {
    Message(WizVarCount_ < 1 ? kNeedPositiveInteger : kTooManyVariables);
    FocusEdit(Edit1_);
    return false;
  }
  const std::optional<int32_t> cons_count = TryTextToInteger(Edit2_->text().toStdString());
  if (!cons_count) {
    Message(kNeedPositiveInteger);
    FocusEdit(Edit2_);
    return false;
  }
  WizConsCount_ = *cons_count;
  if (WizConsCount_ < 1 || WizConsCount_ > kMaxCount) {
    Message(WizConsCount_ < 1 ? kNeedPositiveInteger : kTooManyConstraints);
    FocusEdit(Edit2_);
    return false;
  }
  WizOptType_ = CB1_->currentIndex();
  const ModelStore& store = app_.Store;
  // The flags compare with the stored model, not with the previous entries on this page. Without a
  // model LoadFromModel has set the stored counts to 0, so every accepted count differs and
  // NextClick fills the lists with defaults.
  VarCountChanged_ = WizVarCount_ != store.VarCount;
  ConsCountChanged_ = WizConsCount_ != store.ConsCount;
  OptTypeChanged_ = WizOptType_ != DirectionCode(store.OptType);
  return true;
}

// Only the costs are checked here; signs and types are put right by VL2Validate and VL3Validate as
// they are entered. The first bad cost gets the focus and ends the check.
bool TForm2::CheckPage2() {
  for (int32_t k = 1; k <= WizVarCount_; ++k) {
    if (!ReadNumber(VL1_->Value(k).toStdString())) {
      Message(kNeedReal);
      VL1_->SelectCell(1, k);
      VL1_->FocusCurrentCell();
      return false;
    }
  }
  return true;
}

bool TForm2::CheckPage3() {
  const int32_t n = WizVarCount_;
  const int32_t m = WizConsCount_;
  // A failed check leaves this list empty or partly filled, so CountClick goes no further unless
  // the check returns true.
  checked_numbers_.clear();
  checked_numbers_.reserve(static_cast<size_t>(n + 1) * static_cast<size_t>(m));
  // Column by column: the coefficient columns, then the right-hand sides.
  for (int32_t c = 1; c <= RhsColumn(n); ++c) {
    // Skipping the relation column puts the right-hand sides directly after the n coefficient
    // columns, where CheckedNumber looks for them.
    if (c == RelationColumn(n)) continue;
    for (int32_t r = 1; r <= m; ++r) {
      const std::optional<double> number = ReadNumber(SG_->CellUtf8(c, r));
      if (!number) {
        Message(kNeedReal);
        SG_->SelectCell(c, r);
        SG_->FocusCurrentCell();
        return false;
      }
      checked_numbers_.push_back(*number);
    }
  }
  // Relations come after all numbers, so a bad number is reported first even when a relation in an
  // earlier row is bad too.
  for (int32_t r = 1; r <= m; ++r) {
    if (!IsRelation(SG_->CellUtf8(RelationColumn(n), r))) {
      Message(kNeedRelation);
      SG_->SelectCell(RelationColumn(n), r);
      SG_->FocusCurrentCell();
      return false;
    }
  }
  return true;
}

// The old rows are cleared first because AppendRow adds to the list; row k must belong to variable
// k, as CheckPage2 and CommitModel read it by that index.
void TForm2::DefaultCosts() {
  VL1_->ClearLines();
  for (int32_t k = 1; k <= WizVarCount_; ++k) {
    VL1_->AppendRow(QStringLiteral("C") + Text(IntegerText(k)), QStringLiteral("1"));
  }
}

void TForm2::DefaultSigns() {
  VL2_->ClearLines();
  for (int32_t k = 1; k <= WizVarCount_; ++k) {
    VL2_->AppendRow(QStringLiteral("x") + Text(IntegerText(k)), Text(kSignNonNeg));
  }
}

void TForm2::DefaultTypes() {
  VL3_->ClearLines();
  for (int32_t k = 1; k <= WizVarCount_; ++k) {
    VL3_->AppendRow(QStringLiteral("x") + Text(IntegerText(k)), Text(kKindContinuous));
  }
}

// Runs after ShowPage3, which has already sized the grid to n + 3 columns and m + 1 rows. Each
// constraint starts as all zeros "<=" 1.
void TForm2::DefaultConstraints() {
  const int32_t n = WizVarCount_;
  const int32_t m = WizConsCount_;
  SG_->BeginUpdate();
  for (int32_t r = 1; r <= m; ++r) {
    SG_->SetCellUtf8(RhsColumn(n), r, "1");
    SG_->SetCellUtf8(RelationColumn(n), r, kRelLessEqual);
  }
  for (int32_t j = 1; j <= n; ++j) {
    for (int32_t r = 1; r <= m; ++r) SG_->SetCellUtf8(j, r, "0");
  }
  SG_->EndUpdate();
  // Cleared so that going back to page 2 and on again keeps what was typed in the grid.
  // VarCountChanged_ has to last until here, because NextClick tests it on both page 1 and page 2.
  ConsCountChanged_ = false;
  VarCountChanged_ = false;
}

void TForm2::VL2GetPickList(const QString& /*key*/, QStringList& values) {
  values << Text(kSignNonNeg) << Text(kSignFree);
}

// Any other typed sign becomes ">=0" without a message.
void TForm2::VL2Validate(int /*row*/, const QString& key, const QString& value) {
  if (value == Text(kSignNonNeg) || value == Text(kSignFree)) return;
  VL2_->SetValue(key, Text(kSignNonNeg));
}

void TForm2::VL3GetPickList(const QString& /*key*/, QStringList& values) {
  values << Text(kKindContinuous) << Text(kKindInteger) << Text(kKindBinary);
}

// As for the signs: any other typed type becomes "连续" without a message.
void TForm2::VL3Validate(int /*row*/, const QString& key, const QString& value) {
  // CommitModel converts with the same parser, so a text kept here also has a kind there.
  if (ParseVarKind(value.toStdString())) return;
  VL3_->SetValue(key, Text(kKindContinuous));
}

}  // namespace tarnel
