#pragma once
// Runs compiled conditions against the game state that the host exposes as named variables
// (getters) and functions. A run uses a fixed stack of MAX_STACK values and one argument buffer
// of MAX_ARGS values, both allocated with the environment, so evaluating allocates nothing of
// its own. Names are resolved at each LoadVar and Call.
//
// Execute never fails: any run-time fault (an unknown name, a failed conversion, a function's
// own error, a full stack, a wrong argument count, malformed code) is logged as
// "[ConditionProgram] VM error: ..." with the source, and the condition counts as false, so one
// faulty condition cannot stop the checks of the others.
//
// Not reentrant: a getter or function must not run a program on the same environment (such a
// run fails), nor register names while a program runs (refused with std::logic_error).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "logic/commerce/conditions/condition_compiler.h"
#include "logic/commerce/conditions/condition_value.h"

namespace cairn {
class ILogger;
}

namespace cairn::conditions {

class ConditionProgramEnvironment {
 public:
  static constexpr std::size_t MAX_STACK = 64;
  static constexpr std::size_t MAX_ARGS = 8;

  using Getter = std::function<ConditionValue()>;
  // Receives the whole argument buffer: slot 0 is the first argument; the slots past the
  // function's argument count are None.
  using Function = std::function<ConditionValue(std::span<const ConditionValue, MAX_ARGS> arguments)>;

  // VM errors go to logger as errors.
  explicit ConditionProgramEnvironment(std::shared_ptr<ILogger> logger);

  // Adds the name, replacing an earlier registration of it.
  void RegisterVariable(const std::string& name, Getter getter);
  // A call must pass exactly argumentCount (at most MAX_ARGS) arguments; any other count is a
  // run-time error, so a function never reads an argument that was not given.
  void RegisterFunction(const std::string& name, std::size_t argumentCount, Function function);

  // The truthiness of the program's result; false, with the VM error logged, when the run fails.
  bool Execute(const CompiledConditionProgram& program);

  // The result value of one run; throws ConditionRuntimeError (or what a getter or function
  // throws). The result is the top of the stack at Return or at the end of the code, or False
  // when the stack is empty there.
  ConditionValue ExecuteInternal(std::span<const std::uint8_t> code, std::span<const float> numberConstants,
                                 std::span<const std::string> stringConstants);

  // The 16-bit operand at ip (high byte first); advances ip by 2. Throws ConditionRuntimeError
  // when the code ends first.
  static std::uint16_t ReadUShort(std::span<const std::uint8_t> code, std::size_t& ip);

 private:
  struct RegisteredFunction {
    std::size_t ArgumentCount = 0;
    Function Call;
  };

  void RefuseWhileRunning() const;
  // The result stays in the stack until the next run.
  const ConditionValue& Run(std::span<const std::uint8_t> code, std::span<const float> numberConstants,
                            std::span<const std::string> stringConstants);

  std::unordered_map<std::string, Getter> variables_;
  std::unordered_map<std::string, RegisteredFunction> functions_;
  std::array<ConditionValue, MAX_STACK> stack_;
  std::array<ConditionValue, MAX_ARGS> argsBuffer_;
  std::shared_ptr<ILogger> logger_;
  bool running_ = false;
};

}  // namespace cairn::conditions
