#include "core/executors/command_executor_base.h"

#include <exception>

#include "core/logic/commands_history_module.h"

namespace cairn {

void CommandSequence::ConfirmStored(const CommandsHistoryModule& history, const CommandData& data) {
  const CommandsHistoryData& stored = history.Data();
  if (stored.LastCommandId == data.CommandNumber && stored.LastCommandTimeStamp.Value == data.Time) {
    last_ = data.CommandNumber;
  }
}

const Action<>& CommandExecutorBase::DoNothingOnStart() {
  static const Action<> action([] {});
  return action;
}

const Action<>& CommandExecutorBase::DoNothingOnEnd() {
  static const Action<> action([] {});
  return action;
}

CommandExecutorBase::CommandExecutorBase(std::shared_ptr<EngineLog> log)
    : OnStartExecute(DoNothingOnStart()),
      OnEndExecute(DoNothingOnEnd()),
      _log(log ? std::move(log) : StderrEngineLog::Shared()) {}

bool CommandExecutorBase::ProcessPurchase(const std::string& iapId, int64_t timeSeed) {
  if (_frameOpen) {
    _log->LogError("Try to process purchase " + iapId + " while command not ended");
    return false;
  }
  if (_purchaseInProcess) {
    _log->LogError("Try to process purchase " + iapId + " while other purchase not ended");
    return false;
  }
  struct InProcess {
    bool* Flag;
    ~InProcess() { *Flag = false; }
  } inProcess{&_purchaseInProcess};
  _purchaseInProcess = true;
  return ProcessPurchaseHandler(iapId, timeSeed);
}

void CommandExecutorBase::ReportRefusal(std::string_view prefix, CommandResultCode code) {
  const FailAction onFail = OnFail();
  if (onFail) onFail(ExecutionFailReason(code));
  throw CommandExecutionError(prefix, code);
}

CommandData CommandExecutorBase::MakeCommand(int64_t time, int8_t number, int32_t commandId,
                                             CommandParams&& commandParams) {
  if (!commandParams) return CommandData::Create(time, number, commandId);
  return CommandData::Create(time, number, commandId, std::move(*commandParams));
}

void CommandExecutorBase::RunFrame(int32_t commandId, CommandParams&& commandParams,
                                   CommandInvocation& invocation) {
  if (_purchaseInProcess) {
    // Issued from inside a grant: it would unlock the clock and reseed the generator there.
    _log->LogError("Try to process command while purchase not ended");
    ReportRefusal(FailedPrefix, CommandResultCode::FatalExceptionRecursiveCommand);
  }
  if (_frameOpen) {
    // Issued from inside a running command: no hooks of its own, and the outer command's flag
    // and end hook stay the outer command's.
    ProcessCommandHandler(commandId, std::move(commandParams), invocation);
    return;
  }

  _frameOpen = true;
  std::exception_ptr failure;
  try {
    OnStartExecute();
    _executionInProcess = true;
    ProcessCommandHandler(commandId, std::move(commandParams), invocation);
  } catch (...) {
    failure = std::current_exception();
  }
  _executionInProcess = false;
  _frameOpen = false;
  if (!failure) {
    OnEndExecute();  // an exception from it replaces the result of the command
    return;
  }
  try {
    OnEndExecute();
  } catch (...) {
    // The caller must hear that the command failed; whoever raised in the hook reports its own.
  }
  std::rethrow_exception(failure);
}

}  // namespace cairn
