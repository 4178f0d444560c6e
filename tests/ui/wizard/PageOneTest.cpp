// Page 1: the two counts and the direction, as the user types them.
#include <ostream>
#include <string>

#include "ObjectNames.h"
#include "WizardFixture.h"

namespace tarnel::testing {
namespace {

// Types texts into the two count boxes of page 1, presses Next and checks the outcome: an accepted
// count shows as rows on a later page, while a refused one gives a single message, stays on page 1
// and puts the focus in the box at fault. One table of cases feeds both boxes, with its messages
// worded for the variable count. The other tests cover the order of the two checks and what page 1
// shows on opening, with and without a stored model.
struct CountCase {
  const char* Name;
  const char* Typed;
  const char* Message;  // nullptr: accepted
  int32_t Read;         // the count read when accepted
};

// A case is named by what it tries, not dumped as raw bytes.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.Name; }

// GoogleTest builds a new fixture object for each case of each TEST_P, so no typed text carries
// over from one case to the next.
class PageOneCountTest : public WizardTest, public ::testing::WithParamInterface<CountCase> {};

// Edit1 typed, Edit2 left at "3".
TEST_P(PageOneCountTest, VariableCount) {
  const CountCase& c = GetParam();
  Open();
  TypeEdit(Edit1(), QString::fromUtf8(c.Typed));
  Press(kWizardNext);
  if (c.Message == nullptr) {
    EXPECT_TRUE(Prompts().isEmpty());
    EXPECT_EQ(Wizard().CurrentPage(), 2);
    EXPECT_EQ(VL1()->RowCount(), c.Read);
    // Keys count from 1, so the row numbered Read is the last one. For "$10", read as 16, its key
    // must be "C16".
    EXPECT_EQ(VL1()->Key(c.Read), QStringLiteral("C%1").arg(c.Read));
  } else {
    // Comparing the whole list also shows that no second message followed.
    EXPECT_EQ(Prompts(), QStringList{QString::fromUtf8(c.Message)});
    EXPECT_EQ(Wizard().CurrentPage(), 1);
    EXPECT_TRUE(HasFocusIn(Edit1()));
    EXPECT_EQ(Edit1()->text(), QString::fromUtf8(c.Typed)) << "a check changes no entry";
  }
}

// The same texts in Edit2, with Edit1 at its "2".
TEST_P(PageOneCountTest, ConstraintCount) {
  const CountCase& c = GetParam();
  Open();
  TypeEdit(Edit2(), QString::fromUtf8(c.Typed));
  Press(kWizardNext);
  if (c.Message == nullptr) {
    EXPECT_TRUE(Prompts().isEmpty());
    // Page 2 has no row per constraint, so the count can be seen only after a second Next.
    Press(kWizardNext);
    EXPECT_EQ(Wizard().CurrentPage(), 3);
    // The header adds one row: "$10" is read as 16 and gives 17 rows.
    EXPECT_EQ(SG()->RowCount(), c.Read + 1);
  } else {
    QString expected = QString::fromUtf8(c.Message);
    // Turns "决策变量个数不能超过1000" into "约束条件个数不能超过1000". The positive-integer message does not contain
    // the replaced words and stays as it is.
    expected.replace(QStringLiteral("决策变量"), QStringLiteral("约束条件"));
    EXPECT_EQ(Prompts(), QStringList{expected});
    EXPECT_EQ(Wizard().CurrentPage(), 1);
    EXPECT_TRUE(HasFocusIn(Edit2()));
  }
}

// Read is not looked at when a message is expected. The limit is tried from both sides, 1000 and
// 1001, and 2147483648 is one more than an int32_t holds, so it fails as a number and not as too
// large a count. The last argument makes Name part of the test's name, so names must be unique and
// without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PageOneCountTest,
    ::testing::Values(
        CountCase{.Name = "Zero", .Typed = "0", .Message = "请输入一个正整数", .Read = 0},
        CountCase{.Name = "Negative", .Typed = "-3", .Message = "请输入一个正整数", .Read = 0},
        CountCase{.Name = "Letters", .Typed = "abc", .Message = "请输入一个正整数", .Read = 0},
        CountCase{.Name = "Empty", .Typed = "", .Message = "请输入一个正整数", .Read = 0},
        CountCase{.Name = "Fraction", .Typed = "2.5", .Message = "请输入一个正整数", .Read = 0},
        CountCase{.Name = "OverTheLimit",
                  .Typed = "1001",
                  .Message = "决策变量个数不能超过1000",
                  .Read = 0},
        CountCase{.Name = "AtTheLimit", .Typed = "1000", .Message = nullptr, .Read = 1000},
        CountCase{.Name = "LeadingSpace", .Typed = " 7", .Message = nullptr, .Read = 7},
        CountCase{.Name = "TrailingSpace", .Typed = "7 ", .Message = "请输入一个正整数", .Read = 0},
        CountCase{.Name = "HexWithDollar", .Typed = "$10", .Message = nullptr, .Read = 16},
        CountCase{
            .Name = "BeyondInt32", .Typed = "2147483648", .Message = "请输入一个正整数", .Read = 0},
        CountCase{.Name = "HexBeyondInt32",
                  .Typed = "$FFFFFFFF",
                  .Message = "请输入一个正整数",
                  .Read = 0}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.Name); });

TEST_F(WizardTest, BothCountsWrongReportsOnlyTheFirst) {
  Open();
  TypeEdit(Edit1(), QStringLiteral("0"));
  // 5000 has a message of its own, so checking this box first, or reporting both, would show in
  // the list.
  TypeEdit(Edit2(), QStringLiteral("5000"));
  Press(kWizardNext);
  EXPECT_EQ(Prompts(), QStringList{QStringLiteral("请输入一个正整数")});
  EXPECT_EQ(dialogs_.Calls.front().Owner, &Wizard()) << "the wizard owns its message boxes";
  EXPECT_TRUE(HasFocusIn(Edit1()));
  // Edit1 corrected: now Edit2 is read and reported.
  TypeEdit(Edit1(), QStringLiteral("2"));
  Press(kWizardNext);
  // The earlier message stays recorded, so the new one is the last in the list.
  EXPECT_EQ(Prompts().last(), QStringLiteral("约束条件个数不能超过1000"));
  EXPECT_TRUE(HasFocusIn(Edit2()));
  EXPECT_EQ(Wizard().CurrentPage(), 1);
}

TEST_F(WizardTest, NewModelOpensOnDefaultsOfPageOne) {
  app_.Store.VarCount = 4;  // left over without a model: reset on creation
  app_.Store.ConsCount = 4;
  app_.Store.OptType = Direction::kMin;
  Open();
  // The store holds 0 while the boxes offer 2 and 3: the defaults exist only on the page until the
  // model is accepted.
  EXPECT_EQ(app_.Store.VarCount, 0);
  EXPECT_EQ(app_.Store.ConsCount, 0);
  EXPECT_EQ(app_.Store.OptType, Direction::kMax);
  EXPECT_EQ(Edit1()->text(), QStringLiteral("2"));
  EXPECT_EQ(Edit2()->text(), QStringLiteral("3"));
  EXPECT_EQ(CB1()->currentText(), QStringLiteral("Max"));
  EXPECT_FALSE(Find<QPushButton>(kWizardBack)->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(kWizardNext)->isEnabled());
  EXPECT_FALSE(Find<QPushButton>(kWizardCompute)->isEnabled());
  EXPECT_TRUE(Edit1()->hasFocus());
  EXPECT_EQ(VL1()->RowCount(), 1) << "only the design row";
  EXPECT_EQ(VL1()->Key(1), QString());
}

TEST_F(WizardTest, ExistingModelShowsItsCountsAndDirection) {
  // Unequal counts, 3 variables and 2 constraints, would expose swapped boxes or a transposed
  // grid. The values 0.1, -2 and 1e20 try a fraction, a sign and an exponent, the last shown as
  // "1E20".
  PutModel(app_, {.OptType = 1,
                  .Costs = {3, 0.1, -2},
                  .Signs = {">=0", "无约束", ">=0"},
                  .Rows = {{1, 2, 3}, {4, 5, 6}},
                  .Relations = {"<=", ">="},
                  .Rhs = {10, 1e20}});
  Open();
  EXPECT_EQ(Edit1()->text(), QStringLiteral("3"));
  EXPECT_EQ(Edit2()->text(), QStringLiteral("2"));
  EXPECT_EQ(CB1()->currentText(), QStringLiteral("Min"));
  Press(kWizardNext);
  ASSERT_EQ(VL1()->RowCount(), 3);
  EXPECT_EQ(VL1()->Value(1), QStringLiteral("3"));
  EXPECT_EQ(VL1()->Value(2), QStringLiteral("0.1"));
  EXPECT_EQ(VL1()->Value(3), QStringLiteral("-2"));
  EXPECT_EQ(VL2()->Value(2), QStringLiteral("无约束"));
  Press(kWizardNext);
  // The cells were written before the grid was sized.
  EXPECT_EQ(SG()->ColCount(), 6);
  EXPECT_EQ(SG()->RowCount(), 3);
  // Columns run label, x1 to x3, relation, right-hand side, six in all. Column 3 of row 2 is
  // therefore x3's coefficient in the second constraint, 6.
  EXPECT_EQ(SG()->Cell(3, 2), QStringLiteral("6"));
  EXPECT_EQ(SG()->Cell(4, 2), QStringLiteral(">="));
  EXPECT_EQ(SG()->Cell(5, 2), QStringLiteral("1E20"));
  EXPECT_EQ(SG()->Cell(0, 2), QStringLiteral("约束2"));
  EXPECT_EQ(SG()->Cell(4, 0), QStringLiteral("约束类型"));
  EXPECT_EQ(SG()->Cell(5, 0), QStringLiteral("价值向量"));
  EXPECT_EQ(SG()->Cell(0, 0), QString());
}

}  // namespace
}  // namespace tarnel::testing
