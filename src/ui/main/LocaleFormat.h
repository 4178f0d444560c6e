// The user's regional number settings, read into the number format that the
// report and the wizard use.
#pragma once

#include "core/text/NumberText.h"

namespace tarnel {

// The system locale's decimal symbol; "." when the locale gives none.
void ReadDecimalSeparator(NumberFormat& format);

}  // namespace tarnel
