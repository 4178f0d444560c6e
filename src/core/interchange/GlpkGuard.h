// Running one GLPK call so that GLPK can neither print nor end the program.
//
// GLPK writes its messages to the terminal and, on an internal error, calls
// abort(). The guard routes every message into a string (nothing reaches
// stdout or stderr) and installs an error hook that jumps back out of GLPK;
// GLPK's environment is then freed, which frees every problem object of this
// thread, so the caller must not touch any object it created inside the call.
// GLPK keeps its environment per thread; the guard works on the calling
// thread's.
#pragma once

#include <string>

namespace tarnel {

enum class GlpkRun {
  kDone,   // the call returned; its own result is in the context
  kFatal,  // GLPK stopped on an internal error; its environment was freed
};

// Calls call(context) with GLPK's output appended to captured and its
// internal errors caught. call must not hold C++ objects with destructors on
// its own frame (the jump out of GLPK skips that frame).
[[nodiscard]] GlpkRun RunGlpkGuarded(void (*call)(void* context), void* context,
                                     std::string& captured);

}  // namespace tarnel
