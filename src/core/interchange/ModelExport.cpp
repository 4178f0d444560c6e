#include "core/interchange/ModelExport.h"

#include <charconv>
#include <cmath>
#include <span>

#include "core/files/FileAccess.h"

namespace tarnel {
namespace {

// Terms per line of a CPLEX LP linear form; only to keep lines readable.
constexpr int kTermsPerLine = 8;

void AppendNumber(std::string& text, double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  text.append(buffer, result.ptr);
}

// A letter and a number from 1. (Built with append: gcc 12 warns wrongly
// about "X" + std::to_string(...).)
std::string Name(char letter, int64_t number) {
  std::string name(1, letter);
  name.append(std::to_string(number));
  return name;
}
std::string Var(int32_t j) { return Name('X', int64_t{j} + 1); }
std::string Cons(int32_t i) { return Name('C', int64_t{i} + 1); }

// " + 3 X1 - 0 X2" style: the sign as its own token, then the magnitude (a
// negative zero is written "- 0", which says the same value).
void AppendTerm(std::string& text, double value, const std::string& name, int& on_line) {
  if (on_line == kTermsPerLine) {
    text += "\n   ";
    on_line = 0;
  }
  text += std::signbit(value) ? " - " : " + ";
  AppendNumber(text, std::fabs(value));
  text += ' ';
  text += name;
  ++on_line;
}

void AppendRelationAndRhs(std::string& text, Relation relation, double rhs) {
  text += relation == Relation::kGreaterEqual ? " >= "
          : relation == Relation::kEqual      ? " = "
                                              : " <= ";
  if (std::signbit(rhs)) text += "- ";
  AppendNumber(text, std::fabs(rhs));
  text += '\n';
}

std::string_view MpsRowType(Relation relation) {
  return relation == Relation::kGreaterEqual ? "G" : relation == Relation::kEqual ? "E" : "L";
}

// A column the bounds section declares free: a "无约束" variable that is not
// binary (binary means 0..1 whatever the sign says).
bool IsFreeColumn(const ModelStore& store, int32_t j) {
  return IsFree(store, j) && KindOf(store, j) != VarKind::kBinary;
}

// "General" or "Binary" and the variables of that kind, when there are any.
void AppendLpKindSection(std::string& text, const ModelStore& store, VarKind kind,
                         std::string_view title) {
  std::string names;
  int on_line = 0;
  for (int32_t j = 0; j < store.VarCount; ++j) {
    if (KindOf(store, j) != kind) continue;
    if (on_line == kTermsPerLine) {
      names += '\n';
      on_line = 0;
    }
    names += ' ' + Var(j);
    ++on_line;
  }
  if (names.empty()) return;
  text += title;
  text += '\n' + names + '\n';
}

}  // namespace

std::string CplexLpText(const ModelStore& store) {
  const int32_t n = store.VarCount;
  const int32_t m = store.ConsCount;
  std::string text =
      "\\ Tarnel: " + std::to_string(n) + " variables, " + std::to_string(m) + " constraints\n";
  text += IsMinimise(store) ? "Minimize\n" : "Maximize\n";
  text += " obj:";
  int on_line = 0;
  for (int32_t j = 0; j < n; ++j) AppendTerm(text, store.CostVec[j], Var(j), on_line);
  text += "\nSubject To\n";
  for (int32_t i = 0; i < m; ++i) {
    text += ' ' + Cons(i) + ':';
    on_line = 0;
    bool any = false;
    for (int32_t j = 0; j < n; ++j) {
      if (store.CoefMatrix[j][i] == 0.0) continue;
      AppendTerm(text, store.CoefMatrix[j][i], Var(j), on_line);
      any = true;
    }
    if (!any) AppendTerm(text, 0.0, Var(0), on_line);
    AppendRelationAndRhs(text, store.ConsType[i], store.RhsVec[i]);
  }
  bool any_free = false;
  for (int32_t j = 0; j < n; ++j) any_free = any_free || IsFreeColumn(store, j);
  if (any_free) {
    text += "Bounds\n";
    for (int32_t j = 0; j < n; ++j) {
      if (IsFreeColumn(store, j)) text += ' ' + Var(j) + " free\n";
    }
  }
  AppendLpKindSection(text, store, VarKind::kInteger, "General");
  AppendLpKindSection(text, store, VarKind::kBinary, "Binary");
  text += "End\n";
  return text;
}

std::string FreeMpsText(const ModelStore& store) {
  const int32_t n = store.VarCount;
  const int32_t m = store.ConsCount;
  std::string text = "* Tarnel: " + std::to_string(n) + " variables, " + std::to_string(m) +
                     " constraints\nNAME TARNEL\n";
  if (!IsMinimise(store)) text += "OBJSENSE\n    MAX\n";
  text += "ROWS\n N OBJ\n";
  for (int32_t i = 0; i < m; ++i) {
    text += ' ';
    text += MpsRowType(store.ConsType[i]);
    text += ' ' + Cons(i) + '\n';
  }
  text += "COLUMNS\n";
  bool in_marker = false;
  int32_t markers = 0;
  for (int32_t j = 0; j < n; ++j) {
    // Integer and binary columns between INTORG and INTEND markers.
    if (IsIntegerKind(KindOf(store, j)) != in_marker) {
      text += ' ' + Name('M', ++markers) +
              (in_marker ? " 'MARKER' 'INTEND'\n" : " 'MARKER' 'INTORG'\n");
      in_marker = !in_marker;
    }
    // The objective entry always, so that every column exists in order.
    text += ' ' + Var(j) + " OBJ ";
    AppendNumber(text, store.CostVec[j]);
    text += '\n';
    for (int32_t i = 0; i < m; ++i) {
      if (store.CoefMatrix[j][i] == 0.0) continue;
      text += ' ' + Var(j) + ' ' + Cons(i) + ' ';
      AppendNumber(text, store.CoefMatrix[j][i]);
      text += '\n';
    }
  }
  if (in_marker) text += ' ' + Name('M', ++markers) + " 'MARKER' 'INTEND'\n";
  text += "RHS\n";
  for (int32_t i = 0; i < m; ++i) {
    // A zero right-hand side is the default; a negative zero is written so
    // that its sign is on record.
    if (store.RhsVec[i] == 0.0 && !std::signbit(store.RhsVec[i])) continue;
    text += " RHS " + Cons(i) + ' ';
    AppendNumber(text, store.RhsVec[i]);
    text += '\n';
  }
  // Free columns; binaries as BV; integer columns with their bounds written
  // out (readers differ on what an integer column without bounds means).
  bool any_bound = false;
  for (int32_t j = 0; j < n; ++j) {
    any_bound = any_bound || IsFree(store, j) || IsIntegerKind(KindOf(store, j));
  }
  if (any_bound) {
    text += "BOUNDS\n";
    for (int32_t j = 0; j < n; ++j) {
      const VarKind kind = KindOf(store, j);
      if (kind == VarKind::kBinary) {
        text += " BV BND " + Var(j) + '\n';
      } else if (IsFree(store, j)) {
        text += " FR BND " + Var(j) + '\n';
      } else if (kind == VarKind::kInteger) {
        text += " PL BND " + Var(j) + '\n';
      }
    }
  }
  text += "ENDATA\n";
  return text;
}

ExportResult ExportModel(const std::string& path, ModelFileKind kind, const ModelStore& store) {
  ExportResult result;
  if (store.VarCount < 1 || store.ConsCount < 1) {
    result.Reason = "没有可导出的模型";
    return result;
  }
  if (!AllFinite(store)) {
    result.Reason = "模型中含有无穷大或非数值，无法写成文本格式";
    return result;
  }
  const std::string text =
      kind == ModelFileKind::kFreeMps ? FreeMpsText(store) : CplexLpText(store);
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const FileResult written =
      ReplaceFileContents(path, std::span<const uint8_t>(bytes, text.size()));
  if (!written) {
    result.Reason = "文件保存失败";
    result.WriteFailure = written.Reason();
    return result;
  }
  result.Ok = true;
  return result;
}

}  // namespace tarnel
