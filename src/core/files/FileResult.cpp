/*
 * Builds a failure's reason from an errno value passed in, never reading errno itself.
 */
#include "core/files/FileResult.h"

#include <cstring>

namespace tarnel {

FileResult FileResult::SystemFailure(std::string_view what, int error) {
  std::string reason(what);
  reason += ": ";
  reason += std::strerror(error);
  return Failure(std::move(reason));
}

}  // namespace tarnel
