#include "core/interchange/GlpkGuard.h"

#include <glpk.h>

#include <csetjmp>

namespace tarnel {
namespace {

struct Jump {
  std::jmp_buf Buffer;
};

// Keeps every line GLPK prints; returning non-zero tells GLPK that the text
// was taken care of, so it prints nothing itself.
int Capture(void* info, const char* text) {
  try {
    static_cast<std::string*>(info)->append(text);
  } catch (...) {
    // Out of memory for a message: drop it rather than throw through GLPK.
  }
  return 1;
}

[[noreturn]] void OnGlpkError(void* info) { std::longjmp(static_cast<Jump*>(info)->Buffer, 1); }

void Unhook() {
  glp_error_hook(nullptr, nullptr);
  glp_term_hook(nullptr, nullptr);
}

}  // namespace

GlpkRun RunGlpkGuarded(void (*call)(void* context), void* context, std::string& captured) {
  Jump jump;
  glp_term_out(GLP_ON);
  glp_term_hook(&Capture, &captured);
  glp_error_hook(&OnGlpkError, &jump);
  if (setjmp(jump.Buffer) != 0) {
    // GLPK's state is undefined after its error; freeing the environment is
    // the documented way back (the next GLPK call starts a fresh one).
    glp_free_env();
    return GlpkRun::kFatal;
  }
  call(context);
  Unhook();
  return GlpkRun::kDone;
}

}  // namespace tarnel
