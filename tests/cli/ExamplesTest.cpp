// The committed example files are exactly what their table generates.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "CliRunner.h"
#include "ExampleModels.h"
#include "ModelFileTestData.h"
#include "core/files/ModelFile.h"

namespace tarnel {
namespace {

namespace fs = std::filesystem;

// Compares the .lpd files on disk byte for byte with what EncodeModel makes of the ExampleModels
// table, and the tiny one also with WorkedExampleBytes. A change to the table or the encoding
// therefore needs the files regenerated.
const fs::path kExamples = fs::path(TARNEL_SOURCE_DIR) / "examples";

std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(ExamplesTest, CommittedFilesMatchTheirTable) {
  std::set<std::string> listed;
  for (const examples::ExampleModel& example : examples::ExampleModels()) {
    listed.insert(example.FileName);
    EXPECT_EQ(testing::ReadText(kExamples / example.FileName),
              AsText(EncodeModel(example.Store, example.Outcome)))
        << example.FileName << " is stale: regenerate it with tarnel-make-examples";
  }
  std::set<std::string> on_disk;
  for (const auto& entry : fs::directory_iterator(kExamples)) {
    if (entry.path().extension() == ".lpd") on_disk.insert(entry.path().filename().string());
  }
  // Equal sets catch an .lpd file that no table entry produces, which the loop over the table
  // would not see.
  EXPECT_EQ(on_disk, listed);
}

TEST(ExamplesTest, TinyExampleIsTheSixtyEightByteFile) {
  EXPECT_EQ(testing::ReadText(kExamples / "tiny-68.lpd"), AsText(testing::WorkedExampleBytes()));
}

}  // namespace
}  // namespace tarnel
