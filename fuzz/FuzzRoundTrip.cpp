// Write-read round trips: a store built from the input bytes (any counts
// the reader accepts, any double bits including NaN payloads, any integers,
// every sign and relation, variable kinds and an integer outcome), encoded
// and decoded, comes back identical bit for bit; a model with an integer or
// binary variable comes back with its main block's outcome "not solved".
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "core/files/IntegerBlock.h"
#include "core/files/ModelFile.h"

namespace {

using tarnel::ModelStore;
using tarnel::fuzz::ByteSource;
using tarnel::fuzz::Check;

using tarnel::Relation;
using tarnel::Sign;

constexpr Sign kSigns[] = {Sign::kNonNeg, Sign::kFree};
constexpr Relation kRelations[] = {Relation::kLessEqual, Relation::kEqual, Relation::kGreaterEqual};

bool SameDoubles(const std::vector<double>& a, const std::vector<double>& b) {
  // An empty vector may have no storage at all: memcmp must not see its null data().
  if (a.size() != b.size()) return false;
  return a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteSource in({data, size});
  ModelStore s;
  s.VarCount = 1 + in.Below(24);
  s.ConsCount = 1 + in.Below(24);
  s.OptType = tarnel::DirectionFromCode(in.Raw<int32_t>());
  tarnel::AllocModel(s);
  tarnel::SolveOutcome outcome;
  outcome.IsMin = in.Byte() & 1;
  outcome.AnyNonNeg = in.Byte() & 1;
  outcome.AnyFree = in.Byte() & 1;
  outcome.SolveState = tarnel::OutcomeFromByte(in.Byte());
  outcome.ObjValue = in.Raw<double>();
  for (int32_t j = 0; j < s.VarCount; ++j) {
    s.CostVec[j] = in.Raw<double>();
    s.Solution[j] = in.Raw<double>();
    s.ColWidth[j] = in.Raw<int32_t>();
    s.VarSign[j] = kSigns[in.Below(2)];
    for (int32_t i = 0; i < s.ConsCount; ++i) s.CoefMatrix[j][i] = in.Raw<double>();
  }
  for (int32_t i = 0; i < s.ConsCount; ++i) {
    s.RhsVec[i] = in.Raw<double>();
    s.ConsType[i] = kRelations[in.Below(3)];
  }

  // Kinds: most inputs stay linear programs; the others get an integer
  // outcome whose fields are consistent, as the solver leaves them.
  const bool integer = (in.Byte() & 3) == 0;
  if (integer) {
    s.VarKinds.assign(static_cast<size_t>(s.VarCount), tarnel::VarKind::kContinuous);
    for (int32_t j = 0; j < s.VarCount; ++j)
      s.VarKinds[j] = static_cast<tarnel::VarKind>(in.Below(3));
    s.VarKinds[in.Below(s.VarCount)] = tarnel::VarKind::kInteger;
    tarnel::IntegerResult& r = s.Integer;
    r.Status = static_cast<tarnel::IntegerStatus>(in.Below(7));
    r.Stop = r.Status == tarnel::IntegerStatus::kStopped
                 ? static_cast<tarnel::StopReason>(1 + in.Below(3))
                 : tarnel::StopReason::kNone;
    r.HasIncumbent = r.Status == tarnel::IntegerStatus::kUniqueOptimum ||
                     r.Status == tarnel::IntegerStatus::kManyOptima ||
                     r.Status == tarnel::IntegerStatus::kUnbounded ||
                     (r.Status == tarnel::IntegerStatus::kStopped && (in.Byte() & 1));
    r.Relaxation = static_cast<tarnel::RelaxationState>(in.Below(4));
    r.ObjValue = in.Raw<double>();
    r.Bound = in.Raw<double>();
    r.RelaxValue = in.Raw<double>();
    r.Nodes = in.Raw<int64_t>() & 0x7fffffffffffffff;
    if (r.Status == tarnel::IntegerStatus::kManyOptima) {
      for (int32_t j = 0; j < s.VarCount; ++j) r.SecondPoint.push_back(in.Raw<double>());
    }
  }

  const std::vector<uint8_t> image = tarnel::EncodeModel(s, outcome);
  Check(static_cast<int64_t>(image.size()) ==
            tarnel::ModelFileSize(s.VarCount, s.ConsCount) +
                (integer ? tarnel::IntegerBlockSize(s.VarCount) : 0),
        "image length");
  if (integer) {
    // The main block claims no result; the rest is the integer block's.
    outcome.SolveState = tarnel::kNotSolved;
    outcome.ObjValue = 0.0;
  }
  ModelStore back;
  tarnel::SolveOutcome back_outcome;
  Check(tarnel::DecodeModel(image, back, back_outcome), "a written image does not read");

  Check(back.VarCount == s.VarCount && back.ConsCount == s.ConsCount && back.OptType == s.OptType,
        "header integers");
  Check(back_outcome.IsMin == outcome.IsMin && back_outcome.AnyNonNeg == outcome.AnyNonNeg &&
            back_outcome.AnyFree == outcome.AnyFree &&
            back_outcome.SolveState == outcome.SolveState,
        "flag bytes");
  Check(std::memcmp(&back_outcome.ObjValue, &outcome.ObjValue, sizeof(double)) == 0,
        "ObjValue bits");
  Check(SameDoubles(back.CostVec, s.CostVec) && SameDoubles(back.RhsVec, s.RhsVec) &&
            SameDoubles(back.Solution, s.Solution),
        "vector bits");
  Check(back.CoefMatrix.size() == s.CoefMatrix.size(), "coefficient columns");
  for (size_t j = 0; j < s.CoefMatrix.size(); ++j) {
    Check(SameDoubles(back.CoefMatrix[j], s.CoefMatrix[j]), "coefficient bits");
  }
  Check(back.ColWidth == s.ColWidth, "column widths");
  Check(back.VarKinds == s.VarKinds, "variable kinds");
  if (integer) {
    const tarnel::IntegerResult& a = back.Integer;
    const tarnel::IntegerResult& b = s.Integer;
    Check(a.Status == b.Status && a.Stop == b.Stop && a.HasIncumbent == b.HasIncumbent &&
              a.Relaxation == b.Relaxation && a.Nodes == b.Nodes &&
              std::memcmp(&a.ObjValue, &b.ObjValue, sizeof(double)) == 0 &&
              std::memcmp(&a.Bound, &b.Bound, sizeof(double)) == 0 &&
              std::memcmp(&a.RelaxValue, &b.RelaxValue, sizeof(double)) == 0 &&
              SameDoubles(a.SecondPoint, b.SecondPoint),
          "integer outcome");
  }
  Check(back.VarSign == s.VarSign, "signs");
  Check(back.ConsType == s.ConsType, "relations");
  // And the image of what was read is the image that was written.
  Check(tarnel::EncodeModel(back, back_outcome) == image, "second image differs");
  return 0;
}
