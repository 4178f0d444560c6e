// Compute: change detection, the commit, the solve and its outcome, and the
// ways out that commit nothing.
#include <functional>
#include <optional>
#include <ostream>

#include "ModalWatch.h"
#include "ObjectNames.h"
#include "WizardFixture.h"
#include "core/solver/SolverState.h"

namespace tarnel::testing {
namespace {

struct ChangeCase {
  const char* Name;
  std::function<void(WizardTest&)> OnPage1;
  std::function<void(WizardTest&)> OnPage2;
  std::function<void(WizardTest&)> OnPage3;
  bool Differs;
};

// A failing case is named, not dumped as raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.Name; }

class ChangeDetectionTest : public WizardTest, public ::testing::WithParamInterface<ChangeCase> {
 public:
  using WizardTest::CB1;
  using WizardTest::Edit2;
  using WizardTest::TypeCell;
  using WizardTest::TypeCost;
  using WizardTest::TypeEdit;
  using WizardTest::TypeSign;
};

auto Nothing = [](WizardTest&) {};

TEST_P(ChangeDetectionTest, ComputeSetsModelChangedOnlyForADifference) {
  const ChangeCase& c = GetParam();
  PutModel(app_, SmallModel());
  Open();
  c.OnPage1(*this);
  Press(kWizardNext);
  c.OnPage2(*this);
  Press(kWizardNext);
  c.OnPage3(*this);
  Press(kWizardCompute);
  EXPECT_TRUE(Prompts().isEmpty());
  EXPECT_TRUE(app_.Flags.WizardAccepted);
  EXPECT_TRUE(app_.Flags.HaveModel);
  EXPECT_EQ(app_.Flags.ModelChanged, c.Differs);
  EXPECT_FALSE(Wizard().isVisible());
}

// The test class's helpers are protected; the cases reach them through it.
ChangeDetectionTest& T(WizardTest& t) { return static_cast<ChangeDetectionTest&>(t); }

INSTANTIATE_TEST_SUITE_P(
    Entries, ChangeDetectionTest,
    ::testing::Values(
        ChangeCase{.Name = "NothingChanged",
                   .OnPage1 = Nothing,
                   .OnPage2 = Nothing,
                   .OnPage3 = Nothing,
                   .Differs = false},
        ChangeCase{.Name = "CostWrittenDifferently",
                   .OnPage1 = Nothing,
                   .OnPage2 =
                       [](WizardTest& t) {
                         T(t).TypeCost(1, "3.0");
                         T(t).TypeCost(2, " 5e0");
                       },
                   .OnPage3 = Nothing,
                   .Differs = false},
        ChangeCase{.Name = "CostChanged",
                   .OnPage1 = Nothing,
                   .OnPage2 = [](WizardTest& t) { T(t).TypeCost(1, "2"); },
                   .OnPage3 = Nothing,
                   .Differs = true},
        ChangeCase{.Name = "SignChanged",
                   .OnPage1 = Nothing,
                   .OnPage2 = [](WizardTest& t) { T(t).TypeSign(2, ">=0"); },
                   .OnPage3 = Nothing,
                   .Differs = true},
        ChangeCase{.Name = "RhsWrittenDifferently",
                   .OnPage1 = Nothing,
                   .OnPage2 = Nothing,
                   .OnPage3 = [](WizardTest& t) { T(t).TypeCell(4, 1, "1E1"); },
                   .Differs = false},
        ChangeCase{.Name = "RelationChanged",
                   .OnPage1 = Nothing,
                   .OnPage2 = Nothing,
                   .OnPage3 = [](WizardTest& t) { T(t).TypeCell(3, 2, ">="); },
                   .Differs = true},
        ChangeCase{.Name = "CoefficientChanged",
                   .OnPage1 = Nothing,
                   .OnPage2 = Nothing,
                   .OnPage3 = [](WizardTest& t) { T(t).TypeCell(2, 2, "4.000000000000001"); },
                   .Differs = true},
        ChangeCase{.Name = "DirectionChanged",
                   .OnPage1 = [](WizardTest& t) { T(t).CB1()->setCurrentIndex(1); },
                   .OnPage2 = Nothing,
                   .OnPage3 = Nothing,
                   .Differs = true},
        ChangeCase{.Name = "DirectionChangedAndBack",
                   .OnPage1 = [](WizardTest& t) { T(t).CB1()->setCurrentIndex(0); },
                   .OnPage2 = Nothing,
                   .OnPage3 = Nothing,
                   .Differs = false},
        ChangeCase{.Name = "ConstraintCountChanged",
                   .OnPage1 = [](WizardTest& t) { T(t).TypeEdit(T(t).Edit2(), "1"); },
                   .OnPage2 = Nothing,
                   .OnPage3 = Nothing,
                   .Differs = true}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.Name); });

TEST_F(WizardTest, ComputeCommitsEveryEntry) {
  Open();
  FillPage1(QStringLiteral("3"), QStringLiteral("2"), 1);
  TypeCost(1, QStringLiteral("-1"));
  TypeCost(2, QStringLiteral("2"));
  TypeCost(3, QStringLiteral("0.5"));
  TypeSign(3, QStringLiteral("无约束"));
  Press(kWizardNext);
  TypeCell(1, 1, QStringLiteral("1"));
  TypeCell(2, 1, QStringLiteral("1"));
  TypeCell(5, 1, QStringLiteral("4"));
  TypeCell(1, 2, QStringLiteral("1"));
  TypeCell(3, 2, QStringLiteral("-1"));
  TypeCell(4, 2, QStringLiteral("="));
  TypeCell(5, 2, QStringLiteral("1.5"));
  app_.Store.ColWidth = {7, 7, 7, 7};  // left from an earlier report
  Press(kWizardCompute);
  EXPECT_TRUE(Prompts().isEmpty());
  EXPECT_TRUE(app_.Flags.ModelChanged) << "a new model always differs";
  const ModelStore& s = app_.Store;
  EXPECT_EQ(s.VarCount, 3);
  EXPECT_EQ(s.ConsCount, 2);
  EXPECT_EQ(s.OptType, Direction::kMin);
  EXPECT_EQ(s.CostVec, (std::vector<double>{-1, 2, 0.5}));
  EXPECT_EQ(s.VarSign, (std::vector<Sign>{Sign::kNonNeg, Sign::kNonNeg, Sign::kFree}));
  EXPECT_EQ(s.RhsVec, (std::vector<double>{4, 1.5}));
  EXPECT_EQ(s.ConsType, (std::vector<Relation>{Relation::kLessEqual, Relation::kEqual}));
  EXPECT_EQ(s.CoefMatrix, (std::vector<std::vector<double>>{{1, 1}, {1, 0}, {0, -1}}));
  EXPECT_EQ(s.ColWidth.size(), 3u) << "sized for the new model";
  // Min -x1 + 2x2 + 0.5x3 with x1 + x2 <= 4, x1 - x3 = 1.5, x3 free.
  EXPECT_EQ(app_.Solver.SolveState, kUniqueOptimum);
  EXPECT_EQ(s.Solution, (std::vector<double>{4, 0, 2.5}));
  EXPECT_EQ(app_.Solver.ObjValue, 2.75) << "of the maximisation form";
  EXPECT_TRUE(app_.Solver.IsMin);
}

struct OutcomeCase {
  const char* Name;
  int Direction;
  std::vector<const char*> Costs;
  std::vector<std::vector<const char*>> Rows;  // coefficients, relation, rhs
  OutcomeCode State;
  std::optional<double> Objective{};  // checked for the outcomes that have one
  std::vector<double> Solution{};     // empty: not checked (one of many optima)
  const char* SimpleMessage;          // nullptr: none
  const char* Prompt;                 // nullptr: none
};

// A failing case is named, not dumped as raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.Name; }

class OutcomeTest : public WizardTest, public ::testing::WithParamInterface<OutcomeCase> {};

// From New to the outcome, everything typed into the wizard.
TEST_P(OutcomeTest, ComputeSolvesAndCloses) {
  const OutcomeCase& c = GetParam();
  const int n = static_cast<int>(c.Costs.size());
  const int m = static_cast<int>(c.Rows.size());
  app_.Flags.ModelChanged = false;
  Open();
  FillPage1(QString::number(n), QString::number(m), c.Direction);
  for (int k = 1; k <= n; ++k) TypeCost(k, QString::fromUtf8(c.Costs[k - 1]));
  Press(kWizardNext);
  for (int r = 1; r <= m; ++r) {
    for (int col = 1; col <= n + 2; ++col)
      TypeCell(col, r, QString::fromUtf8(c.Rows[r - 1][col - 1]));
  }
  Press(kWizardCompute);
  EXPECT_FALSE(Wizard().isVisible());
  EXPECT_TRUE(app_.Flags.WizardAccepted);
  EXPECT_TRUE(app_.Flags.HaveModel);
  EXPECT_TRUE(app_.Flags.ModelChanged);
  EXPECT_EQ(app_.Store.VarCount, n);
  EXPECT_EQ(app_.Store.ConsCount, m);
  EXPECT_EQ(app_.Solver.SolveState, c.State);
  if (c.Objective.has_value()) {
    EXPECT_EQ(app_.Solver.ObjValue, *c.Objective);
  }
  if (!c.Solution.empty()) {
    EXPECT_EQ(app_.Store.Solution, c.Solution);
  }
  const std::vector<DialogCall> simple = dialogs_.CallsOf(DialogKind::kSimpleMessage);
  if (c.SimpleMessage == nullptr) {
    EXPECT_TRUE(simple.empty());
  } else {
    ASSERT_EQ(simple.size(), 1u);
    EXPECT_EQ(simple[0].Text, QString::fromUtf8(c.SimpleMessage));
    EXPECT_EQ(simple[0].Owner, &Wizard());
  }
  const QStringList prompts = Prompts();
  EXPECT_EQ(prompts,
            c.Prompt == nullptr ? QStringList() : QStringList{QString::fromUtf8(c.Prompt)});
}

INSTANTIATE_TEST_SUITE_P(
    Models, OutcomeTest,
    ::testing::Values(
        OutcomeCase{.Name = "UniqueOptimum",
                    .Direction = 0,
                    .Costs = {"3", "5"},
                    .Rows = {{"1", "0", "<=", "4"}, {"0", "2", "<=", "12"}, {"3", "2", "<=", "18"}},
                    .State = kUniqueOptimum,
                    .Objective = 36,
                    .Solution = {2, 6},
                    .SimpleMessage = nullptr,
                    .Prompt = nullptr},
        OutcomeCase{.Name = "ManyOptima",
                    .Direction = 0,
                    .Costs = {"1", "1"},
                    .Rows = {{"1", "1", "<=", "1"}, {"1", "0", "<=", "1"}},
                    .State = kManyOptima,
                    .Objective = 1,
                    .SimpleMessage = nullptr,
                    .Prompt = nullptr},
        OutcomeCase{.Name = "Unbounded",
                    .Direction = 0,
                    .Costs = {"1", "1"},
                    .Rows = {{"1", "-1", "<=", "1"}},
                    .State = kUnbounded,
                    .SimpleMessage = nullptr,
                    .Prompt = nullptr},
        OutcomeCase{.Name = "Infeasible",
                    .Direction = 0,
                    .Costs = {"1", "1"},
                    .Rows = {{"1", "1", "<=", "1"}, {"1", "1", ">=", "2"}},
                    .State = kInfeasible,
                    .SimpleMessage = nullptr,
                    .Prompt = nullptr},
        // No more columns than rows (x1 = 1 needs no added column): the solve
        // stops early with its own message, and the wizard closes as accepted.
        OutcomeCase{.Name = "NotSolved",
                    .Direction = 1,
                    .Costs = {"1"},
                    .Rows = {{"1", "=", "1"}},
                    .State = kNotSolved,
                    .Objective = 0,
                    .Solution = {0},
                    .SimpleMessage = "可行域可能只含一个点",
                    .Prompt = nullptr}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.Name); });

// Every way out other than Compute leaves the store and the flags alone.
class LeaveTest : public WizardTest, public ::testing::WithParamInterface<int> {};

TEST_P(LeaveTest, NothingIsCommitted) {
  PutModel(app_, SmallModel());
  app_.Flags.ModelChanged = true;
  const ModelStore before = app_.Store;
  Open();
  TypeEdit(Edit2(), QStringLiteral("3"));
  Press(kWizardNext);
  TypeCost(1, QStringLiteral("8"));
  Press(kWizardNext);
  TypeCell(1, 1, QStringLiteral("6"));  // the grid's editor has the focus
  switch (GetParam()) {
    case 0:
      Press(kWizardCancel);
      break;
    case 1: {
      // Esc from a control without a cell editor: the cancel button's role.
      auto* back = Find<QPushButton>(kWizardBack);
      back->setFocus(Qt::TabFocusReason);
      QTest::keyClick(back, Qt::Key_Escape);
      break;
    }
    default:
      Wizard().close();  // the close box
      break;
  }
  EXPECT_FALSE(Wizard().isVisible());
  EXPECT_EQ(Wizard().result(), QDialog::Rejected);
  EXPECT_FALSE(app_.Flags.WizardAccepted);
  EXPECT_TRUE(app_.Flags.ModelChanged);
  EXPECT_EQ(app_.Store, before);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveTest, ::testing::Values(0, 1, 2));

TEST_F(WizardTest, EscEndsTheModalRun) {
  wizard_ = std::make_unique<TForm2>(app_, dialogs_);
  ModalWatch watch([](QWidget* modal) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : modal,
                    Qt::Key_Escape);
  });
  wizard_->exec();
  EXPECT_TRUE(watch.Acted());
  EXPECT_EQ(watch.Seen(), wizard_.get());
  EXPECT_FALSE(app_.Flags.WizardAccepted);
  // Without a model, creating the wizard reset the counts; nothing else changed.
  EXPECT_EQ(app_.Store, ModelStore{});
}

// Compute on a model whose floating-point solve is refused for rounding: the
// exact solve gives the answer, and the user is told once how it was found.
// A textbook model (integer data) on which a pivot of the floating-point
// rules falls on rounding residue of a zero: the solve was refused with
// "数值误差过大，无法得到可靠的解". Exactly: x = (4, 1, 5), Max 31.
StoredModel RefusedTextbookModel() {
  return {.OptType = 0,
          .Costs = {6, 7, 0},
          .Signs = {">=0", ">=0", ">=0"},
          .Rows = {{-2, 9, 5}, {-1, -8, 4}, {0, 0, 5}, {-5, -3, 7}},
          .Relations = {"=", ">=", "<=", ">="},
          .Rhs = {26, 8, 25, 12}};
}

TEST_F(WizardTest, RefusedModelGetsTheExactAnswerAndOneNote) {
  PutModel(app_, RefusedTextbookModel());
  Open();
  Press(kWizardNext);
  Press(kWizardNext);
  Press(kWizardCompute);
  std::vector<QString> notes;
  for (const DialogCall& call : dialogs_.Calls) notes.push_back(call.Text);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], QStringLiteral("舍入误差使常规计算不可靠，此结果已改用精确的有理数算术求得"));
  EXPECT_EQ(dialogs_.Calls[0].Kind, DialogKind::kSimpleMessage);
  EXPECT_TRUE(app_.Flags.WizardAccepted);
  EXPECT_EQ(app_.Solver.SolveState, kUniqueOptimum);
  EXPECT_EQ(app_.Solver.ObjValue, 31.0);
  EXPECT_EQ(app_.Store.Solution, (std::vector<double>{4, 1, 5}));
}

// An imported model with an integer variable: Compute solves it by the
// exact branch and bound and keeps the kinds the type list shows; a changed
// count defaults the types as it defaults the signs (all continuous: a
// linear program again, with no kinds stored).
TEST_F(WizardTest, ComputeOnAnIntegerModelKeepsTheKindsAndSolvesIt) {
  PutModel(app_, SmallModel());
  app_.Store.VarKinds = {VarKind::kInteger, VarKind::kContinuous};
  Open();
  Press(kWizardNext);
  EXPECT_EQ(Find<ValueListEditor>(kTypeList)->Value(1), QStringLiteral("整数"));
  EXPECT_EQ(Find<ValueListEditor>(kTypeList)->Value(2), QStringLiteral("连续"));
  Press(kWizardNext);
  Press(kWizardCompute);
  EXPECT_TRUE(Prompts().isEmpty());
  EXPECT_TRUE(app_.Flags.WizardAccepted);
  EXPECT_FALSE(app_.Flags.ModelChanged);
  // max 3x1+5x2, x1+2x2<=10, 3x1+4x2=20: x = (0, 5), 25, the only integer optimum.
  EXPECT_EQ(app_.Store.VarKinds, (std::vector<VarKind>{VarKind::kInteger, VarKind::kContinuous}));
  EXPECT_EQ(app_.Store.Integer.Status, IntegerStatus::kUniqueOptimum);
  EXPECT_EQ(app_.Store.Integer.ObjValue, 25.0);
  EXPECT_EQ(app_.Store.Solution, (std::vector<double>{0, 5}));
  EXPECT_EQ(app_.Solver.SolveState, kNotSolved);

  Open();
  TypeEdit(Edit1(), QStringLiteral("3"));
  Press(kWizardNext);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(Find<ValueListEditor>(kTypeList)->Value(k), QStringLiteral("连续")) << k;
  }
  Press(kWizardNext);
  Press(kWizardCompute);
  EXPECT_TRUE(app_.Store.VarKinds.empty());
  EXPECT_NE(app_.Solver.SolveState, kNotSolved);
}

}  // namespace
}  // namespace tarnel::testing
