// Compiles arbitrary text as an offer condition and runs what compiles, then runs the raw bytes
// as bytecode. Compiling either succeeds, deterministically, or fails with a compile error; a
// run either gives a value or fails with a run-time error. Anything else (another exception, a
// crash, a sanitizer report, a stack overflow, a hang) is a finding.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/logging/logger.h"
#include "logic/commerce/conditions/condition_compiler.h"
#include "logic/commerce/conditions/condition_errors.h"
#include "logic/commerce/conditions/condition_program_environment.h"

namespace {

using namespace cairn;
using namespace cairn::conditions;

class DiscardingLogger final : public ILogger {
 public:
  void Log(LogLevel, EventId, const std::exception*, const LogFormatter&) override {}
  bool IsEnabled(LogLevel) const override { return false; }
  IDisposable* BeginScope(IDisposable*) override { return nullptr; }
};

// The offer system's vocabulary, over a fixed state.
ConditionProgramEnvironment& Environment() {
  static ConditionProgramEnvironment* env = [] {
    auto* e = new ConditionProgramEnvironment(std::make_shared<DiscardingLogger>());
    e->RegisterVariable("playerLevel", [] { return ConditionValue::FromNumber(12); });
    e->RegisterVariable("isPremium", [] { return ConditionValue::True; });
    e->RegisterVariable("tutorialCompleted", [] { return ConditionValue::False; });
    e->RegisterVariable("isInBattle", [] { return ConditionValue::None; });
    e->RegisterVariable("packageName", [] { return ConditionValue::FromString("com.cairn.game"); });
    e->RegisterFunction("IsOfferClaimed", 1, [](std::span<const ConditionValue, 8> a) {
      return ConditionValue::FromBool(a[0].StringValue == "starter");
    });
    e->RegisterFunction("IsDateInRange", 2, [](std::span<const ConditionValue, 8> a) {
      return ConditionValue::FromBool(a[0].AsFloat() <= a[1].AsFloat());
    });
    e->RegisterFunction("Max", 8, [](std::span<const ConditionValue, 8> a) {
      float best = a[0].AsFloat();
      for (const ConditionValue& v : a) best = v.AsFloat() > best ? v.AsFloat() : best;
      return ConditionValue::FromNumber(best);
    });
    return e;
  }();
  return *env;
}

std::optional<ConditionValue> RunOrFail(std::span<const std::uint8_t> code, std::span<const float> numbers,
                                        std::span<const std::string> strings) {
  try {
    return Environment().ExecuteInternal(code, numbers, strings);
  } catch (const ConditionRuntimeError&) {
    return std::nullopt;
  }
}

bool SameProgram(const CompiledConditionProgram& a, const CompiledConditionProgram& b) {
  return std::equal(a.Code().begin(), a.Code().end(), b.Code().begin(), b.Code().end()) &&
         std::equal(a.NumberConstants().begin(), a.NumberConstants().end(), b.NumberConstants().begin(),
                    b.NumberConstants().end(),
                    [](float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; }) &&
         std::equal(a.StringConstants().begin(), a.StringConstants().end(), b.StringConstants().begin(),
                    b.StringConstants().end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<CompiledConditionProgram> program;
  try {
    program.emplace(ConditionCompiler::Compile(text));
  } catch (const ConditionCompileError&) {
  }
  if (program) {
    if (!SameProgram(*program, ConditionCompiler::Compile(text))) std::abort();
    const auto first = RunOrFail(program->Code(), program->NumberConstants(), program->StringConstants());
    const auto second = RunOrFail(program->Code(), program->NumberConstants(), program->StringConstants());
    if (first.has_value() != second.has_value() || (first && first->AsBool() != second->AsBool())) std::abort();
    if (Environment().Execute(*program) != (first && first->AsBool())) std::abort();
  }

  // The same bytes as code, over pools that the operands can reach and miss.
  static const float kNumbers[] = {0, 1, 5, 0.5f};
  static const std::string kStrings[] = {"playerLevel", "isPremium", "packageName", "IsOfferClaimed", "Max",
                                         "starter",     "",          "12"};
  RunOrFail(std::span(data, size), kNumbers, kStrings);
  return 0;
}
