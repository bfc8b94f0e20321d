#pragma once
// Building long condition texts, and the compile error of a text.

#include <string>

#include "logic/commerce/conditions/condition_compiler.h"
#include "logic/commerce/conditions/condition_errors.h"

namespace cairn::conditions {

inline std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// term(0) op term(1) op ... op term(count - 1).
template <class Term>
std::string Chain(int count, const char* op, Term term) {
  std::string text = term(0);
  for (int i = 1; i < count; ++i) text += std::string(" ") + op + " " + term(i);
  return text;
}

// The message of the compile error, or "no error".
inline std::string CompileErrorOf(const std::string& source) {
  try {
    ConditionCompiler::Compile(source);
  } catch (const ConditionCompileError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace cairn::conditions
