/*
 * Checks the condition language in two stages, from characters to tokens and from tokens to a
 * tree. Results are turned into text, tokens by Tokens and trees by Describe, so most tests are
 * tables that pair a source with the exact string expected from it. Refused sources are matched by
 * their whole error message, position included. Positions count from 0 in UTF-16 units, not in
 * bytes. The cases share no state: each builds its own tokenizer and parser, so rows can be added
 * or moved freely.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "logic/commerce/conditions/condition_errors.h"
#include "logic/commerce/conditions/condition_parser.h"
#include "condition_test_texts.h"

namespace cairn::conditions {
namespace {

// Joins the tokens with " | " between them, so "a>=1" gives four entries, the closing EndOfInput
// among them. Kind, text and position are all part of the comparison.
std::string Tokens(const std::string& source) {
  std::string text;
  for (const ConditionToken& token : ConditionTokenizer(source).Tokenize()) {
    if (!text.empty()) text += " | ";
    text += ToString(token);
  }
  return text;
}

// Meant for sources that should be accepted: an error from either stage leaves here as an
// exception, fails the test and skips its remaining rows. Sources that should be refused go
// through CompileErrorOf.
ConditionNodePtr ParseText(const std::string& source) {
  return ConditionParser(ConditionTokenizer(source).Tokenize()).Parse();
}

// A tree as an s-expression; strings quoted, numbers in their shortest form.
std::string Describe(const ConditionNode& node) {
  // Indexed by the numeric value of OpType, so the order must follow that enum. An operator added
  // or moved there needs the same change here, or trees are described with the wrong sign.
  static const char* const kOps[] = {"&&", "||", "==", "!=", ">", "<", ">=", "<="};
  std::string text;
  // Writes its result into the text of the surrounding call. Nested calls of Describe have a text
  // of their own, so the recursion does not overwrite it. With no items just the head remains, as
  // in "(block)".
  const auto list = [&](const char* head, const std::vector<ConditionNodePtr>& items) {
    text = std::string("(") + head;
    for (const ConditionNodePtr& item : items) text += " " + Describe(*item);
    text += ")";
  };
  switch (node.Type) {
    case NodeType::BoolLiteral:
      return node.BoolValue ? "true" : "false";
    case NodeType::NumberLiteral: {
      char buffer[32];
      // to_chars writes no terminating zero, so the string is built from the start of the buffer
      // and the returned end. The source text of the number is lost at this point: "7." is
      // described as 7.
      return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, node.NumberValue).ptr);
    }
    case NodeType::StringLiteral:
      // The quotes tell the string "s" from a variable named s. Nothing needs escaping, because a
      // quote inside a string would have ended it.
      return "\"" + node.StringValue + "\"";
    case NodeType::Variable:
      return node.StringValue;
    case NodeType::FunctionCall:
      // The joined name is a temporary that lives until the call returns, long enough for the
      // pointer taken from it.
      list(("call " + node.StringValue).c_str(), node.Arguments);
      return text;
    case NodeType::BinaryOp:
      return std::string("(") + kOps[static_cast<int>(node.OpType)] + " " + Describe(*node.Left) + " " +
             Describe(*node.Right) + ")";
    case NodeType::UnaryNot:
      return "(! " + Describe(*node.Operand) + ")";
    case NodeType::IfStatement:
      // A missing else leaves no mark, so "if (b) { }" becomes "(if b (block))", while an empty
      // else would add a second "(block)".
      return "(if " + Describe(*node.Condition) + " " + Describe(*node.ThenBody) +
             (node.ElseBody ? " " + Describe(*node.ElseBody) : "") + ")";
    case NodeType::ReturnStatement:
      return "(return " + Describe(*node.ReturnExpression) + ")";
    case NodeType::Block:
      list("block", node.Statements);
      return text;
  }
  // Reached when the node's type matches no case above. A node type added without a case shows up
  // in the comparison as "?".
  return "?";
}

TEST(ConditionTokenizer, GivesTokensWithTheirTextAndPosition) {
  struct Case {
    std::string Source;
    std::string Tokens;
  };
  // A token's position is that of its first character, for a string its opening quote, and
  // EndOfInput stands at the length of the source. Operators take the longest match: in "!!=" the
  // first sign is followed by another "!" and stays Not, while the second joins the "=" to
  // NotEqual. In the emoji row the quote is at 0, the emoji takes 1 and 2, the closing quote 3 and
  // the space 4, which puts x at 5.
  const std::vector<Case> cases = {
      {"  true  ", "BoolTrue(true) at 2 | EndOfInput() at 8"},
      {"a>=1", "Identifier(a) at 0 | GreaterEqual(>=) at 1 | Number(1) at 3 | EndOfInput() at 4"},
      {"&&||!!===<<=>>=(){},",
       "And(&&) at 0 | Or(||) at 2 | Not(!) at 4 | NotEqual(!=) at 5 | Equal(==) at 7 | Less(<) at 9 | "
       "LessEqual(<=) at 10 | Greater(>) at 12 | GreaterEqual(>=) at 13 | LeftParen(() at 15 | RightParen()) at 16 | "
       "LeftBrace({) at 17 | RightBrace(}) at 18 | Comma(,) at 19 | EndOfInput() at 20"},
      // Keywords are exact and case-sensitive; names take letters, digits and underscores.
      {"true false if else return True Return _x1 a_b2",
       "BoolTrue(true) at 0 | BoolFalse(false) at 5 | If(if) at 11 | Else(else) at 14 | Return(return) at 19 | "
       "Identifier(True) at 26 | Identifier(Return) at 31 | Identifier(_x1) at 38 | Identifier(a_b2) at 42 | "
       "EndOfInput() at 46"},
      // Numbers keep their text; conversion happens in the parser.
      {"12 0.5 1.2.3 7.", "Number(12) at 0 | Number(0.5) at 3 | Number(1.2.3) at 7 | Number(7.) at 13 | EndOfInput() at 15"},
      // A string is the text between its quotes exactly: no escapes, line breaks allowed.
      {"\"a b\n\\c\"", "String(a b\n\\c) at 0 | EndOfInput() at 8"},
      {"\"\"", "String() at 0 | EndOfInput() at 2"},
      // Any Unicode white space separates; letters of any script make names. Positions count
      // UTF-16 units: the emoji takes two.
      {"\xC2\xA0\xE3\x80\x80x\tniveau\xC3\xA9\n", "Identifier(x) at 2 | Identifier(niveau\xC3\xA9) at 4 | EndOfInput() at 12"},
      {"\"\xF0\x9F\x98\x80\" x", "String(\xF0\x9F\x98\x80) at 0 | Identifier(x) at 5 | EndOfInput() at 6"},
      // An Arabic-Indic digit starts a number (which will not convert).
      {"\xD9\xA3", "Number(\xD9\xA3) at 0 | EndOfInput() at 1"},
      {"", "EndOfInput() at 0"},
      // In a string each maximal ill-formed subpart becomes one U+FFFD: here a cut two-byte
      // sequence and the three bytes of an overlong form.
      {"\"a\xC3\" \"\xE0\x80\xAF\" b",
       "String(a\xEF\xBF\xBD) at 0 | String(\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD) at 5 | Identifier(b) at 11 | "
       "EndOfInput() at 12"},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.Source), c.Tokens) << c.Source;
}

TEST(ConditionTokenizer, RefusesCharactersOutsideTheLanguage) {
  struct Case {
    std::string Source;
    std::string Message;
  };
  // A single "=", "&" or "|" is refused, as these signs exist only as part of longer operators.
  // There is no arithmetic and no minus sign, and a number must begin with a digit. An
  // unterminated string is reported at its opening quote, not at the end where the fault is
  // noticed. The accented letter shows the unit of counting: it is two bytes but one position, so
  // the "=" after it and a space is at 2.
  const std::vector<Case> cases = {
      {"a = 1", "[ConditionTokenizer] Unexpected character '=' at position 2"},
      {"a & b", "[ConditionTokenizer] Unexpected character '&' at position 2"},
      {"a | b", "[ConditionTokenizer] Unexpected character '|' at position 2"},
      {"\"abc", "[ConditionTokenizer] Unterminated string at position 0"},
      {"x == \"a\" && \"b", "[ConditionTokenizer] Unterminated string at position 12"},
      {"-1", "[ConditionTokenizer] Unexpected character '-' at position 0"},
      {"1 + 2", "[ConditionTokenizer] Unexpected character '+' at position 2"},
      {".5", "[ConditionTokenizer] Unexpected character '.' at position 0"},
      {"a;", "[ConditionTokenizer] Unexpected character ';' at position 1"},
      {"'a'", "[ConditionTokenizer] Unexpected character ''' at position 0"},
      {"a.b", "[ConditionTokenizer] Unexpected character '.' at position 1"},
      {"\xC3\xA9 = 1", "[ConditionTokenizer] Unexpected character '=' at position 2"},
      {"\"\xF0\x9F\x98\x80\" = 1", "[ConditionTokenizer] Unexpected character '=' at position 5"},
      {"\xE2\x82\xAC", "[ConditionTokenizer] Unexpected character '\xE2\x82\xAC' at position 0"},
      // Malformed bytes read as U+FFFD, which is no character of the language.
      {"a \xFF", "[ConditionTokenizer] Unexpected character '\xEF\xBF\xBD' at position 2"},
      {"\xED\xA0\x80", "[ConditionTokenizer] Unexpected character '\xEF\xBF\xBD' at position 0"},  // a surrogate
  };
  for (const Case& c : cases) {
    try {
      ConditionTokenizer(c.Source).Tokenize();
      // Without this line a source that is wrongly accepted would throw nothing and the row would
      // pass unnoticed.
      ADD_FAILURE() << "accepted: " << c.Source;
    } catch (const ConditionCompileError& e) {
      EXPECT_EQ(e.what(), c.Message) << c.Source;
    }
  }
}

TEST(ConditionParser, BuildsTheTreeByPrecedence) {
  struct Case {
    std::string Source;
    std::string Tree;
  };
  // From loosest to tightest the operators are ||, &&, the comparisons and !, and chains of || or
  // && group to the left. In "a != b || c > 1 && d <= 0.25" the three comparisons are formed
  // first, then && joins the last two, then || takes the first with that pair. A bare expression
  // is wrapped in a return, while braces give a block that holds just the statements written,
  // possibly none.
  const std::vector<Case> cases = {
      {"  true  ", "(return true)"},
      {"{ }", "(block)"},
      {"f()", "(return (call f))"},
      {"f(a, g(1), \"s\")", "(return (call f a (call g 1) \"s\"))"},
      {"a || b && c", "(return (|| a (&& b c)))"},
      {"a && b && c", "(return (&& (&& a b) c))"},
      {"a || b || c", "(return (|| (|| a b) c))"},
      {"(a || b) && c", "(return (&& (|| a b) c))"},
      {"!a == b", "(return (== (! a) b))"},
      {"!!x", "(return (! (! x)))"},
      {"a != b || c > 1 && d <= 0.25", "(return (|| (!= a b) (&& (> c 1) (<= d 0.25))))"},
      {"{ if (playerLevel < 5) { return false } return true }",
       "(block (if (< playerLevel 5) (block (return false))) (return true))"},
      {"{ if (a) { return 1 } else { if (b) { } return \"x\" } }",
       "(block (if a (block (return 1)) (block (if b (block)) (return \"x\"))))"},
      {"7.", "(return 7)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(*ParseText(c.Source)), c.Tree) << c.Source;
}

TEST(ConditionParser, ReportsTheFirstFaultWithItsPosition) {
  struct Case {
    std::string Source;
    std::string Message;
  };
  // Comparisons do not chain: after "x < 1" the expression is complete, so the second "<" at
  // position 6 is met where the input should end. An else must be followed by a brace, so "else
  // if" is refused, and an if outside braces is read as the start of an expression. "1.2.3" passes
  // the tokenizer and fails on conversion. Some messages name the token's kind alone and others
  // add its text; the comparison is exact, so the difference counts.
  const std::vector<Case> cases = {
      {"x < 1 < 2", "[ConditionParser] Expected end of input at position 6, got Less"},
      {"x < 2 == y", "[ConditionParser] Expected end of input at position 6, got Equal"},
      {"{ return true } x", "[ConditionParser] Expected end of input at position 16, got Identifier"},
      {"{ return true", "[ConditionParser] Expected '}' at position 13, got EndOfInput"},
      {"{ true }", "[ConditionParser] Expected 'if' or 'return' at position 2, got BoolTrue(true)"},
      {"{ x }", "[ConditionParser] Expected 'if' or 'return' at position 2, got Identifier(x)"},
      {")", "[ConditionParser] Unexpected token RightParen()) at position 0"},
      {"if (a) { return true }", "[ConditionParser] Unexpected token If(if) at position 0"},
      {"", "[ConditionParser] Unexpected token EndOfInput() at position 0"},
      {"   ", "[ConditionParser] Unexpected token EndOfInput() at position 3"},
      {"a &&", "[ConditionParser] Unexpected token EndOfInput() at position 4"},
      {"{ if a { return true } }", "[ConditionParser] Expected '(' after 'if' at position 5, got Identifier"},
      {"{ if (a { return true } }", "[ConditionParser] Expected ')' after condition at position 8, got LeftBrace"},
      {"{ if (a) return true }", "[ConditionParser] Expected '{' at position 9, got Return"},
      {"{ if (a) { return true } else if (b) { return false } }",
       "[ConditionParser] Expected '{' at position 30, got If"},
      {"{ return }", "[ConditionParser] Unexpected token RightBrace(}) at position 9"},
      {"(a", "[ConditionParser] Expected ')' at position 2, got EndOfInput"},
      {"f(a b)", "[ConditionParser] Expected ')' after function arguments at position 4, got Identifier"},
      {"f(a,)", "[ConditionParser] Unexpected token RightParen()) at position 4"},
      {"f(", "[ConditionParser] Unexpected token EndOfInput() at position 2"},
      {"1.2.3", "[ConditionParser] Cannot convert '1.2.3' to number at position 0"},
      {"a == \xD9\xA3", "[ConditionParser] Cannot convert '\xD9\xA3' to number at position 5"},
  };
  for (const Case& c : cases) EXPECT_EQ(CompileErrorOf(c.Source), c.Message) << c.Source;
}

TEST(ConditionParser, CapsTheNestingDepth) {
  // The expected messages spell the limit out as 200, so changing MaxNestingDepth means changing
  // them as well.
  const int limit = ConditionParser::MaxNestingDepth;
  // The whole expression is one level, so the limit leaves room for one parenthesis less.
  EXPECT_EQ(Describe(*ParseText(Repeat("(", limit - 1) + "a" + Repeat(")", limit - 1))), "(return a)");
  // With 200 parentheses at positions 0 to 199, the expression inside the last one would be level
  // 201. The error therefore points at position 200, where the "a" stands.
  EXPECT_EQ(CompileErrorOf(Repeat("(", limit) + "a" + Repeat(")", limit)),
            "[ConditionParser] Nesting deeper than 200 levels at position 200");

  // Hostile depths of every kind of nesting end in the same error, not in a stack overflow.
  const int hostile = 20'000;
  // Each row nests through a different construct: parentheses, negation, call arguments, the right
  // side of a comparison and if blocks. A construct that did not count its depth would recurse
  // 20,000 levels. The last row is never closed, so it also shows that the depth is reported
  // before the missing parenthesis.
  const std::vector<std::string> sources = {
      Repeat("(", hostile) + "a" + Repeat(")", hostile),
      Repeat("!", hostile) + "a",
      Repeat("f(", hostile) + Repeat(")", hostile),
      Repeat("a == (", hostile) + "a" + Repeat(")", hostile),
      "{" + Repeat(" if (a) {", hostile) + Repeat("}", hostile) + " }",
      Repeat("(", hostile),
  };
  for (const std::string& source : sources) {
    // Searching backwards from index 0 can match only at the start, which makes this a test of the
    // prefix. The position is left open because it differs with the length of the repeated piece.
    EXPECT_EQ(CompileErrorOf(source).rfind("[ConditionParser] Nesting deeper than 200 levels at position ", 0), 0u)
        << source.substr(0, 20);
  }
}

}  // namespace
}  // namespace cairn::conditions
