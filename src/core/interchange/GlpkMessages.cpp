#include "core/interchange/GlpkMessages.h"

#include <array>
#include <cctype>
#include <optional>
#include <vector>

namespace tarnel {
namespace {

// GLPK's messages of its CPLEX LP and MPS readers and their translations.
// In the English form "{}" stands for a quoted name, character or number;
// in the Chinese form "{N}" takes the N-th of them.
struct MessageForm {
  std::string_view English;
  std::string_view Chinese;
};

constexpr std::array kMessages{
    // CPLEX LP reader.
    MessageForm{"'minimize' or 'maximize' keyword missing", "缺少 minimize 或 maximize 关键字"},
    MessageForm{"character '{}' not recognized", "无法识别的字符“{1}”"},
    MessageForm{"constraint '{}' multiply defined", "约束“{1}”重复定义"},
    MessageForm{"constraints section missing", "缺少约束部分（subject to）"},
    MessageForm{"extra symbol(s) detected beyond 'end'", "end 之后还有多余的内容"},
    MessageForm{"invalid bound definition", "变量界的写法有误"},
    MessageForm{"invalid control character 0x{}", "含有非法控制字符 0x{1}"},
    MessageForm{"invalid symbol(s) beyond right-hand side", "右端项之后有多余的内容"},
    MessageForm{"invalid use of '+inf' as lower bound", "+inf 不能作下界"},
    MessageForm{"invalid use of '-inf' as upper bound", "-inf 不能作上界"},
    MessageForm{"invalid use of decimal point", "小数点用法有误"},
    MessageForm{"keyword '{}...' not recognized", "无法识别的关键字“{1}…”"},
    MessageForm{"keyword 'subject to' incomplete", "关键字 subject to 不完整"},
    MessageForm{"keyword 'such that' incomplete", "关键字 such that 不完整"},
    MessageForm{"missing '<', '<=', or '=<' after lower bound", "下界之后缺少 <、<= 或 =<"},
    MessageForm{"missing constraint sense", "缺少约束类型（<=、= 或 >=）"},
    MessageForm{"missing fixed value", "缺少固定值"},
    MessageForm{"missing lower bound", "缺少下界"},
    MessageForm{"missing right-hand side", "缺少右端项"},
    MessageForm{"missing upper bound", "缺少上界"},
    MessageForm{"missing variable name", "缺少变量名"},
    MessageForm{"multiple use of variable '{}' not allowed", "变量“{1}”在同一式子中出现了多次"},
    MessageForm{"numeric constant '{}' incomplete", "数值“{1}”不完整"},
    MessageForm{"numeric constant '{}' out of range", "数值“{1}”超出范围"},
    MessageForm{"read error - {}", "读文件出错"},
    MessageForm{"symbol '{}' in wrong position", "符号“{1}”的位置不对"},
    MessageForm{"token '{}...' too long", "名称或数值“{1}…”太长"},
    // MPS reader.
    MessageForm{"cannot convert '{}' to floating-point number", "“{1}”不是数值"},
    MessageForm{"column '{}' multiply specified", "列“{1}”重复出现"},
    MessageForm{"column '{}' not found", "找不到列“{1}”"},
    MessageForm{"duplicate coefficient in row '{}'", "行“{1}”中的系数重复"},
    MessageForm{"duplicate lower bound for column '{}'", "列“{1}”的下界重复"},
    MessageForm{"duplicate range for row '{}'", "行“{1}”的范围重复"},
    MessageForm{"duplicate right-hand side for row '{}'", "行“{1}”的右端项重复"},
    MessageForm{"duplicate upper bound for column '{}'", "列“{1}”的上界重复"},
    MessageForm{"field {} must be blank", "第 {1} 栏应为空"},
    MessageForm{"invalid bound type in field 1", "第 1 栏的界类型无效"},
    MessageForm{"invalid indicator record", "无效的段标记行"},
    MessageForm{"invalid keyword in field 5", "第 5 栏的关键字无效"},
    MessageForm{"invalid row type in field 1", "第 1 栏的行类型无效"},
    MessageForm{"invalid use of {} indicator record", "段标记 {1} 用法有误"},
    MessageForm{"length of field {} exceeds 255 characters", "第 {1} 栏超过 255 个字符"},
    MessageForm{"missing COLUMNS indicator record", "缺少 COLUMNS 段"},
    MessageForm{"missing NAME indicator record", "缺少 NAME 段"},
    MessageForm{"missing ROWS indicator record", "缺少 ROWS 段"},
    MessageForm{"missing bound type in field 1", "第 1 栏缺少界类型"},
    MessageForm{"missing column name in field 2", "第 2 栏缺少列名"},
    MessageForm{"missing column name in field 3", "第 3 栏缺少列名"},
    MessageForm{"missing keyword in field 5", "第 5 栏缺少关键字"},
    MessageForm{"missing numeric value in field {}", "第 {1} 栏缺少数值"},
    MessageForm{"missing row name in field 2", "第 2 栏缺少行名"},
    MessageForm{"missing row name in field 3", "第 3 栏缺少行名"},
    MessageForm{"missing row type in field 1", "第 1 栏缺少行类型"},
    MessageForm{"multiple BOUNDS vectors not supported", "不支持多个 BOUNDS 向量"},
    MessageForm{"multiple RANGES vectors not supported", "不支持多个 RANGES 向量"},
    MessageForm{"multiple RHS vectors not supported", "不支持多个 RHS 向量"},
    MessageForm{"objective row '{}' not found", "找不到目标函数行“{1}”"},
    MessageForm{"row '{}' multiply specified", "行“{1}”重复出现"},
    MessageForm{"row '{}' not found", "找不到行“{1}”"},
    MessageForm{"unexpected end of file", "文件意外结束"},
};

constexpr std::string_view kFormatError = "文件格式错误";
constexpr std::string_view kCannotRead = "无法打开或读取该文件";

// The texts that stand for "{}" in form when message matches it. A field is
// matched lazily up to the next literal part, except the last one, which
// takes everything up to the next literal at the end.
std::optional<std::vector<std::string_view>> MatchForm(std::string_view form,
                                                       std::string_view message) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (true) {
    const size_t hole = form.find("{}");
    const std::string_view literal = form.substr(0, hole);
    if (message.substr(at, literal.size()) != literal) return std::nullopt;
    at += literal.size();
    if (hole == std::string_view::npos) {
      if (at != message.size()) return std::nullopt;
      return fields;
    }
    form.remove_prefix(hole + 2);
    const std::string_view next = form.substr(0, form.find("{}"));
    // The last field runs to the final literal at the end of the message;
    // others to the first place the following literal appears.
    size_t end = std::string_view::npos;
    if (form.find("{}") == std::string_view::npos) {
      if (message.size() < at + next.size()) return std::nullopt;
      end = message.size() - next.size();
    } else {
      end = message.find(next, at);
    }
    if (end == std::string_view::npos || end < at) return std::nullopt;
    fields.push_back(message.substr(at, end - at));
    at = end;
  }
}

// The length of the well-formed UTF-8 sequence at the start of text, 0 when
// it does not start with one.
size_t Utf8Length(std::string_view text) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
  }
  return length;
}

// A text quoted from the file as the user can be shown it: a byte that is
// not part of well-formed UTF-8 is written 0xHH (as GLPK writes a control
// character), so the message stays valid UTF-8.
std::string Showable(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    const size_t length = Utf8Length(text);
    if (length > 0) {
      shown.append(text.substr(0, length));
      text.remove_prefix(length);
      continue;
    }
    constexpr char kHex[] = "0123456789ABCDEF";
    const auto value = static_cast<unsigned char>(text.front());
    shown += "0x";
    shown += kHex[value >> 4];
    shown += kHex[value & 0xF];
    text.remove_prefix(1);
  }
  return shown;
}

std::string Fill(std::string_view chinese, const std::vector<std::string_view>& fields) {
  std::string text;
  for (size_t k = 0; k < chinese.size(); ++k) {
    if (chinese[k] == '{' && k + 2 < chinese.size() && chinese[k + 2] == '}' &&
        chinese[k + 1] >= '1' && chinese[k + 1] <= '9') {
      const size_t index = static_cast<size_t>(chinese[k + 1] - '1');
      if (index < fields.size()) text += Showable(fields[index]);
      k += 2;
    } else {
      text += chinese[k];
    }
  }
  return text;
}

// The first "file_name:LINE: message" line that is not a warning.
struct ErrorLine {
  std::string_view Line;
  std::string_view Message;
};

std::optional<ErrorLine> FindErrorLine(std::string_view captured, std::string_view file_name) {
  size_t start = 0;
  while (start < captured.size()) {
    size_t end = captured.find('\n', start);
    if (end == std::string_view::npos) end = captured.size();
    std::string_view line = captured.substr(start, end - start);
    start = end + 1;
    if (line.substr(0, file_name.size()) != file_name) continue;
    line.remove_prefix(file_name.size());
    if (line.empty() || line[0] != ':') continue;
    size_t digits = 1;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) {
      ++digits;
    }
    if (digits == 1 || line.substr(digits, 2) != ": ") continue;
    const std::string_view message = line.substr(digits + 2);
    if (message.substr(0, 8) == "warning:") continue;
    return ErrorLine{line.substr(1, digits - 1), message};
  }
  return std::nullopt;
}

}  // namespace

std::string TranslateGlpkMessage(std::string_view message) {
  for (const MessageForm& form : kMessages) {
    if (const auto fields = MatchForm(form.English, message)) return Fill(form.Chinese, *fields);
  }
  // The fixed-MPS-only messages and any text GLPK may add later.
  return std::string(kFormatError);
}

std::string GlpkReadFailure(std::string_view captured, std::string_view file_name) {
  const std::optional<ErrorLine> error = FindErrorLine(captured, file_name);
  if (!error) return std::string(kCannotRead);
  // GLPK counts the lines read so far: 0 for an empty file, whose only line
  // for the user is the first.
  const std::string line = error->Line == "0" ? "1" : std::string(error->Line);
  return "第 " + line + " 行：" + TranslateGlpkMessage(error->Message);
}

}  // namespace tarnel
