// The exact texts written for a small model, and the exports refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/interchange/InterchangeFiles.h"
#include "core/interchange/ModelExport.h"
#include "core/solver/LpFixture.h"

namespace tarnel {
namespace {

using testing::Lp;
using testing::MakeStore;

// max 3 x1 - 0.1 x2, x2 free; x1 + 2 x2 <= 4; 0 x1 + 0 x2 = -0; -x1 >= -1e-7.
ModelStore Small(int opt_type) {
  return MakeStore(Lp{.OptType = opt_type,
                      .Cost = {3, -0.1},
                      .Signs = {">=0", "无约束"},
                      .A = {{1, 2}, {0, 0}, {-1, 0}},
                      .Rel = {"<=", "=", ">="},
                      .Rhs = {4, -0.0, -1e-7}});
}

TEST(ExportTest, CplexLpText) {
  // The all-zero row still gets a term, + 0 X1, while zero coefficients elsewhere are skipped, as
  // in C3. Only X2 needs a bound line, because the LP format takes variables as non-negative by
  // default.
  EXPECT_EQ(CplexLpText(Small(0)),
            "\\ Tarnel: 2 variables, 3 constraints\n"
            "Maximize\n"
            " obj: + 3 X1 - 0.1 X2\n"
            "Subject To\n"
            " C1: + 1 X1 + 2 X2 <= 4\n"
            " C2: + 0 X1 = - 0\n"
            " C3: - 1 X1 >= - 1e-07\n"
            "Bounds\n"
            " X2 free\n"
            "End\n");
  EXPECT_NE(CplexLpText(Small(1)).find("\nMinimize\n"), std::string::npos);
}

TEST(ExportTest, FreeMpsText) {
  // The all-zero C2 has no COLUMNS entry, so only its ROWS and RHS lines keep it, the latter with
  // the sign of -0. Signs join the number here, where the LP text puts a space between.
  EXPECT_EQ(FreeMpsText(Small(0)),
            "* Tarnel: 2 variables, 3 constraints\n"
            "NAME TARNEL\n"
            "OBJSENSE\n"
            "    MAX\n"
            "ROWS\n"
            " N OBJ\n"
            " L C1\n"
            " E C2\n"
            " G C3\n"
            "COLUMNS\n"
            " X1 OBJ 3\n"
            " X1 C1 1\n"
            " X1 C3 -1\n"
            " X2 OBJ -0.1\n"
            " X2 C1 2\n"
            "RHS\n"
            " RHS C1 4\n"
            " RHS C2 -0\n"
            " RHS C3 -1e-07\n"
            "BOUNDS\n"
            " FR BND X2\n"
            "ENDATA\n");
  // A minimisation is MPS's default: no OBJSENSE section.
  EXPECT_EQ(FreeMpsText(Small(1)).find("OBJSENSE"), std::string::npos);
}

TEST(ExportTest, RefusedWithoutWriting) {
  const testing::ScratchDir dir;
  const std::string path = dir.File("m.lp");
  ModelStore with_nan = Small(0);
  // Indexed by variable, then row: the coefficient of x2 in the third row.
  with_nan.CoefMatrix[1][2] = std::numeric_limits<double>::quiet_NaN();
  ModelStore with_inf = Small(0);
  with_inf.RhsVec[0] = -std::numeric_limits<double>::infinity();
  for (const ModelStore& store : {ModelStore{}, with_nan, with_inf}) {
    const ExportResult result = ExportModel(path, ModelFileKind::kCplexLp, store);
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Reason.empty());
    // The three stores share one path, so a file left by one refusal would also fail the next.
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

TEST(ExportTest, FailedWriteKeepsTheOldFile) {
  const testing::ScratchDir dir;
  const std::string old_text = "old contents\n";
  const std::string path = dir.Write("m.mps", old_text);
  EXPECT_EQ(ExportModel(dir.File("no/such/dir/m.mps"), ModelFileKind::kFreeMps, Small(1)).Reason,
            "文件保存失败");
  // Without write permission on the directory, no file can be created or renamed in it, though
  // m.mps itself may still be writable. The export must therefore fail rather than write in place
  // over the old text.
  std::filesystem::permissions(
      dir.File(""), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const ExportResult result = ExportModel(path, ModelFileKind::kFreeMps, Small(1));
  // Restored before the checks, since entries of a read-only directory cannot be deleted.
  std::filesystem::permissions(dir.File(""), std::filesystem::perms::owner_all);
  // Root ignores permission bits, so the write would not be stopped.
  if (geteuid() != 0) {
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(testing::ReadAll(path), old_text);
  }
}

}  // namespace
}  // namespace tarnel
