#pragma once
// The two ways a condition fails. A compile error refuses the text (tokenizer, parser or
// compiler) and goes to whoever compiles it; a run-time error ends one evaluation and never
// leaves the environment, which logs it and counts the condition as false.

#include <stdexcept>
#include <string>

namespace cairn::conditions {

class ConditionCompileError : public std::runtime_error {
 public:
  explicit ConditionCompileError(const std::string& message) : std::runtime_error(message) {}
};

class ConditionRuntimeError : public std::runtime_error {
 public:
  explicit ConditionRuntimeError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace cairn::conditions
