// The dependency rules of the source tree, checked on every #include in src/:
// each area may include its own headers and those of the areas listed for it
// below, nothing else; the core never includes Qt. The CMake targets link the
// same way (src/core/*/CMakeLists.txt), so a wrong-way include fails here
// even where the headers it reaches happen to compile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tarnel {
namespace {

namespace fs = std::filesystem;

// The forms of the desktop program: the main window and the wizard. They
// open the other windows and hand them what they need (the app state,
// signals); no other part of the ui includes them.
const std::set<std::string>& Forms() {
  static const std::set<std::string> forms = {"ui/main", "ui/wizard"};
  return forms;
}

// The programs built on the forms: the desktop program's main() and the
// icon drawer, which draws the main window's pictures.
const std::set<std::string>& UiPrograms() {
  static const std::set<std::string> programs = {"ui/app", "ui/icons"};
  return programs;
}

// The areas each area may include besides itself. An area is a directory
// under src/core/, src/cli, a directory under src/ui/, or src/ui itself.
// A directory under src/ui/ with no row of its own is a window: it may use
// the whole core and every part of the ui except the forms and the
// programs (WindowIncludes), so a new window folder follows the rule too.
const std::map<std::string, std::set<std::string>>& AllowedIncludes() {
  static const std::map<std::string, std::set<std::string>> table = [] {
    const std::set<std::string> all_core = {
        "core/model",    "core/solver",  "core/files",  "core/text",     "core/exact",
        "core/analysis", "core/explain", "core/steps",  "core/geometry", "core/interchange",
        "core/duality",  "core/integer", "core/bbtree", "core/cuts",
    };
    std::map<std::string, std::set<std::string>> rules = {
        {"core/model", {}},
        {"core/solver", {"core/model"}},
        {"core/files", {"core/model"}},
        {"core/text", {"core/model"}},
        {"core/exact", {"core/model", "core/solver"}},
        {"core/analysis", {"core/model", "core/solver", "core/text"}},
        {"core/explain", {"core/model", "core/solver", "core/exact", "core/text"}},
        {"core/steps", {"core/model", "core/solver", "core/exact", "core/text"}},
        {"core/geometry", {"core/model", "core/exact"}},
        {"core/interchange", {"core/model", "core/files"}},
        {"core/duality", {"core/model", "core/solver", "core/exact", "core/text"}},
        {"core/integer", {"core/model", "core/solver", "core/exact"}},
        {"core/bbtree",
         {"core/model", "core/solver", "core/exact", "core/text", "core/steps", "core/integer"}},
        {"core/cuts", {"core/model", "core/solver", "core/exact", "core/steps"}},
        // The toolkit layer knows nothing of the windows above it; its grids
        // parse pasted blocks with the core's number texts.
        {"ui/platform", {"core/model", "core/text"}},
    };
    // The command-line program uses the whole core, and the graph picture
    // that "plot" shares with the graph window.
    rules["cli"] = all_core;
    rules["cli"].insert("ui/graph");
    // The exact LP helper program reads and writes the exact area's protocol.
    rules["exact-helper"] = {"core/model", "core/solver", "core/exact", "exact-helper"};
    // The desktop program's forms and programs use the whole core and every
    // part of the ui.
    std::set<std::string> ui = all_core;
    for (const char* part : {"ui", "ui/analysis", "ui/app", "ui/bbtree", "ui/cuts", "ui/explain",
                             "ui/graph", "ui/icons", "ui/main", "ui/output", "ui/platform",
                             "ui/shared", "ui/steps", "ui/wizard"}) {
      ui.insert(part);
    }
    for (const std::string& part : Forms()) rules[part] = ui;
    for (const std::string& part : UiPrograms()) rules[part] = ui;
    // The app state (src/ui itself) is plain data of the core's types.
    rules["ui"] = all_core;
    return rules;
  }();
  return table;
}

// What an area may include: its row, or for a directory under src/ui/
// without one (a window, what windows and forms share, the report on
// paper) anything of the core and the ui but the forms and the programs.
std::optional<std::set<std::string>> AllowedFor(const std::string& area) {
  const auto& table = AllowedIncludes();
  if (const auto row = table.find(area); row != table.end()) return row->second;
  if (!area.starts_with("ui/")) return std::nullopt;
  std::set<std::string> allowed = table.at("ui");  // the whole core
  allowed.insert("ui");
  allowed.insert("ui/platform");
  return allowed;
}

// True for an include of a window area from another: any ui/ area that is
// not a form, not a program and not the toolkit layer.
bool IsWindowArea(const std::string& area) {
  return area.starts_with("ui/") && !Forms().contains(area) && !UiPrograms().contains(area) &&
         area != "ui/platform";
}

// The area of a path relative to src/ (a file or an include path): "core/x",
// "cli", "exact-helper", "ui/x" or "ui"; nothing for a path outside these.
std::optional<std::string> AreaOf(const std::string& path) {
  const size_t first = path.find('/');
  if (first == std::string::npos) return std::nullopt;
  const std::string top = path.substr(0, first);
  if (top == "cli" || top == "exact-helper") return top;
  if (top != "core" && top != "ui") return std::nullopt;
  const size_t second = path.find('/', first + 1);
  if (second == std::string::npos)
    return top == "ui" ? std::optional<std::string>("ui") : std::nullopt;
  return path.substr(0, second);
}

struct Include {
  int Line;
  bool Angled;
  std::string Path;
};

// The include on a line of the form `#include <path>` or `#include "path"`
// (blanks allowed around the '#'), or nothing. Parsed by hand: GCC 12 warns
// inside <regex> when it is built with the sanitizers.
std::optional<Include> IncludeOnLine(const std::string& line, int number) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return std::nullopt;
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
  at = line.find_first_not_of(" \t", at + 7);
  if (at == std::string::npos || (line[at] != '<' && line[at] != '"')) return std::nullopt;
  const bool angled = line[at] == '<';
  const size_t end = line.find(angled ? '>' : '"', at + 1);
  if (end == std::string::npos || end == at + 1) return std::nullopt;
  return Include{number, angled, line.substr(at + 1, end - at - 1)};
}

std::vector<Include> IncludesOf(const fs::path& file) {
  std::vector<Include> found;
  std::ifstream in(file);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (std::optional<Include> include = IncludeOnLine(line, number)) found.push_back(*include);
  }
  return found;
}

bool IsSource(const fs::path& file) {
  const std::string ext = file.extension().string();
  return ext == ".h" || ext == ".cpp";
}

// Every rule broken in the tree under src_root, one line each.
std::vector<std::string> Violations(const fs::path& src_root) {
  std::vector<std::string> problems;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src_root)) {
    if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
    const std::string relative = fs::relative(entry.path(), src_root).generic_string();
    const std::optional<std::string> area = AreaOf(relative);
    const std::optional<std::set<std::string>> allowed =
        area ? AllowedFor(*area) : std::optional<std::set<std::string>>();
    if (!allowed) {
      problems.push_back(relative + ": area has no row in the dependency table");
      continue;
    }
    for (const Include& include : IncludesOf(entry.path())) {
      const std::string where = relative + ":" + std::to_string(include.Line) + ": ";
      if (include.Angled) {
        // Qt's headers are <QName> or <QtModule/...>.
        const bool qt = include.Path.starts_with("Q") || include.Path.starts_with("qt");
        if (qt && area->starts_with("core/")) {
          problems.push_back(where + "the core includes Qt <" + include.Path + ">");
        }
        continue;
      }
      const std::optional<std::string> target = AreaOf(include.Path);
      if (!target) {
        problems.push_back(where + "\"" + include.Path + "\" is not named from src/");
        continue;
      }
      if (*target == *area || allowed->contains(*target)) continue;
      // Windows and what they share use one another (a window may open
      // another, both use ui/shared); the forms stay out of their reach.
      if (IsWindowArea(*area) && IsWindowArea(*target)) continue;
      // The forms and the programs reach every part of the ui, new ones too.
      const bool top = Forms().contains(*area) || UiPrograms().contains(*area);
      if (top && (*target == "ui" || target->starts_with("ui/"))) continue;
      problems.push_back(where + *area + " may not include " + *target + " (\"" + include.Path +
                         "\")");
    }
  }
  return problems;
}

TEST(IncludeRulesTest, EveryIncludeInSrcFollowsTheDependencyTable) {
  const fs::path src = fs::path(TARNEL_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  std::string report;
  for (const std::string& problem : Violations(src)) report += problem + "\n";
  EXPECT_EQ(report, "");
}

// The checker itself: a small tree with one include of each kind.
TEST(IncludeRulesTest, FindsWrongWayIncludesInATree) {
  const fs::path root =
      fs::temp_directory_path() /
      ("tarnel-include-rules-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(root);
  const auto put = [&](const std::string& name, const std::string& text) {
    fs::create_directories((root / name).parent_path());
    std::ofstream(root / name) << text;
  };
  put("core/model/A.h", "#include <vector>\n#include \"core/model/B.h\"\n");
  put("core/files/F.cpp", "#include \"core/model/A.h\"\n#include \"core/solver/S.h\"\n");
  put("core/text/T.cpp", "#include <QString>\n");
  put("ui/platform/P.h", "#include \"ui/main/M.h\"\n");
  put("cli/C.cpp", "#include \"ui/graph/G.h\"\n#  include \"ui/main/M.h\"\n");
  put("core/newarea/N.h", "\n");
  put("core/solver/S.h", "#include \"Local.h\"\n");
  // Windows, old and new, never reach the forms; forms reach everything.
  put("ui/explain/E.cpp", "#include \"ui/shared/R.h\"\n#include \"ui/main/TForm1.h\"\n");
  put("ui/newwindow/W.cpp",
      "#include \"ui/steps/S.h\"\n#include \"ui/wizard/TForm2.h\"\n#include \"ui/app/A.h\"\n");
  put("ui/shared/R.h", "#include \"ui/platform/P.h\"\n#include \"ui/main/ReportBox.h\"\n");
  put("ui/main/TForm1.cpp", "#include \"ui/newwindow/W.h\"\n#include \"ui/wizard/TForm2.h\"\n");

  std::set<std::string> problems;
  for (const std::string& problem : Violations(root)) problems.insert(problem);
  fs::remove_all(root);
  EXPECT_EQ(problems, (std::set<std::string>{
                          "cli/C.cpp:2: cli may not include ui/main (\"ui/main/M.h\")",
                          "core/files/F.cpp:2: core/files may not include core/solver "
                          "(\"core/solver/S.h\")",
                          "core/newarea/N.h: area has no row in the dependency table",
                          "core/solver/S.h:1: \"Local.h\" is not named from src/",
                          "core/text/T.cpp:1: the core includes Qt <QString>",
                          "ui/explain/E.cpp:2: ui/explain may not include ui/main "
                          "(\"ui/main/TForm1.h\")",
                          "ui/newwindow/W.cpp:2: ui/newwindow may not include ui/wizard "
                          "(\"ui/wizard/TForm2.h\")",
                          "ui/newwindow/W.cpp:3: ui/newwindow may not include ui/app "
                          "(\"ui/app/A.h\")",
                          "ui/shared/R.h:2: ui/shared may not include ui/main "
                          "(\"ui/main/ReportBox.h\")",
                          "ui/platform/P.h:1: ui/platform may not include ui/main "
                          "(\"ui/main/M.h\")",
                      }));
}

}  // namespace
}  // namespace tarnel
