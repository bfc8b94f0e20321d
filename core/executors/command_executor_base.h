#pragma once
// Every game command reaches its logic core through the core's command executor. The executor
// numbers and stamps the command, runs it on the core's processor (and, for the double
// executors, on a second core), reports a refusal and writes the save where its kind does so.
//
// CommandExecutorBase fixes the frame all executors share, ProcessCommand<T>:
//
//   start hook; in-process flag on; the executor's handler; in-process flag off; end hook.
//
// The end hook runs however the handler ended, and the flag is cleared before it, so code woken
// by the end hook (the client's event bridge delivering the command's events) may issue new
// commands at once. Hooks run at the outermost level only: a ProcessCommand issued from inside
// a running command (a module method, a hook, a listener) goes straight to the handler, and the
// busy core refuses it; the outer command's end hook still runs once, when the outer command
// ends. An exception from the end hook replaces the result of a command that succeeded (the
// client's event bridge raises there when a handler fails after the command); after a command
// that failed, the command's own failure leaves the call, whatever the end hook raises.
//
// Purchases enter beside the commands through ProcessPurchase, which frames the executor's
// purchase handler in turn: a purchase asked for between a command's start and end hooks, and
// a command issued while a grant runs, are refused. On a double executor the core that is busy
// may be the second one, so the first core alone could not see the overlap.
//
// The result type T of a command is erased on its way to the handler: the frame hands the
// handler a CommandInvocation that runs the command on a processor as a CommandResult<T> and
// keeps the value the caller receives.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/commands/command_data.h"
#include "core/executors/action.h"
#include "core/executors/save_file.h"
#include "core/logic/command_processor.h"
#include "core/records/value_types.h"
#include "engine/engine_log.h"

namespace cairn {

class CommandsHistoryModule;

// A command refused or failed by a core: the fixed text of the refusing executor followed by
// the code's name ("Command execution failed WrongCommandOrder").
class CommandExecutionError : public std::runtime_error {
 public:
  CommandExecutionError(std::string_view prefix, CommandResultCode code)
      : std::runtime_error(std::string(prefix) + CommandResultCodeName(code)), code_(code) {}
  CommandResultCode ResultCode() const noexcept { return code_; }

 private:
  CommandResultCode code_;
};

// What one run of a command on one processor answered.
struct CommandRun {
  CommandResultCode ResultCode = CommandResultCode::Success;
  int32_t Hash = 0;  // the processor's modules hash after the command (0 on failure)
};

class CommandInvocation {
 public:
  virtual ~CommandInvocation() = default;
  // Runs data on processor with the hash check; keeps the method's value when keepResult.
  virtual CommandRun Run(ICommandProcessor& processor, const CommandData& data, bool keepResult) = 0;
};

template <class T>
class TypedCommandInvocation final : public CommandInvocation {
 public:
  CommandRun Run(ICommandProcessor& processor, const CommandData& data, bool keepResult) override {
    CommandResult<T> r = processor.ProcessCommand<CommandResult<T>, T>(data);
    if (keepResult) result_ = std::move(r.Result);
    return {r.ResultCode, r.Hash};
  }
  T TakeResult() { return std::move(result_); }

 private:
  T result_{};
};

// The number the executor gives its next command, moved on only when a core stored the command,
// so one refused command does not make every later one arrive out of order.
class CommandSequence {
 public:
  explicit CommandSequence(int8_t lastNumber) : last_(lastNumber) {}
  // The last number plus one, in 8 bits: 127 is followed by -128.
  int8_t Next() const noexcept { return static_cast<int8_t>(static_cast<uint8_t>(last_) + 1u); }
  int8_t Last() const noexcept { return last_; }
  // Takes data's number when history shows that its core stored data.
  void ConfirmStored(const CommandsHistoryModule& history, const CommandData& data);

 private:
  int8_t last_;
};

class CommandExecutorBase {
 public:
  using FailAction = Action<ExecutionFailReason>;

  virtual ~CommandExecutorBase() = default;
  CommandExecutorBase(const CommandExecutorBase&) = delete;
  CommandExecutorBase& operator=(const CommandExecutorBase&) = delete;

  // Run at the start and at the end of every outermost command; both start as do-nothing
  // actions shared by all executors (DoNothingOnStart, DoNothingOnEnd).
  Action<> OnStartExecute;
  Action<> OnEndExecute;

  virtual bool Locked() const = 0;
  virtual void SetLocked(bool locked) = 0;
  // Grants the contents of the store product iapId; true when the grant was made. False, with
  // an error line, while a command or another purchase runs on this executor.
  bool ProcessPurchase(const std::string& iapId, int64_t timeSeed);
  // Whether commands wait for delivery elsewhere.
  virtual bool AnyCommandInSendQueue() const = 0;
  virtual const FailAction& OnFail() const = 0;
  virtual void SetOnFail(FailAction onFail) = 0;

  // Runs one command: commandId is the command's id, commandParams one serialised element per
  // argument (absent for a method without arguments). Returns the method's value (TVoid for a
  // method without one); a refused command leaves by CommandExecutionError after OnFail and the
  // end hook.
  template <class T>
  T ProcessCommand(int32_t commandId, CommandParams&& commandParams) {
    TypedCommandInvocation<T> invocation;
    RunFrame(commandId, std::move(commandParams), invocation);
    return invocation.TakeResult();
  }

  // True while the handler of an outermost command runs.
  bool ExecutionInProcess() const noexcept { return _executionInProcess; }

  // Waits until every save written so far is safe against a power cut (or its flush failed, which
  // is logged); false when the last flush failed. True when nothing was saved.
  bool FlushSave() { return _saveFile ? _saveFile->Flush() : true; }

  // Ends this executor's saving for good, as a game reset does before it deletes the save: what
  // the flusher still holds is written and the old saves it keeps are removed, so that nothing
  // writes the save once this returns; later commands and purchases are applied but not saved.
  void StopSaving() {
    _savingStopped = true;
    _saveFile.reset();
  }
  bool SavingStopped() const noexcept { return _savingStopped; }

  static const Action<>& DoNothingOnStart();
  static const Action<>& DoNothingOnEnd();

 protected:
  // log gets the executor's reports (the process-wide stderr log when null).
  explicit CommandExecutorBase(std::shared_ptr<EngineLog> log = nullptr);

  virtual void ProcessCommandHandler(int32_t commandId, CommandParams&& commandParams,
                                     CommandInvocation& invocation) = 0;
  // The grant itself, on the executor's core or cores, and its save.
  virtual bool ProcessPurchaseHandler(const std::string& iapId, int64_t timeSeed) = 0;

  EngineLog& Log() const noexcept { return *_log; }
  const std::shared_ptr<EngineLog>& SharedLog() const noexcept { return _log; }

  // The save file at path with its flusher, made on the first save (and anew for another path).
  SaveFile& SaveFileAt(const std::filesystem::path& path) {
    if (!_saveFile || _saveFile->Path() != path) _saveFile = std::make_unique<SaveFile>(path, _log);
    return *_saveFile;
  }

  // Invokes OnFail (when set) with code, then throws CommandExecutionError(prefix, code).
  [[noreturn]] void ReportRefusal(std::string_view prefix, CommandResultCode code);

  static CommandData MakeCommand(int64_t time, int8_t number, int32_t commandId, CommandParams&& commandParams);

  static constexpr std::string_view FailedPrefix = "Command execution failed ";
  static constexpr std::string_view SecondCoreFailedPrefix = "Command execution failed serv side ";

 private:
  void RunFrame(int32_t commandId, CommandParams&& commandParams, CommandInvocation& invocation);

  std::shared_ptr<EngineLog> _log;
  std::unique_ptr<SaveFile> _saveFile;
  bool _savingStopped = false;
  bool _executionInProcess = false;
  bool _frameOpen = false;  // an outermost command is between its start and end hooks
  bool _purchaseInProcess = false;
};

// Plain storage of Locked and OnFail, which most executors keep only for their caller.
class PlainExecutorFlags {
 protected:
  bool locked_ = false;
  CommandExecutorBase::FailAction onFail_;
};

}  // namespace cairn
