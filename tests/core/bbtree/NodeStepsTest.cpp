// A node's tableaux: the dual simplex after its bound row, worked by hand
// for the textbook tree, and every node's replay ending at the optimum the
// search found for it.
#include <gtest/gtest.h>

#include <string>

#include "TreeFixture.h"
#include "core/bbtree/NodeSteps.h"
#include "core/bbtree/NodeText.h"
#include "core/exact/ExactNumber.h"
#include "core/steps/StepExport.h"
#include "core/steps/StepTable.h"

namespace tarnel {
namespace {

class NodeStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = testing::TextbookIntegerModel();
    tree_ = testing::SolvedTree(store_);
  }
  ModelStore store_;
  BranchTree tree_;
};

// Root optimum: X1 = 9/4 + ..., sigma_S1 = -5/4, sigma_S2 = -3/4. The row
// x1 <= 2, expressed in the basis: -9/4 S1 + 1/4 S2 + S3 = -1/4; S1 enters
// with ratio (5/4) / (9/4) = 5/9, pivot -9/4; then x1 = 2, x2 = 35/9,
// S1 = 1/9, z = 370/9.
TEST_F(NodeStepsTest, FirstChildByHand) {
  const NodeStepMaker maker(store_);
  const NodeSteps steps = maker.StepsOf(tree_, 1);
  ASSERT_EQ(steps.Error, "");
  EXPECT_EQ(steps.Title, "节点 1 的单纯形表");
  const StepRecord& record = steps.Record;
  EXPECT_TRUE(record.Dual);
  ASSERT_EQ(record.Steps.size(), 2u);
  const StepTable first = BuildStepTable(record, &steps.Exact, 0, NumberMode::kFraction);
  // The basis rows as the root's solve left them.
  const std::string text = TabSeparatedText(first);
  EXPECT_NE(text.find("C_B\tX_B\tb\tX1\tX2\tS1\tS2\tS3\tθ\n"), std::string::npos) << text;
  EXPECT_NE(text.find("5\tX1\t9/4\t1\t0\t9/4\t-1/4\t0\t\n"), std::string::npos) << text;
  EXPECT_NE(text.find("8\tX2\t15/4\t0\t1\t-5/4\t1/4\t0\t\n"), std::string::npos) << text;
  EXPECT_NE(text.find("0\tS3\t-1/4\t0\t0\t-9/4\t1/4\t1\t\n"), std::string::npos) << text;
  EXPECT_NE(text.find("检验数 σ\t\t\t0\t0\t-5/4\t-3/4\t0\t\n"), std::string::npos) << text;
  EXPECT_NE(text.find("比值 |σ_j / a_rj|\t\t\t—\t—\t5/9\t—\t—\t\n"), std::string::npos) << text;
  EXPECT_EQ(first.Notes[1],
            "出基变量 S3（第 3 行，b = -1/4，b 最小），进基变量 S1（比值 |σ_j / a_rj| 最小：5/9），"
            "主元 -9/4");
  EXPECT_EQ(first.Notes[2], "目标函数值 z = 165/4");
  const StepTable last = BuildStepTable(record, &steps.Exact, 1, NumberMode::kFraction);
  const std::string last_text = TabSeparatedText(last);
  EXPECT_NE(last_text.find("5\tX1\t2\t1\t0\t0\t0\t1\t\n"), std::string::npos) << last_text;
  EXPECT_NE(last_text.find("8\tX2\t35/9\t0\t1\t0\t1/9\t-5/9\t\n"), std::string::npos) << last_text;
  EXPECT_NE(last_text.find("0\tS1\t1/9\t0\t0\t1\t-1/9\t-4/9\t\n"), std::string::npos) << last_text;
  EXPECT_EQ(last.Notes.back(), "目标函数值 z = 370/9");
  // The preface says what was added and how.
  const std::vector<std::string> notes = SequenceNotes(record, &steps.Exact, NumberMode::kFraction);
  ASSERT_GE(notes.size(), 3u);
  EXPECT_EQ(notes[0], "节点 1：在父节点 0 的最优表中加入约束");
  EXPECT_EQ(notes[1], "  x1 <= 2：X1 + S3 = 2");
}

TEST_F(NodeStepsTest, RootShowsTheRelaxationsOwnSteps) {
  const NodeStepMaker maker(store_);
  const NodeSteps steps = maker.StepsOf(tree_, 0);
  ASSERT_EQ(steps.Error, "");
  EXPECT_FALSE(steps.Record.Dual);
  EXPECT_EQ(steps.Record.Preface.front(), "节点 0（根节点）：线性规划松弛问题的单纯形法求解过程");
  const StepTable last =
      BuildStepTable(steps.Record, &steps.Exact,
                     static_cast<int32_t>(steps.Record.Steps.size()) - 1, NumberMode::kFraction);
  EXPECT_EQ(last.Notes.back(), "目标函数值 z = 165/4");
}

// Every node of the search for the optimum and of the uniqueness proof:
// the replay's last tableau has the node's optimum (or proves it
// infeasible), and its last row is the node's own "x >= l" as "-x <= -l".
TEST_F(NodeStepsTest, EveryNodeEndsAtTheOptimumTheSearchFound) {
  const NodeStepMaker maker(store_);
  for (int32_t i = 1; i < static_cast<int32_t>(tree_.Nodes.size()); ++i) {
    SCOPED_TRACE("node " + std::to_string(i));
    const NodeLogEntry& node = tree_.Nodes[static_cast<size_t>(i)];
    const NodeSteps steps = maker.StepsOf(tree_, i);
    ASSERT_EQ(steps.Error, "");
    const TableauStep& last = steps.Record.Steps.back();
    const ExactStep& exact = steps.Exact.Steps.back();
    if (node.LpStatus == NodeLogEntry::Lp::kInfeasible) {
      EXPECT_EQ(last.Kind, StepKind::kDualInfeasible);
      continue;
    }
    EXPECT_EQ(last.Kind, StepKind::kOptimal);
    EXPECT_EQ(exact.Objective, node.Value);  // a Max: the model's own sense
    EXPECT_EQ(steps.Record.RowCount, 2 + static_cast<int32_t>(PathBounds(tree_, i).size()));
  }
  const NodeSteps infeasible = maker.StepsOf(tree_, 3);
  EXPECT_EQ(infeasible.Record.Steps.back().Kind, StepKind::kDualInfeasible);
}

TEST_F(NodeStepsTest, MinimisationShowsTheMaximisationForm) {
  // min -5x1 - 8x2 on the same rows: the same tree, z negated in the log.
  ModelStore store = testing::TextbookIntegerModel();
  store.OptType = Direction::kMin;
  store.CostVec = {-5, -8};
  const BranchTree tree = testing::SolvedTree(store);
  EXPECT_EQ(NodeValueText(tree.Nodes[1], NumberMode::kFraction), "-370/9");
  const NodeStepMaker maker(store);
  const NodeSteps steps = maker.StepsOf(tree, 1);
  ASSERT_EQ(steps.Error, "");
  EXPECT_EQ(steps.Exact.Steps.back().Objective, mpq_class(370, 9));
  const std::vector<std::string> notes =
      SequenceNotes(steps.Record, &steps.Exact, NumberMode::kFraction);
  EXPECT_NE(std::find(notes.begin(), notes.end(),
                      "最小化问题按 max z = -(原目标函数) 计算：c_j 为原价值系数的相反数"),
            notes.end());
}

TEST_F(NodeStepsTest, BinaryBoundsAreRowsOfTheRelaxation) {
  // max x1 + x2, 2x1 + 2x2 <= 3, x1 binary, x2 integer.
  ModelStore store;
  store.VarCount = 2;
  store.ConsCount = 1;
  store.OptType = Direction::kMax;
  AllocModel(store);
  store.CostVec = {1, 1};
  store.CoefMatrix = {{2}, {2}};
  store.ConsType = {Relation::kLessEqual};
  store.RhsVec = {3};
  store.VarSign = {Sign::kNonNeg, Sign::kNonNeg};
  store.VarKinds = {VarKind::kBinary, VarKind::kInteger};
  const ModelStore relaxation = RelaxationOf(store);
  EXPECT_EQ(relaxation.ConsCount, 2);
  EXPECT_TRUE(relaxation.VarKinds.empty());
  EXPECT_EQ(relaxation.ConsType[1], Relation::kLessEqual);
  EXPECT_EQ(relaxation.RhsVec[1], 1.0);
  const BranchTree tree = testing::SolvedTree(store);
  const NodeStepMaker maker(store);
  for (int32_t i = 1; i < static_cast<int32_t>(tree.Nodes.size()); ++i) {
    const NodeSteps steps = maker.StepsOf(tree, i);
    ASSERT_EQ(steps.Error, "") << i;
    if (tree.Nodes[static_cast<size_t>(i)].LpStatus == NodeLogEntry::Lp::kOptimal) {
      EXPECT_EQ(steps.Exact.Steps.back().Objective, tree.Nodes[static_cast<size_t>(i)].Value) << i;
    }
  }
}

}  // namespace
}  // namespace tarnel
