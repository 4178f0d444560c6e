/*
 * Rebuilds the simplex tableaux of one branch-and-bound node in exact arithmetic. The constructor
 * records and replays the relaxation once; StepsOf starts from a copy of its optimal tableau and
 * walks down the path to the node, appending each level's bounds as rows and re-optimising by the
 * dual simplex before the next level. Only the run of the requested node is recorded for display.
 * A failure comes back as text in Error.
 */
#include "core/bbtree/NodeSteps.h"

#include "core/exact/ExactNumber.h"
#include "core/solver/DualSimplex.h"
#include "core/steps/ColumnNames.h"
#include "core/steps/DualSteps.h"
#include "core/steps/StepSolve.h"

namespace tarnel {
namespace {

// CoefMatrix is stored by column, so a new row means one more entry in each column, in step with
// RhsVec and ConsType.
void AddBoundRow(ModelStore& lp, int32_t var, Relation relation, double value) {
  ++lp.ConsCount;
  lp.RhsVec.push_back(value);
  lp.ConsType.push_back(relation);
  for (int32_t j = 0; j < lp.VarCount; ++j) {
    lp.CoefMatrix[static_cast<size_t>(j)].push_back(j == var ? 1.0 : 0.0);
  }
}

std::string BoundText(const BoundChange& change) {
  return "x" + std::to_string(change.Var + 1) + (change.Upper ? " <= " : " >= ") +
         change.Value.get_str();
}

// The row of a bound over the tableau's columns: "x <= u" as is, "x >= l"
// as "-x <= -l"; a free variable's copy column takes the opposite entry.
struct BoundRow {
  std::vector<mpq_class> Coefficients;
  mpq_class Rhs;
};

BoundRow RowOf(const BoundChange& change, const StepRecord& names, int32_t columns) {
  BoundRow row;
  row.Coefficients.assign(static_cast<size_t>(columns), mpq_class(0));
  const int sign = change.Upper ? 1 : -1;
  row.Coefficients[static_cast<size_t>(change.Var)] = sign;
  // A free variable is its column minus its copy's. With VarCount 3 and CopyOf[1] = 0, x1 >= 4
  // puts -1 in column 0, +1 in column 4 and -4 on the right.
  for (size_t k = 0; k < names.CopyOf.size(); ++k) {
    if (names.CopyOf[k] == change.Var) {
      row.Coefficients[static_cast<size_t>(names.VarCount) + k] = -sign;
    }
  }
  row.Rhs = sign * mpq_class(change.Value);
  return row;
}

// "X2 + S4 = 3", "-X1 + S5 = -4".
std::string RowText(const BoundRow& row, const StepRecord& names, int32_t slack) {
  std::string text;
  for (size_t c = 0; c < row.Coefficients.size(); ++c) {
    const int s = sgn(row.Coefficients[c]);
    if (s == 0) continue;
    text += s < 0 ? (text.empty() ? "-" : " - ") : (text.empty() ? "" : " + ");
    text += ColumnName(names, static_cast<int32_t>(c));
  }
  return text + " + " + ColumnName(names, slack) + " = " + RationalText(row.Rhs);
}

// The root's exact optimal tableau without its artificial columns, or an
// error text.
std::optional<RationalTableau> RootTableau(const StepRecord& record, const ExactReplay& replay,
                                           std::string& error) {
  if (replay.Cut != ReplayCut::kNone) {
    error = "根节点的单纯形表无法精确重现（" + ReplayCutText(replay) + "）";
    return std::nullopt;
  }
  RationalTableau t = replay.Tableau;
  // The artificials are taken to be the last ArtCount columns, so cutting the tail leaves the
  // other column indices unchanged.
  const int32_t keep = t.ColCount - record.ArtCount;
  for (int32_t c = keep; c < t.ColCount; ++c) {
    // A basic artificial cannot be cut away: its row would be left without a basic column.
    if (t.IsBasic[static_cast<size_t>(c)]) {
      error = "根节点的最优表中仍有人工变量（约束有冗余），无法在其上继续对偶单纯形法";
      return std::nullopt;
    }
  }
  t.Coef.resize(static_cast<size_t>(keep));
  t.Cost.resize(static_cast<size_t>(keep));
  t.IsBasic.resize(static_cast<size_t>(keep));
  t.ColCount = keep;
  std::vector<mpq_class> sigma;
  // Reprices the shortened tableau. The dual simplex needs a start with no sigma above 0; together
  // with no negative right-hand side that makes the tableau optimal.
  PriceExact(t, keep, sigma);
  bool optimal = true;
  for (int32_t c = 0; c < keep; ++c) optimal = optimal && sgn(sigma[static_cast<size_t>(c)]) <= 0;
  for (const mpq_class& b : t.Rhs) optimal = optimal && sgn(b) >= 0;
  if (!optimal) {
    error = "根节点的最优表在精确计算中不是最优表，无法在其上继续对偶单纯形法";
    return std::nullopt;
  }
  return t;
}

}  // namespace

ModelStore RelaxationOf(const ModelStore& store) {
  ModelStore lp = store;
  lp.Integer = IntegerResult{};
  for (int32_t j = 0; j < store.VarCount; ++j) {
    if (KindOf(store, j) != VarKind::kBinary) continue;
    // Only a free variable needs the row for its lower limit; the others are already non-negative.
    if (IsFree(store, j)) AddBoundRow(lp, j, Relation::kGreaterEqual, 0.0);
    AddBoundRow(lp, j, Relation::kLessEqual, 1.0);
  }
  lp.VarKinds.clear();
  lp.Solution.assign(static_cast<size_t>(lp.VarCount), 0.0);
  return lp;
}

NodeStepMaker::NodeStepMaker(const ModelStore& store) : relaxation_(RelaxationOf(store)) {
  // The size is checked before any solving. If it is too large, root_record_ stays empty and
  // StepsOf answers with root_error_.
  if (!FitsStepView(TableauSizeOf(relaxation_))) {
    root_error_ = TooLargeText();
    return;
  }
  root_record_ = RecordSteps(relaxation_);
  root_replay_ = ReplayExact(*root_record_);
}

NodeSteps NodeStepMaker::StepsOf(const BranchTree& tree, int32_t node) const {
  NodeSteps out;
  const NodeLogEntry& entry = tree.Nodes[static_cast<size_t>(node)];
  out.Title = "节点 " + std::to_string(node) + " 的单纯形表";
  if (!root_record_) {
    out.Error = root_error_;
    return out;
  }
  if (entry.Search == NodeSearch::kFeasibility) {
    out.Error = "该节点属于寻找任一整数解的搜索（目标函数为 0），不显示单纯形表";
    return out;
  }
  const std::vector<int32_t> path = PathTo(tree, node);
  // A parentless node that has bounds of its own is not the plain relaxation, so it goes on to the
  // dual simplex below.
  if (path.size() == 1 && entry.Added.empty()) {
    out.Record = *root_record_;
    out.Exact = *root_replay_;
    out.Record.Preface.push_back("节点 " + std::to_string(node) +
                                 "（根节点）：线性规划松弛问题的单纯形法求解过程");
    return out;
  }
  std::string error;
  std::optional<RationalTableau> root = RootTableau(*root_record_, *root_replay_, error);
  if (!root) {
    out.Error = error;
    return out;
  }
  // Each bound costs one row and one slack column: two on the path turn 5 rows by 9 columns into 7
  // by 11. Counting first refuses an oversized tableau before any pivoting.
  size_t bound_count = 0;
  for (int32_t at : path) bound_count += tree.Nodes[static_cast<size_t>(at)].Added.size();
  if (!FitsStepView({root->ColCount + static_cast<int32_t>(bound_count),
                     root->RowCount + static_cast<int32_t>(bound_count)})) {
    out.Error = TooLargeText();
    return out;
  }
  RationalTableau t = std::move(*root);
  std::vector<uint8_t> blocked(static_cast<size_t>(t.ColCount), 0);
  StepRecord names = *root_record_;
  // The names must match the cut tableau before ColumnName is asked for the new slacks.
  names.ArtCount = 0;
  std::vector<std::string> rows_added;
  for (int32_t at : path) {
    for (const BoundChange& change : tree.Nodes[static_cast<size_t>(at)].Added) {
      // Built afresh for each bound, because the row must span the current columns and every
      // AppendRow adds one, the slack at index ColCount - 1.
      const BoundRow row = RowOf(change, names, t.ColCount);
      (void)AppendRow(t, blocked, row.Coefficients, row.Rhs);
      names.ColCount = t.ColCount;
      if (at == node) {
        rows_added.push_back(BoundText(change) + "：" + RowText(row, names, t.ColCount - 1));
      }
    }
    // Stops with the node's own rows appended but not yet optimised, so that RecordDualSimplex
    // captures its pivots. Ancestors are solved unrecorded, each from the optimum of the level
    // above.
    if (at == node) break;
    const DualOutcome outcome = DualSimplex(t, blocked);
    if (outcome.End != DualEnd::kOptimal) {
      out.Error = "节点 " + std::to_string(at) + " 的线性规划在重现时没有最优解，无法继续";
      return out;
    }
  }
  DualSequence sequence =
      RecordDualSimplex(t, blocked, names.VarCount, names.CopyOf, root_record_->Outcome.IsMin);
  out.Record = std::move(sequence.Record);
  out.Exact = std::move(sequence.Exact);
  const int32_t parent = tree.Parent[static_cast<size_t>(node)];
  std::string preface = "节点 " + std::to_string(node);
  preface += parent >= 0 ? "：在父节点 " + std::to_string(parent) + " 的最优表中加入约束"
                         : "：在线性规划松弛问题的最优表中加入约束";
  out.Record.Preface.push_back(preface);
  for (const std::string& line : rows_added) out.Record.Preface.push_back("  " + line);
  out.Record.Preface.push_back(
      "（新行已用当前基变量消去，松弛变量为基变量），用对偶单纯形法重新求最优");
  return out;
}

}  // namespace tarnel
