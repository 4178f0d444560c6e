/*
 * Picks a file's kind from the end of its name alone, without opening it, and derives the outcome
 * of a model that has not been solved from its direction and variable signs.
 */
#include "core/interchange/ModelKind.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/files/ModelFile.h"

namespace tarnel {
namespace {

bool EndsWithNoCase(std::string_view path, std::string_view suffix) {
  // Without this test a path shorter than the suffix would make path.end() - suffix.size() point
  // before its first character.
  if (path.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), path.end() - suffix.size(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

ModelFileKind KindOfPath(std::string_view path) {
  if (HasModelFileSuffix(path)) return ModelFileKind::kLpd;
  if (EndsWithNoCase(path, ".lp")) return ModelFileKind::kCplexLp;
  if (EndsWithNoCase(path, ".mps")) return ModelFileKind::kFreeMps;
  return ModelFileKind::kUnknown;
}

SolveOutcome UnsolvedOutcome(const ModelStore& store) {
  SolveOutcome outcome;
  outcome.SolveState = kNotSolved;
  outcome.ObjValue = 0.0;
  outcome.IsMin = IsMinimise(store);
  // With no variables both flags stay false; one ">=0" and one free variable set both.
  for (const Sign sign : store.VarSign) {
    if (IsFree(sign)) {
      outcome.AnyFree = true;
    } else {
      outcome.AnyNonNeg = true;
    }
  }
  return outcome;
}

}  // namespace tarnel
