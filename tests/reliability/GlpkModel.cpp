/*
 * Builds a GLPK problem from a ModelStore: direction and sizes come first, then row bounds, then
 * column costs, bounds and non-zero coefficients, which are loaded together at the end.
 */
#include "GlpkModel.h"

#include <vector>

namespace tarnel::testing {

GlpkProblem LoadIntoGlpk(const ModelStore& model) {
  glp_term_out(GLP_OFF);
  GlpkProblem lp(glp_create_prob());
  glp_prob* p = lp.get();
  glp_set_obj_dir(p, IsMinimise(model) ? GLP_MIN : GLP_MAX);
  glp_add_rows(p, model.ConsCount);
  glp_add_cols(p, model.VarCount);
  for (int32_t i = 0; i < model.ConsCount; ++i) {
    const double b = model.RhsVec[i];
    const Relation rel = model.ConsType[i];
    // The solver reads every relation that is neither ">=" nor "=" as "<=".
    const int type = rel == Relation::kGreaterEqual ? GLP_LO
                     : rel == Relation::kEqual      ? GLP_FX
                                                    : GLP_UP;
    // b is passed as both bounds; GLPK reads the lower one for GLP_LO and GLP_FX and the upper one
    // for GLP_UP.
    glp_set_row_bnds(p, i + 1, type, b, b);
  }
  // GLPK ignores element 0 of the triplet arrays, so each starts with a filler and size() - 1 is
  // the element count.
  std::vector<int> ia{0};
  std::vector<int> ja{0};
  std::vector<double> ar{0.0};
  for (int32_t j = 0; j < model.VarCount; ++j) {
    glp_set_obj_coef(p, j + 1, model.CostVec[j]);
    glp_set_col_bnds(p, j + 1, !IsFree(model.VarSign[j]) ? GLP_LO : GLP_FR, 0.0, 0.0);
    for (int32_t i = 0; i < model.ConsCount; ++i) {
      if (model.CoefMatrix[j][i] == 0.0) continue;
      ia.push_back(i + 1);
      ja.push_back(j + 1);
      ar.push_back(model.CoefMatrix[j][i]);
    }
  }
  glp_load_matrix(p, static_cast<int>(ar.size() - 1), ia.data(), ja.data(), ar.data());
  return lp;
}

}  // namespace tarnel::testing
