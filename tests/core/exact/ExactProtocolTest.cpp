/*
 * Checks the text format in which linear programs and their answers are exchanged, by writing
 * values out, reading them back and feeding the readers damaged text. A program describes its own
 * size, while an answer is read against the numbers of variables and rows the caller passes in.
 * Most of the refused programs are a single edit of one good text, so each points at one rule of
 * the reader.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exact/ExactProtocol.h"

namespace tarnel {
namespace {

// Covers each sign, both a zero and negative fractions, and a 30-digit number that fits no machine
// integer. The basis has as many B as there are rows, two, counted over columns and rows together.
ExactLpProgram SmallProgram() {
  ExactLpProgram lp;
  lp.VarCount = 3;
  lp.RowCount = 2;
  lp.Maximise = false;
  // GMP compares rationals correctly only in lowest terms, and this constructor does not reduce
  // them, so write the fractions here already reduced.
  lp.Cost = {mpq_class(1, 3), mpq_class(-2), mpq_class(0)};
  lp.Sign = {ExactSign::kNonNeg, ExactSign::kFree, ExactSign::kNonPos};
  lp.Relation = {Relation::kGreaterEqual, Relation::kEqual};
  lp.Rhs = {mpq_class(-7, 10), mpq_class("123456789012345678901234567890")};
  lp.Rows = {{mpq_class(1), mpq_class(0), mpq_class(-1, 7)},
             {mpq_class(0), mpq_class(5, 2), mpq_class(3)}};
  lp.ColumnBasis = "BFU";
  lp.RowBasis = "BL";
  return lp;
}

const char* const kGood =
    "tarnel-exact-lp 1\nvars 2\nrows 1\nsense max\ncost 1 2\nsigns nonneg free\n"
    "row <= 4 1 -1/2\nend\n";

TEST(ExactProtocolTest, ProgramReadsBackAsWritten) {
  const ExactLpProgram lp = SmallProgram();
  const std::string text = WriteExactLp(lp);
  std::string why;
  const std::optional<ExactLpProgram> back = ReadExactLp(text, &why);
  ASSERT_TRUE(back) << why << "\n" << text;
  EXPECT_EQ(back->VarCount, 3);
  EXPECT_EQ(back->RowCount, 2);
  EXPECT_FALSE(back->Maximise);
  EXPECT_EQ(back->Cost, lp.Cost);
  EXPECT_EQ(back->Sign, lp.Sign);
  EXPECT_EQ(back->Relation, lp.Relation);
  EXPECT_EQ(back->Rhs, lp.Rhs);
  EXPECT_EQ(back->Rows, lp.Rows);
  EXPECT_EQ(back->ColumnBasis, "BFU");
  EXPECT_EQ(back->RowBasis, "BL");
  // Numbers are read into lowest terms; spacing is free.
  const std::optional<ExactLpProgram> loose = ReadExactLp(
      "  tarnel-exact-lp 1 vars 1 rows 1\r\nsense min cost 4/6 signs nonneg row = -0 0010 end  \n");
  ASSERT_TRUE(loose);
  // 4/6 has to be reduced on reading, or the comparison with 2/3 would fail.
  EXPECT_EQ(loose->Cost[0], mpq_class(2, 3));
  // Leading zeros are allowed in a number and it stays decimal: 0010 is 10, not octal 8. Counts
  // are stricter, as "vars 02" is refused below.
  EXPECT_EQ(loose->Rows[0][0], mpq_class(10));
  ASSERT_TRUE(ReadExactLp(kGood));
}

TEST(ExactProtocolTest, MalformedProgramsAreRejected) {
  const std::string good = kGood;
  // Replaces the first occurrence only. The check on the position catches an edit that no longer
  // matches kGood after that text is changed.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  // A few cases need care when edited. The 20-digit count is beyond 64 bits. The string built with
  // length 9 keeps its NUL byte, which a plain literal would drop. A basis needs three separate
  // letters here, two columns and then one row, with exactly one B: "B B L" has two, and "B L F"
  // puts F on a row.
  const std::vector<std::string> bad = {
      "",
      "tarnel-exact-lp 2",
      with("tarnel-exact-lp 1", "tarnel-exact-lp"),
      with("vars 2", "vars 0"),
      with("vars 2", "vars 1001"),
      with("vars 2", "vars -2"),
      with("vars 2", "vars 02"),
      with("vars 2", "vars 2.0"),
      with("vars 2", "vars 99999999999999999999"),
      with("rows 1", "rows 0"),
      with("sense max", "sense maximise"),
      with("cost 1 2", "cost 1"),
      with("cost 1 2", "cost 1 2/0"),
      with("cost 1 2", "cost 1 2/"),
      with("cost 1 2", "cost 1 /2"),
      with("cost 1 2", "cost 1 --2"),
      with("cost 1 2", "cost 1 +2"),
      with("cost 1 2", "cost 1 2.5"),
      with("cost 1 2", "cost 1 0x10"),
      with("cost 1 2", "cost 1 1/-2"),
      with("cost 1 2", "cost 1 -"),
      with("cost 1 2", "cost 1 1e5"),
      with("cost 1 2", "cost 1 " + std::string(kExactLpMaxNumberChars + 1, '7')),
      with("cost 1 2", std::string("cost 1 2\0", 9)),
      with("signs nonneg free", "signs nonneg >=0"),
      with("signs nonneg free", "signs nonneg"),
      with("row <= 4 1 -1/2", "row < 4 1 -1/2"),
      with("row <= 4 1 -1/2", "row =< 4 1 -1/2"),
      with("row <= 4 1 -1/2", "row <= 4 1"),
      with("row <= 4 1 -1/2", "row <= 4 1 -1/2 3"),
      with("row <= 4 1 -1/2", "line <= 4 1 -1/2"),
      with("end", "basis B B L end"),
      with("end", "basis L L B"),
      with("end", "basis B L F end"),
      with("end", "basis B X L end"),
      with("end", "basis BL L end"),
      with("end\n", ""),
      good + "x",
      good + "end",
  };
  for (const std::string& text : bad) {
    std::string why;
    EXPECT_FALSE(ReadExactLp(text, &why)) << text;
    // Each refusal must also give a reason, whatever the fault.
    EXPECT_FALSE(why.empty()) << text;
  }
  // A starting basis that is one reads.
  EXPECT_TRUE(ReadExactLp(with("end", "basis B L L end")));
  // F goes with the free second variable, and the one B may belong to the row instead of a column.
  EXPECT_TRUE(ReadExactLp(with("end", "basis L F B end")));
}

TEST(ExactProtocolTest, AnswersReadStrictly) {
  ExactLpAnswer a;
  a.Status = ExactLpStatus::kOptimal;
  a.Objective = mpq_class(-22, 7);
  a.Values = {mpq_class(1, 3), mpq_class(0)};
  a.ReducedCosts = {mpq_class(0), mpq_class(-5, 2)};
  a.Duals = {mpq_class(3)};
  a.ColumnBasis = "BL";
  a.RowBasis = "L";
  const std::string text = WriteExactLpAnswer(a);
  const std::optional<ExactLpAnswer> back = ReadExactLpAnswer(text, 2, 1);
  ASSERT_TRUE(back) << text;
  EXPECT_EQ(back->Objective, a.Objective);
  EXPECT_EQ(back->Values, a.Values);
  EXPECT_EQ(back->ReducedCosts, a.ReducedCosts);
  EXPECT_EQ(back->Duals, a.Duals);
  EXPECT_EQ(back->ColumnBasis + back->RowBasis, "BLL");
  // The same text for another model's size, or damaged, is no answer.
  EXPECT_FALSE(ReadExactLpAnswer(text, 3, 1));
  EXPECT_FALSE(ReadExactLpAnswer(text, 2, 2));
  EXPECT_FALSE(ReadExactLpAnswer(text, 0, 1));
  // Cuts four characters, the length of a closing "end" line, as if the output had broken off.
  EXPECT_FALSE(ReadExactLpAnswer(text.substr(0, text.size() - 4), 2, 1));
  EXPECT_FALSE(ReadExactLpAnswer(text + "end\n", 2, 1));
  std::string two_basic = text;
  // 11 is the length of "basis B L L". The new text has two basic entries for a single row.
  two_basic.replace(two_basic.find("basis B L L"), 11, "basis B B L");
  EXPECT_FALSE(ReadExactLpAnswer(two_basic, 2, 1));
  // These statuses have no vectors, so the size passed in has nothing to disagree with, but text
  // after the end is still refused.
  for (const char* status : {"infeasible", "unbounded", "failed"}) {
    const std::string plain = std::string("tarnel-exact-answer 1\nstatus ") + status + "\nend\n";
    EXPECT_TRUE(ReadExactLpAnswer(plain, 2, 1)) << status;
    EXPECT_FALSE(ReadExactLpAnswer(plain + "objective 1\n", 2, 1)) << status;
  }
  EXPECT_FALSE(ReadExactLpAnswer("tarnel-exact-answer 1\nstatus solved\nend\n", 2, 1));
  // An optimal status alone is not enough: the objective, vectors and basis must follow it.
  EXPECT_FALSE(ReadExactLpAnswer("tarnel-exact-answer 1\nstatus optimal\nend\n", 2, 1));
}

}  // namespace
}  // namespace tarnel
