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

bool IsRelation(const std::string& text) {
  return text == kRelLessEqual || text == kRelEqual || text == kRelGreaterEqual;
}

}  // namespace

void TForm2::Message(const char* text) { dialogs_.Prompt(this, QString::fromUtf8(text)); }

// A decimal number the store can hold: besides the text's form, the value
// must lie within the binary64 range, so that the comparison and the commit
// after the checks can never overflow.
std::optional<double> TForm2::ReadNumber(const std::string& text) const {
  return TryTextToDouble(text, app_.Format);
}

double TForm2::CheckedNumber(int32_t column, int32_t row) const {
  const int32_t slot = column <= WizVarCount ? column - 1 : WizVarCount;
  return checked_numbers_[static_cast<size_t>(slot) * static_cast<size_t>(WizConsCount) +
                          static_cast<size_t>(row - 1)];
}

bool TForm2::CheckPage1() {
  const std::optional<int32_t> var_count = TryTextToInteger(Edit1->text().toStdString());
  if (!var_count) {
    Message(kNeedPositiveInteger);
    FocusEdit(Edit1);
    return false;
  }
  WizVarCount = *var_count;
  if (WizVarCount < 1 || WizVarCount > kMaxCount) {
    Message(WizVarCount < 1 ? kNeedPositiveInteger : kTooManyVariables);
    FocusEdit(Edit1);
    return false;
  }
  const std::optional<int32_t> cons_count = TryTextToInteger(Edit2->text().toStdString());
  if (!cons_count) {
    Message(kNeedPositiveInteger);
    FocusEdit(Edit2);
    return false;
  }
  WizConsCount = *cons_count;
  if (WizConsCount < 1 || WizConsCount > kMaxCount) {
    Message(WizConsCount < 1 ? kNeedPositiveInteger : kTooManyConstraints);
    FocusEdit(Edit2);
    return false;
  }
  WizOptType = CB1->currentIndex();
  const ModelStore& store = app_.Store;
  VarCountChanged = WizVarCount != store.VarCount;
  ConsCountChanged = WizConsCount != store.ConsCount;
  OptTypeChanged = WizOptType != store.OptType;
  return true;
}

bool TForm2::CheckPage2() {
  for (int32_t k = 1; k <= WizVarCount; ++k) {
    if (!ReadNumber(VL1->Value(k).toStdString())) {
      Message(kNeedReal);
      VL1->SelectCell(1, k);
      VL1->FocusCurrentCell();
      return false;
    }
  }
  return true;
}

bool TForm2::CheckPage3() {
  const int32_t n = WizVarCount;
  const int32_t m = WizConsCount;
  checked_numbers_.clear();
  checked_numbers_.reserve(static_cast<size_t>(n + 1) * static_cast<size_t>(m));
  // Column by column: the coefficient columns, then the right-hand sides.
  for (int32_t c = 1; c <= RhsColumn(n); ++c) {
    if (c == RelationColumn(n)) continue;
    for (int32_t r = 1; r <= m; ++r) {
      const std::optional<double> number = ReadNumber(SG->CellUtf8(c, r));
      if (!number) {
        Message(kNeedReal);
        SG->SelectCell(c, r);
        SG->FocusCurrentCell();
        return false;
      }
      checked_numbers_.push_back(*number);
    }
  }
  for (int32_t r = 1; r <= m; ++r) {
    if (!IsRelation(SG->CellUtf8(RelationColumn(n), r))) {
      Message(kNeedRelation);
      SG->SelectCell(RelationColumn(n), r);
      SG->FocusCurrentCell();
      return false;
    }
  }
  return true;
}

void TForm2::DefaultCosts() {
  VL1->ClearLines();
  for (int32_t k = 1; k <= WizVarCount; ++k) {
    VL1->AppendRow(QStringLiteral("C") + Text(IntegerText(k)), QStringLiteral("1"));
  }
}

void TForm2::DefaultSigns() {
  VL2->ClearLines();
  for (int32_t k = 1; k <= WizVarCount; ++k) {
    VL2->AppendRow(QStringLiteral("x") + Text(IntegerText(k)), Text(kSignNonNeg));
  }
}

void TForm2::DefaultConstraints() {
  const int32_t n = WizVarCount;
  const int32_t m = WizConsCount;
  SG->BeginUpdate();
  for (int32_t r = 1; r <= m; ++r) {
    SG->SetCellUtf8(RhsColumn(n), r, "1");
    SG->SetCellUtf8(RelationColumn(n), r, kRelLessEqual);
  }
  for (int32_t j = 1; j <= n; ++j) {
    for (int32_t r = 1; r <= m; ++r) SG->SetCellUtf8(j, r, "0");
  }
  SG->EndUpdate();
  ConsCountChanged = false;
  VarCountChanged = false;
}

void TForm2::VL2GetPickList(const QString& /*key*/, QStringList& values) {
  values << Text(kSignNonNeg) << Text(kSignFree);
}

// Any other typed sign becomes ">=0" without a message.
void TForm2::VL2Validate(int /*row*/, const QString& key, const QString& value) {
  if (value == Text(kSignNonNeg) || value == Text(kSignFree)) return;
  VL2->SetValue(key, Text(kSignNonNeg));
}

}  // namespace tarnel
