/*
 * Interprets condition bytecode on a small value stack: Run reads one opcode at a time, pushes
 * constants and host values, and replaces operands by results. Execute and ExecuteInternal both go
 * through Run; the first turns any exception into a logged false, the second lets it reach the
 * caller. The stack, the argument buffer and the running flag belong to the environment and are
 * shared by successive runs, which is why a nested run is refused. Names must be registered before
 * the program that uses them runs, since they are looked up only when their instruction is
 * reached.
 */
#include "logic/commerce/conditions/condition_program_environment.h"

#include <stdexcept>
#include <utility>

#include "core/logging/logger.h"
#include "logic/commerce/conditions/condition_errors.h"

namespace cairn::conditions {

namespace {

// Overwrites every member, because a slot still holds whatever an earlier push or run left in it.
void Set(ConditionValue& slot, ConditionValueType type, float number) {
  slot.Type = type;
  slot.NumberValue = number;
  slot.StringValue.clear();  // keeps its capacity: no allocation on later pushes
}

void SetBool(ConditionValue& slot, bool value) { Set(slot, ConditionValueType::Bool, value ? 1.0f : 0.0f); }

// The index comes from the bytecode, so it is checked against the pool before use; an empty pool
// refuses every index, 0 included.
template <class T>
const T& Constant(std::span<const T> pool, std::uint16_t index, const char* what) {
  if (index >= pool.size()) {
    throw ConditionRuntimeError(std::string(what) + " constant " + std::to_string(index) + " out of range");
  }
  return pool[index];
}

std::string Arguments(std::size_t count) { return std::to_string(count) + (count == 1 ? " argument" : " arguments"); }

}  // namespace

ConditionProgramEnvironment::ConditionProgramEnvironment(std::shared_ptr<ILogger> logger) : logger_(std::move(logger)) {
  if (!logger_) throw std::invalid_argument("ConditionProgramEnvironment needs a logger");
}

// Run holds iterators and callables from the two maps while host code executes; changing the maps
// at that moment could destroy the very function being called.
void ConditionProgramEnvironment::RefuseWhileRunning() const {
  if (running_) throw std::logic_error("Condition names cannot be registered while a program runs");
}

void ConditionProgramEnvironment::RegisterVariable(const std::string& name, Getter getter) {
  RefuseWhileRunning();
  if (!getter) throw std::invalid_argument("Condition variable '" + name + "' has no getter");
  variables_.insert_or_assign(name, std::move(getter));
}

void ConditionProgramEnvironment::RegisterFunction(const std::string& name, std::size_t argumentCount,
                                                   Function function) {
  RefuseWhileRunning();
  if (!function) throw std::invalid_argument("Condition function '" + name + "' has no body");
  // Checked here because Run copies arguments into a buffer of exactly MAX_ARGS slots.
  if (argumentCount > MAX_ARGS) {
    throw std::invalid_argument("Condition function '" + name + "' takes " + Arguments(argumentCount) +
                                "; at most " + std::to_string(MAX_ARGS) + " are supported");
  }
  functions_.insert_or_assign(name, RegisteredFunction{argumentCount, std::move(function)});
}

// The result is converted inside the try block, so the reference into the stack is used up before
// another run can overwrite it. The message is copied out because the exception object ends with
// its handler.
bool ConditionProgramEnvironment::Execute(const CompiledConditionProgram& program) {
  std::string message;
  try {
    return Run(program.Code(), program.NumberConstants(), program.StringConstants()).AsBool();
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "unknown error";
  }
  LogError(*logger_, "[ConditionProgram] VM error: " + message + "\nSource: " + program.Source());
  return false;
}

ConditionValue ConditionProgramEnvironment::ExecuteInternal(std::span<const std::uint8_t> code,
                                                            std::span<const float> numberConstants,
                                                            std::span<const std::string> stringConstants) {
  // Returning by value copies the result out of the stack, so the caller's value survives the next
  // run.
  return Run(code, numberConstants, stringConstants);
}

std::uint16_t ConditionProgramEnvironment::ReadUShort(std::span<const std::uint8_t> code, std::size_t& ip) {
  // Subtracting cannot wrap, because Run keeps ip at or below the code size. Comparing the
  // remainder also avoids an overflow that ip + 2 could have.
  if (code.size() - ip < 2) throw ConditionRuntimeError("Code ends inside an operand at " + std::to_string(ip));
  // Bytes 0x01 0x2C give 1 * 256 + 44 = 300.
  const auto value = static_cast<std::uint16_t>((code[ip] << 8) | code[ip + 1]);
  ip += 2;
  return value;
}

const ConditionValue& ConditionProgramEnvironment::Run(std::span<const std::uint8_t> code,
                                                       std::span<const float> numberConstants,
                                                       std::span<const std::string> stringConstants) {
  // This check stands before the reset guard exists, so a refused nested run leaves the outer
  // run's flag set.
  if (running_) throw ConditionRuntimeError("The environment is already running a program");
  running_ = true;
  // Clears the flag on return and on every exception; otherwise one failed condition would make
  // the environment refuse all later ones.
  struct RunningReset {
    bool& Flag;
    ~RunningReset() { Flag = false; }
  } reset{running_};

  std::size_t depth = 0;  // values left by earlier runs are ignored
  std::size_t ip = 0;
  // Hands out the next slot with its old contents, so the caller must assign it completely. The
  // reference stays valid because the stack is a fixed array.
  const auto push = [&]() -> ConditionValue& {
    if (depth == MAX_STACK) {
      throw ConditionRuntimeError("Stack overflow: more than " + std::to_string(MAX_STACK) + " values");
    }
    return stack_[depth++];
  };
  // Guards each read below the top of the stack. ip has already passed the opcode, so ip - 1
  // cannot wrap; after operands it names the last operand byte.
  const auto need = [&](std::size_t count) {
    if (depth < count) throw ConditionRuntimeError("Stack underflow at " + std::to_string(ip - 1));
  };
  // Offsets count from the byte after the operand and are unsigned, so jumps go forward only and
  // every program's loop ends. With 10 bytes of code and ip at 4, offset 6 lands on the end and
  // finishes the run, while 7 throws.
  const auto jump = [&](std::uint16_t offset) {
    if (offset > code.size() - ip) throw ConditionRuntimeError("Jump beyond the end of the code at " + std::to_string(ip));
    ip += offset;
  };
  // Equality converts nothing: Bool 1 and Number 1 differ by type. The ordering operators convert
  // both sides with AsFloat, so the string "5" is greater than 3, while a None operand throws.
  const auto compare = [&](OpCode op) {
    need(2);
    const ConditionValue& left = stack_[depth - 2];
    const ConditionValue& right = stack_[depth - 1];
    bool result = false;
    if (op == OpCode::Equal || op == OpCode::NotEqual) {
      result = (left == right) == (op == OpCode::Equal);
    } else {
      const float l = left.AsFloat();
      const float r = right.AsFloat();
      switch (op) {
        case OpCode::Greater: result = l > r; break;
        case OpCode::Less: result = l < r; break;
        case OpCode::GreaterEqual: result = l >= r; break;
        // Only LessEqual gets here, since the caller passes just the six comparison opcodes.
        default: result = l <= r; break;
      }
    }
    --depth;
    // The result replaces the left operand: two values go, one stays.
    SetBool(stack_[depth - 1], result);
  };

  while (ip < code.size()) {
    const std::uint8_t opByte = code[ip++];
    switch (static_cast<OpCode>(opByte)) {
      case OpCode::PushTrue:
        SetBool(push(), true);
        break;
      case OpCode::PushFalse:
        SetBool(push(), false);
        break;
      case OpCode::PushNumber: {
        const float value = Constant(numberConstants, ReadUShort(code, ip), "Number");
        Set(push(), ConditionValueType::Number, value);
        break;
      }
      case OpCode::PushString: {
        const std::string& value = Constant(stringConstants, ReadUShort(code, ip), "String");
        ConditionValue& slot = push();
        Set(slot, ConditionValueType::String, 0);
        slot.StringValue.assign(value);
        break;
      }
      case OpCode::LoadVar: {
        const std::string& name = Constant(stringConstants, ReadUShort(code, ip), "String");
        const auto found = variables_.find(name);
        if (found == variables_.end()) throw ConditionRuntimeError("Unknown variable '" + name + "'");
        // The getter finishes before a slot is taken, so a throwing getter leaves the depth as it
        // was.
        ConditionValue value = found->second();
        push() = std::move(value);
        break;
      }
      case OpCode::Call: {
        const std::string& name = Constant(stringConstants, ReadUShort(code, ip), "String");
        if (ip >= code.size()) throw ConditionRuntimeError("Code ends inside an operand at " + std::to_string(ip));
        // The argument count is a single byte after the two-byte name index.
        const std::size_t count = code[ip++];
        const auto found = functions_.find(name);
        if (found == functions_.end()) throw ConditionRuntimeError("Unknown function '" + name + "'");
        if (count > MAX_ARGS) {
          throw ConditionRuntimeError("Function '" + name + "' called with " + Arguments(count) + "; at most " +
                                      std::to_string(MAX_ARGS) + " are supported");
        }
        if (count != found->second.ArgumentCount) {
          throw ConditionRuntimeError("Function '" + name + "' expects " + Arguments(found->second.ArgumentCount) +
                                      ", got " + std::to_string(count));
        }
        need(count);
        // Copied into storage each slot keeps, so that steady-state calls allocate nothing.
        for (std::size_t i = 0; i < count; ++i) {
          // Arguments were pushed left to right, so the first lies deepest: with depth 5 and count
          // 2, slots 3 and 4 go to buffer entries 0 and 1.
          const ConditionValue& from = stack_[depth - count + i];
          Set(argsBuffer_[i], from.Type, from.NumberValue);
          argsBuffer_[i].StringValue.assign(from.StringValue);
        }
        depth -= count;
        // Wipes what an earlier call with more arguments left behind, so the function sees None
        // there.
        for (std::size_t i = count; i < MAX_ARGS; ++i) Set(argsBuffer_[i], ConditionValueType::None, 0);
        ConditionValue result = found->second.Call(std::span<const ConditionValue, MAX_ARGS>(argsBuffer_));
        push() = std::move(result);
        break;
      }
      case OpCode::Equal:
      case OpCode::NotEqual:
      case OpCode::Greater:
      case OpCode::Less:
      case OpCode::GreaterEqual:
      case OpCode::LessEqual:
        compare(static_cast<OpCode>(opByte));
        break;
      // Short circuit: a truthy left value is popped and the right side's code supplies the
      // result; a falsy one stays as the result and the right side is skipped. The kept value is
      // not turned into a Bool, so Number 0 remains Number 0.
      case OpCode::And: {
        const std::uint16_t offset = ReadUShort(code, ip);
        need(1);
        if (stack_[depth - 1].AsBool()) {
          --depth;
        } else {
          jump(offset);
        }
        break;
      }
      // Mirror image of And: a truthy left value stays and skips the right side, so the string "a"
      // remains the result.
      case OpCode::Or: {
        const std::uint16_t offset = ReadUShort(code, ip);
        need(1);
        if (stack_[depth - 1].AsBool()) {
          jump(offset);
        } else {
          --depth;
        }
        break;
      }
      case OpCode::Not:
        need(1);
        SetBool(stack_[depth - 1], !stack_[depth - 1].AsBool());
        break;
      case OpCode::JumpIfFalse: {
        const std::uint16_t offset = ReadUShort(code, ip);
        need(1);
        --depth;
        // The popped slot can still be read, as nothing has been pushed since. The value is gone
        // on both paths, unlike with And and Or.
        if (!stack_[depth].AsBool()) jump(offset);
        break;
      }
      case OpCode::Jump:
        jump(ReadUShort(code, ip));
        break;
      case OpCode::Return:
        need(1);
        return stack_[depth - 1];
      default:
        throw ConditionRuntimeError("Unknown opcode " + std::to_string(opByte));
    }
  }
  return depth > 0 ? stack_[depth - 1] : ConditionValue::False;
}

}  // namespace cairn::conditions
