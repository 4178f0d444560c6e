// Why an optimum is the only one, or a second optimal point or ray, written
// out for the user (the desktop window and tarnel-cli explain) and as bare
// certificate lines (tarnel-cli explain --certificate):
//   optimum unique
//   optimum many / point X1 .. Xn      a second optimal point, or
//   optimum many / ray D1 .. Dn        X + t*D is optimal for every t >= 0
// exact rationals as RationalText writes them.
#pragma once

#include <string>
#include <vector>

#include "core/explain/OptimalFace.h"
#include "core/text/NumberText.h"

namespace tarnel {

// The explanation of a decided verdict; the reason when it is undecided.
[[nodiscard]] std::vector<std::string> OptimumLines(const FaceVerdict& verdict,
                                                    const NumberFormat& format = {});

// Empty for an undecided verdict.
[[nodiscard]] std::vector<std::string> OptimumCertificateLines(const FaceVerdict& verdict);

}  // namespace tarnel
