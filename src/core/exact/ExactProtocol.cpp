/*
 * Turns linear programs and their answers into token text and back. The writers append to one
 * string and check nothing; the readers pull tokens in a fixed order through one Tokens cursor,
 * and each keyword, count and number must be accepted before the next is read. Counts are read or
 * checked first, because they size every vector and decide how many tokens each section takes. The
 * first fault is kept in the cursor and becomes the caller's error text, with nullopt as the
 * result. IsBasisText is the shared test that a set of letters has the right shape.
 */
#include "core/exact/ExactProtocol.h"

#include <algorithm>

#include "core/exact/ExactNumber.h"

namespace tarnel {
namespace {

// Plain comparisons rather than the <cctype> functions, so the locale plays no part and a negative
// char is harmless.
bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Tokens of a text, one at a time; the first fault ends the read.
class Tokens {
 public:
  // Keeps only a view: the text must outlive the cursor and every token taken from it.
  explicit Tokens(std::string_view text) : text_(text) {}

  // The next token, or empty at the end of the text.
  std::string_view Next() {
    while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
    const size_t start = at_;
    while (at_ < text_.size() && !IsSpace(text_[at_])) ++at_;
    // At the end of the text start equals the size, which substr accepts, so the result is an
    // empty view rather than an exception.
    return text_.substr(start, at_ - start);
  }

  // Returns false in every case so that a caller can record the reason and give up in one
  // statement. The cursor is not moved back, so reading must stop after a failure.
  bool Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
  }

  bool Expect(std::string_view word) {
    const std::string_view got = Next();
    if (got == word) return true;
    // Quotes at most 40 characters of the token, so a huge one cannot swell the message. At the
    // end of the text it quotes an empty string.
    return Fail("expected \"" + std::string(word) + "\", got \"" + std::string(got.substr(0, 40)) +
                "\"");
  }

  bool Count(int32_t& value) {
    const std::string_view t = Next();
    // Four digits are enough for the limit of 1000, and the length test keeps std::stoi from ever
    // overflowing. Leading zeros are refused ("07"), while a lone "0" passes here and falls to the
    // range test below.
    if (t.empty() || t.size() > 4 || !std::all_of(t.begin(), t.end(), IsDigit) ||
        (t.size() > 1 && t[0] == '0')) {
      return Fail("a count must be an integer 1.." + std::to_string(kExactLpMaxCount));
    }
    value = std::stoi(std::string(t));
    if (value < 1 || value > kExactLpMaxCount) {
      return Fail("a count must be an integer 1.." + std::to_string(kExactLpMaxCount));
    }
    return true;
  }

  // Scans the token by hand before GMP sees it, since mpz_set_str also tolerates white space
  // inside a number. For "-6/4" the scan sets num_end to 2 and den_start to 3, so "-6" and "4" are
  // parsed and canonicalize makes them -3/2. On failure value may be left half written.
  bool Rational(mpq_class& value, size_t max_chars) {
    const std::string_view t = Next();
    if (t.empty() || t.size() > max_chars) return Fail("a number is missing or too long");
    size_t i = t[0] == '-' ? 1 : 0;
    const size_t num_start = i;
    while (i < t.size() && IsDigit(t[i])) ++i;
    const size_t num_end = i;
    // 0 means no denominator; a real one starts at 2 or later, after at least one digit and the
    // slash.
    size_t den_start = 0;
    if (i < t.size() && t[i] == '/') {
      den_start = ++i;
      while (i < t.size() && IsDigit(t[i])) ++i;
      if (i == den_start) return Fail("malformed number");
    }
    // Catches a missing numerator ("-", "/3") and anything left after the digits ("1.5", "1/2/3").
    if (num_end == num_start || i != t.size()) return Fail("malformed number");
    const std::string num(t.substr(0, num_end));
    if (mpz_set_str(value.get_num_mpz_t(), num.c_str(), 10) != 0) {
      return Fail("malformed number");
    }
    if (den_start == 0) {
      // Set explicitly, because value may still hold the denominator of an earlier number.
      value.get_den() = 1;
    } else {
      const std::string den(t.substr(den_start));
      // The zero test has to come before canonicalize, which would divide by zero.
      if (mpz_set_str(value.get_den_mpz_t(), den.c_str(), 10) != 0 || sgn(value.get_den()) == 0) {
        return Fail("malformed number or zero denominator");
      }
    }
    value.canonicalize();
    return true;
  }

  bool Rationals(std::vector<mpq_class>& values, int32_t count, size_t max_chars) {
    values.resize(static_cast<size_t>(count));
    for (mpq_class& v : values) {
      if (!Rational(v, max_chars)) return false;
    }
    return true;
  }

  // Checks only that each token is one character long; which letters are allowed, and how many are
  // basic, is left to IsBasisText, so callers run that next.
  bool Letters(std::string& letters, int32_t count) {
    letters.clear();
    letters.reserve(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
      const std::string_view t = Next();
      if (t.size() != 1) return Fail("a basis letter must be one of B, L, U, F");
      letters.push_back(t[0]);
    }
    return true;
  }

  // Nothing but spaces left.
  bool AtEnd() {
    if (Next().empty()) return true;
    return Fail("text after \"end\"");
  }

  const std::string& Error() const { return error_; }

 private:
  std::string_view text_;
  // Never exceeds text_.size(), which keeps substr in Next within range.
  size_t at_ = 0;
  // Empty until the first failure; later ones do not replace it.
  std::string error_;
};

void Put(std::string& out, const mpq_class& value) {
  out += ' ';
  out += RationalText(value);
}

// The label carries no trailing space because Put writes one before each value: "cost 1 1/2 -3".
void PutAll(std::string& out, std::string_view label, const std::vector<mpq_class>& values) {
  out += label;
  for (const mpq_class& v : values) Put(out, v);
  out += '\n';
}

void PutBasis(std::string& out, std::string_view columns, std::string_view rows) {
  out += "basis";
  for (char c : columns) {
    out += ' ';
    out += c;
  }
  for (char c : rows) {
    out += ' ';
    out += c;
  }
  out += '\n';
}

std::string_view SignWord(ExactSign sign) {
  switch (sign) {
    case ExactSign::kNonNeg:
      return "nonneg";
    case ExactSign::kNonPos:
      return "nonpos";
    case ExactSign::kFree:
      return "free";
  }
  // Reached only by a value outside the enumeration; the reader refuses "?" as a sign. The two
  // functions below end the same way.
  return "?";
}

std::string_view RelationWord(Relation rel) {
  switch (rel) {
    case Relation::kLessEqual:
      return "<=";
    case Relation::kGreaterEqual:
      return ">=";
    case Relation::kEqual:
      return "=";
  }
  return "?";
}

std::string_view StatusWord(ExactLpStatus status) {
  switch (status) {
    case ExactLpStatus::kOptimal:
      return "optimal";
    case ExactLpStatus::kInfeasible:
      return "infeasible";
    case ExactLpStatus::kUnbounded:
      return "unbounded";
    case ExactLpStatus::kFailed:
      return "failed";
  }
  return "?";
}

std::optional<ExactLpProgram> Failed(const Tokens& tokens, std::string* error) {
  if (error) *error = tokens.Error();
  return std::nullopt;
}

}  // namespace

bool IsBasisText(std::string_view columns, std::string_view rows, int32_t var_count,
                 int32_t row_count) {
  // A negative count becomes a huge size_t in the cast and so matches no length.
  if (columns.size() != static_cast<size_t>(var_count) ||
      rows.size() != static_cast<size_t>(row_count)) {
    return false;
  }
  auto known = [](char c) {
    return c == kBasisBasic || c == kBasisLower || c == kBasisUpper || c == kBasisFree;
  };
  if (!std::all_of(columns.begin(), columns.end(), known)) return false;
  if (!std::all_of(rows.begin(), rows.end(), [&](char c) { return known(c) && c != kBasisFree; })) {
    return false;
  }
  // Basic letters are counted over columns and rows together. With 2 variables and 3 rows, "BL"
  // and "BBU" give 1 + 2 = 3 and pass; "BB" and "BBU" give 4 and fail.
  const auto basic = std::count(columns.begin(), columns.end(), kBasisBasic) +
                     std::count(rows.begin(), rows.end(), kBasisBasic);
  return basic == row_count;
}

// Relation, Rhs and Rows must hold at least RowCount entries, as they are indexed without a check.
// Cost, Sign and each row are written at their own length, so a length other than VarCount yields
// text that ReadExactLp rejects.
std::string WriteExactLp(const ExactLpProgram& lp) {
  std::string out = "tarnel-exact-lp 1\n";
  out += "vars " + std::to_string(lp.VarCount) + "\n";
  out += "rows " + std::to_string(lp.RowCount) + "\n";
  out += lp.Maximise ? "sense max\n" : "sense min\n";
  PutAll(out, "cost", lp.Cost);
  out += "signs";
  for (ExactSign s : lp.Sign) {
    out += ' ';
    out += SignWord(s);
  }
  out += '\n';
  for (int32_t i = 0; i < lp.RowCount; ++i) {
    out += "row ";
    out += RelationWord(lp.Relation[i]);
    Put(out, lp.Rhs[i]);
    for (const mpq_class& a : lp.Rows[i]) Put(out, a);
    out += '\n';
  }
  // ColumnBasis alone decides whether the line is written, so both strings must be set together.
  if (!lp.ColumnBasis.empty()) PutBasis(out, lp.ColumnBasis, lp.RowBasis);
  out += "end\n";
  return out;
}

std::optional<ExactLpProgram> ReadExactLp(std::string_view text, std::string* error) {
  Tokens t(text);
  // Tested before any token is read, so an oversized text costs no parsing.
  if (text.size() > kExactLpMaxBytes) {
    t.Fail("the program is too long");
    return Failed(t, error);
  }
  ExactLpProgram lp;
  if (!t.Expect("tarnel-exact-lp") || !t.Expect("1") || !t.Expect("vars") ||
      !t.Count(lp.VarCount) || !t.Expect("rows") || !t.Count(lp.RowCount) || !t.Expect("sense")) {
    return Failed(t, error);
  }
  const std::string_view sense = t.Next();
  if (sense != "max" && sense != "min") {
    t.Fail("the sense must be max or min");
    return Failed(t, error);
  }
  lp.Maximise = sense == "max";
  const int32_t n = lp.VarCount;
  const int32_t m = lp.RowCount;
  if (!t.Expect("cost") || !t.Rationals(lp.Cost, n, kExactLpMaxNumberChars) || !t.Expect("signs")) {
    return Failed(t, error);
  }
  // Both counts are known to lie in 1..1000 by now, which bounds this and the later allocations.
  lp.Sign.resize(static_cast<size_t>(n));
  for (ExactSign& s : lp.Sign) {
    const std::string_view w = t.Next();
    if (w == "nonneg") {
      s = ExactSign::kNonNeg;
    } else if (w == "nonpos") {
      s = ExactSign::kNonPos;
    } else if (w == "free") {
      s = ExactSign::kFree;
    } else {
      t.Fail("a sign must be nonneg, nonpos or free");
      return Failed(t, error);
    }
  }
  lp.Relation.resize(static_cast<size_t>(m));
  lp.Rhs.resize(static_cast<size_t>(m));
  lp.Rows.resize(static_cast<size_t>(m));
  for (int32_t i = 0; i < m; ++i) {
    // The keyword also guards the length of the previous row: with 2 variables, "row <= 4 1 2 3"
    // leaves the 3 where "row", "basis" or "end" has to stand.
    if (!t.Expect("row")) return Failed(t, error);
    const std::string_view rel = t.Next();
    if (rel == "<=") {
      lp.Relation[i] = Relation::kLessEqual;
    } else if (rel == ">=") {
      lp.Relation[i] = Relation::kGreaterEqual;
    } else if (rel == "=") {
      lp.Relation[i] = Relation::kEqual;
    } else {
      t.Fail("a relation must be <=, >= or =");
      return Failed(t, error);
    }
    if (!t.Rational(lp.Rhs[i], kExactLpMaxNumberChars) ||
        !t.Rationals(lp.Rows[i], n, kExactLpMaxNumberChars)) {
      return Failed(t, error);
    }
  }
  // After the last row either word may follow, so the token is taken without Expect and compared
  // twice; a basis moves word on to the next token.
  std::string_view word = t.Next();
  if (word == "basis") {
    if (!t.Letters(lp.ColumnBasis, n) || !t.Letters(lp.RowBasis, m)) return Failed(t, error);
    if (!IsBasisText(lp.ColumnBasis, lp.RowBasis, n, m)) {
      t.Fail("the starting basis is not one");
      return Failed(t, error);
    }
    word = t.Next();
  }
  if (word != "end") {
    t.Fail("expected \"end\"");
    return Failed(t, error);
  }
  if (!t.AtEnd()) return Failed(t, error);
  return lp;
}

std::string WriteExactLpAnswer(const ExactLpAnswer& answer) {
  std::string out = "tarnel-exact-answer 1\nstatus ";
  out += StatusWord(answer.Status);
  out += '\n';
  // For other statuses the numbers and the basis are dropped, even if the answer holds some.
  if (answer.Status == ExactLpStatus::kOptimal) {
    out += "objective";
    Put(out, answer.Objective);
    out += '\n';
    PutAll(out, "x", answer.Values);
    PutAll(out, "rc", answer.ReducedCosts);
    PutAll(out, "y", answer.Duals);
    PutBasis(out, answer.ColumnBasis, answer.RowBasis);
  }
  out += "end\n";
  return out;
}

// The answer text carries no counts, so the caller passes those of the program it sent; an answer
// of another size fails on a keyword, a number or a letter.
std::optional<ExactLpAnswer> ReadExactLpAnswer(std::string_view text, int32_t var_count,
                                               int32_t row_count, std::string* error) {
  Tokens t(text);
  // Does the work of Failed above, whose return type fits only a program.
  auto failed = [&]() -> std::optional<ExactLpAnswer> {
    if (error) *error = t.Error();
    return std::nullopt;
  };
  if (text.size() > kExactLpMaxBytes) {
    t.Fail("the answer is too long");
    return failed();
  }
  // Needed before Rationals, where a negative count would turn into a huge size in resize.
  if (var_count < 1 || var_count > kExactLpMaxCount || row_count < 1 ||
      row_count > kExactLpMaxCount) {
    t.Fail("counts out of range");
    return failed();
  }
  ExactLpAnswer a;
  if (!t.Expect("tarnel-exact-answer") || !t.Expect("1") || !t.Expect("status")) return failed();
  const std::string_view status = t.Next();
  if (status == "optimal") {
    a.Status = ExactLpStatus::kOptimal;
  } else if (status == "infeasible") {
    a.Status = ExactLpStatus::kInfeasible;
  } else if (status == "unbounded") {
    a.Status = ExactLpStatus::kUnbounded;
  } else if (status == "failed") {
    a.Status = ExactLpStatus::kFailed;
  } else {
    t.Fail("unknown status");
    return failed();
  }
  // The other statuses go straight to "end", so numbers after "infeasible" are refused.
  if (a.Status == ExactLpStatus::kOptimal) {
    const size_t most = kExactAnswerMaxNumberChars;
    if (!t.Expect("objective") || !t.Rational(a.Objective, most) || !t.Expect("x") ||
        !t.Rationals(a.Values, var_count, most) || !t.Expect("rc") ||
        !t.Rationals(a.ReducedCosts, var_count, most) || !t.Expect("y") ||
        !t.Rationals(a.Duals, row_count, most) || !t.Expect("basis") ||
        !t.Letters(a.ColumnBasis, var_count) || !t.Letters(a.RowBasis, row_count)) {
      return failed();
    }
    if (!IsBasisText(a.ColumnBasis, a.RowBasis, var_count, row_count)) {
      t.Fail("the final basis is not one");
      return failed();
    }
  }
  if (!t.Expect("end") || !t.AtEnd()) return failed();
  return a;
}

}  // namespace tarnel
