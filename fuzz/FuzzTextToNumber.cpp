// TextToNumber and TextToDouble against the independent grammar: the same
// texts accepted, the same values (strtold on the normal form, correctly
// rounded like the reader), the floating-point flags left as found, and
// NumberToText's texts read back within their 15 digits.
//
// Input: one byte choosing the decimal separator, then the text. When the
// text is at least 8 bytes long its first 8 bytes also serve as a double for
// the write-and-read-back check.
#include <locale.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "NumberGrammar.h"
#include "core/text/NumberText.h"

namespace {

using tarnel::ConversionError;
using tarnel::NumberFormat;
using tarnel::fuzz::Check;

constexpr std::string_view kSeparators[] = {".", ",", "\xEF\xBC\x8C" /* "，" */};

long double StrtoldC(const std::string& text) {
  const locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  Check(c != static_cast<locale_t>(nullptr), "C locale");
  const long double value = strtold_l(text.c_str(), nullptr, c);
  freelocale(c);
  return value;
}

bool SameBits(long double a, long double b) {
  // Compare the 80 significant bits only (the rest of the object is padding).
  return std::memcmp(&a, &b, 10) == 0;
}

void CheckReader(std::string_view text, const NumberFormat& format) {
  const auto expected = tarnel::fuzz::AcceptDecimal(text, format.DecimalSeparator);
  long double expected_value = 0.0L;
  bool expected_ok = expected.has_value();
  if (expected_ok) {
    const long double magnitude = StrtoldC(expected->Normal);
    expected_ok = !std::isinf(magnitude);
    expected_value = expected->Negative ? -magnitude : magnitude;
  }

  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_INEXACT | FE_DIVBYZERO);
  bool ok = true;
  long double value = 0.0L;
  try {
    value = tarnel::TextToNumber(text, format);
  } catch (const ConversionError&) {
    ok = false;
  }
  Check(std::fetestexcept(FE_ALL_EXCEPT) == (FE_INEXACT | FE_DIVBYZERO),
        "TextToNumber changed the floating-point flags");
  Check(ok == expected_ok, ok ? "TextToNumber accepted a text outside the grammar"
                              : "TextToNumber rejected a text of the grammar");
  if (!ok) return;
  Check(SameBits(value, expected_value), "TextToNumber value differs from strtold");

  // TextToDouble: the same text, rounded to binary64; refused when that
  // rounding would overflow.
  const volatile double rounded = static_cast<double>(expected_value);
  const bool fits = !std::isinf(rounded);
  std::feclearexcept(FE_ALL_EXCEPT);
  bool double_ok = true;
  double d = 0.0;
  try {
    d = tarnel::TextToDouble(text, format);
  } catch (const ConversionError&) {
    double_ok = false;
  }
  Check(std::fetestexcept(FE_ALL_EXCEPT) == 0, "TextToDouble left floating-point flags");
  Check(double_ok == fits, "TextToDouble range decision");
  if (double_ok)
    Check(std::bit_cast<uint64_t>(d) == std::bit_cast<uint64_t>(+rounded), "TextToDouble value");
}

// Every finite double written by NumberToText reads back within half a unit
// of its 15th significant digit, plus half a unit of the 18th: the digits are
// rounded twice (to 18, then to 15), so ...249983 becomes ...2500 and then
// rounds up.
void CheckWriteAndReadBack(double x, const NumberFormat& format) {
  const std::string text = tarnel::NumberToText(x, format);
  if (!std::isfinite(x)) {
    const bool rejected = [&] {
      try {
        (void)tarnel::TextToNumber(text, format);
        return false;
      } catch (const ConversionError&) {
        return true;
      }
    }();
    Check(rejected, "INF/NAN text was accepted");
    return;
  }
  long double back = 0.0L;
  try {
    back = tarnel::TextToNumber(text, format);
  } catch (const ConversionError&) {
    Check(false, "NumberToText wrote a text TextToNumber rejects");
  }
  const long double error = std::fabs(back - static_cast<long double>(x));
  const long double limit =
      std::fmax(5.0051e-15L * std::fabs(static_cast<long double>(x)),
                static_cast<long double>(std::numeric_limits<double>::denorm_min()));
  Check(error <= limit, "NumberToText text does not read back within 15 digits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  NumberFormat format;
  format.DecimalSeparator = std::string(kSeparators[data[0] % 3]);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  CheckReader(text, format);
  if (text.size() >= 8) {
    double x;
    std::memcpy(&x, text.data(), sizeof x);
    CheckWriteAndReadBack(x, format);
  }
  return 0;
}
