// QSopt_ex run directly on a model's rational data, as a referee of the
// exact answers: each stored double taken as its shortest decimal, the
// problem built row by row through QSopt_ex's own interface, solved with
// QSexact_solver. It runs in a child process (fork) because QSopt_ex swaps
// GMP's memory functions for the whole process; the child sends its answer
// back as text. Independent of the exact helper's program and conversion.
#pragma once

#include <gmpxx.h>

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

}  // namespace tarnel::testing
