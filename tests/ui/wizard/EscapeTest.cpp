// Esc while a cell's editor is open takes back the typing in that cell only:
// the wizard stays open with every other entry (the grid's editor is open
// whenever the grid has the focus, so an Esc that reached the window's cancel
// button would drop the whole model typed so far). Without an open editor Esc
// keeps the cancel button's role (ComputeTest: LeaveTest, EscEndsTheModalRun).
#include "ModalWatch.h"
#include "ObjectNames.h"
#include "WizardFixture.h"

namespace tarnel::testing {
namespace {

void PressEscInFocus() {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, Qt::Key_Escape);
}

TEST_F(WizardTest, EscInAGridCellKeepsTheWizardAndTheOtherEntries) {
  PutModel(app_, SmallModel());
  Open();
  Press(kWizardNext);
  TypeCost(1, QStringLiteral("8"));
  Press(kWizardNext);
  TypeCell(1, 1, QStringLiteral("6"));
  TypeCell(2, 1, QStringLiteral("7"));
  PressEscInFocus();
  EXPECT_TRUE(Wizard().isVisible());
  EXPECT_EQ(Wizard().CurrentPage(), TForm2::kConstraintPage);
  EXPECT_TRUE(HasFocusIn(SG()));
  EXPECT_EQ(SG()->Cell(1, 1), QStringLiteral("6"));  // typed in an earlier cell: kept
  EXPECT_EQ(SG()->Cell(2, 1), QStringLiteral("2"));  // the cell Esc was pressed in
  EXPECT_EQ(VL1()->Value(1), QStringLiteral("8"));
  // A second Esc (nothing typed since) does not close the wizard either.
  PressEscInFocus();
  EXPECT_TRUE(Wizard().isVisible());
  // Typing after Esc replaces the cell's text, as in a freshly entered cell.
  TypeIntoFocus(QStringLiteral("9"));
  EXPECT_EQ(SG()->Cell(2, 1), QStringLiteral("9"));
  Press(kWizardCompute);
  EXPECT_TRUE(app_.Flags.WizardAccepted);
  EXPECT_EQ(app_.Store.CostVec[0], 8.0);
  EXPECT_EQ(app_.Store.CoefMatrix[0][0], 6.0);
  EXPECT_EQ(app_.Store.CoefMatrix[1][0], 9.0);
}

TEST_F(WizardTest, EscInTheCostAndSignListsTakesBackThatCellOnly) {
  PutModel(app_, SmallModel());
  Open();
  Press(kWizardNext);
  TypeCost(1, QStringLiteral("8"));
  TypeCost(2, QStringLiteral("9"));
  PressEscInFocus();
  EXPECT_TRUE(Wizard().isVisible());
  EXPECT_EQ(VL1()->Value(1), QStringLiteral("8"));
  EXPECT_EQ(VL1()->Value(2), QStringLiteral("5"));

  TypeSign(1, QStringLiteral("无约束"));
  ASSERT_NE(qobject_cast<QComboBox*>(QApplication::focusWidget()), nullptr);
  PressEscInFocus();
  EXPECT_TRUE(Wizard().isVisible());
  EXPECT_EQ(VL2()->Value(1), QStringLiteral(">=0"));
  EXPECT_EQ(VL2()->Value(2), QStringLiteral("无约束"));
  EXPECT_EQ(VL1()->Value(1), QStringLiteral("8"));
  EXPECT_EQ(Wizard().CurrentPage(), TForm2::kCostPage);
}

// The same in the modal run the main window makes: typing, Esc, and the run
// goes on until Compute.
TEST_F(WizardTest, EscInACellDoesNotEndTheModalRun) {
  wizard_ = std::make_unique<TForm2>(app_, dialogs_);
  bool open_after_esc = false;
  QString cell_after_esc;
  ModalWatch watch([&](QWidget*) {
    Press(kWizardNext);
    Press(kWizardNext);
    TypeCell(1, 2, QStringLiteral("4"));
    TypeCell(2, 3, QStringLiteral("5"));
    PressEscInFocus();
    open_after_esc = Wizard().isVisible();
    cell_after_esc = SG()->Cell(1, 2);
    Press(kWizardCompute);
  });
  wizard_->exec();
  EXPECT_TRUE(watch.Acted());
  EXPECT_TRUE(open_after_esc);
  EXPECT_EQ(cell_after_esc, QStringLiteral("4"));
  EXPECT_TRUE(app_.Flags.WizardAccepted);
  EXPECT_EQ(app_.Store.CoefMatrix[0][1], 4.0);
  EXPECT_EQ(app_.Store.CoefMatrix[1][2], 0.0);  // the default "0" came back
}

}  // namespace
}  // namespace tarnel::testing
