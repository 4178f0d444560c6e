/*
 * Runs the cutting plane method on the loaded model and prints its course, then checks the end
 * result against a separate solve. The cut run is computed from the store before SolveForCommand
 * changes it, and all the text of the cuts comes from that run. When the cuts reach a verdict, the
 * branch and bound solves the same store, and its status and objective are compared with the
 * run's. The closing result line is built from the store and state of that second solve.
 */
#include "cli/CutsCommand.h"

#include <string>

#include "core/cuts/CutText.h"
#include "core/cuts/GomoryCuts.h"
#include "core/exact/ExactNumber.h"
#include "core/model/ModelStore.h"
#include "core/solver/SolverState.h"
#include "core/text/IntegerReport.h"

namespace tarnel {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// One tableau, a line per row: the basic column, its value, then the row.
// (Appending piece by piece keeps GCC 12's -Wrestrict false alarm away.)
void PrintTableau(const CutRun& run, const RationalTableau& t) {
  std::string header = "  X_B\tb";
  for (int32_t j = 0; j < t.ColCount; ++j) {
    // Artificial columns are skipped here and again in the row loop below; both must skip the same
    // ones, or the values would no longer stand under their names.
    if (run.Artificial[static_cast<size_t>(j)]) continue;
    header.push_back('\t');
    header.append(run.ColumnNames[static_cast<size_t>(j)]);
  }
  PrintLine(stdout, header);
  for (int32_t i = 0; i < t.RowCount; ++i) {
    std::string line = "  ";
    line.append(run.ColumnNames[static_cast<size_t>(t.BasisCol[static_cast<size_t>(i)])]);
    line.push_back('\t');
    line.append(FractionText(t.Rhs[static_cast<size_t>(i)]));
    for (int32_t j = 0; j < t.ColCount; ++j) {
      if (run.Artificial[static_cast<size_t>(j)]) continue;
      line.push_back('\t');
      // Coef is indexed by column first, then by row.
      line.append(FractionText(t.Coef[static_cast<size_t>(j)][static_cast<size_t>(i)]));
    }
    PrintLine(stdout, line);
  }
}

}  // namespace

int RunCutsCommand(std::span<const std::string_view> args, const SolveSettings& settings) {
  bool tableaux = false;
  const CommandFlag flags[] = {{"--tableaux", &tableaux}};
  const std::optional<std::string> path = ParseModelArguments(args, flags);
  if (!path) return kExitUsage;
  ModelStore store;
  SolverState state;
  if (!LoadModelForCommand(*path, store, state)) return kExitFailed;

  const CutRun run = RunGomoryCuts(store);
  // An empty basis means there is no relaxation tableau to show, so neither its point nor its
  // table is printed.
  if (!run.Relaxation.BasisCol.empty()) {
    PrintLine(stdout, "线性松弛最优解：" + CutPointText(run, run.Relaxation));
    if (tableaux) PrintTableau(run, run.Relaxation);
  }
  for (size_t k = 0; k < run.Cuts.size(); ++k) {
    const GomoryCut& cut = run.Cuts[k];
    PrintLine(stdout, CutTitle(run, static_cast<int32_t>(k)));
    PrintLine(stdout, "  单纯形表中：" + CutTableauText(run, cut));
    PrintLine(stdout, "  用原变量表示：" + CutOriginalText(cut));
    // Tableaux holds the table before the first pivot and one more after each pivot. With two
    // pivots, Tableaux[0] is printed here, and pivots 0 and 1 are followed by Tableaux[1] and
    // Tableaux[2].
    if (tableaux) PrintTableau(run, cut.Tableaux.front());
    for (size_t p = 0; p < cut.Pivots.size(); ++p) {
      PrintLine(stdout, "  对偶单纯形法：" + CutPivotText(run, cut.Tableaux[p], cut.Pivots[p]));
      if (tableaux) PrintTableau(run, cut.Tableaux[p + 1]);
    }
    // The point after the last cut is shown only if the run ended integral. If three cuts end
    // otherwise, points follow the first two and CutEndText comes directly after the third.
    if (k + 1 < run.Cuts.size() || run.End == CutEnd::kIntegral) {
      PrintLine(stdout, "  当前解：" + CutPointText(run, cut.Tableaux.back()));
    }
  }
  PrintLine(stdout, CutEndText(run));
  // Other endings carry no verdict to compare, so the command is done without a branch and bound.
  if (run.End != CutEnd::kIntegral && run.End != CutEnd::kNoIntegerPoint) return kExitOk;

  // The report's line for the same model from the exact branch and bound;
  // the cuts must have reached the same verdict and objective.
  const std::string_view message = SolveMessageText(SolveForCommand(store, state, settings));
  if (!message.empty()) PrintLine(stderr, message);
  const IntegerStatus status = store.Integer.Status;
  const bool optimum =
      status == IntegerStatus::kUniqueOptimum || status == IntegerStatus::kManyOptima;
  // For a minimum the run holds the objective with its sign turned: a minimum of 5 is kept as -5
  // and negated back here.
  const mpq_class value = run.IsMin ? mpq_class(-run.Value) : run.Value;
  const bool agree = run.End == CutEnd::kIntegral
                         ? optimum && ExactFromDouble(store.Integer.ObjValue) == value
                         : status == IntegerStatus::kNoIntegerPoint;
  // A stopped branch and bound has proved nothing, so it does not count as a contradiction.
  if (!agree && status != IntegerStatus::kStopped) {
    PrintLine(stderr, "割平面法的结论与分支定界法的不同");
    return kExitFailed;
  }
  const std::optional<std::string> line =
      IntegerResultLine(store, OutcomeOf(state), UserNumberFormat());
  if (line) PrintLine(stdout, *line);
  return kExitOk;
}

}  // namespace tarnel
