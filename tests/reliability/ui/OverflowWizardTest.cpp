// A solve that overflows, run from the real wizard: the "提示" box
// "数值超出范围，无法求解", the wizard closing as accepted with the "not
// solved" outcome, and a second Compute of an ordinary model working as usual.
#include "ObjectNames.h"
#include "WizardFixture.h"
#include "core/solver/SolverState.h"

namespace tarnel::testing {
namespace {

class OverflowWizardTest : public WizardTest {
 protected:
  // Max c1 x1 + c2 x2 with one row a1 x1 + a2 x2 <= b, typed into a new wizard.
  void Compute(const QString& c1, const QString& c2, const QString& a1, const QString& a2,
               const QString& b) {
    Open();
    FillPage1(QStringLiteral("2"), QStringLiteral("1"), 0);
    TypeCost(1, c1);
    TypeCost(2, c2);
    Press(kWizardNext);
    TypeCell(1, 1, a1);
    TypeCell(2, 1, a2);
    TypeCell(3, 1, QStringLiteral("<="));
    TypeCell(4, 1, b);
    Press(kWizardCompute);
  }
};

TEST_F(OverflowWizardTest, OverflowEndsNotSolvedAndTheProgramKeepsWorking) {
  // x1 enters at 1E300 and the objective 1E300 * 1E300 is out of range.
  Compute(QStringLiteral("1E300"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
          QStringLiteral("1E300"));
  EXPECT_EQ(Prompts(), QStringList{QStringLiteral("数值超出范围，无法求解")});
  ASSERT_EQ(dialogs_.CallsOf(DialogKind::kPrompt).size(), 1u);
  EXPECT_EQ(dialogs_.CallsOf(DialogKind::kPrompt)[0].Owner, &Wizard());
  EXPECT_FALSE(Wizard().isVisible());
  EXPECT_TRUE(app_.Flags.WizardAccepted);
  EXPECT_TRUE(app_.Flags.HaveModel);
  EXPECT_EQ(app_.Solver.SolveState, kNotSolved);
  EXPECT_EQ(app_.Solver.ObjValue, 0.0);
  EXPECT_EQ(app_.Store.Solution, (std::vector<double>{0.0, 0.0}));
  EXPECT_EQ(app_.Store.CostVec, (std::vector<double>{1e300, 1.0}));

  // Max 2x1 + 3x2 with x1 + 2x2 <= 6: the optimum 12 at (6, 0).
  dialogs_.Calls.clear();
  wizard_.reset();
  Compute(QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2"),
          QStringLiteral("6"));
  EXPECT_TRUE(Prompts().isEmpty());
  EXPECT_TRUE(app_.Flags.WizardAccepted);
  EXPECT_EQ(app_.Solver.SolveState, kUniqueOptimum);
  EXPECT_EQ(app_.Solver.ObjValue, 12.0);
  EXPECT_EQ(app_.Store.Solution, (std::vector<double>{6.0, 0.0}));
}

}  // namespace
}  // namespace tarnel::testing
