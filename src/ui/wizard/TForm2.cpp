// The wizard's window life, its pages and the moves between them.
#include "ui/wizard/TForm2.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

#include "core/text/NumberText.h"
#include "ui/platform/controls/StringGrid.h"
#include "ui/platform/controls/ValueListEditor.h"

namespace tarnel {
namespace {

constexpr int kMemoLineHeight = 15;

QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString Indexed(const char* prefix, int32_t index) {
  return QString::fromUtf8(prefix) + Text(IntegerText(index));
}

// Entering an edit box by code selects its text, as tabbing into it does.
void FocusEdit(QLineEdit* edit) {
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
}

}  // namespace

TForm2::TForm2(AppState& app, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), app_(app), dialogs_(dialogs) {
  CreateControls();
  FormCreate();
}

TForm2::~TForm2() {
  // The dialog's own destructor still hides the window, and a sign cell left
  // that way validates: it must not call back into this half-destroyed window.
  VL2_->Validate = nullptr;
  VL2_->GetPickList = nullptr;
  VL3_->Validate = nullptr;
  VL3_->GetPickList = nullptr;
}

void TForm2::FormCreate() {
  app_.Flags.WizardAccepted = false;
  FitOuterSize();
  VarCountChanged_ = false;
  ConsCountChanged_ = false;
  OptTypeChanged_ = false;
  LoadFromModel();
  HintPage1_ = {
      QStringLiteral("请在编辑框中输入相应的数值。"),
      QStringLiteral("\"最优解类型\"表示目标函数的优化方向。"),
  };
  HintPage2_ = {
      QStringLiteral("请填写表格："),
      QStringLiteral(" "),
      QStringLiteral("\"价值向量\"表示目标函数中的系数向量。"),
      QStringLiteral("决策向量中各分量的约束存在两种情况：\">=0\"和\"无约束\"。"),
  };
  HintPage3_ = {
      QStringLiteral("请填写表格："),
      QStringLiteral(" "),
      QStringLiteral("每个决策变量所在列的数值表示：在约束条件中该变量的系数。"),
      QStringLiteral("请在\"约束类型\"栏中填入以下三者之一：\"<=\"、\"=\"或\">=\"。"),
      QStringLiteral("\"价值向量\"表示约束条件的右端项。"),
  };
}

void TForm2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous() || shown_) return;
  shown_ = true;
  FitOuterSize();
  CentreOverOwner();
  ShowPage1();
}

void TForm2::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  if (shown_) FitOuterSize();
}

void TForm2::LoadFromModel() {
  ModelStore& store = app_.Store;
  if (!app_.Flags.HaveModel) {
    // The only change a wizard run makes to the store before Compute.
    store.VarCount = 0;
    store.ConsCount = 0;
    store.OptType = Direction::kMax;
    CB1_->setCurrentIndex(0);
    WizVarCount_ = 2;
    WizConsCount_ = 3;
    WizOptType_ = 0;
    return;
  }
  const int32_t n = store.VarCount;
  const int32_t m = store.ConsCount;
  WizVarCount_ = n;
  WizConsCount_ = m;
  WizOptType_ = DirectionCode(store.OptType);
  const NumberFormat& format = app_.Format;
  SG_->BeginUpdate();
  for (int32_t r = 1; r <= m; ++r) {
    SG_->SetCellUtf8(RhsColumn(n), r, NumberToText(store.RhsVec[r - 1], format));
    SG_->SetCellUtf8(RelationColumn(n), r, RelationText(store.ConsType[r - 1]));
  }
  for (int32_t j = 1; j <= n; ++j) {
    const std::vector<double>& column = store.CoefMatrix[j - 1];
    for (int32_t r = 1; r <= m; ++r) SG_->SetCellUtf8(j, r, NumberToText(column[r - 1], format));
  }
  SG_->EndUpdate();
  for (int32_t k = 1; k <= n; ++k)
    VL2_->AppendRow(Indexed("x", k), Text(SignText(store.VarSign[k - 1])));
  for (int32_t k = 1; k <= n; ++k)
    VL3_->AppendRow(Indexed("x", k), Text(VarKindText(KindOf(store, k - 1))));
  for (int32_t k = 1; k <= n; ++k) {
    VL1_->AppendRow(Indexed("C", k), Text(NumberToText(store.CostVec[k - 1], format)));
  }
}

void TForm2::SetMemoLines(const QStringList& lines) {
  Memo_->setPlainText(lines.join(QLatin1Char('\n')));
  // The box is sized for five lines of a 12-pixel font; the fallback fonts
  // space their lines wider than that, so the spacing is fixed.
  QTextCursor all(Memo_->document());
  all.select(QTextCursor::Document);
  QTextBlockFormat spacing;
  spacing.setLineHeight(kMemoLineHeight, QTextBlockFormat::FixedHeight);
  all.mergeBlockFormat(spacing);
}

void TForm2::ShowPage1() {
  Page_ = kSizePage;
  SetMemoLines(HintPage1_);
  if (app_.Flags.HaveModel) {
    Edit1_->setText(Text(IntegerText(WizVarCount_)));
    Edit2_->setText(Text(IntegerText(WizConsCount_)));
    CB1_->setCurrentIndex(WizOptType_);
  }
  GB1_->move(10, 100);
  GB1_->show();
  GB2_->hide();
  GB4_->hide();
  GB6_->hide();
  GB5_->hide();
  FitPageWidth();
  Pre_->setEnabled(false);
  Next_->setEnabled(true);
  Count_->setEnabled(false);
  FocusEdit(Edit1_);
}

void TForm2::ShowPage2() {
  Page_ = kCostPage;
  SetMemoLines(HintPage2_);
  GB1_->hide();
  GB2_->move(22, 100);
  GB4_->move(238, 100);
  FitPageWidth();
  ArrangeForSize();  // in a window enlarged by the user, the lists share its width
  GB2_->show();
  GB4_->show();
  GB6_->show();
  GB5_->hide();
  Pre_->setEnabled(true);
  Next_->setEnabled(true);
  Count_->setEnabled(false);
  VL1_->FocusCurrentCell();
}

void TForm2::ShowPage3() {
  Page_ = kConstraintPage;
  const int32_t n = WizVarCount_;
  const int32_t m = WizConsCount_;
  SG_->SetCounts(n + 3, m + 1);
  SG_->BeginUpdate();
  for (int32_t k = 1; k <= n; ++k) SG_->SetCell(k, 0, Indexed("x", k));
  for (int32_t r = 1; r <= m; ++r) SG_->SetCell(0, r, Indexed("约束", r));
  SG_->SetCell(RelationColumn(n), 0, QStringLiteral("约束类型"));
  SG_->SetCell(RhsColumn(n), 0, QStringLiteral("价值向量"));
  SG_->EndUpdate();
  SetMemoLines(HintPage3_);
  GB1_->hide();
  GB5_->move(10, 100);
  GB2_->hide();
  GB4_->hide();
  GB6_->hide();
  FitPageWidth();
  GB5_->show();
  SG_->FocusCurrentCell();
  Pre_->setEnabled(true);
  Count_->setEnabled(true);
  Next_->setEnabled(false);
}

void TForm2::PreClick() {
  if (Page_ == kCostPage) {
    ShowPage1();
  } else if (Page_ == kConstraintPage) {
    ShowPage2();
  }
}

void TForm2::NextClick() {
  if (Page_ == kSizePage) {
    if (!CheckPage1()) return;
    // Lists shorter than n (n lowered, then set back to the stored count)
    // would leave rows without entries: refill them as for a changed count.
    const bool listsTooShort = VL1_->RowCount() < WizVarCount_ || VL2_->RowCount() < WizVarCount_ ||
                               VL3_->RowCount() < WizVarCount_;
    if (VarCountChanged_ || listsTooShort) {
      DefaultCosts();
      DefaultSigns();
      DefaultTypes();
    }
    ShowPage2();
  } else if (Page_ == kCostPage) {
    if (!CheckPage2()) return;
    ShowPage3();
    if (ConsCountChanged_ || VarCountChanged_) DefaultConstraints();
  }
}

}  // namespace tarnel
