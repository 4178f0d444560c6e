// A model of the store loaded into a GLPK problem object, shared by the
// referees: rows with their relations ("<=" for any other text, as the
// solver reads it), columns non-negative or free, the objective direction.
#pragma once

#include <glpk.h>

#include <memory>

#include "core/model/ModelStore.h"

namespace tarnel::testing {

struct GlpkProblemDeleter {
  void operator()(glp_prob* lp) const { glp_delete_prob(lp); }
};
using GlpkProblem = std::unique_ptr<glp_prob, GlpkProblemDeleter>;

// Row i of the model is GLPK row i+1, variable j column j+1.
[[nodiscard]] GlpkProblem LoadIntoGlpk(const ModelStore& model);

}  // namespace tarnel::testing
