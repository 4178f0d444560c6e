// The report of a model with integer or binary variables: the kinds line and
// one result line per integer outcome; a linear program's report unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/IntegerReport.h"
#include "core/text/Report.h"

namespace tarnel {
namespace {

using Lines = std::vector<std::string>;

// max 3X1+2X2+X3, X1+X2+X3<=4.5; X1 integer, X3 binary.
ModelStore IntegerModel() {
  ModelStore store;
  // The counts go in first, because AllocModel gets nothing but the store to take its sizes from.
  store.VarCount = 3;
  store.ConsCount = 1;
  AllocModel(store);
  store.CostVec = {3, 2, 1};
  store.CoefMatrix = {{1}, {1}, {1}};
  store.ConsType = {"<="};
  store.RhsVec = {4.5};
  // The binary X3 carries a >=0 sign too, so the sign line lists all three variables and the kinds
  // line comes on top of it.
  store.VarSign = {">=0", ">=0", ">=0"};
  store.VarKinds = {VarKind::kInteger, VarKind::kContinuous, VarKind::kBinary};
  return store;
}

// The state stays kNotSolved in both outcomes, so a result line in these tests can only come from
// store.Integer. The flags are: minimise, some variable >=0, some variable free.
const SolveOutcome kMax{kNotSolved, 0.0, false, true, false};
const SolveOutcome kMin{kNotSolved, 0.0, true, true, false};

// One integer result and the result line it must give. ObjValue, Bound and RelaxValue are held in
// the maximising sense, so a minimisation stores them negated: ObjValue -13 prints as MinZ=13.
struct Case {
  const char* Name;
  IntegerResult Result;
  // Copied into the store only when not empty. Cases without a point leave it empty, and their
  // lines print no Opt(X).
  std::vector<double> Solution;
  // The test body copies this into Result.SecondPoint before the report is made; only the case
  // with several optima fills it.
  std::vector<double> Second = {};  // set apart: a vector inside Result upsets gcc 12
  bool IsMin = false;
  const char* Line;  // nullptr: no result line
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.Name; }

// One case per way the search can end, and for a stop one per reason. A stopped search prints its
// bound as a proof: Bound 12.5 with ObjValue 10 gives MaxZ<=12.5 and a gap of 2.5. For a
// minimisation the negation also turns the relation round, so Bound -7 becomes MinZ>=7. RelaxValue
// is printed only where the relaxation has an optimum; an unbounded or infeasible one is named in
// words instead.
std::vector<Case> Cases() {
  return {
      {.Name = "NotSolved", .Result = {}, .Solution = {}, .Line = nullptr},
      {.Name = "Unique",
       .Result = {.Status = IntegerStatus::kUniqueOptimum,
                  .HasIncumbent = true,
                  .ObjValue = 13,
                  .Bound = 13,
                  .Relaxation = RelaxationState::kOptimum,
                  .RelaxValue = 13.5,
                  .Nodes = 3,
                  .SecondPoint = {}},
       .Solution = {4, 0.5, 0},
       .Line = "此优化问题有唯一整数最优解：Opt(X)=(4，0.5，0)，MaxZ=13"
               "（整数最优解；线性松弛最优值 MaxZ=13.5；节点数 3）"},
      {.Name = "UniqueMinimisation",
       .Result = {.Status = IntegerStatus::kUniqueOptimum,
                  .HasIncumbent = true,
                  .ObjValue = -13,
                  .Bound = -13,
                  .Relaxation = RelaxationState::kOptimum,
                  .RelaxValue = -12.5,
                  .Nodes = 1,
                  .SecondPoint = {}},
       .Solution = {4, 0.5, 0},
       .IsMin = true,
       .Line = "此优化问题有唯一整数最优解：Opt(X)=(4，0.5，0)，MinZ=13"
               "（整数最优解；线性松弛最优值 MinZ=12.5；节点数 1）"},
      {.Name = "Many",
       .Result = {.Status = IntegerStatus::kManyOptima,
                  .HasIncumbent = true,
                  .ObjValue = 12,
                  .Bound = 12,
                  .Relaxation = RelaxationState::kOptimum,
                  .RelaxValue = 12,
                  .Nodes = 5,
                  .SecondPoint = {}},
       .Solution = {4, 0, 0},
       .Second = {3, 1.5, 0},
       .Line = "此优化问题有多个整数最优解，其中一个为：Opt(X)=(4，0，0)，MaxZ=12；"
               "另一个为：(3，1.5，0)（整数最优解；线性松弛最优值 MaxZ=12；节点数 5）"},
      {.Name = "NoIntegerPoint",
       .Result = {.Status = IntegerStatus::kNoIntegerPoint,
                  .Relaxation = RelaxationState::kOptimum,
                  .RelaxValue = 2.5,
                  .Nodes = 3,
                  .SecondPoint = {}},
       .Solution = {},
       .Line = "此优化问题的线性松弛有可行解，但没有满足整数要求的解"
               "（线性松弛最优值 MaxZ=2.5；节点数 3）"},
      {.Name = "NoIntegerPointUnboundedRelaxation",
       .Result = {.Status = IntegerStatus::kNoIntegerPoint,
                  .Relaxation = RelaxationState::kUnbounded,
                  .Nodes = 9,
                  .SecondPoint = {}},
       .Solution = {},
       .Line = "此优化问题的线性松弛有可行解，但没有满足整数要求的解（线性松弛无界；节点数 9）"},
      {.Name = "Unbounded",
       .Result = {.Status = IntegerStatus::kUnbounded,
                  .HasIncumbent = true,
                  .Relaxation = RelaxationState::kUnbounded,
                  .Nodes = 2,
                  .SecondPoint = {}},
       .Solution = {1, 0, 1},
       .Line = "此优化问题的最优解为无界解：有整数可行解(1，0，1)，且线性松弛无界"
               "（线性松弛无界；节点数 2）"},
      {.Name = "RelaxationInfeasible",
       .Result = {.Status = IntegerStatus::kRelaxationInfeasible,
                  .Relaxation = RelaxationState::kInfeasible,
                  .Nodes = 1,
                  .SecondPoint = {}},
       .Solution = {},
       .Line = "此优化问题无可行解（线性松弛无可行解；节点数 1）"},
      {.Name = "StoppedWithAPoint",
       .Result = {.Status = IntegerStatus::kStopped,
                  .Stop = StopReason::kNodeLimit,
                  .HasIncumbent = true,
                  .ObjValue = 10,
                  .Bound = 12.5,
                  .Relaxation = RelaxationState::kOptimum,
                  .RelaxValue = 13.5,
                  .Nodes = 100,
                  .SecondPoint = {}},
       .Solution = {3, 0, 1},
       .Line = "求解已停止（节点数达到上限）：目前最好的整数解为：Opt(X)=(3，0，1)，MaxZ=10，"
               "已证明 MaxZ<=12.5，差距 2.5（线性松弛最优值 MaxZ=13.5；节点数 100）"},
      {.Name = "StoppedMinimisationWithoutAPoint",
       .Result = {.Status = IntegerStatus::kStopped,
                  .Stop = StopReason::kCancelled,
                  .Bound = -7,
                  .Relaxation = RelaxationState::kOptimum,
                  .RelaxValue = -6,
                  .Nodes = 40,
                  .SecondPoint = {}},
       .Solution = {},
       .IsMin = true,
       .Line = "求解已停止（已取消）：尚未找到整数解，已证明 MinZ>=7"
               "（线性松弛最优值 MinZ=6；节点数 40）"},
      {.Name = "StoppedOnTime",
       .Result = {.Status = IntegerStatus::kStopped,
                  .Stop = StopReason::kTimeLimit,
                  .Bound = 9,
                  .Relaxation = RelaxationState::kOptimum,
                  .RelaxValue = 9,
                  .Nodes = 7,
                  .SecondPoint = {}},
       .Solution = {},
       .Line = "求解已停止（时间达到上限）：尚未找到整数解，已证明 MaxZ<=9"
               "（线性松弛最优值 MaxZ=9；节点数 7）"},
  };
}

class IntegerReportTest : public ::testing::TestWithParam<Case> {};

// The model is the same for each case, so the first four lines differ only in MaxZ or MinZ. What
// varies is the line after the kinds line.
TEST_P(IntegerReportTest, ModelLinesKindsLineAndResultLine) {
  const Case& c = GetParam();
  ModelStore store = IntegerModel();
  store.Integer = c.Result;
  store.Integer.SecondPoint = c.Second;
  // Without a point the store keeps the solution AllocModel left there.
  if (!c.Solution.empty()) store.Solution = c.Solution;
  ReportState report;
  // The kinds line comes last in the model part, after the sign conditions, and leaves out the
  // continuous X2.
  Lines expected = {
      c.IsMin ? "数学模型：MinZ=3X1+2X2+X3" : "数学模型：MaxZ=3X1+2X2+X3",
      "            X1 +X2 +X3<=4.5",
      "          X1，X2，X3>=0",
      "          X1为整数变量，X3为0-1变量",
  };
  // A null Line means the report must end after the kinds line, so the whole-vector comparison
  // also catches a result line that should not be there.
  if (c.Line) expected.emplace_back(c.Line);
  EXPECT_EQ(ShowReport(report, store, c.IsMin ? kMin : kMax), expected);
}

INSTANTIATE_TEST_SUITE_P(Statuses, IntegerReportTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.Name);
                         });

// Variables of one kind share a single suffix, and a kind with no variable adds neither text nor
// separator. KindsText gives the bare text; the indent seen in the report is not part of it.
TEST(IntegerKindsTextTest, ListsOnlyTheKindsPresent) {
  ModelStore store = IntegerModel();
  store.VarKinds = {VarKind::kInteger, VarKind::kInteger, VarKind::kContinuous};
  EXPECT_EQ(KindsText(store), "X1，X2为整数变量");
  store.VarKinds = {VarKind::kContinuous, VarKind::kBinary, VarKind::kBinary};
  EXPECT_EQ(KindsText(store), "X2，X3为0-1变量");
}

// Kinds that are all continuous leave the report of a linear program as it was.
TEST(IntegerKindsTextTest, AllContinuousKindsChangeNothing) {
  ModelStore store = IntegerModel();
  // The copy is taken before the kinds change, so the two stores differ only in the kinds and in
  // the integer status set below.
  ModelStore plain = store;
  plain.VarKinds.clear();
  store.VarKinds = {VarKind::kContinuous, VarKind::kContinuous, VarKind::kContinuous};
  // A finished integer status is set on purpose: with all kinds continuous it must be ignored, and
  // the result line must come from the SolveOutcome.
  store.Integer.Status = IntegerStatus::kUniqueOptimum;
  store.Solution = plain.Solution = {4, 0.5, 0};
  const SolveOutcome solved{kUniqueOptimum, 12.5, false, true, false};
  // A separate state for each report, so that neither can pick up what the other left behind.
  ReportState a, b;
  EXPECT_EQ(ShowReport(a, store, solved), ShowReport(b, plain, solved));
  // Equal reports alone could both be wrong, so the wording is checked as well: the linear
  // program's sentence, with no mention of integers or node counts.
  EXPECT_EQ(ShowReport(a, store, solved).back(),
            "此优化问题有唯一最优解：Opt(X)=(4，0.5，0)，MaxZ=12.5");
}

}  // namespace
}  // namespace tarnel
