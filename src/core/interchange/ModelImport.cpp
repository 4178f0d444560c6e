// Reads the file with GLPK inside the guard, then maps GLPK's problem object
// onto the store (see the header for the rules).
#include "core/interchange/ModelImport.h"

#include <glpk.h>

#include <charconv>
#include <cstdio>
#include <optional>

#include "core/files/FileAccess.h"
#include "core/files/ModelFile.h"
#include "core/interchange/GlpkGuard.h"
#include "core/interchange/GlpkMessages.h"
#include "core/interchange/MpsSections.h"
#include "core/interchange/ScratchCopy.h"

namespace tarnel {
namespace {

// What the guarded read hands back; plain data only, as the jump out of GLPK
// skips the frame that fills it.
struct ReadContext {
  const char* Path = nullptr;
  bool Lp = true;
  glp_prob* Problem = nullptr;
  int Result = -1;
};

void ReadCall(void* context) {
  auto* read = static_cast<ReadContext*>(context);
  read->Problem = glp_create_prob();
  if (read->Lp) {
    glp_cpxcp parm;
    glp_init_cpxcp(&parm);
    read->Result = glp_read_lp(read->Problem, &parm, read->Path);
  } else {
    glp_mpscp parm;
    glp_init_mpscp(&parm);
    // GLPK's default turns magnitudes below 1e-12 into 0; keep every value.
    parm.tol_mps = 0.0;
    read->Result = glp_read_mps(read->Problem, GLP_MPS_FILE, &parm, read->Path);
  }
}

std::string NumberText(double value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string Quoted(const char* name) { return "“" + std::string(name ? name : "") + "”"; }

// A letter and a number. (Built with append: gcc 12 warns wrongly about
// "X" + std::to_string(...).)
std::string Name(char letter, size_t number) {
  std::string name(1, letter);
  name.append(std::to_string(number));
  return name;
}
std::string VarName(int j) { return Name('X', static_cast<size_t>(j)); }
// Constraints are named as the wizard's grid and the explanations name them
// ("约束4"); "C4" would read as the wizard's objective coefficient C4.
std::string ConsName(size_t i) {
  std::string name("约束");
  name.append(std::to_string(i + 1));
  return name;
}

// One constraint of the store as the mapping builds it: a file row (Row > 0)
// or a column bound (Column > 0, coefficient 1 on that column).
struct Constraint {
  std::string_view Relation;
  double Rhs = 0.0;
  int Row = 0;
  int Column = 0;
};

struct Mapping {
  std::vector<Constraint> Constraints;
  std::vector<std::string> Signs;
  std::vector<VarKind> Kinds;
  std::vector<std::string> Notes;
};

bool IsObjectiveRow(glp_prob* problem, int i) {
  const char* objective = glp_get_obj_name(problem);
  const char* name = glp_get_row_name(problem, i);
  return objective != nullptr && name != nullptr && std::string_view(objective) == name;
}

void MapRows(glp_prob* problem, Mapping& map) {
  const int rows = glp_get_num_rows(problem);
  for (int i = 1; i <= rows; ++i) {
    const double lb = glp_get_row_lb(problem, i);
    const double ub = glp_get_row_ub(problem, i);
    const char* name = glp_get_row_name(problem, i);
    switch (glp_get_row_type(problem, i)) {
      case GLP_FR:
        if (!IsObjectiveRow(problem, i)) {
          map.Notes.push_back("行" + Quoted(name) + "是自由行，不构成约束，已略去");
        }
        break;
      case GLP_LO:
        map.Constraints.push_back({kRelGreaterEqual, lb, i, 0});
        break;
      case GLP_UP:
        map.Constraints.push_back({kRelLessEqual, ub, i, 0});
        break;
      case GLP_FX:
        map.Constraints.push_back({kRelEqual, lb, i, 0});
        break;
      default: {  // GLP_DB: a range row
        const size_t first = map.Constraints.size();
        map.Constraints.push_back({kRelGreaterEqual, lb, i, 0});
        map.Constraints.push_back({kRelLessEqual, ub, i, 0});
        map.Notes.push_back("约束" + Quoted(name) + "有两个界 " + NumberText(lb) + " 和 " +
                            NumberText(ub) + "，拆成" + ConsName(first) + "（>= " + NumberText(lb) +
                            "）和" + ConsName(first + 1) + "（<= " + NumberText(ub) + "）");
        break;
      }
    }
  }
}

void AddBoundRow(Mapping& map, int j, std::string_view relation, double value,
                 const std::string& what) {
  map.Notes.push_back(what + "，另加" + ConsName(map.Constraints.size()) + "：" + VarName(j) + " " +
                      std::string(relation) + " " + NumberText(value));
  map.Constraints.push_back({relation, value, 0, j});
}

void MapColumns(glp_prob* problem, Mapping& map) {
  const int columns = glp_get_num_cols(problem);
  for (int j = 1; j <= columns; ++j) {
    const double lb = glp_get_col_lb(problem, j);
    const double ub = glp_get_col_ub(problem, j);
    const std::string who =
        "变量" + Quoted(glp_get_col_name(problem, j)) + "（" + VarName(j) + "）";
    const int type = glp_get_col_type(problem, j);
    const int kind = glp_get_col_kind(problem, j);
    map.Kinds.push_back(kind == GLP_BV   ? VarKind::kBinary
                        : kind == GLP_IV ? VarKind::kInteger
                                         : VarKind::kContinuous);
    if (kind == GLP_BV) {
      // 0..1 is what binary means: no rows for its bounds.
      map.Signs.emplace_back(kSignNonNeg);
      continue;
    }
    const bool lower_zero = (type == GLP_LO || type == GLP_DB) && lb == 0.0;
    map.Signs.emplace_back(lower_zero ? kSignNonNeg : kSignFree);
    const std::string made_free = lower_zero ? "" : "，改为无约束变量";
    if (type == GLP_FX) {
      AddBoundRow(map, j, kRelEqual, lb, who + "固定为 " + NumberText(lb) + made_free);
      continue;
    }
    if ((type == GLP_LO || type == GLP_DB) && !lower_zero) {
      AddBoundRow(map, j, kRelGreaterEqual, lb, who + "有下界 " + NumberText(lb) + made_free);
    }
    if (type == GLP_UP || type == GLP_DB) {
      AddBoundRow(map, j, kRelLessEqual, ub,
                  who + "有上界 " + NumberText(ub) + (type == GLP_UP ? made_free : ""));
    }
  }
}

// The reasons to refuse a problem GLPK read, before anything is sized.
std::optional<std::string> Refusal(glp_prob* problem, size_t constraint_count) {
  const int columns = glp_get_num_cols(problem);
  if (columns == 0) return std::string("文件中没有变量");
  if (columns > kMaxModelCount) {
    return "变量个数 " + std::to_string(columns) + " 超过 1000";
  }
  if (glp_get_obj_coef(problem, 0) != 0.0) {
    return "目标函数含常数项 " + NumberText(glp_get_obj_coef(problem, 0)) +
           "：本程序的模型没有常数项";
  }
  if (constraint_count == 0) return std::string("文件中没有约束");
  if (constraint_count > static_cast<size_t>(kMaxModelCount)) {
    return "约束个数 " + std::to_string(constraint_count) +
           " 超过 1000（含由变量界和双边约束改写出的约束）";
  }
  return std::nullopt;
}

ImportResult MapProblem(glp_prob* problem, std::optional<int> mps_sense) {
  ImportResult result;
  Mapping map;
  MapRows(problem, map);
  MapColumns(problem, map);
  if (auto refusal = Refusal(problem, map.Constraints.size())) {
    result.Reason = std::move(*refusal);
    return result;
  }
  ModelStore& store = result.Store;
  store.VarCount = glp_get_num_cols(problem);
  store.ConsCount = static_cast<int32_t>(map.Constraints.size());
  const int direction = mps_sense.value_or(glp_get_obj_dir(problem));
  store.OptType = direction == GLP_MAX ? 0 : 1;
  AllocModel(store);
  // A linear program's store keeps no kinds (all continuous).
  if (HasIntegerVariables(map.Kinds)) store.VarKinds = map.Kinds;

  // Where each file row landed (a range row in two places).
  std::vector<std::vector<size_t>> places(static_cast<size_t>(glp_get_num_rows(problem)) + 1);
  for (size_t i = 0; i < map.Constraints.size(); ++i) {
    const Constraint& c = map.Constraints[i];
    store.ConsType[i] = std::string(c.Relation);
    store.RhsVec[i] = c.Rhs;
    if (c.Row > 0) places[static_cast<size_t>(c.Row)].push_back(i);
    if (c.Column > 0) store.CoefMatrix[static_cast<size_t>(c.Column - 1)][i] = 1.0;
  }
  std::vector<int> rows(static_cast<size_t>(glp_get_num_rows(problem)) + 1);
  std::vector<double> values(rows.size());
  for (int j = 1; j <= store.VarCount; ++j) {
    const auto column = static_cast<size_t>(j - 1);
    store.CostVec[column] = glp_get_obj_coef(problem, j);
    store.VarSign[column] = map.Signs[column];
    const int length = glp_get_mat_col(problem, j, rows.data(), values.data());
    for (int k = 1; k <= length; ++k) {
      for (const size_t i : places[static_cast<size_t>(rows[k])]) {
        store.CoefMatrix[column][i] = values[static_cast<size_t>(k)];
      }
    }
  }
  result.Notes = std::move(map.Notes);
  result.Ok = true;
  return result;
}

}  // namespace

ImportResult ImportModel(const std::string& path, ModelFileKind kind) {
  ImportResult failed;
  // The file is read once, here, and GLPK reads that text: a named pipe, a
  // device or a directory is refused without blocking, and what GLPK reads
  // is what was checked.
  std::string text;
  const FileResult file = ReadWholeFile(path, text);
  if (!file) {
    failed.Reason = file.Reason() == kNotRegularFile ? "无法读取该文件：它不是普通文件"
                                                     : "无法打开或读取该文件";
    return failed;
  }
  std::optional<int> mps_sense;
  if (kind == ModelFileKind::kFreeMps) {
    const MpsSections sections = TakeMpsSections(text);
    if (!sections.Refusal.empty()) {
      failed.Reason = sections.Refusal;
      return failed;
    }
    if (sections.Maximise) mps_sense = *sections.Maximise ? GLP_MAX : GLP_MIN;
  }
  const ScratchCopy copy(text, kind == ModelFileKind::kFreeMps ? "mps" : "lp");
  if (copy.Path().empty()) {
    failed.Reason = "无法建立读文件所需的临时副本";
    return failed;
  }
  ReadContext read;
  read.Path = copy.Path().c_str();
  read.Lp = kind != ModelFileKind::kFreeMps;

  std::string captured;
  if (RunGlpkGuarded(&ReadCall, &read, captured) == GlpkRun::kFatal) {
    failed.Reason = "文件无法读取：GLPK 内部错误";
    return failed;
  }
  if (read.Result != 0) {
    glp_delete_prob(read.Problem);
    failed.Reason = GlpkReadFailure(captured, read.Path);
    return failed;
  }
  ImportResult result = MapProblem(read.Problem, mps_sense);
  glp_delete_prob(read.Problem);
  return result;
}

}  // namespace tarnel
