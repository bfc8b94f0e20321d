#pragma once
// The command vocabulary shared by the processor, the executors, the session log and the
// network: one command as it is executed, logged and sent, and the result codes.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/records/enum.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "core/time/shared_logic_time_stamp.h"

namespace cairn {

// A command's serialised arguments, one element per argument in parameter order. The list is
// absent for a method without arguments; an element may be absent too (a stored or received
// command can carry nil in an argument's place), which is kept apart from an empty element so
// that it reads back and writes again as it came.
using CommandParams = Nullable<List<Nullable<Bytes>>>;

// One command: the call of one module method, named by its command id, with its arguments in
// serialised form. Stored and sent as an array of the five fields in this order.
struct CommandData {
  // Milliseconds since 1970-01-01 00:00 UTC.
  int64_t Time = 0;
  // The previous command's number plus one, in 8 bits (127 is followed by -128); the first
  // command of a new game has number 1.
  int8_t CommandNumber = 0;
  // The command id of the module method.
  int32_t CommandId = 0;
  // One element per argument of the method, in parameter order; absent for a method without
  // arguments.
  CommandParams Params;
  // The modules hash the sender expects after the command; 0 means no expectation.
  int32_t ResultHash = 0;

  static CommandData Create(SharedLogicTimeStamp time, int8_t commandNumber, int32_t commandId,
                            CommandParams::value_type commandArgs) {
    CommandData c;
    c.Time = time.Value;
    c.CommandNumber = commandNumber;
    c.CommandId = commandId;
    c.Params = std::move(commandArgs);
    return c;
  }
  static CommandData Create(SharedLogicTimeStamp time, int8_t commandNumber, int32_t commandId) {
    CommandData c;
    c.Time = time.Value;
    c.CommandNumber = commandNumber;
    c.CommandId = commandId;
    return c;
  }

  CAIRN_RECORD(CommandData, "SharedLogic.Core.Commands.CommandData", Struct,
               (0, Time),
               (1, CommandNumber),
               (2, CommandId),
               (3, Params),
               (4, ResultHash));
};

enum class CommandResultCode : uint8_t {
  Success = 0,
  UnExistCommand = 1,  // part of the shared vocabulary; the processor never produces it
  WrongCommandTime = 3,
  WrongCommandOrder = 4,
  FatalExceptionRecursiveCommand = 5,
  FatalExceptionUseAfterCrash = 6,
  FatalInLogicException = 7,
  HashMismatch = 8,
};
CAIRN_ENUM(CommandResultCode, "SharedLogic.Core.Commands.CommandResultCode", Success, UnExistCommand,
           WrongCommandTime, WrongCommandOrder, FatalExceptionRecursiveCommand, FatalExceptionUseAfterCrash,
           FatalInLogicException, HashMismatch)

// The code's name, or its number for a value outside the table.
inline std::string CommandResultCodeName(CommandResultCode code) {
  if (auto name = EnumName(code)) return std::string(*name);
  return std::to_string(static_cast<unsigned>(code));
}

// The empty result of a command whose method returns nothing.
struct TVoid {};

class ICommandResult {
 public:
  virtual ~ICommandResult() = default;
  virtual CommandResultCode GetResultCode() const = 0;
  virtual void SetResultCode(CommandResultCode code) = 0;
  virtual int32_t GetHash() const = 0;
  virtual void SetHash(int32_t hash) = 0;
};

// The holder a command delegate stores the method's return value in.
template <class T>
class ICommandDelegateResult {
 public:
  virtual ~ICommandDelegateResult() = default;
  virtual const T& GetResult() const = 0;
  virtual void SetResult(T result) = 0;
};

template <class T>
class ICommandResultOf : public ICommandResult, public ICommandDelegateResult<T> {};

// Result code, the modules hash after the command (0 where none was computed and on every
// failure) and the method's return value. A default value reads Success, hash 0, default T.
template <class T>
struct CommandResult final : ICommandResultOf<T> {
  CommandResultCode ResultCode = CommandResultCode::Success;
  int32_t Hash = 0;
  T Result{};

  CommandResultCode GetResultCode() const override { return ResultCode; }
  void SetResultCode(CommandResultCode code) override { ResultCode = code; }
  int32_t GetHash() const override { return Hash; }
  void SetHash(int32_t hash) override { Hash = hash; }
  const T& GetResult() const override { return Result; }
  void SetResult(T result) override { Result = std::move(result); }
};

// The code executors hand to their failure hooks.
struct ExecutionFailReason {
  CommandResultCode ResultCode = CommandResultCode::Success;

  ExecutionFailReason() = default;
  explicit ExecutionFailReason(CommandResultCode code) : ResultCode(code) {}

  std::string ToString() const { return "Command execution fail, reason : " + CommandResultCodeName(ResultCode); }
};

}  // namespace cairn
