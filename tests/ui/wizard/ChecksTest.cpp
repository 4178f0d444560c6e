// The checks of pages 2 and 3: which entry is reported, with which message,
// which cell is selected and where the focus is afterwards.
#include "ObjectNames.h"
#include "WizardFixture.h"

namespace tarnel::testing {
namespace {

// Types faulty entries into pages 2 and 3 of the wizard, presses the button that checks them and
// looks at the message, the selected cell and the focus. The two fixtures bring the wizard to
// their page first, so a test starts from default entries and changes just the cells it is about.
// Prompts() keeps growing during a test, so an unchanged count after a second press means that the
// check passed.
const QString kNeedReal = QStringLiteral("请输入一个实数");
const QString kNeedRelation = QStringLiteral("请填入\"<=\"、\"=\"或\">=\"中的一个");

// The only selected cell of a grid control, as (column, row) of the control.
std::pair<int, int> SelectedCell(CellEditView* view, int columnOffset) {
  // Model rows start at 0 and the control's at 1. The lists need no column offset, as their keys
  // are column 0; the grid needs 1, so index (0, 3) is its column 4, row 1. No selection, or more
  // than one cell, gives (-1, -1), which matches no expected cell.
  const QModelIndexList selected = view->selectionModel()->selectedIndexes();
  if (selected.size() != 1) return {-1, -1};
  return {selected.first().column() + columnOffset, selected.first().row() + 1};
}

class PageTwoTest : public WizardTest {
 protected:
  void SetUp() override {
    Open();
    FillPage1(QStringLiteral("3"), QStringLiteral("2"));
    ASSERT_EQ(Wizard().CurrentPage(), 2);
  }
};

TEST_F(PageTwoTest, FirstCostThatIsNoNumberIsReported) {
  // Row 3 is typed before row 2, so the report of row 2 shows that the check goes by row and not
  // by order of typing.
  TypeCost(3, QStringLiteral("x"));
  TypeCost(2, QStringLiteral("1,5"));
  Press(kWizardNext);
  EXPECT_EQ(Prompts(), QStringList{kNeedReal});
  EXPECT_EQ(Wizard().CurrentPage(), 2);
  EXPECT_EQ(SelectedCell(VL1(), 0), std::make_pair(1, 2));
  EXPECT_EQ(VL1()->CurrentRow(), 2);
  EXPECT_TRUE(HasFocusIn(VL1()));
  EXPECT_EQ(VL1()->Value(2), QStringLiteral("1,5")) << "a check changes no entry";
}

TEST_F(PageTwoTest, CostsBeyondBinary64AreNoNumbers) {
  TypeCost(1, QStringLiteral("1e400"));
  Press(kWizardNext);
  EXPECT_EQ(Prompts(), QStringList{kNeedReal});
  EXPECT_EQ(SelectedCell(VL1(), 0), std::make_pair(1, 1));
  // The largest binary64 and a value too small for it are numbers.
  TypeCost(1, QStringLiteral("1.7976931348623157e308"));
  TypeCost(2, QStringLiteral("1e-400"));
  // Spaces around a number and a missing digit before the point are accepted.
  TypeCost(3, QStringLiteral(" -.5 "));
  Press(kWizardNext);
  // Still the one message from 1e400; the second press added none.
  EXPECT_EQ(Prompts().size(), 1);
  EXPECT_EQ(Wizard().CurrentPage(), 3);
}

TEST_F(PageTwoTest, TypedSignOtherThanTheTwoChoicesBecomesNonNegative) {
  TypeSign(1, QStringLiteral("无约束"));
  TypeSign(2, QStringLiteral("abc"));
  // An entry stands as typed while its row is current.
  EXPECT_EQ(VL2()->Value(2), QStringLiteral("abc"));
  TypeSign(3, QStringLiteral(">= 0"));  // moving to row 3 validated row 2
  EXPECT_EQ(VL2()->Value(2), QStringLiteral(">=0"));
  EXPECT_EQ(VL2()->Value(3), QStringLiteral(">= 0"));
  Press(kWizardNext);  // the focus leaves VL2 before the button acts
  EXPECT_TRUE(Prompts().isEmpty()) << "signs never give a message";
  EXPECT_EQ(VL2()->Value(1), QStringLiteral("无约束"));
  EXPECT_EQ(VL2()->Value(3), QStringLiteral(">=0"));
}

class PageThreeTest : public WizardTest {
 protected:
  // n = 3, m = 3: coefficient columns 1..3, relations in 4, right-hand sides in 5.
  void SetUp() override {
    Open();
    FillPage1(QStringLiteral("3"), QStringLiteral("3"));
    // The costs and signs of page 2 keep their defaults, which pass its check.
    Press(kWizardNext);
    ASSERT_EQ(Wizard().CurrentPage(), 3);
  }

  void ExpectReported(const QString& message, int column, int row) {
    // Expects exactly one message since the calls were last cleared, so a test that reports
    // repeatedly has to clear them in between.
    EXPECT_EQ(Prompts(), QStringList{message});
    EXPECT_EQ(SelectedCell(SG(), 1), std::make_pair(column, row));
    EXPECT_EQ(SG()->CurrentCol(), column);
    EXPECT_EQ(SG()->CurrentRow(), row);
    EXPECT_TRUE(HasFocusIn(SG()));
    EXPECT_TRUE(Wizard().isVisible());
    EXPECT_FALSE(app_.Flags.WizardAccepted);
    EXPECT_EQ(app_.Store.VarCount, 0) << "nothing committed";
  }
};

TEST_F(PageThreeTest, NumbersAreScannedColumnByColumn) {
  TypeCell(2, 1, QStringLiteral("a"));
  // Row by row, the "a" in column 2, row 1 would come first; column by column it is the "b" in
  // column 1, row 3.
  TypeCell(1, 3, QStringLiteral("b"));
  Press(kWizardCompute);
  ExpectReported(kNeedReal, 1, 3);
}

TEST_F(PageThreeTest, RightHandSidesAreScannedAfterTheCoefficients) {
  TypeCell(5, 1, QStringLiteral("?"));
  TypeCell(3, 3, QString());  // an empty coefficient is no number
  Press(kWizardCompute);
  ExpectReported(kNeedReal, 3, 3);
}

TEST_F(PageThreeTest, NumbersAreCheckedBeforeRelations) {
  TypeCell(4, 1, QStringLiteral("<"));
  // The relation in column 4 stands left of this number and in a higher row, yet the number is
  // reported: relations wait until all numbers have passed.
  TypeCell(5, 2, QStringLiteral("1e400"));
  Press(kWizardCompute);
  ExpectReported(kNeedReal, 5, 2);
}

TEST_F(PageThreeTest, OnlyTheThreeExactRelationsAreAccepted) {
  // Relations are compared exactly, so unlike numbers they may have no spaces around them.
  const QStringList refused = {QStringLiteral(" <="), QStringLiteral("=<"),
                               QStringLiteral("≤"),   QString(),
                               QStringLiteral("<= "), QStringLiteral("==")};
  for (const QString& typed : refused) {
    dialogs_.Calls.clear();
    TypeCell(4, 2, typed);
    Press(kWizardCompute);
    SCOPED_TRACE(typed.toStdString());
    ExpectReported(kNeedRelation, 4, 2);
  }
}

TEST_F(PageThreeTest, CellWithOpenEditorIsCheckedAsShown) {
  TypeCell(2, 2, QStringLiteral("1e-400"));
  TypeCell(4, 3, QStringLiteral(">="));
  TypeCell(1, 1, QStringLiteral("x"));  // editor still open when Compute is pressed
  Press(kWizardCompute);
  ExpectReported(kNeedReal, 1, 1);
  // Works without a click because the report put the focus back into cell (1, 1).
  TypeIntoFocus(QStringLiteral("2"));
  Press(kWizardCompute);
  EXPECT_EQ(Prompts().size(), 1);
  EXPECT_TRUE(app_.Flags.WizardAccepted);
  // The store counts from 0 with the variable first: grid cell (1, 1) is [0][0], and the relation
  // of row 3 is ConsType[2].
  EXPECT_EQ(app_.Store.CoefMatrix[0][0], 2.0);
  EXPECT_EQ(app_.Store.CoefMatrix[1][1], 0.0) << "too small for binary64: stored as 0";
  EXPECT_EQ(app_.Store.ConsType[2], Relation::kGreaterEqual);
}

}  // namespace
}  // namespace tarnel::testing
