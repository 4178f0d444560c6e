// Writes the example models of ExampleModels.h into a directory:
//   tarnel-make-examples examples
#include <cstdio>
#include <string>

#include "ExampleModels.h"
#include "core/files/ModelFile.h"

// Tries to write each example model in turn and exits with 0 when all writes succeed, 1 when any
// fails, or 2 on wrong usage.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tarnel-make-examples DIRECTORY\n");
    return 2;
  }
  int status = 0;
  for (const tarnel::examples::ExampleModel& example : tarnel::examples::ExampleModels()) {
    std::string path = std::string(argv[1]) + "/" + example.FileName;
    if (!tarnel::WriteModelFile(path, example.Store, example.Outcome)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      // The loop goes on after a failure, so later models are still tried and no later success
      // resets the status.
      status = 1;
    }
  }
  return status;
}
