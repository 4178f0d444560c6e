#include "RefereeModels.h"

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tarnel::testing {
namespace {

class Dice {
 public:
  explicit Dice(uint64_t seed) : rng_(seed) {}

  int64_t Pick(int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(rng_);
  }
  bool Percent(int64_t share) { return Pick(1, 100) <= share; }

 private:
  std::mt19937_64 rng_;
};

// How one model is drawn; the families differ only in these knobs and in
// what is done to the model afterwards.
struct Recipe {
  int32_t n = 1;
  int32_t m = 1;
  int64_t zero_share = 0;    // percent of zero coefficients
  int64_t free_share = 0;    // percent of free variables
  int64_t point_zeros = 20;  // percent of zero entries in the feasible point
  int64_t slack_zeros = 25;  // percent of rows tight at the feasible point
  int64_t divisor = 1;       // coefficients are integers divided by this
  bool small_costs = false;  // costs from {0, 1, 2}: many ties
};

Relation RandomRelation(Dice& dice) {
  const int64_t r = dice.Pick(0, 9);
  return r < 5 ? Relation::kLessEqual : r < 8 ? Relation::kGreaterEqual : Relation::kEqual;
}

double Coefficient(Dice& dice, const Recipe& recipe) {
  if (dice.Percent(recipe.zero_share)) return 0.0;
  return static_cast<double>(dice.Pick(-5, 9)) / static_cast<double>(recipe.divisor);
}

// A model whose right-hand sides are set from a point x0 that satisfies every
// row (exactly for integer data; fractional data may round).
ModelStore AroundPoint(Dice& dice, const Recipe& recipe, std::vector<double>& x0) {
  ModelStore s;
  s.VarCount = recipe.n;
  s.ConsCount = recipe.m;
  s.OptType = DirectionFromCode(static_cast<int32_t>(dice.Pick(0, 1)));
  AllocModel(s);
  x0.assign(static_cast<size_t>(recipe.n), 0.0);
  for (int32_t j = 0; j < recipe.n; ++j) {
    const bool free = dice.Percent(recipe.free_share);
    s.VarSign[j] = free ? Sign::kFree : Sign::kNonNeg;
    if (!dice.Percent(recipe.point_zeros)) {
      x0[j] = static_cast<double>(free ? dice.Pick(-6, 6) : dice.Pick(0, 6));
    }
    s.CostVec[j] = recipe.small_costs ? static_cast<double>(dice.Pick(0, 2))
                                      : static_cast<double>(dice.Pick(-9, 20)) /
                                            static_cast<double>(recipe.divisor);
    for (int32_t i = 0; i < recipe.m; ++i) s.CoefMatrix[j][i] = Coefficient(dice, recipe);
  }
  for (int32_t i = 0; i < recipe.m; ++i) s.ConsType[i] = RandomRelation(dice);
  return s;
}

void SetRightHandSides(Dice& dice, const Recipe& recipe, const std::vector<double>& x0,
                       ModelStore& s) {
  for (int32_t i = 0; i < s.ConsCount; ++i) {
    double lhs = 0.0;
    for (int32_t j = 0; j < s.VarCount; ++j) lhs += s.CoefMatrix[j][i] * x0[j];
    const double slack =
        dice.Percent(recipe.slack_zeros) ? 0.0 : static_cast<double>(dice.Pick(1, 10));
    if (s.ConsType[i] == Relation::kLessEqual) {
      s.RhsVec[i] = lhs + slack;
    } else if (s.ConsType[i] == Relation::kGreaterEqual) {
      s.RhsVec[i] = lhs - slack;
    } else {
      s.RhsVec[i] = lhs;
    }
  }
}

// The same row, multiplied by -1 with its relation turned: an equal model
// that now has a negative right-hand side wherever it had a positive one.
void NegateSomeRows(Dice& dice, ModelStore& s) {
  for (int32_t i = 0; i < s.ConsCount; ++i) {
    if (!dice.Percent(25)) continue;
    for (int32_t j = 0; j < s.VarCount; ++j) s.CoefMatrix[j][i] = -s.CoefMatrix[j][i];
    s.RhsVec[i] = -s.RhsVec[i];
    if (s.ConsType[i] == Relation::kLessEqual) {
      s.ConsType[i] = Relation::kGreaterEqual;
    } else if (s.ConsType[i] == Relation::kGreaterEqual) {
      s.ConsType[i] = Relation::kLessEqual;
    }
  }
}

Recipe BaseRecipe(Dice& dice, int32_t max_size) {
  Recipe r;
  r.n = static_cast<int32_t>(dice.Pick(1, max_size));
  r.m = static_cast<int32_t>(dice.Pick(1, max_size));
  r.zero_share = dice.Pick(0, 70);
  r.free_share = dice.Percent(50) ? 0 : dice.Pick(5, 60);
  return r;
}

ModelStore RandomModel(Dice& dice, int32_t max_size) {
  Recipe r = BaseRecipe(dice, max_size);
  std::vector<double> unused;
  ModelStore s = AroundPoint(dice, r, unused);
  for (int32_t i = 0; i < s.ConsCount; ++i) {
    s.RhsVec[i] = dice.Percent(15) ? 0.0 : static_cast<double>(dice.Pick(-10, 60));
  }
  return s;
}

ModelStore FeasibleModel(Dice& dice, Recipe r) {
  std::vector<double> x0;
  ModelStore s = AroundPoint(dice, r, x0);
  SetRightHandSides(dice, r, x0, s);
  NegateSomeRows(dice, s);
  return s;
}

ModelStore DegenerateModel(Dice& dice, Recipe r) {
  r.point_zeros = 80;
  r.slack_zeros = 100;
  r.small_costs = true;
  std::vector<double> x0;
  ModelStore s = AroundPoint(dice, r, x0);
  // Repeated rows and columns make ties in both the ratio test and pricing.
  for (int32_t i = 1; i < s.ConsCount; ++i) {
    if (!dice.Percent(30)) continue;
    const auto from = static_cast<int32_t>(dice.Pick(0, i - 1));
    for (int32_t j = 0; j < s.VarCount; ++j) s.CoefMatrix[j][i] = s.CoefMatrix[j][from];
  }
  for (int32_t j = 1; j < s.VarCount; ++j) {
    if (!dice.Percent(20)) continue;
    const auto from = static_cast<int32_t>(dice.Pick(0, j - 1));
    s.CoefMatrix[j] = s.CoefMatrix[from];
    x0[j] = x0[from];
  }
  SetRightHandSides(dice, r, x0, s);
  NegateSomeRows(dice, s);
  return s;
}

// A feasible model whose last row contradicts an earlier one: k times that
// row, with the right-hand side moved out of reach.
ModelStore InfeasibleModel(Dice& dice, int32_t max_size) {
  Recipe r = BaseRecipe(dice, max_size);
  r.m = std::max<int32_t>(r.m, 2);
  std::vector<double> x0;
  ModelStore s = AroundPoint(dice, r, x0);
  SetRightHandSides(dice, r, x0, s);
  const int32_t last = s.ConsCount - 1;
  const auto row = static_cast<int32_t>(dice.Pick(0, last - 1));
  const auto k = static_cast<double>(dice.Pick(1, 3));
  const auto gap = static_cast<double>(dice.Pick(1, 5));
  for (int32_t j = 0; j < s.VarCount; ++j) s.CoefMatrix[j][last] = k * s.CoefMatrix[j][row];
  const Relation rel = s.ConsType[row];
  if (rel == Relation::kLessEqual) {
    s.ConsType[last] = Relation::kGreaterEqual;
    s.RhsVec[last] = k * s.RhsVec[row] + k * gap;
  } else if (rel == Relation::kGreaterEqual) {
    s.ConsType[last] = Relation::kLessEqual;
    s.RhsVec[last] = k * s.RhsVec[row] - k * gap;
  } else {
    s.ConsType[last] = Relation::kEqual;
    s.RhsVec[last] = k * s.RhsVec[row] + k * gap;
  }
  NegateSomeRows(dice, s);
  return s;
}

// A feasible model and a non-negative variable whose column only loosens
// every row: x0 + t*e_k stays feasible for all t >= 0 while the objective grows.
ModelStore UnboundedModel(Dice& dice, int32_t max_size) {
  Recipe r = BaseRecipe(dice, max_size);
  std::vector<double> x0;
  ModelStore s = AroundPoint(dice, r, x0);
  const auto k = static_cast<int32_t>(dice.Pick(0, s.VarCount - 1));
  s.VarSign[k] = Sign::kNonNeg;
  x0[k] = static_cast<double>(dice.Pick(0, 3));
  for (int32_t i = 0; i < s.ConsCount; ++i) {
    const auto size = static_cast<double>(dice.Pick(0, 5));
    if (s.ConsType[i] == Relation::kLessEqual) {
      s.CoefMatrix[k][i] = -size;
    } else if (s.ConsType[i] == Relation::kGreaterEqual) {
      s.CoefMatrix[k][i] = size;
    } else {
      s.CoefMatrix[k][i] = 0.0;
    }
  }
  const auto gain = static_cast<double>(dice.Pick(1, 9));
  s.CostVec[k] = !IsMinimise(s) ? gain : -gain;
  SetRightHandSides(dice, r, x0, s);
  NegateSomeRows(dice, s);
  return s;
}

}  // namespace

ModelStore DegenerateModelOfSize(uint64_t seed, int32_t n, int32_t m) {
  Dice dice(seed * 0x9E3779B97F4A7C15ULL + 0x5DEECE66DULL);
  Recipe r = BaseRecipe(dice, 1);
  r.n = n;
  r.m = m;
  return DegenerateModel(dice, r);
}

std::string_view FamilyName(RefereeFamily family) {
  switch (family) {
    case RefereeFamily::kRandom:
      return "random";
    case RefereeFamily::kFeasible:
      return "feasible";
    case RefereeFamily::kDegenerate:
      return "degenerate";
    case RefereeFamily::kInfeasible:
      return "infeasible";
    case RefereeFamily::kUnbounded:
      return "unbounded";
    case RefereeFamily::kFractional:
      return "fractional";
  }
  return "?";
}

RefereeFamily FamilyOfSeed(uint64_t seed) {
  return static_cast<RefereeFamily>(seed % kRefereeFamilyCount);
}

ModelStore RefereeModel(uint64_t seed, int32_t max_size) {
  // The seed is mixed so that neighbouring seeds give unrelated streams.
  Dice dice(seed * 0x9E3779B97F4A7C15ULL + 0x7F4A7C159E3779B9ULL);
  switch (FamilyOfSeed(seed)) {
    case RefereeFamily::kRandom:
      return RandomModel(dice, max_size);
    case RefereeFamily::kFeasible:
      return FeasibleModel(dice, BaseRecipe(dice, max_size));
    case RefereeFamily::kDegenerate:
      return DegenerateModel(dice, BaseRecipe(dice, max_size));
    case RefereeFamily::kInfeasible:
      return InfeasibleModel(dice, max_size);
    case RefereeFamily::kUnbounded:
      return UnboundedModel(dice, max_size);
    case RefereeFamily::kFractional: {
      Recipe r = BaseRecipe(dice, max_size);
      const int64_t divisors[] = {3, 7, 9, 11, 13};
      r.divisor = divisors[dice.Pick(0, 4)];
      return FeasibleModel(dice, r);
    }
  }
  return RandomModel(dice, max_size);
}

}  // namespace tarnel::testing
