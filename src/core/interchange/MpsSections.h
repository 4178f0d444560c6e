// The sections of a free MPS file that GLPK's reader does not know: OBJSENSE
// (the direction, as CPLEX and HiGHS write it) and OBJNAME (the objective
// row's name). They are read here and hidden from GLPK.
//
// A section starts at an indicator line (the first character neither blank
// nor "*") and runs to the next one; comment lines ("*" first) and blank
// lines in it are skipped. The direction is one word, MAX, MAXIMIZE, MIN or
// MINIMIZE in any letter case, on a line of its own in the section or after
// OBJSENSE on the indicator line ("OBJSENSE MAX", as free MPS writes it).
// OBJNAME gives one name, which must be the first "N" row of ROWS: GLPK
// takes that row as the objective.
#pragma once

#include <optional>
#include <string>

namespace tarnel {

struct MpsSections {
  // The direction OBJSENSE gives (true: maximise); nothing when the file has
  // no OBJSENSE section.
  std::optional<bool> Maximise;
  // Empty, or why the file is refused, in Chinese and naming the line: an
  // unknown word, a second direction, a section with no word, an OBJNAME
  // that is not the first N row.
  std::string Refusal;
};

// Reads the sections out of text and turns each of their lines into a
// comment line ("*"), so that GLPK's line numbers still match the file.
[[nodiscard]] MpsSections TakeMpsSections(std::string& text);

}  // namespace tarnel
