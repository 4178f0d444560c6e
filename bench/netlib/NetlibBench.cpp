// tarnel-bench-netlib DIR [--float-only] [--reference-seconds S]: the
// program's solve on real LPs (the netlib collection, see README.md beside
// this file).
//
// Every DIR/*.mps and DIR/*.mps.gz, in name order, is read with the program's
// own MPS import (bounds and ranges become constraints); a model that does
// not fit 1000 x 1000 after that is listed as skipped. Each other model is
// solved three times, each from the zeros of a fresh commit:
//   float      Solve alone: outcome, pivots, time;
//   program    SolveWithExactFallback, as the desktop program and tarnel-cli
//              solve: whether the exact path ran (the float outcome says
//              so) and answered, when it started (the user's wait until
//              then: the rules up to their first marked pivot, timed in a
//              run of their own), how long it took, the whole solve's time (a refusal
//              includes the rules run again to their end), the final
//              outcome and objective;
//   reference  GLPK's exact simplex (rational arithmetic, started from the
//              basis of its own floating-point simplex, no presolve) on the
//              same converted model.
// The verdict: "right" when the program answered with the reference's class
// and, for an optimum, an objective within 1e-9 relative of the reference's
// and a solution that meets every row and sign; "refused" when it ended "not
// solved"; "wrong" otherwise. A reference that ran out of time is GLPK's
// floating-point answer and is marked "~". Exit status 1 when any answer is
// wrong. --float-only prints the float columns alone; --reference-seconds
// limits GLPK's exact simplex (default 120 s).
#include <glpk.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "GlpkModel.h"
#include "GzText.h"
#include "Referee.h"
#include "core/exact/ExactFallback.h"
#include "core/interchange/ModelImport.h"
#include "core/interchange/ScratchCopy.h"
#include "core/solver/Solve.h"

namespace {

using namespace tarnel;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The model's name: the file name without ".mps" or ".mps.gz".
std::string ModelName(const std::filesystem::path& path) {
  std::string name = path.filename().string();
  for (const char* tail : {".gz", ".mps", ".MPS"}) {
    const size_t length = std::strlen(tail);
    if (name.size() > length && name.compare(name.size() - length, length, tail) == 0) {
      name.resize(name.size() - length);
    }
  }
  return name;
}

bool IsModelFile(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  auto ends = [&](const char* tail) {
    const size_t length = std::strlen(tail);
    return name.size() > length && name.compare(name.size() - length, length, tail) == 0;
  };
  return ends(".mps") || ends(".mps.gz") || ends(".MPS");
}

std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    if (at > start) tokens.push_back(line.substr(start, at - start));
  }
  return tokens;
}

// The fields of a fixed-MPS data line by column (2-3, 5-12, 15-22, 25-36,
// 40-47, 50-61), blanks inside a name turned into '_', blank fields kept
// empty.
std::vector<std::string> FixedFields(const std::string& line) {
  static constexpr int kStart[] = {1, 4, 14, 24, 39, 49};
  static constexpr int kWidth[] = {2, 8, 8, 12, 8, 12};
  std::vector<std::string> fields;
  for (int f = 0; f < 6; ++f) {
    std::string field =
        line.size() > static_cast<size_t>(kStart[f]) ? line.substr(kStart[f], kWidth[f]) : "";
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.pop_back();
    const bool name = f == 1 || f == 2 || f == 4;
    for (char& c : field) {
      if (c == ' ') c = name ? '_' : c;
    }
    if (!name) field = Tokens(field).empty() ? "" : Tokens(field)[0];
    fields.push_back(field);
  }
  return fields;
}

// The netlib files are fixed MPS, which may leave the name of the RHS, RANGES
// or BOUNDS vector blank and may put blanks inside names; free MPS, the form
// the import reads, allows neither. The text is rewritten line by line: split
// into blank-separated tokens, or with by_column by the columns of fixed MPS
// (for names with blanks); a missing vector name becomes "RHS", "RNG" or
// "BND", and right-hand sides of objective (N) rows are dropped, as the model
// form has no objective constant (DroppedConstant tells). Every number keeps
// its text, so every double stays the same.
struct FreeText {
  std::string Text;
  bool DroppedConstant = false;
};

FreeText FreeMpsText(const std::string& fixed, bool by_column) {
  FreeText out;
  std::vector<std::string> objective_rows;
  std::string section;
  size_t start = 0;
  while (start < fixed.size()) {
    size_t end = fixed.find('\n', start);
    if (end == std::string::npos) end = fixed.size();
    std::string line = fixed.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '*') continue;
    if (line[0] != ' ' && line[0] != '\t') {
      const std::vector<std::string> head = Tokens(line);
      section = head.empty() ? "" : head[0];
      out.Text += (section == "NAME" ? std::string("NAME") : line) + "\n";
      continue;
    }
    std::vector<std::string> t;
    if (by_column) {
      const std::vector<std::string> f = FixedFields(line);
      std::string set = f[1];
      if (section == "RHS" && set.empty()) set = "RHS";
      if (section == "RANGES" && set.empty()) set = "RNG";
      if (section == "BOUNDS" && set.empty()) set = "BND";
      for (const std::string& field : {f[0], set, f[2], f[3], f[4], f[5]}) {
        if (!field.empty()) t.push_back(field);
      }
    } else {
      t = Tokens(line);
      if (section == "RHS" || section == "RANGES") {
        if (t.size() % 2 == 0) t.insert(t.begin(), section == "RHS" ? "RHS" : "RNG");
      } else if (section == "BOUNDS" && !t.empty()) {
        const std::string& type = t[0];
        const bool valued = !(type == "FR" || type == "MI" || type == "PL" || type == "BV");
        if (t.size() == (valued ? 3u : 2u)) t.insert(t.begin() + 1, "BND");
      }
    }
    if (t.empty()) continue;
    if (section == "ROWS" && t.size() == 2 && t[0] == "N") objective_rows.push_back(t[1]);
    if (section == "RHS") {
      std::vector<std::string> kept{t[0]};
      for (size_t i = 1; i + 1 < t.size(); i += 2) {
        if (std::find(objective_rows.begin(), objective_rows.end(), t[i]) != objective_rows.end()) {
          out.DroppedConstant = out.DroppedConstant || std::strtod(t[i + 1].c_str(), nullptr) != 0;
          continue;
        }
        kept.push_back(t[i]);
        kept.push_back(t[i + 1]);
      }
      if (kept.size() == 1) continue;
      t = kept;
    }
    std::string joined;
    for (const std::string& token : t) joined += " " + token;
    out.Text += joined + "\n";
  }
  return out;
}

const char* OutcomeName(OutcomeCode state) {
  switch (state) {
    case kUniqueOptimum:
      return "unique";
    case kManyOptima:
      return "many";
    case kUnbounded:
      return "unbounded";
    case kInfeasible:
      return "infeasible";
    default:
      return "not solved";
  }
}

const char* MessageName(SolveMessage message) {
  switch (message) {
    case SolveMessage::kTooManyIterations:
      return "pivot cap";
    case SolveMessage::kUnreliable:
      return "unreliable";
    case SolveMessage::kNumericOverflow:
      return "overflow";
    case SolveMessage::kSinglePoint:
      return "single point";
    case SolveMessage::kCancelled:
      return "cancelled";
    case SolveMessage::kExactAnswer:
      return "exact";
    case SolveMessage::kNotRepresentable:
      return "not representable";
    case SolveMessage::kExactTimedOut:
      return "exact timed out";
    case SolveMessage::kNone:
      break;
  }
  return "";
}

bool Refusal(SolveMessage message) {
  return message == SolveMessage::kUnreliable || message == SolveMessage::kTooManyIterations ||
         message == SolveMessage::kNumericOverflow || message == SolveMessage::kExactTimedOut ||
         message == SolveMessage::kNotRepresentable;
}

// The objective as the model states it.
double StatedObjective(const SolverState& state) {
  return state.IsMin ? -state.ObjValue : state.ObjValue;
}

struct Reference {
  testing::OutcomeClass Class = testing::OutcomeClass::kOptimum;
  double Objective = 0.0;
  bool Exact = false;
  bool Failed = false;
  double Seconds = 0.0;
};

testing::OutcomeClass ClassOfGlpk(int status) {
  return status == GLP_NOFEAS || status == GLP_INFEAS ? testing::OutcomeClass::kInfeasible
         : status == GLP_UNBND                        ? testing::OutcomeClass::kUnbounded
                                                      : testing::OutcomeClass::kOptimum;
}

Reference SolveReference(const ModelStore& model, int seconds) {
  Reference ref;
  const auto start = Clock::now();
  const testing::GlpkProblem lp = testing::LoadIntoGlpk(model);
  glp_prob* p = lp.get();
  glp_smcp parm;
  glp_init_smcp(&parm);
  parm.msg_lev = GLP_MSG_OFF;
  parm.presolve = GLP_OFF;
  const bool floating = glp_simplex(p, &parm) == 0;
  if (!floating) glp_std_basis(p);
  ref.Class = ClassOfGlpk(glp_get_status(p));
  ref.Objective = glp_get_obj_val(p);
  parm.tm_lim = seconds * 1000;
  const int exact = glp_exact(p, &parm);
  if (exact == 0) {
    ref.Exact = true;
    ref.Class = ClassOfGlpk(glp_get_status(p));
    ref.Objective = glp_get_obj_val(p);
  } else {
    ref.Failed = !floating;
  }
  ref.Seconds = Seconds(Clock::now() - start);
  return ref;
}

testing::OutcomeClass ClassOf(OutcomeCode state) {
  return state == kUnbounded    ? testing::OutcomeClass::kUnbounded
         : state == kInfeasible ? testing::OutcomeClass::kInfeasible
                                : testing::OutcomeClass::kOptimum;
}

struct Totals {
  int Models = 0, Skipped = 0, Right = 0, Wrong = 0, Refused = 0, FloatAnswers = 0,
      ExactAnswers = 0;
  double FloatSeconds = 0.0, ProgramSeconds = 0.0;
};

void PrintHeader() {
  std::printf("%-10s %11s | %-22s %6s %8s | %-7s %8s %8s %8s | %-10s %-22s | %-22s %7s | %s\n",
              "model", "n x m", "float outcome", "pivots", "time s", "exact", "start s", "time s",
              "total s", "final", "objective", "reference", "time s", "verdict");
}

struct Options {
  int ReferenceSeconds = 120;
  bool FloatOnly = false;
};

void RunModel(const std::filesystem::path& file, const Options& options, Totals& totals) {
  std::string name = ModelName(file);
  std::string text;
  if (!ReadModelText(file.string(), text)) {
    std::printf("%-10s skipped: cannot read %s\n", name.c_str(), file.c_str());
    ++totals.Skipped;
    return;
  }
  // Blank-separated first; by column when that cannot be read (names with
  // blanks).
  ImportResult imported;
  bool dropped_constant = false;
  for (const bool by_column : {false, true}) {
    const FreeText free = FreeMpsText(text, by_column);
    const ScratchCopy scratch(free.Text, "netlib", ".mps");
    if (scratch.Path().empty()) {
      std::printf("%-10s skipped: cannot write a scratch file\n", name.c_str());
      ++totals.Skipped;
      return;
    }
    imported = ImportModel(scratch.Path(), ModelFileKind::kFreeMps);
    dropped_constant = free.DroppedConstant;
    const bool too_big = imported.Reason.find("超过 1000") != std::string::npos;
    if (imported.Ok || too_big) break;
  }
  if (dropped_constant) name += "*";
  if (!imported.Ok) {
    std::printf("%-10s skipped: %s\n", name.c_str(), imported.Reason.c_str());
    ++totals.Skipped;
    return;
  }
  const ModelStore& model = imported.Store;
  ++totals.Models;
  char size[32];
  std::snprintf(size, sizeof size, "%dx%d", model.VarCount, model.ConsCount);

  // The floating-point rules alone.
  ModelStore floating = model;
  SolverState floating_state;
  const auto float_start = Clock::now();
  const SolveMessage float_message = Solve(floating, floating_state);
  const double float_seconds = Seconds(Clock::now() - float_start);
  totals.FloatSeconds += float_seconds;
  const bool residue =
      float_message == SolveMessage::kNone && HasResidueReducedCost(floating, floating_state);
  char float_text[64];
  const bool float_refused = Refusal(float_message) || float_message == SolveMessage::kSinglePoint;
  std::snprintf(float_text, sizeof float_text, "%s%s",
                float_refused ? MessageName(float_message) : OutcomeName(floating_state.SolveState),
                residue ? " +residue" : "");

  if (options.FloatOnly) {
    std::printf("%-10s %11s | %-22s %6d %8.3f\n", name.c_str(), size, float_text,
                floating_state.PivotCount, float_seconds);
    std::fflush(stdout);
    return;
  }

  // The program's solve; the exact path's time is taken from the moment its
  // progress flag goes up.
  ModelStore program = model;
  SolverState state;
  SolveProgress progress;
  std::atomic<bool> done{false};
  SolveMessage message = SolveMessage::kNone;
  const auto start = Clock::now();
  // The exact LP helper as built beside tarnel-cli (the bench itself has
  // none beside it).
  ExactHelperOptions helper;
  helper.Path = TARNEL_EXACT_HELPER;
  std::thread worker([&] {
    message = SolveWithExactFallback(program, state, &progress, {.Helper = helper});
    done.store(true);
  });
  Clock::time_point exact_start = start;
  Clock::time_point exact_end = start;
  bool exact_seen = false;
  bool exact_over = false;
  while (!done.load()) {
    const bool exact_now = progress.Exact.load();
    if (!exact_seen && exact_now) {
      exact_start = Clock::now();
      exact_seen = true;
    }
    if (exact_seen && !exact_over && !exact_now) {
      exact_end = Clock::now();
      exact_over = true;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  worker.join();
  const auto end = Clock::now();
  if (!exact_over) exact_end = end;
  const double program_seconds = Seconds(end - start);
  totals.ProgramSeconds += program_seconds;
  const bool exact_ran = Refusal(float_message) || residue;
  // The user's wait until the exact path starts: the rules as the program's
  // solve runs them first, stopping at the first pivot the guard marks. (An
  // exact path shorter than the polling interval shows as 0.)
  double wait_seconds = 0.0;
  if (exact_ran) {
    ModelStore first = model;
    SolverState first_state;
    const auto first_start = Clock::now();
    (void)Solve(first, first_state, {.Stop = SolveStop::kAtFirstDoubt});
    wait_seconds = Seconds(Clock::now() - first_start);
  }
  const double exact_seconds = exact_seen ? Seconds(exact_end - exact_start) : 0.0;

  const Reference ref = SolveReference(model, options.ReferenceSeconds);
  char ref_text[64];
  if (ref.Failed) {
    std::snprintf(ref_text, sizeof ref_text, "GLPK failed");
  } else if (ref.Class == testing::OutcomeClass::kOptimum) {
    std::snprintf(ref_text, sizeof ref_text, "%s%.15g", ref.Exact ? "" : "~", ref.Objective);
  } else {
    std::snprintf(ref_text, sizeof ref_text, "%s%s", ref.Exact ? "" : "~",
                  std::string(testing::ClassName(ref.Class)).c_str());
  }

  std::string verdict;
  char objective[40] = "";
  if (Refusal(message) || message == SolveMessage::kSinglePoint || state.SolveState == kNotSolved) {
    verdict = "refused";
    ++totals.Refused;
  } else {
    if (IsOptimum(state.SolveState)) {
      std::snprintf(objective, sizeof objective, "%.15g", StatedObjective(state));
    }
    std::string fault;
    if (ref.Failed) {
      fault = "no reference";
    } else if (ClassOf(state.SolveState) != ref.Class) {
      fault = "class differs";
    } else if (IsOptimum(state.SolveState)) {
      const double ours = StatedObjective(state);
      if (std::fabs(ours - ref.Objective) > 1e-9 * std::max(1.0, std::fabs(ref.Objective))) {
        fault = "objective differs";
      } else {
        fault = testing::OptimumFault(model, program.Solution, ours);
      }
    }
    if (fault.empty()) {
      verdict = "right";
      ++totals.Right;
      ++(message == SolveMessage::kExactAnswer ? totals.ExactAnswers : totals.FloatAnswers);
    } else {
      verdict = "wrong (" + fault + ")";
      ++totals.Wrong;
    }
  }
  char exact_time[16] = "-";
  char wait_time[16] = "-";
  if (exact_ran) {
    std::snprintf(exact_time, sizeof exact_time, "%.3f", exact_seconds);
    std::snprintf(wait_time, sizeof wait_time, "%.3f", wait_seconds);
  }
  std::printf(
      "%-10s %11s | %-22s %6d %8.3f | %-7s %8s %8s %8.3f | %-10s %-22s | %-22s %7.2f | %s\n",
      name.c_str(), size, float_text, floating_state.PivotCount, float_seconds,
      exact_ran ? (message == SolveMessage::kExactAnswer ? "yes" : "gave up") : "no", wait_time,
      exact_time, program_seconds,
      message == SolveMessage::kExactAnswer || !Refusal(message) ? OutcomeName(state.SolveState)
                                                                 : MessageName(message),
      objective, ref_text, ref.Seconds, verdict.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: tarnel-bench-netlib DIR [--float-only] [--reference-seconds S]\n");
    return 2;
  }
  Options options;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--float-only") == 0) {
      options.FloatOnly = true;
    } else if (std::strcmp(argv[i], "--reference-seconds") == 0 && i + 1 < argc) {
      options.ReferenceSeconds = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
  }
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1], error)) {
    if (entry.is_regular_file() && IsModelFile(entry.path())) files.push_back(entry.path());
  }
  if (error) {
    std::fprintf(stderr, "cannot list %s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());
  glp_term_out(GLP_OFF);
  PrintHeader();
  Totals totals;
  for (const auto& file : files) RunModel(file, options, totals);
  std::printf(
      "\n%d models solved (%d skipped): %d right (%d float, %d exact), %d refused, %d wrong; "
      "float solves %.1f s, program solves %.1f s in total\n",
      totals.Models, totals.Skipped, totals.Right, totals.FloatAnswers, totals.ExactAnswers,
      totals.Refused, totals.Wrong, totals.FloatSeconds, totals.ProgramSeconds);
  return totals.Wrong == 0 ? 0 : 1;
}
