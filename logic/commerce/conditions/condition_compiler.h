#pragma once
// Compiles a condition once, when the offer configuration is applied, into a compact bytecode
// program that the environment (condition_program_environment.h) runs at every check.
//
// Code: one opcode byte, then its operands; 16-bit operands are unsigned, high byte first. A
// jump offset counts bytes forward from the end of its own operand; jumps only go forward.
// Number and string constants live in two pools; literals, variable names and function names
// share the string pool. The pools hold at most 65,536 entries, a jump spans at most 65,535
// bytes and a call passes at most 255 arguments: a text beyond any of these is a compile error.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "logic/commerce/conditions/condition_parser.h"

namespace cairn::conditions {

// The byte values are the wire form of the code.
enum class OpCode : std::uint8_t {
  PushTrue = 0,
  PushFalse = 1,
  PushNumber = 2,    // u16 number constant
  PushString = 3,    // u16 string constant
  LoadVar = 4,       // u16 name (string constant)
  Call = 5,          // u16 name (string constant), u8 argument count
  Equal = 6,
  NotEqual = 7,
  Greater = 8,
  Less = 9,
  GreaterEqual = 10,
  LessEqual = 11,
  And = 12,          // u16 jump: taken, leaving the top, when the top is falsy
  Or = 13,           // u16 jump: taken, leaving the top, when the top is truthy
  Not = 14,
  JumpIfFalse = 15,  // u16 jump: pops the top, taken when it was falsy
  Jump = 16,         // u16 jump
  Return = 17,
};

// Immutable once built. Any arrays make a program: the environment checks every read.
class CompiledConditionProgram {
 public:
  CompiledConditionProgram(std::vector<std::uint8_t> code, std::vector<float> numberConstants,
                           std::vector<std::string> stringConstants, std::string source)
      : code_(std::move(code)),
        numberConstants_(std::move(numberConstants)),
        stringConstants_(std::move(stringConstants)),
        source_(std::move(source)) {}

  std::span<const std::uint8_t> Code() const { return code_; }
  std::span<const float> NumberConstants() const { return numberConstants_; }
  std::span<const std::string> StringConstants() const { return stringConstants_; }
  // The text it was compiled from (well-formed: malformed bytes read as U+FFFD), for error
  // reports.
  const std::string& Source() const { return source_; }

 private:
  std::vector<std::uint8_t> code_;
  std::vector<float> numberConstants_;
  std::vector<std::string> stringConstants_;
  std::string source_;
};

class ConditionCompiler {
 public:
  static constexpr std::size_t MaxConstants = 65536;
  static constexpr std::size_t MaxJump = 65535;
  static constexpr std::size_t MaxCallArguments = 255;

  // Tokenizes, parses and compiles. Throws ConditionCompileError.
  static CompiledConditionProgram Compile(std::string_view source);

 private:
  ConditionCompiler() = default;

  void EmitNode(const ConditionNode& node);
  void EmitBinaryOp(const ConditionNode& node);
  void EmitAndOrChain(const ConditionNode& top);
  void EmitIf(const ConditionNode& node);
  std::uint16_t AddNumberConstant(float value);
  std::uint16_t AddStringConstant(const std::string& value);
  void Emit(OpCode op) { code_.push_back(static_cast<std::uint8_t>(op)); }
  void Emit(std::uint8_t byte) { code_.push_back(byte); }
  void EmitUShort(std::uint16_t value);
  std::size_t EmitPlaceholderUShort();
  void PatchJump(std::size_t placeholderPos);

  std::vector<std::uint8_t> code_;
  std::vector<float> numberConstants_;
  std::vector<std::string> stringConstants_;
  // Lookups into the pools, so that sharing constants stays cheap for long texts.
  std::multimap<float, std::uint16_t> numberIndex_;
  std::unordered_map<std::string, std::uint16_t> stringIndex_;
};

}  // namespace cairn::conditions
