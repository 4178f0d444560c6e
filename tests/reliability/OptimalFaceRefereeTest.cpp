// "Unique" or "many" optima as the program reports them (the floating-point
// rules, the exact path where they give up, then the exact decision of the
// optimal face), against the optimal face as QSopt_ex sees it: random
// directions maximised and minimised over {x feasible : c.x = z*}. Textbook
// models and two-variable ones; no model may be called wrongly either way,
// and every optimum passes the exact check of its final basis.
// TARNEL_FACE_MODELS=N runs N models of each kind (a longer run by hand).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include "QsoptReferee.h"
#include "TextbookLp.h"
#include "core/exact/ExactFallback.h"
#include "core/explain/OptimalFace.h"
#include "core/explain/VerifyOptimum.h"

namespace tarnel::testing {
namespace {

constexpr int kDirections = 3;

int ModelCount(int usual) {
  const char* text = std::getenv("TARNEL_FACE_MODELS");
  return text ? std::atoi(text) : usual;
}

// Two variables and 2..6 rows, drawn as the textbook models are.
ModelStore TwoVariableLp(uint64_t seed) {
  std::mt19937_64 rng(seed ^ 0x2fa2e);
  const auto m = static_cast<int32_t>(std::uniform_int_distribution<int64_t>(2, 6)(rng));
  return TextbookLpOfSize(seed, 2, m);
}

struct Tally {
  int Optima = 0;
  int Many = 0;
  int Settled = 0;      // "many" by the rules, a single point in fact
  int Undecided = 0;    // the exact decision ran out of budget
  int NoReferee = 0;    // QSopt_ex gave no answer
  int WrongMany = 0;    // we say many, QSopt_ex finds one point
  int WrongUnique = 0;  // we say unique, QSopt_ex finds a second point
};

void Referee(const ModelStore& model, uint64_t seed, Tally& tally) {
  ModelStore store = model;
  SolverState state;
  (void)SolveWithExactFallback(store, state);
  if (state.SolveState != kUniqueOptimum && state.SolveState != kManyOptima) return;
  const OutcomeCode rules = state.SolveState;
  const FaceVerdict verdict = SettleManyOptima(store, state);
  ++tally.Optima;
  // Every optimum the program reports passes its exact check.
  const VerifyResult check = VerifyOptimum(store, state);
  EXPECT_EQ(check.Status, VerifyStatus::kVerified) << "seed " << seed << ": " << check.Reason;
  if (rules == kManyOptima && state.SolveState == kUniqueOptimum) ++tally.Settled;
  if (rules == kManyOptima && verdict.Kind == FaceKind::kUndecided) ++tally.Undecided;
  const std::optional<FaceAnswer> truth = QsoptOptimalFace(model, kDirections, seed);
  if (!truth || *truth == FaceAnswer::kNoOptimum) {
    ++tally.NoReferee;
    ADD_FAILURE() << "seed " << seed << ": QSopt_ex finds no optimum";
    return;
  }
  const bool many = state.SolveState == kManyOptima;
  tally.Many += many ? 1 : 0;
  if (many && *truth == FaceAnswer::kUnique) {
    ++tally.WrongMany;
    ADD_FAILURE() << "seed " << seed << ": many optima, QSopt_ex finds a single point";
  }
  if (!many && *truth == FaceAnswer::kMany) {
    ++tally.WrongUnique;
    ADD_FAILURE() << "seed " << seed << ": unique optimum, QSopt_ex finds a second one";
  }
}

void Print(const char* kind, int models, const Tally& t) {
  std::printf(
      "%s: %d models, %d optima, %d many, %d settled to unique, %d undecided, %d without "
      "referee, wrong: %d many, %d unique\n",
      kind, models, t.Optima, t.Many, t.Settled, t.Undecided, t.NoReferee, t.WrongMany,
      t.WrongUnique);
}

TEST(OptimalFaceRefereeTest, TextbookModels) {
  const int models = ModelCount(150);
  Tally tally;
  for (int seed = 0; seed < models; ++seed) {
    Referee(TextbookLp(static_cast<uint64_t>(seed)), static_cast<uint64_t>(seed), tally);
  }
  Print("textbook", models, tally);
  EXPECT_EQ(tally.WrongMany + tally.WrongUnique, 0);
  EXPECT_EQ(tally.Undecided, 0);
}

TEST(OptimalFaceRefereeTest, TwoVariableModels) {
  const int models = ModelCount(300);
  Tally tally;
  for (int seed = 0; seed < models; ++seed) {
    Referee(TwoVariableLp(static_cast<uint64_t>(seed)), static_cast<uint64_t>(seed), tally);
  }
  Print("two-variable", models, tally);
  EXPECT_EQ(tally.WrongMany + tally.WrongUnique, 0);
  EXPECT_EQ(tally.Undecided, 0);
  // The family holds degenerate vertices where the rules' test fires wrongly.
  EXPECT_GT(tally.Settled, 0);
}

}  // namespace
}  // namespace tarnel::testing
