// Page 1: the two counts and the direction, as the user types them.
#include "ObjectNames.h"
#include "WizardFixture.h"

namespace tarnel::testing {
namespace {

struct CountCase {
  const char* Typed;
  const char* Message;  // nullptr: accepted
  int32_t Read;         // the count read when accepted
};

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
    EXPECT_EQ(VL1()->Key(c.Read), QStringLiteral("C%1").arg(c.Read));
  } else {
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
    Press(kWizardNext);
    EXPECT_EQ(Wizard().CurrentPage(), 3);
    EXPECT_EQ(SG()->RowCount(), c.Read + 1);
  } else {
    QString expected = QString::fromUtf8(c.Message);
    expected.replace(QStringLiteral("决策变量"), QStringLiteral("约束条件"));
    EXPECT_EQ(Prompts(), QStringList{expected});
    EXPECT_EQ(Wizard().CurrentPage(), 1);
    EXPECT_TRUE(HasFocusIn(Edit2()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PageOneCountTest,
    ::testing::Values(CountCase{"0", "请输入一个正整数", 0}, CountCase{"-3", "请输入一个正整数", 0},
                      CountCase{"abc", "请输入一个正整数", 0}, CountCase{"", "请输入一个正整数", 0},
                      CountCase{"2.5", "请输入一个正整数", 0},
                      CountCase{"1001", "决策变量个数不能超过1000", 0},
                      CountCase{"1000", nullptr, 1000}, CountCase{" 7", nullptr, 7},
                      CountCase{"7 ", "请输入一个正整数", 0}, CountCase{"$10", nullptr, 16},
                      CountCase{"2147483648", "请输入一个正整数", 0},
                      CountCase{"$FFFFFFFF", "请输入一个正整数", 0}));

TEST_F(WizardTest, BothCountsWrongReportsOnlyTheFirst) {
  Open();
  TypeEdit(Edit1(), QStringLiteral("0"));
  TypeEdit(Edit2(), QStringLiteral("5000"));
  Press(kWizardNext);
  EXPECT_EQ(Prompts(), QStringList{QStringLiteral("请输入一个正整数")});
  EXPECT_EQ(dialogs_.Calls.front().Owner, &Wizard()) << "the wizard owns its message boxes";
  EXPECT_TRUE(HasFocusIn(Edit1()));
  // Edit1 corrected: now Edit2 is read and reported.
  TypeEdit(Edit1(), QStringLiteral("2"));
  Press(kWizardNext);
  EXPECT_EQ(Prompts().last(), QStringLiteral("约束条件个数不能超过1000"));
  EXPECT_TRUE(HasFocusIn(Edit2()));
  EXPECT_EQ(Wizard().CurrentPage(), 1);
}

TEST_F(WizardTest, NewModelOpensOnDefaultsOfPageOne) {
  app_.Store.VarCount = 4;  // left over without a model: reset on creation
  app_.Store.ConsCount = 4;
  app_.Store.OptType = 1;
  Open();
  EXPECT_EQ(app_.Store.VarCount, 0);
  EXPECT_EQ(app_.Store.ConsCount, 0);
  EXPECT_EQ(app_.Store.OptType, 0);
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
  PutModel(app_, {1,
                  {3, 0.1, -2},
                  {">=0", "无约束", ">=0"},
                  {{1, 2, 3}, {4, 5, 6}},
                  {"<=", ">="},
                  {10, 1e20}});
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
