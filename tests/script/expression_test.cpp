// Expressions: operand words, the postfix list, every operator, result
// packing, the limits and the error texts.
#include <climits>
#include <cstdio>
#include <string>
#include <tuple>

#include <unistd.h>

#include "script_fixture.h"

namespace script_test {
namespace {

using namespace script;
using testsupport::Sjis;

std::string Hex(uint32_t word) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", word);
  return text;
}

std::string Lit(int v) { return Hex(kLiteral | (static_cast<uint32_t>(v) & 0xFFFF)); }

std::string Op(uint32_t group, char c) { return Hex(Operator(group, c)); }

// Adds Value to the fixture: the expression goes in as the only argument of `func 1`, and the
// first word the game receives is its value.
class ExpressionTest : public ScriptTest {
 protected:
  // The value of `expr`, passed as the argument of a function call.
  int Value(const std::string& expr, const std::string& prelude = "") {
    // Cleared so that back() below can only be this run's call.
    game_.calls.clear();
    // x is variable 100, y is 101 and s is 5; the prelude runs before the call, so anything it
    // assigns is in place when the expression is read.
    Load("var x 100\nvar y 101\nvar s 5\n" + prelude + "func 1 (" + expr + ")\nendgame\n");
    EXPECT_EQ(script_->Run(), kStopAfterB) << expr;
    // Without a call or without argument words, words[0] cannot be read, so INT_MIN + 1 is
    // returned in its place.
    if (game_.calls.empty() || game_.calls.back().words.empty()) return INT_MIN + 1;
    return game_.calls.back().words[0];
  }
};

// Division truncates toward zero, a zero divisor leaves the dividend for / and gives 0 for %, and
// every overflow wraps instead of stopping the run.
TEST_F(ExpressionTest, ArithmeticIsTwosComplementWithoutTraps) {
  struct Case {
    const char* expr;
    int value;
  };
  // For example, 46341 * 46341 is 2147488281, past INT_MAX, so the expected value is the unsigned
  // product cast back, -2147479015; `^^` is true only when exactly one side is nonzero, so 1 ^^ -3
  // gives 0.
  const Case cases[] = {
      {"7 / 0", 7},
      {"7 % 0", 0},
      {"-7 / 2", -3},
      {"-7 % 2", -1},
      {"7 % -2", 1},
      {"2147483647 / -1", -INT_MAX},
      {"2147483647 + 1", INT_MIN},
      {"-2147483648 - 1", INT_MAX},
      {"65536 * 65536", 0},
      {"46341 * 46341", static_cast<int>(46341u * 46341u)},
      {"12 & 10", 8},
      {"12 | 10", 14},
      {"12 ^ 10", 6},
      {"2 + 3 * 4", 14},
      {"(2 + 3) * 4", 20},
      {"10 - 4 - 3", 3},
      {"100 / 10 / 5", 2},
      {"-(3 + 4)", -7},
      {"32767 + 1", 32768},
      {"0xFFFFFFFF", -1},
      {"3 < 4", 1},
      {"4 < 4", 0},
      {"4 <= 4", 1},
      {"5 > 4", 1},
      {"4 >= 5", 0},
      {"4 == 4", 1},
      {"4 != 4", 0},
      {"2 && 3", 1},
      {"2 && 0", 0},
      {"0 || -1", 1},
      {"0 || 0", 0},
      {"1 ^^ 1", 0},
      {"1 ^^ -3", 0},
      {"0 ^^ -3", 1},
      {"!0", 1},
      {"!5", 0},
      {"1 + 2 < 4 && 3 == 3", 1},
  };
  // Each case must also leave no counted error; the message is passed through Utf8 so it prints
  // readably.
  for (const Case& c : cases) {
    EXPECT_EQ(Value(c.expr), c.value) << c.expr;
    EXPECT_EQ(script_->State().errorCount, 0) << c.expr << ": " << testsupport::Utf8(script_->GetError());
  }
}

// The one quotient past the range wraps: INT_MIN / -1 is INT_MIN with the
// remainder 0. Divided as they stand the two trap on the processor, so each
// runs in a child process of its own: a trap fails this test alone.
TEST_F(ExpressionTest, TheOneQuotientPastTheRangeWrapsWithoutATrap) {
  // The threadsafe style runs the child as a fresh copy of the test binary instead of forking this
  // process as it stands.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* expr;
    int value;
  } cases[] = {{"-2147483648 / -1", INT_MIN}, {"-2147483648 % -1", 0}};
  for (const auto& c : cases) {
    // The child exits with 0 only if the value matches and no error was counted; a trap ends it by
    // a signal, which ExitedWithCode(0) does not accept.
    EXPECT_EXIT(_exit(Value(c.expr) == c.value && script_->State().errorCount == 0 ? 0 : 1),
                testing::ExitedWithCode(0), "")
        << c.expr;
  }
}

TEST_F(ExpressionTest, OperandWordsAndSingleWords) {
  // Variable 5 (s) holds 50 and variable 100 (x) holds 10 for every case below.
  game_.vars.SetVar(5, 50);
  game_.vars.SetVar(100, 10);
  struct Case {
    std::string expr;
    int value;
  };
  // Words under 0x9000 carry a sign-extended low half, so 0xFFFF is -1 and 0x7FFF is 32767; the
  // 0xC and 0xD words come through whole.
  const Case cases[] = {
      {"@0x9000FFFF", -1},
      {"@0x90008000", -32768},
      {"@0x90007FFF", 32767},
      {"@0xC0000005", static_cast<int>(0xC0000005u)},
      {"@0xDFFFFFFF", static_cast<int>(0xDFFFFFFFu)},
      {"@0x80008005", 5},            // variable word with bit 15: the game's literal
      {"[0x80008005]", 5},           // in a list: the literal itself
      {"@0x92000003", 0},            // a temporary nobody wrote yet
      {"x", 10},
      {"[x]", 10},
      {"s", 50},
      {"[" + Lit(-2) + " " + Lit(3) + " " + Op(kGroupArith, '*') + "]", -6},
  };
  for (const Case& c : cases) EXPECT_EQ(Value(c.expr), c.value) << c.expr;

  // Which operation a variable is read with.
  struct Read {
    const char* expr;
    int systemReads, plainReads;
  };
  // How a variable is read depends on where it appears: x on its own uses the system read, x
  // inside a sum or a list uses the plain read, and s uses the system read even inside a sum.
  for (const Read& r : {Read{"x", 1, 0}, Read{"x + 0", 0, 1}, Read{"s + 0", 1, 0},
                        Read{"[x]", 0, 1}}) {
    // Both counters are reset so that each row counts the reads of its own run alone.
    game_.systemVarReads = game_.varReads = 0;
    Value(r.expr);
    EXPECT_EQ(game_.systemVarReads, r.systemReads) << r.expr;
    EXPECT_EQ(game_.varReads, r.plainReads) << r.expr;
  }
}

TEST_F(ExpressionTest, ConstantsComeFromTheTable) {
  // Numbers too large for a literal go into the constant table in the order they appear, 100000 at
  // index 0 and 7000000 at index 1, and 0x91000001 reads index 1.
  EXPECT_EQ(Value("@0x91000001", "x = 100000 + 7000000\n"), 7000000);
  EXPECT_EQ(script_->File().GetIntConstant(0), 100000);
  // Only 100000 is stored here, so index 2 is past the table: the read gives 0 and sets the error.
  EXPECT_EQ(Value("@0x91000002", "x = 100000\n"), 0);
  EXPECT_STREQ(script_->GetError(), "constant 2 is out of range");
}

TEST_F(ExpressionTest, ResultsOutsideTheLiteralRangeUseTemporaries) {
  const std::string add = Op(kGroupArith, '+'), sub = Op(kGroupArith, '-');
  // The third list computes 7 + ((0 - 32767) - 1): the inner -32768 does not fit a literal and
  // goes into a temporary, and the sum, -32761, comes out as a literal.
  Load("func 1 ([" + Lit(30000) + " " + Lit(30000) + " " + add + "])\n" +      // 60000
       "func 1 ([" + Lit(0) + " " + Lit(32767) + " " + sub + "])\n" +          // -32767
       "func 1 ([" + Lit(7) + " " + Lit(0) + " " + Lit(32767) + " " + sub + " " + Lit(1) + " " +
       sub + " " + add + "])\n" +                                               // 7 + -32768
       "func 1 ([" + Lit(0) + " " + Lit(32767) + " " + sub + " " + Lit(1) + " " + sub + "])\n" +
       "endgame\n");
  EXPECT_EQ(script_->Run(), kStopAfterB);
  ASSERT_EQ(game_.calls.size(), 4u);
  EXPECT_EQ(game_.calls[0].words[0], 60000);
  EXPECT_EQ(game_.calls[1].words[0], -32767);
  EXPECT_EQ(game_.calls[2].words[0], -32761);
  EXPECT_EQ(game_.calls[3].words[0], -32768);
  // The first result went into temporary 0; -32767 was a literal and left it;
  // -32768 in position 1 used temporary 1, then position 0 held it.
  EXPECT_EQ(script_->State().temps[1], -32768);
  EXPECT_EQ(script_->State().temps[0], -32768);

  // Loaded again without the third and fourth lists, so the -32768 results that overwrote it above
  // never run.
  Load("func 1 ([" + Lit(30000) + " " + Lit(30000) + " " + add + "])\nfunc 1 ([" + Lit(0) + " " +
       Lit(32767) + " " + sub + "])\nendgame\n");
  EXPECT_EQ(script_->Run(), kStopAfterB);
  // The literal result -32767 leaves temporary 0 holding the 60000 from the call before it.
  EXPECT_EQ(script_->State().temps[0], 60000);
}

TEST_F(ExpressionTest, AssignmentsWriteThroughTheGame) {
  struct Case {
    std::string expr;
    int before, value, after;
  };
  // Assignment by / and % follows the arithmetic rule for zero: /= 0 keeps 10 and %= 0 stores 0;
  // the assign-group `!` stores the logical inverse of its right side, so 0 gives 1 and 7 gives 0.
  const Case cases[] = {
      {"x = 5", 1, 5, 5},
      {"x += 3", 10, 13, 13},
      {"x -= 3", 10, 7, 7},
      {"x *= 3", 10, 30, 30},
      {"x /= 3", 10, 3, 3},
      {"x /= 0", 10, 10, 10},
      {"x %= 3", 10, 1, 1},
      {"x %= 0", 10, 0, 0},
      {"x &= 6", 10, 2, 2},
      {"x |= 5", 10, 15, 15},
      {"x ^= 15", 10, 5, 5},
      {"[x " + Lit(0) + " " + Op(kGroupAssign, '!') + "]", 10, 1, 1},
      {"[x " + Lit(7) + " " + Op(kGroupAssign, '!') + "]", 10, 0, 0},
      // "!" on a variable inverts the variable itself.
      {"!x", 10, 0, 0},
      {"!x", 0, 1, 1},
      {"x = y = 7", 1, 7, 7},
  };
  for (const Case& c : cases) {
    game_.vars.SetVar(100, c.before);
    EXPECT_EQ(Value(c.expr), c.value) << c.expr;
    EXPECT_EQ(game_.vars.GetVar(100), c.after) << c.expr;
    EXPECT_EQ(script_->State().errorCount, 0) << c.expr;
  }
  // The chained assignment wrote variable 101 (y) as well.
  EXPECT_EQ(game_.vars.GetVar(101), 7);

  // The equality operators of the other groups.
  for (const auto& [group, a, b, value] :
       {std::tuple{kGroupAssign, 3, 3, 1}, std::tuple{kGroupAssign, 3, 4, 0},
        std::tuple{kGroupLogic, 4, 4, 1}, std::tuple{kGroupLogic, 4, -4, 0}}) {
    // `=` in the assign and logic groups compares for equality: 3 and 3 give 1, while 4 and -4
    // give 0, so the sign takes part.
    EXPECT_EQ(Value("[" + Lit(a) + " " + Lit(b) + " " + Op(group, '=') + "]"), value);
  }
}

TEST_F(ExpressionTest, ErrorsGiveZeroAndTheirMessage) {
  const std::string one = Lit(1), two = Lit(2);
  struct Case {
    std::string list;
    const char* message;
  };
  // Missing operands are reported by the group of the operator, operators foreign to a group by
  // their group's number, groups 0xA1 and 0xAF as unknown, non-operand words as unusable, and two
  // operands left over as a bad stack.
  const Case cases[] = {
      {Lit(5) + " " + Lit(3) + " " + Op(kGroupArith, '='), "代入演算エラー(変数以外に代入しています)"},
      {Lit(5) + " " + Lit(3) + " " + Op(kGroupAssign, '+'), "代入演算エラー(変数以外に代入しています)"},
      {"0x80008005 " + Lit(3) + " " + Op(kGroupArith, '='), "代入演算エラー(変数以外に代入しています)"},
      {Op(kGroupArith, '='), "代入演算エラー(パラメータ不足)"},
      {Op(kGroupArith, '!'), "単項演算エラー(パラメータ不足)"},
      {one + " " + Op(kGroupArith, '+'), "代入演算エラー(パラメータ不足)"},
      {one + " " + Op(kGroupAssign, '='), "代入演算エラー(パラメータ不足)"},
      {one + " " + Op(kGroupAssign, '*'), "代入演算エラー(パラメータ不足)"},
      {one + " " + Op(kGroupLogic, '&'), "演算エラー(パラメータ不足)4"},
      {one + " " + Op(kGroupLess, '<'), "演算エラー(パラメータ不足)5"},
      {one + " " + Op(kGroupCompare, '='), "演算エラー(パラメータ不足)6"},
      {one + " " + two + " " + Op(kGroupArith, '@'), "不当な演算子エラー1"},
      {one + " " + two + " " + Op(kGroupAssign, '@'), "不当な演算子エラー2"},
      {one + " " + two + " " + Op(kGroupLogic, '<'), "不当な演算子エラー3"},
      {one + " " + two + " " + Op(kGroupLess, '='), "不当な演算子エラー4"},
      {one + " " + two + " " + Op(kGroupCompare, '&'), "不当な演算子エラー5"},
      {one + " " + two + " " + Op(0xA1, '+'), "存在しにゃいかつかえない演算子です"},
      {one + " " + two + " " + Op(0xAF, '+'), "存在しにゃいかつかえない演算子です"},
      {"0x12345678", "計算式につかえないものがあります"},
      {one + " 0xB0000000", "計算式につかえないものがあります"},
      {one + " " + two, "ポーランド演算スタックがへんです"},
      {"0x93000001", "変数でも数値でもにゃいのに・・・"},
  };
  for (const Case& c : cases) {
    // Every broken list evaluates to 0 rather than stopping the run.
    EXPECT_EQ(Value("[" + c.list + "]"), 0) << c.list;
    // GetError gives the text in the game's encoding; Utf8 converts it to compare with these
    // literals.
    EXPECT_EQ(testsupport::Utf8(script_->GetError()), c.message) << c.list;
  }
  // Single words that are no operand.
  for (const char* word : {"@0x12345678", "@0xA0000001", "@0xB0000000", "@0xF0000000"}) {
    EXPECT_EQ(Value(word), 0) << word;
    EXPECT_EQ(script_->GetError(), Sjis("変数でも数値でもにゃいのに・・・")) << word;
  }
}

TEST_F(ExpressionTest, TheStackHolds255Operands) {
  // list(n) pushes n ones before any `+`, so the stack reaches n entries deep and the sum is n.
  auto list = [](int pushes) {
    std::string text = "[";
    for (int i = 0; i < pushes; ++i) text += Lit(1) + " ";
    for (int i = 1; i < pushes; ++i) text += Op(kGroupArith, '+') + " ";
    return text + "]";
  };
  // 255 entries fit and give 255; the 256th push is refused, and the value is 0.
  EXPECT_EQ(Value(list(255)), 255);
  EXPECT_EQ(script_->State().errorCount, 0);
  EXPECT_EQ(Value(list(256)), 0);
  EXPECT_EQ(script_->GetError(), Sjis("計算式が複雑すぎますにゃ"));
}

// An empty list returns whatever the previous list left at the bottom of the stack, here the 7.
TEST_F(ExpressionTest, AnEmptyListGivesTheBottomEntryOfTheLastOne) {
  Load("func 1 ([" + Lit(7) + "])\nfunc 1 ([])\nendgame\n");
  EXPECT_EQ(script_->Run(), kStopAfterB);
  ASSERT_EQ(game_.calls.size(), 2u);
  EXPECT_EQ(game_.calls[1].words[0], 7);
}

TEST_F(ExpressionTest, AListLongerThanItsRecordIsAnError) {
  // Function call with one argument: a list that claims 5 tokens but has 1.
  Load(".record 0x66660004 1 1 0xA0000000 5 " + Lit(9) + "\nendgame\n");
  EXPECT_EQ(script_->Run(), kStopAfterB);
  EXPECT_STREQ(script_->GetError(), "expression at word 36 runs past its record");
  ASSERT_EQ(game_.calls.size(), 1u);
  // The argument that failed to evaluate reaches the game as 0.
  EXPECT_EQ(game_.calls[0].words[0], 0);

  // CalcuExpression outside the loaded words.
  int used = 0;
  // Starting at the word count, one past the last word, gives 0 and reports one word used; a
  // negative start also gives 0, and used may be null.
  EXPECT_EQ(script_->CalcuExpression(script_->File().GetWordCount(), &used), 0);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(script_->CalcuExpression(-3, nullptr), 0);
}

TEST_F(ExpressionTest, CalcuExpressionReportsTheWordsItUsed) {
  CScript& script = Load("var x 100\nx = 2 + 3\nx = 4\nendgame\n");
  int used = 0;
  // Header (32), then the first expression record's word 3.
  EXPECT_EQ(script.CalcuExpression(32 + 3, &used), 5);
  // The five tokens of `x = 2 + 3` (x, 2, 3 and the two operators) plus two more words; this is
  // why the next record's expression is 10 words further on.
  EXPECT_EQ(used, 2 + 5);
  EXPECT_EQ(script.CalcuExpression(32 + 10 + 3, &used), 4);
  EXPECT_EQ(used, 2 + 3);
  // GetVarNumber keeps the low 16 bits of a variable word, including bit 15, so 0x80008005 gives
  // 0x8005 even though it read as the literal 5 above; a literal word gives -1.
  EXPECT_EQ(CScript::GetVarNumber(0x80000064u), 100);
  EXPECT_EQ(CScript::GetVarNumber(0x80008005u), 0x8005);
  EXPECT_EQ(CScript::GetVarNumber(0x90000064u), -1);
}

}  // namespace
}  // namespace script_test
