// Shared set-up of the wizard tests: a real TForm2 on the offscreen platform
// with scripted dialogs, and helpers that type into its controls and press its
// buttons as a user would (focus, select, keystrokes, mouse clicks).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>

#include "ObjectNames.h"
#include "ScriptedDialogs.h"
#include "core/model/ModelStore.h"
#include "ui/AppState.h"
#include "ui/platform/UserSettings.h"
#include "ui/platform/controls/StringGrid.h"
#include "ui/platform/controls/ValueListEditor.h"
#include "ui/wizard/TForm2.h"

namespace tarnel::testing {

// Types into whatever has the focus: select all, then the text (an empty text
// deletes the selection). ASCII characters arrive as key presses, others as
// an input method commits them.
inline void TypeIntoFocus(const QString& text) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty()) QTest::keyClick(focus, Qt::Key_Delete);
  for (const QChar ch : text) {
    if (ch.unicode() < 0x80) {
      QTest::keyClick(focus, static_cast<char>(ch.unicode()));
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(QString(ch));
      QCoreApplication::sendEvent(focus, &commit);
    }
  }
}

// Clicks a cell of a grid control; the cell's editor opens and takes the focus.
inline void ClickCell(CellEditView* view, const QModelIndex& index) {
  ASSERT_TRUE(index.isValid());
  view->scrollTo(index);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(),
                    view->visualRect(index).center());
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  ASSERT_TRUE(view->isAncestorOf(focus)) << "the cell editor did not take the focus";
}

// A small model held in the store, as after a Compute or an Open.
struct StoredModel {
  int32_t OptType = 0;
  std::vector<double> Costs;
  std::vector<std::string> Signs;
  std::vector<std::vector<double>> Rows;  // coefficients per constraint
  std::vector<std::string> Relations;
  std::vector<double> Rhs;
};

// The wizard tests' usual model: n = 2, m = 2, a "<=" and an "=" row, one free
// variable.
inline StoredModel SmallModel() {
  return {.OptType = 0,
          .Costs = {3, 5},
          .Signs = {">=0", "无约束"},
          .Rows = {{1, 2}, {3, 4}},
          .Relations = {"<=", "="},
          .Rhs = {10, 20}};
}

inline void PutModel(AppState& app, const StoredModel& model) {
  ModelStore& s = app.Store;
  s.VarCount = static_cast<int32_t>(model.Costs.size());
  s.ConsCount = static_cast<int32_t>(model.Rhs.size());
  s.OptType = model.OptType;
  AllocModel(s);
  s.CostVec = model.Costs;
  s.VarSign = model.Signs;
  s.RhsVec = model.Rhs;
  s.ConsType = model.Relations;
  for (int32_t j = 0; j < s.VarCount; ++j) {
    for (int32_t i = 0; i < s.ConsCount; ++i) {
      s.CoefMatrix[j][i] = model.Rows[static_cast<size_t>(i)][static_cast<size_t>(j)];
    }
  }
  app.Flags.HaveModel = true;
}

class WizardTest : public ::testing::Test {
 protected:
  // Every test opens the wizard at its design size.
  void SetUp() override { UserSettings().remove(QStringLiteral("WizardSize")); }
  void TearDown() override { wizard_.reset(); }

  // Creates the wizard (reading the store as it stands) and shows it.
  void Open() {
    wizard_ = std::make_unique<TForm2>(app_, dialogs_);
    wizard_->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(wizard_.get()));
  }

  TForm2& Wizard() { return *wizard_; }

  template <typename Widget>
  Widget* Find(const char* name) {
    auto* widget = wizard_->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  QLineEdit* Edit1() { return Find<QLineEdit>(kVarCountEdit); }
  QLineEdit* Edit2() { return Find<QLineEdit>(kConsCountEdit); }
  QComboBox* CB1() { return Find<QComboBox>(kOptTypeBox); }
  ValueListEditor* VL1() { return Find<ValueListEditor>(kCostList); }
  ValueListEditor* VL2() { return Find<ValueListEditor>(kSignList); }
  StringGrid* SG() { return Find<StringGrid>(kConstraintGrid); }

  void Press(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }

  void TypeEdit(QLineEdit* edit, const QString& text) {
    QTest::mouseClick(edit, Qt::LeftButton);
    TypeIntoFocus(text);
  }

  // Page 1: the counts and the direction (0 Max, 1 Min), then Next.
  void FillPage1(const QString& n, const QString& m, int direction = 0) {
    TypeEdit(Edit1(), n);
    TypeEdit(Edit2(), m);
    CB1()->setCurrentIndex(direction);
    Press(kWizardNext);
  }

  void TypeCost(int row, const QString& text) {
    ClickCell(VL1(), VL1()->model()->index(row - 1, 1));
    TypeIntoFocus(text);
  }

  void TypeSign(int row, const QString& text) {
    ClickCell(VL2(), VL2()->model()->index(row - 1, 1));
    TypeIntoFocus(text);
  }

  void TypeCell(int column, int row, const QString& text) {
    ClickCell(SG(), SG()->model()->index(row - 1, column - 1));
    TypeIntoFocus(text);
  }

  // The texts of the "提示" boxes shown so far.
  QStringList Prompts() const {
    QStringList texts;
    for (const DialogCall& call : dialogs_.CallsOf(DialogKind::kPrompt)) texts << call.Text;
    return texts;
  }

  // True when the focus is in the control (the control or its cell editor).
  static bool HasFocusIn(QWidget* control) {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == control || control->isAncestorOf(focus));
  }

  AppState app_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<TForm2> wizard_;
};

}  // namespace tarnel::testing
