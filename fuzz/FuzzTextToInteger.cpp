// TextToInteger against the independent grammar: never a crash, the same
// texts accepted with the same values, ConversionError for all others.
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "NumberGrammar.h"
#include "core/text/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using tarnel::fuzz::Check;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto expected = tarnel::fuzz::AcceptInteger(text);
  bool ok = true;
  int32_t value = 0;
  try {
    value = tarnel::TextToInteger(text);
  } catch (const tarnel::ConversionError&) {
    ok = false;
  }
  Check(ok == expected.has_value(), ok ? "TextToInteger accepted a text outside the grammar"
                                       : "TextToInteger rejected a text of the grammar");
  if (ok) Check(value == *expected, "TextToInteger value differs");
  return 0;
}
