/*
 * Builds the syntax tree of a condition by recursive descent over a list of tokens. Each level of
 * the grammar calls the next tighter one: or, and, comparison, not, and last literals, names,
 * calls and parentheses. The methods share one cursor and one depth counter, and each leaves the
 * cursor on the first token it did not use. The first mismatch throws ConditionCompileError; there
 * is no recovery and no partial tree.
 */
#include "logic/commerce/conditions/condition_parser.h"

#include <optional>
#include <utility>

#include "logic/commerce/conditions/condition_errors.h"
#include "logic/commerce/conditions/condition_value.h"

namespace cairn::conditions {

std::string NodeTypeName(NodeType type) {
  // The name is looked up by the enum's numeric value, so this list has to keep the enum's order.
  static constexpr const char* kNames[] = {"BoolLiteral", "NumberLiteral", "StringLiteral",   "Variable", "FunctionCall",
                                           "BinaryOp",    "UnaryNot",      "IfStatement",     "ReturnStatement", "Block"};
  return detail::EnumMemberName(kNames, static_cast<std::int32_t>(type));
}

std::string BinaryOpTypeName(BinaryOpType type) {
  static constexpr const char* kNames[] = {"And",  "Or",           "Equal",    "NotEqual",
                                           "Greater", "Less", "GreaterEqual", "LessEqual"};
  return detail::EnumMemberName(kNames, static_cast<std::int32_t>(type));
}

ConditionNode::~ConditionNode() {
  // A chain of && or || nests one level to the left per operator. Unlinking the chain here,
  // one node at a time, keeps a long chain from recursing once per operator; each unlinked
  // node has no Left of its own, and its other children nest only as deep as the text does.
  while (Left) {
    ConditionNodePtr next = std::move(Left->Left);
    // The assignment destroys the old Left, whose own Left was emptied just above, so that node's
    // destructor finds nothing to loop over.
    Left = std::move(next);
  }
}

namespace {

ConditionNodePtr MakeNode(NodeType type) { return std::make_unique<ConditionNode>(type); }

ConditionNodePtr MakeBinary(BinaryOpType op, ConditionNodePtr left, ConditionNodePtr right) {
  auto node = MakeNode(NodeType::BinaryOp);
  node->OpType = op;
  node->Left = std::move(left);
  node->Right = std::move(right);
  return node;
}

// A range test: the comparison tokens must stay contiguous in TokenType, with Equal first and
// LessEqual last.
bool IsComparison(TokenType type) { return type >= TokenType::Equal && type <= TokenType::LessEqual; }

}  // namespace

// One level of nesting for as long as the guard lives.
class ConditionParser::NestingGuard {
 public:
  explicit NestingGuard(ConditionParser& parser) : parser_(parser) {
    // When this throws, the destructor does not run and depth_ stays one too high; Parse sets it
    // back to 0 when it starts.
    if (++parser_.depth_ > MaxNestingDepth) {
      throw ConditionCompileError("[ConditionParser] Nesting deeper than " + std::to_string(MaxNestingDepth) +
                                  " levels at position " + std::to_string(parser_.Current().Position));
    }
  }
  ~NestingGuard() { --parser_.depth_; }
  // A copy would lower depth_ a second time when destroyed.
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  ConditionParser& parser_;
};

// Makes sure the list ends with EndOfInput, so that the cursor has a token to stand on even for an
// empty list. An added end token takes the position of the last token, or 0.
ConditionParser::ConditionParser(std::vector<ConditionToken> tokens) : tokens_(std::move(tokens)) {
  if (tokens_.empty() || tokens_.back().Type != TokenType::EndOfInput) {
    const std::int32_t end = tokens_.empty() ? 0 : tokens_.back().Position;
    tokens_.push_back({TokenType::EndOfInput, std::string(), end});
  }
}

// The returned reference stays valid after the cursor moves, since parsing leaves tokens_
// unchanged. ParsePrimary relies on this when it keeps a name or token across further calls.
const ConditionToken& ConditionParser::Advance() {
  const ConditionToken& token = tokens_[pos_];
  if (pos_ + 1 < tokens_.size()) ++pos_;  // EndOfInput stays current
  return token;
}

bool ConditionParser::Match(TokenType type) {
  if (Current().Type != type) return false;
  Advance();
  return true;
}

void ConditionParser::Expect(TokenType type, const char* error) {
  if (Match(type)) return;
  throw ConditionCompileError(std::string("[ConditionParser] ") + error + " at position " +
                              std::to_string(Current().Position) + ", got " + TokenTypeName(Current().Type));
}

ConditionNodePtr ConditionParser::Parse() {
  // Tokens are copied from, not moved, so with these two resets Parse can run again on the same
  // list.
  pos_ = 0;
  depth_ = 0;
  ConditionNodePtr root;
  if (Current().Type == TokenType::LeftBrace) {
    root = ParseBlock();
  } else {
    // A bare expression is treated as a return statement: "a > 1" compiles to the same code as "{
    // return a > 1 }".
    root = MakeNode(NodeType::ReturnStatement);
    root->ReturnExpression = ParseExpression();
  }
  // Refuses leftover text, such as the b in "a b".
  Expect(TokenType::EndOfInput, "Expected end of input");
  return root;
}

ConditionNodePtr ConditionParser::ParseBlock() {
  NestingGuard nesting(*this);
  Expect(TokenType::LeftBrace, "Expected '{'");
  auto block = MakeNode(NodeType::Block);
  // Stopping at EndOfInput too lets the Expect below report the missing brace, instead of
  // ParseStatement complaining about its first word.
  while (Current().Type != TokenType::RightBrace && Current().Type != TokenType::EndOfInput) {
    block->Statements.push_back(ParseStatement());
  }
  Expect(TokenType::RightBrace, "Expected '}'");
  return block;
}

ConditionNodePtr ConditionParser::ParseStatement() {
  switch (Current().Type) {
    case TokenType::If:
      return ParseIfStatement();
    case TokenType::Return:
      return ParseReturnStatement();
    default:
      throw ConditionCompileError("[ConditionParser] Expected 'if' or 'return' at position " +
                                  std::to_string(Current().Position) + ", got " + TokenTypeName(Current().Type) + "(" +
                                  Current().Value + ")");
  }
}

ConditionNodePtr ConditionParser::ParseIfStatement() {
  Expect(TokenType::If, "Expected 'if'");
  Expect(TokenType::LeftParen, "Expected '(' after 'if'");
  auto node = MakeNode(NodeType::IfStatement);
  node->Condition = ParseExpression();
  Expect(TokenType::RightParen, "Expected ')' after condition");
  node->ThenBody = ParseBlock();
  // Both bodies need braces. "else if" is refused, because ParseBlock expects a brace right after
  // else.
  if (Match(TokenType::Else)) node->ElseBody = ParseBlock();
  return node;
}

ConditionNodePtr ConditionParser::ParseReturnStatement() {
  Expect(TokenType::Return, "Expected 'return'");
  auto node = MakeNode(NodeType::ReturnStatement);
  node->ReturnExpression = ParseExpression();
  return node;
}

// The entry for whole expressions: conditions, returned values, call arguments and the inside of
// parentheses. Each entry costs one level of nesting, so "a" uses one and "((a))" three.
ConditionNodePtr ConditionParser::ParseExpression() {
  NestingGuard nesting(*this);
  return ParseOr();
}

ConditionNodePtr ConditionParser::ParseOr() {
  ConditionNodePtr left = ParseAnd();
  while (Match(TokenType::Or)) {
    // Looping rather than recursing makes chains lean left and costs no nesting level per
    // operator. ParseAnd does not touch left, so the order in which the arguments are evaluated is
    // of no account.
    left = MakeBinary(BinaryOpType::Or, std::move(left), ParseAnd());
  }
  return left;
}

// Binds tighter than ParseOr, so "a || b && c" becomes a || (b && c).
ConditionNodePtr ConditionParser::ParseAnd() {
  ConditionNodePtr left = ParseComparison();
  while (Match(TokenType::And)) {
    left = MakeBinary(BinaryOpType::And, std::move(left), ParseComparison());
  }
  return left;
}

// Takes at most one comparison: in "a < b < c" the second sign is left to the caller, which
// refuses it. Operands are unary, so "!a == b" means (!a) == b.
ConditionNodePtr ConditionParser::ParseComparison() {
  ConditionNodePtr left = ParseUnary();
  if (!IsComparison(Current().Type)) return left;
  // Maps token to operator by a fixed distance of 9, so both enums must list the six comparisons
  // in the same order. Equal has index 2 in BinaryOpTypeName's list and so comes from token value
  // 11. A member added before them in one enum alone breaks this.
  const auto op = static_cast<BinaryOpType>(static_cast<std::int32_t>(Advance().Type) - 9);
  return MakeBinary(op, std::move(left), ParseUnary());
}

ConditionNodePtr ConditionParser::ParseUnary() {
  if (Current().Type != TokenType::Not) return ParsePrimary();
  // Taken only when there is a "!", so plain operands cost no level, and before Advance, so that a
  // depth error gives the position of the "!".
  NestingGuard nesting(*this);
  Advance();
  auto node = MakeNode(NodeType::UnaryNot);
  node->Operand = ParseUnary();
  return node;
}

ConditionNodePtr ConditionParser::ParsePrimary() {
  const ConditionToken& token = Current();
  switch (token.Type) {
    case TokenType::BoolTrue:
    case TokenType::BoolFalse: {
      auto node = MakeNode(NodeType::BoolLiteral);
      node->BoolValue = Advance().Type == TokenType::BoolTrue;
      return node;
    }
    case TokenType::Number: {
      const std::optional<float> value = ParseInvariantFloat(token.Value);
      if (!value) {
        throw ConditionCompileError("[ConditionParser] Cannot convert '" + token.Value + "' to number at position " +
                                    std::to_string(token.Position));
      }
      auto node = MakeNode(NodeType::NumberLiteral);
      node->NumberValue = *value;
      Advance();
      return node;
    }
    case TokenType::String: {
      auto node = MakeNode(NodeType::StringLiteral);
      node->StringValue = Advance().Value;
      return node;
    }
    case TokenType::Identifier: {
      const std::string& name = Advance().Value;
      // An opening parenthesis right after the name makes it a call; otherwise it is a variable.
      // "f()" gives no arguments, while "f(a,)" fails, as ParseExpression meets the closing
      // parenthesis after the comma.
      if (!Match(TokenType::LeftParen)) {
        auto node = MakeNode(NodeType::Variable);
        node->StringValue = name;
        return node;
      }
      auto node = MakeNode(NodeType::FunctionCall);
      node->StringValue = name;
      if (Current().Type != TokenType::RightParen) {
        do {
          node->Arguments.push_back(ParseExpression());
        } while (Match(TokenType::Comma));
      }
      Expect(TokenType::RightParen, "Expected ')' after function arguments");
      return node;
    }
    case TokenType::LeftParen: {
      Advance();
      // Parentheses leave no node of their own. "(a || b) && c" is simply an And whose Left is the
      // Or.
      ConditionNodePtr inner = ParseExpression();
      Expect(TokenType::RightParen, "Expected ')'");
      return inner;
    }
    default:
      throw ConditionCompileError("[ConditionParser] Unexpected token " + TokenTypeName(token.Type) + "(" + token.Value +
                                  ") at position " + std::to_string(token.Position));
  }
}

}  // namespace cairn::conditions
