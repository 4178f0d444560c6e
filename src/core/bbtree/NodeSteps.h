// A node's tableaux for the step view: how the dual simplex reoptimised the
// node after its branch.
//
// The relaxation (the model with every variable continuous, plus "<= 1" for
// each binary variable and ">= 0" for a free one, as the node LPs carry
// them) is solved with the step recorder and replayed exactly; its last
// tableau, without the artificial columns, is the root's exact optimal
// tableau. Down the path to the node, each node's bounds are appended as
// rows ("x <= u" as is, "x >= l" as "-x <= -l", each with a new slack
// column, AppendRow) and the dual simplex restores feasibility; the chosen
// node's own rows and dual simplex are recorded (DualSteps.h), all in
// rationals. The root's steps are the relaxation's own.
//
// The replay follows the dual simplex's own rules, so a parent may end at
// another optimal vertex than the one the search's node solve found; the
// optimum's value is the same (the LP is the same), and the node's added
// row may then already hold (no pivot).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/bbtree/BranchTree.h"
#include "core/model/ModelStore.h"
#include "core/steps/ExactReplay.h"
#include "core/steps/StepRecord.h"

namespace tarnel {

struct NodeSteps {
  std::string Error;  // why there are no steps (UTF-8); empty when there are
  std::string Title;  // "节点 5 的单纯形表"
  StepRecord Record;
  ExactReplay Exact;  // complete for a node's dual steps; the root's replay for the root
};

class NodeStepMaker {
 public:
  // store: the integer model as its solve left it.
  explicit NodeStepMaker(const ModelStore& store);

  [[nodiscard]] NodeSteps StepsOf(const BranchTree& tree, int32_t node) const;

 private:
  ModelStore relaxation_;
  std::optional<StepRecord> root_record_;
  std::optional<ExactReplay> root_replay_;
  std::string root_error_;  // why no node below the root has steps
};

// The relaxation the node steps start from.
[[nodiscard]] ModelStore RelaxationOf(const ModelStore& store);

}  // namespace tarnel
