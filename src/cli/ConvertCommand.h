// tarnel-cli convert IN OUT: converts a model between ".lpd", ".lp" (CPLEX
// LP) and ".mps" (free MPS), each told by its extension. A model read from
// ".lp" or ".mps" is written to ".lpd" with the outcome "not solved"; a
// ".lpd" model keeps its outcome when written to ".lpd" again. Notes of the
// import and every refusal go to stderr. OUT may not be IN itself (by name,
// link or hard link): that would destroy the input.
#pragma once

#include <span>
#include <string_view>

namespace tarnel {

// args are the words after "convert". Exit code: 0 written, 1 input
// unreadable or refused, OUT the input, or the output not written, 2 wrong usage (not two
// names, or an extension that is none of the three).
[[nodiscard]] int RunConvert(std::span<const std::string_view> args);

}  // namespace tarnel
