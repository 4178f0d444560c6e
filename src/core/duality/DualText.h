// The texts of the dual problem, in the report's style: the dual model
// written as the report writes a model (terms aligned in columns, the
// report's number texts, variables Y1..Ym, objective W), then what the
// primal's outcome says of the dual: its optimum with complementary
// slackness row by row in exact fractions, or why it has none.
#pragma once

#include <string>
#include <vector>

#include "core/duality/DualModel.h"
#include "core/duality/DualSolution.h"
#include "core/model/ModelStore.h"
#include "core/model/SolveOutcome.h"
#include "core/text/NumberText.h"

namespace tarnel {

// "对偶问题：MinW=..." , one line per dual row (one per primal variable), and
// the sign-condition line ("Y1，Y3>=0，Y2<=0，Y4为无约束").
[[nodiscard]] std::vector<std::string> DualModelLines(const DualProblem& dual,
                                                      const NumberFormat& format = {});

// After the model lines: for an optimum of the primal the dual optimum, both
// objective values and complementary slackness per primal row and variable
// (from solution, which must then be given); for an infeasible or unbounded
// primal what follows for the dual; for a model not solved that there is no
// dual optimum to show.
[[nodiscard]] std::vector<std::string> DualOutcomeLines(const ModelStore& primal,
                                                        OutcomeCode primal_state,
                                                        const DualSolution* solution);

// The line above the dual of an integer model: it is the dual of its LP
// relaxation.
[[nodiscard]] std::string RelaxationNote();

// For a dual saved as a model (DualModelStore): which stored variable is
// which Y ("文件中 X2=-Y2 ..."), or nothing when every X_i is Y_i.
[[nodiscard]] std::string DualFileNote(const DualProblem& dual);

}  // namespace tarnel
