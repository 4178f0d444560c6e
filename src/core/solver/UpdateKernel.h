// The column update x[h] -= f[h] * y of a pivot comes in two kernels with the
// same bits (arith::MulSub on every entry): the x87 loop, unrolled four
// times, and the AVX-512 kernel of WideArith.h. Which one is faster depends
// on the processor (on some the x87 unit keeps up with the wide kernel's
// extra work, on others it does not), so the engine times both once, on a
// scratch block, and uses the faster.
#pragma once

#include <cstdint>

#include "core/solver/Solve.h"

namespace tarnel {

// x[h] = arith::MulSub(x[h], f[h], y) for every h in [0, n) but skip (-1:
// none), on the x87 unit, four independent entries per step.
void MulSubColumnX87(double* x, const double* f, int32_t n, int32_t skip, double y);

// The faster kernel on this processor: kX87 when AVX-512 is missing,
// otherwise the winner of a short timed pass of each over a scratch block.
// Measured on the first call only (a fraction of a millisecond), then kept
// for the life of the process; safe to call from any thread.
[[nodiscard]] UpdateKernel MeasuredUpdateKernel();

// kMeasured resolved to the kernel a solve uses; kWide falls back to kX87
// where the processor lacks AVX-512.
[[nodiscard]] UpdateKernel ResolveUpdateKernel(UpdateKernel wanted);

// The kernel a solve of the engine uses on a tableau of that many entries:
// the x87 loop for the scalar and reference engines and, unless told
// otherwise, for tableaus too small to be worth timing the kernels for.
[[nodiscard]] UpdateKernel KernelForSolve(SolveEngine engine, UpdateKernel wanted, int64_t entries);

// "x87" or "avx512" ("measured" for kMeasured), for benchmarks and logs.
[[nodiscard]] const char* UpdateKernelName(UpdateKernel kernel);

}  // namespace tarnel
