// Free MPS import on arbitrary bytes (see FuzzImport.h).
#include "FuzzImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tarnel::fuzz::FuzzOneImport(data, size, tarnel::ModelFileKind::kFreeMps);
  return 0;
}
