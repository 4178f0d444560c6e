// Splits the text into lines and words as free MPS does, and reads OBJSENSE
// and OBJNAME (see the header).
#include "core/interchange/MpsSections.h"

#include <cctype>
#include <string_view>
#include <vector>

namespace tarnel {
namespace {

enum class Section { kOther, kSense, kName, kRows };

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
    const size_t start = at;
    while (at < line.size() && !std::isspace(static_cast<unsigned char>(line[at]))) ++at;
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

std::string Upper(std::string_view word) {
  std::string upper(word);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string AtLine(size_t line) { return "第 " + std::to_string(line) + " 行："; }

// The state of the scan: what was found and where.
struct Scan {
  MpsSections Found;
  size_t SenseLine = 0;   // the OBJSENSE indicator line, 0 when none
  size_t NameLine = 0;    // the OBJNAME indicator line, 0 when none
  size_t SenseWords = 0;  // words seen in the OBJSENSE section
  std::string ObjectiveName;
  bool HaveName = false;
  std::string FirstFreeRow;  // the first "N" row of ROWS
  bool HaveFreeRow = false;

  bool Refuse(std::string why) {
    if (Found.Refusal.empty()) Found.Refusal = std::move(why);
    return false;
  }

  // One word of the OBJSENSE section, on line.
  bool SenseWord(std::string_view word, size_t line) {
    if (++SenseWords > 1) return Refuse(AtLine(line) + "OBJSENSE 段只能给出一个优化方向");
    const std::string upper = Upper(word);
    if (upper == "MAX" || upper == "MAXIMIZE") {
      Found.Maximise = true;
    } else if (upper == "MIN" || upper == "MINIMIZE") {
      Found.Maximise = false;
    } else {
      return Refuse(AtLine(line) + "无法识别的优化方向“" + std::string(word) +
                    "”（应为 MAX、MAXIMIZE、MIN 或 MINIMIZE）");
    }
    return true;
  }

  bool NameWord(std::string_view word, size_t line) {
    if (HaveName) return Refuse(AtLine(line) + "OBJNAME 段只能给出一个目标函数行名");
    ObjectiveName = std::string(word);
    HaveName = true;
    return true;
  }

  // Checks a section as it ends.
  void EndSection(Section section) {
    if (section == Section::kSense && SenseWords == 0) {
      Refuse(AtLine(SenseLine) + "OBJSENSE 段缺少优化方向（MAX 或 MIN）");
    }
    if (section == Section::kName && !HaveName) {
      Refuse(AtLine(NameLine) + "OBJNAME 段缺少目标函数行名");
    }
  }
};

}  // namespace

MpsSections TakeMpsSections(std::string& text) {
  Scan scan;
  Section section = Section::kOther;
  size_t number = 0;
  size_t start = 0;
  while (start < text.size()) {
    ++number;
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    const bool comment = !line.empty() && line[0] == '*';
    const bool indicator =
        !line.empty() && !comment && line[0] != ' ' && line[0] != '\t' && line[0] != '\r';
    std::vector<std::string_view> words = comment ? std::vector<std::string_view>{} : Words(line);
    if (indicator) {
      scan.EndSection(section);
      // A line of only a vertical tab or form feed starts a section with no
      // name: nothing of ours.
      const std::string_view head = words.empty() ? std::string_view() : words.front();
      if (!words.empty()) words.erase(words.begin());
      section = head == "OBJSENSE"  ? Section::kSense
                : head == "OBJNAME" ? Section::kName
                : head == "ROWS"    ? Section::kRows
                                    : Section::kOther;
      if (section == Section::kSense) scan.SenseLine = number;
      if (section == Section::kName) scan.NameLine = number;
    }
    const bool hidden = section == Section::kSense || section == Section::kName;
    if (!words.empty()) {
      if (section == Section::kSense) {
        for (const std::string_view word : words) {
          if (!scan.SenseWord(word, number)) break;
        }
      } else if (section == Section::kName) {
        if (words.size() > 1) {
          scan.Refuse(AtLine(number) + "OBJNAME 段只能给出一个目标函数行名");
        } else {
          scan.NameWord(words.front(), number);
        }
      } else if (section == Section::kRows && !indicator && !scan.HaveFreeRow &&
                 words.size() >= 2 && Upper(words[0]) == "N") {
        scan.FirstFreeRow = std::string(words[1]);
        scan.HaveFreeRow = true;
      }
    }
    // GLPK reads a blank line as a record, so it becomes a comment as well.
    if (hidden && !comment) {
      if (line.empty()) {
        text.insert(start, 1, '*');
      } else {
        text[start] = '*';
        text.erase(start + 1, end - start - 1);
      }
      end = start + 1;
    }
    start = end + 1;
  }
  scan.EndSection(section);
  if (scan.HaveName && (!scan.HaveFreeRow || scan.ObjectiveName != scan.FirstFreeRow)) {
    scan.Refuse(AtLine(scan.NameLine) + "目标函数行“" + scan.ObjectiveName +
                "”不是 ROWS 段的第一个 N 行：本程序只把第一个 N 行读作目标函数");
  }
  return scan.Found;
}

}  // namespace tarnel
