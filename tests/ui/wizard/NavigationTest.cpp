// Moving between the pages: what each page shows, and what a change of the
// counts refills with default entries and what it keeps.
#include "ObjectNames.h"
#include "WizardFixture.h"

namespace tarnel::testing {
namespace {

// Drives the wizard with Next and Back and compares the text of its lists and grid after each
// move, which pins the entries a move keeps and those it replaces with defaults. ListRows and
// GridRows flatten a control into strings, so one comparison covers headers, row count and cell
// text together. A test that needs a stored model calls PutModel before Open, because changes are
// judged against the stored counts and not against what the pages last showed.
QStringList ListRows(ValueListEditor* list) {
  QStringList rows;
  // List rows count from 1 and the bound is inclusive, while the grid's rows count from 0. The
  // first "=" is the separator, so key "x1" with value ">=0" reads "x1=>=0".
  for (int row = 1; row <= list->RowCount(); ++row) rows << list->Key(row) + "=" + list->Value(row);
  return rows;
}

// Rows 0..RowCount-1 of the grid, cells joined by "|".
QStringList GridRows(StringGrid* grid) {
  QStringList rows;
  for (int r = 0; r < grid->RowCount(); ++r) {
    QStringList cells;
    // Cell takes the column before the row. The empty corner cell is why a header string begins
    // with "|".
    for (int c = 0; c < grid->ColCount(); ++c) cells << grid->Cell(c, r);
    rows << cells.join('|');
  }
  return rows;
}

TEST_F(WizardTest, NewModelPagesShowTheDefaults) {
  Open();
  Press(kWizardNext);
  EXPECT_EQ(ListRows(VL1()), (QStringList{"C1=1", "C2=1"}));
  EXPECT_EQ(ListRows(VL2()), (QStringList{"x1=>=0", "x2=>=0"}));
  EXPECT_TRUE(Find<QPushButton>(kWizardBack)->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(kWizardNext)->isEnabled());
  EXPECT_FALSE(Find<QPushButton>(kWizardCompute)->isEnabled());
  EXPECT_TRUE(HasFocusIn(VL1()));
  Press(kWizardNext);
  // Three constraints give four strings because the header row counts. Each has five cells: label,
  // two coefficients, relation and right-hand side.
  EXPECT_EQ(GridRows(SG()), (QStringList{"|x1|x2|约束类型|价值向量", "约束1|0|0|<=|1",
                                         "约束2|0|0|<=|1", "约束3|0|0|<=|1"}));
  EXPECT_TRUE(Find<QPushButton>(kWizardBack)->isEnabled());
  EXPECT_FALSE(Find<QPushButton>(kWizardNext)->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(kWizardCompute)->isEnabled());
  EXPECT_TRUE(HasFocusIn(SG()));
  EXPECT_TRUE(Prompts().isEmpty());
}

TEST_F(WizardTest, BackAndForthWithoutCountChangeKeepsEntries) {
  PutModel(app_, SmallModel());
  Open();
  Press(kWizardNext);
  TypeCost(1, QStringLiteral("7"));
  Press(kWizardNext);
  TypeCell(2, 1, QStringLiteral("9"));
  Press(kWizardBack);
  EXPECT_EQ(Wizard().CurrentPage(), 2);
  EXPECT_EQ(VL1()->Value(1), QStringLiteral("7"));
  Press(kWizardBack);
  EXPECT_EQ(Wizard().CurrentPage(), 1);
  EXPECT_TRUE(Edit1()->hasFocus());
  Press(kWizardNext);
  Press(kWizardNext);
  EXPECT_EQ(VL1()->Value(1), QStringLiteral("7"));
  EXPECT_EQ(GridRows(SG()),
            (QStringList{"|x1|x2|约束类型|价值向量", "约束1|1|9|<=|10", "约束2|3|4|=|20"}));
}

TEST_F(WizardTest, NewModelIsRefilledOnEveryPassOverPageOne) {
  Open();
  Press(kWizardNext);
  TypeCost(2, QStringLiteral("4"));
  Press(kWizardNext);
  TypeCell(1, 1, QStringLiteral("5"));
  Press(kWizardBack);
  Press(kWizardNext);  // no count changed: the grid keeps its entry
  EXPECT_EQ(SG()->Cell(1, 1), QStringLiteral("5"));
  // The first Back reaches page 2 and the second page 1, whose Next compares the counts again.
  // Passing the pages does not store the typed 2, so it is still compared with 0 and both typed
  // entries are lost.
  Press(kWizardBack);
  Press(kWizardBack);
  Press(kWizardNext);  // n still differs from the empty store's count
  EXPECT_EQ(VL1()->Value(2), QStringLiteral("1"));
  Press(kWizardNext);
  EXPECT_EQ(SG()->Cell(1, 1), QStringLiteral("0"));
}

TEST_F(WizardTest, ChangedConstraintCountRefillsOnlyTheGrid) {
  PutModel(app_, SmallModel());
  Open();
  // Only the constraint count moves, from 2 to 3. The lists hold one row per variable and still
  // fit, so they keep the stored entries.
  TypeEdit(Edit2(), QStringLiteral("3"));
  Press(kWizardNext);
  EXPECT_EQ(ListRows(VL1()), (QStringList{"C1=3", "C2=5"}));
  EXPECT_EQ(ListRows(VL2()), (QStringList{"x1=>=0", "x2=无约束"}));
  Press(kWizardNext);
  EXPECT_EQ(GridRows(SG()), (QStringList{"|x1|x2|约束类型|价值向量", "约束1|0|0|<=|1",
                                         "约束2|0|0|<=|1", "约束3|0|0|<=|1"}))
      << "the rows of the existing constraints are refilled too";
}

TEST_F(WizardTest, ChangedVariableCountRefillsListsAndGrid) {
  PutModel(app_, SmallModel());
  Open();
  TypeEdit(Edit1(), QStringLiteral("3"));
  Press(kWizardNext);
  EXPECT_EQ(ListRows(VL1()), (QStringList{"C1=1", "C2=1", "C3=1"}));
  EXPECT_EQ(ListRows(VL2()), (QStringList{"x1=>=0", "x2=>=0", "x3=>=0"}));
  Press(kWizardNext);
  EXPECT_EQ(GridRows(SG()),
            (QStringList{"|x1|x2|x3|约束类型|价值向量", "约束1|0|0|0|<=|1", "约束2|0|0|0|<=|1"}));
}

// n lowered, the lists refilled for it, then n set back to the stored count:
// the flags are clear, but the lists are too short and are refilled; the grid
// keeps the layout written for the other count, which Compute reports.
TEST_F(WizardTest, CountSetBackToStoredValueRefillsShortLists) {
  PutModel(app_, SmallModel());
  Open();
  TypeEdit(Edit1(), QStringLiteral("1"));
  Press(kWizardNext);
  ASSERT_EQ(VL1()->RowCount(), 1);
  Press(kWizardNext);
  // With one variable the grid's columns are label, x1, relation and right-hand side, so the
  // relation sits in column 2. With two variables that same column belongs to x2.
  EXPECT_EQ(SG()->Cell(2, 1), QStringLiteral("<="));
  Press(kWizardBack);
  Press(kWizardBack);
  TypeEdit(Edit1(), QStringLiteral("2"));
  Press(kWizardNext);
  EXPECT_EQ(ListRows(VL1()), (QStringList{"C1=1", "C2=1"}));
  EXPECT_EQ(ListRows(VL2()), (QStringList{"x1=>=0", "x2=>=0"}));
  Press(kWizardNext);
  EXPECT_EQ(SG()->Cell(2, 1), QStringLiteral("<=")) << "the grid is not refilled";
  Press(kWizardCompute);
  // Compute passes the "0" in column 1, then reads column 2 as x2's coefficient and finds "<="
  // there. It asks for a real number and makes that cell current, which the next two checks
  // confirm.
  EXPECT_EQ(Prompts(), QStringList{QStringLiteral("请输入一个实数")});
  EXPECT_EQ(SG()->CurrentCol(), 2);
  EXPECT_EQ(SG()->CurrentRow(), 1);
}

// n raised and set back: the lists keep the extra row, which nothing reads.
TEST_F(WizardTest, ExtraListRowsAreIgnored) {
  PutModel(app_, SmallModel());
  Open();
  TypeEdit(Edit1(), QStringLiteral("3"));
  Press(kWizardNext);
  // This text is no number, so a Next or Compute that read row 3 would give a message.
  TypeCost(3, QStringLiteral("not read"));
  Press(kWizardBack);
  TypeEdit(Edit1(), QStringLiteral("2"));
  Press(kWizardNext);
  EXPECT_EQ(VL1()->RowCount(), 3);
  // The pass with n = 3 put defaults in rows 1 and 2 as well, so the stored entries are typed
  // again. Page 3 was not opened meanwhile and its grid still matches the store, which the
  // ModelChanged check at the end needs.
  TypeCost(1, QStringLiteral("3"));
  TypeCost(2, QStringLiteral("5"));
  TypeSign(2, QStringLiteral("无约束"));
  Press(kWizardNext);
  EXPECT_TRUE(Prompts().isEmpty());
  Press(kWizardCompute);
  EXPECT_TRUE(Prompts().isEmpty());
  EXPECT_TRUE(app_.Flags.WizardAccepted);
  EXPECT_EQ(app_.Store.CostVec, (std::vector<double>{3, 5}));
  EXPECT_EQ(app_.Store.VarSign, (std::vector<Sign>{Sign::kNonNeg, Sign::kFree}));
  EXPECT_FALSE(app_.Flags.ModelChanged) << "same entries as the store";
}

TEST_F(WizardTest, PageOneShowsTheCountsLastAccepted) {
  PutModel(app_, SmallModel());
  Open();
  // The dollar sign makes the entry hexadecimal, so "$A" is accepted as 10. On the way back the
  // box is written from that number and not from the typed text.
  TypeEdit(Edit1(), QStringLiteral("$A"));
  CB1()->setCurrentIndex(1);
  Press(kWizardNext);
  Press(kWizardBack);
  EXPECT_EQ(Edit1()->text(), QStringLiteral("10"));
  EXPECT_EQ(CB1()->currentIndex(), 1);
}

}  // namespace
}  // namespace tarnel::testing
