// The wizard window and its controls: names, captions, positions, tab order.
// Positions are in pixels relative to the parent control.
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>
#include <algorithm>

#include "ui/platform/UserSettings.h"
#include "ui/platform/controls/StringGrid.h"
#include "ui/platform/controls/ValueListEditor.h"
#include "ui/wizard/CancelGlyph.h"
#include "ui/wizard/TForm2.h"

namespace tarnel {
namespace {

constexpr int kFontPixels = 12;

// The setting that keeps the size last given to a wizard.
const QString kSizeKey = QStringLiteral("WizardSize");
// The design left edge of each page-1 control, kept on the control.
constexpr char kDesignX[] = "tarnelDesignX";

// "宋体" at 12 pixels; where it is missing, an installed Chinese font.
QFont WizardFont() {
  for (const char* family : {"宋体", "SimSun", "WenQuanYi Zen Hei", "Noto Sans CJK SC"}) {
    const QString name = QString::fromUtf8(family);
    if (QFontDatabase::hasFamily(name)) {
      QFont font(name);
      font.setPixelSize(kFontPixels);
      return font;
    }
  }
  QFont font;
  font.setPixelSize(kFontPixels);
  return font;
}

template <typename Widget>
Widget* Make(QWidget* parent, const char* name) {
  auto* widget = new Widget(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, int x, int y) {
  auto* label = Make<QLabel>(parent, name);
  label->setText(QString::fromUtf8(caption));
  label->move(x, y);
  label->adjustSize();
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int x) {
  auto* button = Make<QPushButton>(parent, name);
  button->setText(QString::fromUtf8(caption));
  button->setGeometry(x, 368, 65, 23);
  // No button is pressed by Enter from an edit box; the classic dialog has no
  // default button here.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

QGroupBox* MakeGroup(QWidget* parent, const char* name, const char* caption, int width) {
  auto* group = Make<QGroupBox>(parent, name);
  group->setTitle(QString::fromUtf8(caption));
  group->resize(width, 251);
  return group;
}

}  // namespace

void TForm2::CreateControls() {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("编辑向导"));
  setFont(WizardFont());

  Memo_ = Make<QTextEdit>(this, "Memo");
  Memo_->setGeometry(8, 6, 439, 85);
  Memo_->setReadOnly(true);
  Memo_->setAcceptRichText(false);
  Memo_->document()->setDocumentMargin(2);
  Memo_->setFocusPolicy(Qt::StrongFocus);
  Memo_->setTabChangesFocus(true);
  Memo_->setPlainText(QStringLiteral("Memo1"));
  QPalette memoPalette = Memo_->palette();
  memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::ToolTipBase));
  memoPalette.setColor(QPalette::Text, memoPalette.color(QPalette::ToolTipText));
  Memo_->setPalette(memoPalette);

  GB1_ = MakeGroup(this, "GB1", "优化规模及类型", 433);
  Edit1_ = Make<QLineEdit>(GB1_, "Edit1");
  Edit1_->setGeometry(164, 52, 121, 20);
  Edit1_->setText(QStringLiteral("2"));
  Label1_ = MakeLabel(GB1_, "Label1", "决策变量个数:", 72, 56);
  Edit2_ = Make<QLineEdit>(GB1_, "Edit2");
  Edit2_->setGeometry(164, 97, 121, 20);
  Edit2_->setText(QStringLiteral("3"));
  Label2_ = MakeLabel(GB1_, "Label2", "约束条件个数:", 72, 102);
  CB1_ = Make<QComboBox>(GB1_, "CB1");
  CB1_->setGeometry(164, 143, 121, 20);
  CB1_->addItems({QStringLiteral("Max"), QStringLiteral("Min")});
  Label3_ = MakeLabel(GB1_, "Label3", "最优解类型:", 72, 148);
  for (QWidget* control : GB1_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    control->setProperty(kDesignX, control->x());
  }

  GB2_ = MakeGroup(this, "GB2", "价值向量C", 190);
  VL1_ = Make<ValueListEditor>(GB2_, "VL1");
  VL1_->setGeometry(10, 18, 171, 223);
  VL1_->SetColWidths(71, 94);

  Cancel_ = MakeButton(this, "Cancel", "取消", 32);
  Cancel_->setIcon(CancelGlyphIcon());
  Cancel_->setIconSize(QSize(kCancelGlyphSize, kCancelGlyphSize));
  Pre_ = MakeButton(this, "Pre", "上一步", 190);
  Next_ = MakeButton(this, "Next", "下一步", 270);
  Count_ = MakeButton(this, "Count", "计算", 357);

  GB4_ = MakeGroup(this, "GB4", "决策变量约束", 190);
  VL2_ = Make<ValueListEditor>(GB4_, "VL2");
  VL2_->setGeometry(10, 18, 171, 223);
  VL2_->SetColWidths(69, 96);

  GB6_ = MakeGroup(this, "GB6", "变量类型", kTypeBoxWidth);
  VL3_ = Make<ValueListEditor>(GB6_, "VL3");
  VL3_->setGeometry(10, 18, kTypeBoxWidth - 19, 223);
  VL3_->SetColWidths(49, 76);
  GB6_->hide();

  GB5_ = MakeGroup(this, "GB5", "约束条件", 433);
  SG_ = Make<StringGrid>(GB5_, "SG");
  SG_->setGeometry(9, 16, 415, 219);

  // Where the comma is the decimal symbol, a pasted comma stays in its number.
  const bool comma_separates = app_.Format.DecimalSeparator != ",";
  VL1_->SetCommaSeparates(comma_separates);
  VL2_->SetCommaSeparates(comma_separates);
  VL3_->SetCommaSeparates(comma_separates);
  SG_->SetCommaSeparates(comma_separates);

  SetTabOrder();

  connect(Cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(Pre_, &QPushButton::clicked, this, [this] { PreClick(); });
  connect(Next_, &QPushButton::clicked, this, [this] { NextClick(); });
  connect(Count_, &QPushButton::clicked, this, [this] { CountClick(); });
  VL2_->GetPickList = [this](const QString& key, QStringList& values) {
    VL2GetPickList(key, values);
  };
  VL2_->Validate = [this](int row, const QString& key, const QString& value) {
    VL2Validate(row, key, value);
  };
  VL3_->GetPickList = [this](const QString& key, QStringList& values) {
    VL3GetPickList(key, values);
  };
  VL3_->Validate = [this](int row, const QString& key, const QString& value) {
    VL3Validate(row, key, value);
  };
}

// The window's order first, each group box's controls where the box stands.
void TForm2::SetTabOrder() {
  QWidget* const order[] = {Memo_, Edit1_, Edit2_, CB1_, VL1_, Cancel_,
                            Pre_,  Next_,  Count_, VL2_, VL3_, SG_};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

// The least outer size (frame included) is the design size; the window opens
// at it, or at the size the user last gave a wizard. The frame is known only
// once the window system has framed the window, so this runs again when it
// moves; a size the user has given since is left alone.
void TForm2::FitOuterSize() {
  const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
  const QSize least(kOuterWidth - frame.left() - frame.right(),
                    kOuterHeight - frame.top() - frame.bottom());
  const QSize grown(page_grown_, 0);
  if (minimumSize() != least + grown) setMinimumSize(least + grown);
  if (fitted_size_.isValid() && size() != fitted_size_ + grown) return;
  const QSize wanted = least.expandedTo(UserSettings().value(kSizeKey).toSize());
  fitted_size_ = wanted;
  if (size() != wanted + grown) resize(wanted + grown);  // the frame's top-left corner stays
}

void TForm2::FitPageWidth() {
  const int wanted = Page_ == kCostPage ? kTypePanelWidth : 0;
  if (wanted == page_grown_) return;
  const int change = wanted - page_grown_;
  page_grown_ = wanted;
  // The least width never stands above the window's (which Qt would widen).
  const int least = minimumWidth() + change;
  const int width_wanted = width() + change;
  if (change > 0) {
    resize(width_wanted, height());
    setMinimumWidth(least);
  } else {
    setMinimumWidth(least);
    resize(width_wanted, height());
  }
}

void TForm2::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ArrangeForSize();
}

void TForm2::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // Without the width page 2 lent the window.
  if (shown_ && !event->spontaneous()) {
    UserSettings().setValue(kSizeKey, size() - QSize(page_grown_, 0));
  }
}

void TForm2::ArrangeForSize() {
  const int dx = std::max(0, width() - minimumWidth());
  const int dy = std::max(0, height() - minimumHeight());
  const int left_dx = dx / 2;  // page 2 shares the width between its lists
  const int right_dx = dx - left_dx;
  Memo_->resize(439 + dx, 85);
  GB1_->resize(433 + dx, 251);
  for (QWidget* control : GB1_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Page 1 stays as designed, in the middle of the wider box.
    control->move(control->property(kDesignX).toInt() + left_dx, control->y());
  }
  GB2_->resize(190 + left_dx, 251 + dy);
  VL1_->resize(171 + left_dx, 223 + dy);
  GB4_->setGeometry(238 + left_dx, GB4_->y(), 190 + right_dx, 251 + dy);
  VL2_->resize(171 + right_dx, 223 + dy);
  GB6_->setGeometry(GB4_->x() + GB4_->width() + (kTypePanelWidth - kTypeBoxWidth), GB4_->y(),
                    kTypeBoxWidth, 251 + dy);
  VL3_->resize(kTypeBoxWidth - 19, 223 + dy);
  GB5_->resize(433 + dx, 251 + dy);
  SG_->resize(415 + dx, 219 + dy);
  Cancel_->move(32, 368 + dy);
  Pre_->move(190 + dx, 368 + dy);
  Next_->move(270 + dx, 368 + dy);
  Count_->move(357 + dx, 368 + dy);
}

// Centred over the main window (over the screen without one).
void TForm2::CentreOverOwner() {
  const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  QRect area;
  if (owner != nullptr) {
    area = owner->frameGeometry();
  } else if (screen() != nullptr) {
    area = screen()->availableGeometry();
  } else {
    return;
  }
  const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
  const QSize outer = size().grownBy(frame);
  move(area.x() + (area.width() - outer.width()) / 2,
       area.y() + (area.height() - outer.height()) / 2);
}

}  // namespace tarnel
