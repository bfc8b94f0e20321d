/*
 * Turns a condition's text into bytecode: the text is tokenized and parsed into a tree, and one
 * walk over the tree appends code and fills the two constant pools. Operands are emitted before
 * the opcode that consumes them. A forward jump is first written as two zero bytes and filled in
 * once the code it skips has been emitted. A text over a limit ends in ConditionCompileError, so
 * no partial program is returned.
 */
#include "logic/commerce/conditions/condition_compiler.h"

#include <cmath>

#include "logic/commerce/conditions/condition_errors.h"
#include "logic/commerce/conditions/condition_value.h"
#include "platform/text/utf8.h"

namespace cairn::conditions {

CompiledConditionProgram ConditionCompiler::Compile(std::string_view source) {
  // The program keeps the text as the tokenizer reads it, so that its error reports are
  // well-formed text too.
  std::string text = utf8::ToWellFormed(source);
  ConditionTokenizer tokenizer(text);
  ConditionParser parser(tokenizer.Tokenize());
  const ConditionNodePtr root = parser.Parse();
  // Code, pools and their indexes live in this one object, so each compile starts empty and
  // numbers its constants from 0. Strings are copied out of the tree, which can therefore go when
  // Compile returns.
  ConditionCompiler compiler;
  compiler.EmitNode(*root);
  return CompiledConditionProgram(std::move(compiler.code_), std::move(compiler.numberConstants_),
                                  std::move(compiler.stringConstants_), std::move(text));
}

// Appends the code of one node and, recursively, of its children. For the text "level >= 5" the
// bytes are 4 0 0 (LoadVar, name 0), 2 0 0 (PushNumber, constant 0), 10 (GreaterEqual) and 17
// (Return, from the node the parser wraps round a bare expression).
void ConditionCompiler::EmitNode(const ConditionNode& node) {
  switch (node.Type) {
    case NodeType::BoolLiteral:
      Emit(node.BoolValue ? OpCode::PushTrue : OpCode::PushFalse);
      return;
    case NodeType::NumberLiteral:
      Emit(OpCode::PushNumber);
      EmitUShort(AddNumberConstant(node.NumberValue));
      return;
    case NodeType::StringLiteral:
      Emit(OpCode::PushString);
      EmitUShort(AddStringConstant(node.StringValue));
      return;
    case NodeType::Variable:
      Emit(OpCode::LoadVar);
      EmitUShort(AddStringConstant(node.StringValue));
      return;
    case NodeType::FunctionCall: {
      // The count is emitted as a single byte, so 256 arguments would otherwise be written as 0.
      if (node.Arguments.size() > MaxCallArguments) {
        throw ConditionCompileError("[ConditionCompiler] Call of '" + node.StringValue + "' with " +
                                    std::to_string(node.Arguments.size()) + " arguments; at most " +
                                    std::to_string(MaxCallArguments) + " are allowed");
      }
      for (const ConditionNodePtr& argument : node.Arguments) EmitNode(*argument);
      Emit(OpCode::Call);
      EmitUShort(AddStringConstant(node.StringValue));
      Emit(static_cast<std::uint8_t>(node.Arguments.size()));
      return;
    }
    case NodeType::BinaryOp:
      EmitBinaryOp(node);
      return;
    case NodeType::UnaryNot:
      EmitNode(*node.Operand);
      Emit(OpCode::Not);
      return;
    case NodeType::IfStatement:
      EmitIf(node);
      return;
    case NodeType::ReturnStatement:
      EmitNode(*node.ReturnExpression);
      Emit(OpCode::Return);
      return;
    case NodeType::Block:
      // A block adds no Return of its own, and an empty one emits nothing, so execution can run on
      // past its last statement.
      for (const ConditionNodePtr& statement : node.Statements) EmitNode(*statement);
      return;
  }
  // Every case above returns, so this is reached only by a type value that none of them lists.
  throw ConditionCompileError("[ConditionCompiler] Unknown node type " + NodeTypeName(node.Type));
}

void ConditionCompiler::EmitBinaryOp(const ConditionNode& node) {
  OpCode op;
  switch (node.OpType) {
    case BinaryOpType::And:
    // These two need a jump between their operands, so they leave before op is used and while it
    // is still unset.
    case BinaryOpType::Or:
      EmitAndOrChain(node);
      return;
    case BinaryOpType::Equal: op = OpCode::Equal; break;
    case BinaryOpType::NotEqual: op = OpCode::NotEqual; break;
    case BinaryOpType::Greater: op = OpCode::Greater; break;
    case BinaryOpType::Less: op = OpCode::Less; break;
    case BinaryOpType::GreaterEqual: op = OpCode::GreaterEqual; break;
    case BinaryOpType::LessEqual: op = OpCode::LessEqual; break;
    default:
      throw ConditionCompileError("[ConditionCompiler] Unknown op " + BinaryOpTypeName(node.OpType));
  }
  EmitNode(*node.Left);
  EmitNode(*node.Right);
  Emit(op);
}

// Each && or || node is: its left operand, the opcode with a jump over the right operand, the
// right operand. Chains nest to the left one level per operator, so the left spine is walked in
// a loop rather than by recursion: the code is the bottom operand, then per operator from the
// innermost outwards its opcode, jump and right operand.
void ConditionCompiler::EmitAndOrChain(const ConditionNode& top) {
  std::vector<const ConditionNode*> spine;
  const ConditionNode* node = &top;
  while (node->Type == NodeType::BinaryOp && (node->OpType == BinaryOpType::And || node->OpType == BinaryOpType::Or)) {
    spine.push_back(node);
    node = node->Left.get();
  }
  EmitNode(*node);
  // And and Or can mix on one spine. "a && b || c" gives a, And with a jump of 3 over b, then Or
  // with a jump of 3 over c. When a is falsy, the And jump lands on the Or, which tests the value
  // left on top.
  for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
    Emit((*it)->OpType == BinaryOpType::And ? OpCode::And : OpCode::Or);
    const std::size_t jump = EmitPlaceholderUShort();
    EmitNode(*(*it)->Right);
    PatchJump(jump);
  }
}

// "if (a) { return true }" jumps 2 bytes, over PushTrue and Return. With "else { return false }"
// added the same jump is 5, because the Jump opcode and its operand are skipped too.
void ConditionCompiler::EmitIf(const ConditionNode& node) {
  EmitNode(*node.Condition);
  Emit(OpCode::JumpIfFalse);
  const std::size_t overThen = EmitPlaceholderUShort();
  EmitNode(*node.ThenBody);
  if (node.ElseBody) {
    Emit(OpCode::Jump);
    const std::size_t overElse = EmitPlaceholderUShort();
    // Patched only after the Jump and its operand are in place, so that a false condition lands on
    // the else body. Patched earlier, it would land on the Jump and skip that body as well.
    PatchJump(overThen);
    EmitNode(*node.ElseBody);
    PatchJump(overElse);
  } else {
    PatchJump(overThen);
  }
}

namespace {

[[noreturn]] void ThrowPoolFull(const char* pool) {
  throw ConditionCompileError(std::string("[ConditionCompiler] More than ") +
                              std::to_string(ConditionCompiler::MaxConstants) + " " + pool + " constants");
}

}  // namespace

// The first constant closer than 0.0001 is shared. Constants in the pool are at least that far
// apart, so only the few entries in a small window around the value can qualify. Infinities
// never qualify (their difference is not a number).
std::uint16_t ConditionCompiler::AddNumberConstant(float value) {
  if (std::isfinite(value)) {
    // MaxConstants stands for "none found": real indexes end at 65535.
    std::size_t best = MaxConstants;
    // The index is ordered by value, not by pool position, so the whole window is scanned for the
    // lowest position. With 1.0 at 0 and 1.00015 at 1, the value 1.00008 gets 0, although 1 is
    // nearer.
    for (auto it = numberIndex_.lower_bound(value - 0.0002f); it != numberIndex_.end() && it->first <= value + 0.0002f;
         ++it) {
      if (SameNumber(it->first, value) && it->second < best) best = it->second;
    }
    if (best != MaxConstants) return static_cast<std::uint16_t>(best);
  }
  // Tested after the lookup, so a full pool still serves values it already holds. It also keeps
  // the cast below in range.
  if (numberConstants_.size() == MaxConstants) ThrowPoolFull("number");
  const auto index = static_cast<std::uint16_t>(numberConstants_.size());
  numberConstants_.push_back(value);
  if (std::isfinite(value)) numberIndex_.emplace(value, index);
  return index;
}

std::uint16_t ConditionCompiler::AddStringConstant(const std::string& value) {
  if (const auto it = stringIndex_.find(value); it != stringIndex_.end()) return it->second;
  if (stringConstants_.size() == MaxConstants) ThrowPoolFull("string");
  const auto index = static_cast<std::uint16_t>(stringConstants_.size());
  stringConstants_.push_back(value);
  stringIndex_.emplace(value, index);
  return index;
}

void ConditionCompiler::EmitUShort(std::uint16_t value) {
  code_.push_back(static_cast<std::uint8_t>(value >> 8));
  code_.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// Returns a position rather than a pointer, since code_ may reallocate while the skipped code is
// appended.
std::size_t ConditionCompiler::EmitPlaceholderUShort() {
  const std::size_t position = code_.size();
  EmitUShort(0);
  return position;
}

// Call this when code_ ends exactly where the jump should land. With the operand at 4 and 9 bytes
// of code, the offset is 9 - 4 - 2 = 3. An empty body gives 0, which is valid.
void ConditionCompiler::PatchJump(std::size_t placeholderPos) {
  const std::size_t offset = code_.size() - placeholderPos - 2;
  // Checked before the bytes are written, because the two casts would silently drop the higher
  // bits.
  if (offset > MaxJump) {
    throw ConditionCompileError("[ConditionCompiler] Jump over " + std::to_string(offset) + " bytes; at most " +
                                std::to_string(MaxJump) + " are allowed");
  }
  code_[placeholderPos] = static_cast<std::uint8_t>(offset >> 8);
  code_[placeholderPos + 1] = static_cast<std::uint8_t>(offset & 0xFF);
}

}  // namespace cairn::conditions
