// QSopt_ex run directly on a model's rational data, as a referee of the
// exact answers: each stored double taken as its shortest decimal, the
// problem built row by row through QSopt_ex's own interface, solved with
// QSexact_solver. It runs in a child process (fork) because QSopt_ex swaps
// GMP's memory functions for the whole process; the child sends its answer
// back as text. Independent of the exact helper's program and conversion.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ExactCheck.h"  // RationalOptimumFault
#include "Referee.h"
#include "core/model/ModelStore.h"

namespace tarnel::testing {

struct QsoptAnswer {
  OutcomeClass Class = OutcomeClass::kOptimum;
  mpq_class Objective;            // as the model states it (the minimum of a Min model)
  std::vector<mpq_class> Values;  // an optimal solution
};

// QSopt_ex's answer, or nullopt when it gives none within seconds.
[[nodiscard]] std::optional<QsoptAnswer> SolveWithQsoptDirectly(const ModelStore& model,
                                                                int seconds = 60);

// The optimal face {x feasible : c.x = z*} as QSopt_ex sees it: for each of
// directions random integer vectors u (entries -10..10, drawn from seed), u.x
// maximised and minimised over the face. kMany as soon as one differs from
// u.x* (proved: a second optimal point); kUnique when none does (a face of
// more than one point escapes all of them only by a measure-zero chance).
enum class FaceAnswer { kNoOptimum, kUnique, kMany };
[[nodiscard]] std::optional<FaceAnswer> QsoptOptimalFace(const ModelStore& model, int directions,
                                                         uint64_t seed, int seconds = 60);

}  // namespace tarnel::testing
