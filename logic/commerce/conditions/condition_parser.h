#pragma once
// The grammar of the condition language, loosest binding first:
//
//   program    := block EOF            (when the first token is '{')
//               | expression EOF       (read as a return of the expression)
//   block      := '{' { if-stmt | return-stmt } '}'
//   if-stmt    := 'if' '(' expression ')' block [ 'else' block ]
//   return-stmt:= 'return' expression
//   expression := and { '||' and }               left-associative
//   and        := comparison { '&&' comparison } left-associative
//   comparison := unary [ ('=='|'!='|'>'|'<'|'>='|'<=') unary ]   no chaining
//   unary      := '!' unary | primary
//   primary    := true | false | number | string | name [ '(' [ expression { ',' expression } ] ')' ]
//               | '(' expression ')'
//
// Recursion follows the text's nesting (parentheses, '!', blocks, call arguments), which is
// capped at MaxNestingDepth levels so that no text can exhaust the native stack. Chains of
// '&&' and '||' are read in a loop and nest to the left without a cap; the compiler and the
// node's destructor walk such chains iteratively.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "logic/commerce/conditions/condition_tokenizer.h"

namespace cairn::conditions {

enum class NodeType : std::int32_t {
  BoolLiteral = 0,
  NumberLiteral = 1,
  StringLiteral = 2,
  Variable = 3,
  FunctionCall = 4,
  BinaryOp = 5,
  UnaryNot = 6,
  IfStatement = 7,
  ReturnStatement = 8,
  Block = 9,
};

// The six comparisons have the value of their TokenType minus 9.
enum class BinaryOpType : std::int32_t {
  And = 0,
  Or = 1,
  Equal = 2,
  NotEqual = 3,
  Greater = 4,
  Less = 5,
  GreaterEqual = 6,
  LessEqual = 7,
};

std::string NodeTypeName(NodeType type);
std::string BinaryOpTypeName(BinaryOpType type);

struct ConditionNode;
using ConditionNodePtr = std::unique_ptr<ConditionNode>;

// One node type for every kind; the members a kind does not use stay empty. A parenthesised
// expression is the node of the inner expression.
struct ConditionNode {
  NodeType Type = NodeType::BoolLiteral;
  bool BoolValue = false;                   // BoolLiteral
  float NumberValue = 0;                    // NumberLiteral
  std::string StringValue;                  // StringLiteral: the text; Variable, FunctionCall: the name
  std::vector<ConditionNodePtr> Arguments;  // FunctionCall, in source order
  BinaryOpType OpType = BinaryOpType::And;  // BinaryOp
  ConditionNodePtr Left;                    // BinaryOp
  ConditionNodePtr Right;                   // BinaryOp
  ConditionNodePtr Operand;                 // UnaryNot
  ConditionNodePtr Condition;               // IfStatement
  ConditionNodePtr ThenBody;                // IfStatement: a Block
  ConditionNodePtr ElseBody;                // IfStatement: a Block, or empty without 'else'
  std::vector<ConditionNodePtr> Statements; // Block: IfStatement and ReturnStatement nodes
  ConditionNodePtr ReturnExpression;        // ReturnStatement

  ConditionNode() = default;
  explicit ConditionNode(NodeType type) : Type(type) {}
  ConditionNode(const ConditionNode&) = delete;
  ConditionNode& operator=(const ConditionNode&) = delete;
  ~ConditionNode();
};

class ConditionParser {
 public:
  // Deeper nesting of parentheses, '!', blocks and call arguments is a compile error.
  static constexpr int MaxNestingDepth = 200;

  // The tokens as the tokenizer gives them; an EndOfInput token is added when they lack one.
  explicit ConditionParser(std::vector<ConditionToken> tokens);

  // The root: a Block, or a ReturnStatement of the expression. Throws ConditionCompileError.
  ConditionNodePtr Parse();

 private:
  class NestingGuard;

  const ConditionToken& Current() const { return tokens_[pos_]; }
  const ConditionToken& Advance();
  bool Match(TokenType type);
  void Expect(TokenType type, const char* error);

  ConditionNodePtr ParseBlock();
  ConditionNodePtr ParseStatement();
  ConditionNodePtr ParseIfStatement();
  ConditionNodePtr ParseReturnStatement();
  ConditionNodePtr ParseExpression();
  ConditionNodePtr ParseOr();
  ConditionNodePtr ParseAnd();
  ConditionNodePtr ParseComparison();
  ConditionNodePtr ParseUnary();
  ConditionNodePtr ParsePrimary();

  std::vector<ConditionToken> tokens_;
  std::size_t pos_ = 0;
  int depth_ = 0;
};

}  // namespace cairn::conditions
