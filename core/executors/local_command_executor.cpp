/*
 * Runs commands and purchases on a single core and writes that core's whole state after each
 * success. A refused command throws before the save is reached, and a refused purchase returns
 * false, so neither touches the file.
 */
#include "core/executors/local_command_executor.h"

namespace cairn {

LocalCommandExecutor::LocalCommandExecutor(SharedLogicCore& sharedLogic, SystemTimer& timer, SavePath savePath,
                                           std::shared_ptr<EngineLog> log)
    : CommandExecutorBase(std::move(log)),
      _sl(&sharedLogic),
      _currentIndex(sharedLogic.GetRequiredService<CommandsHistoryModule>()->Data().LastCommandId),
      _savePath(std::move(savePath)),
      _commandProcessor(sharedLogic.GetRequiredService<CommandProcessor>()),
      _history(sharedLogic.GetRequiredService<CommandsHistoryModule>()),
      _timer(&timer) {}

void LocalCommandExecutor::ProcessCommandHandler(int32_t commandId, CommandParams&& commandParams,
                                                 CommandInvocation& invocation) {
  const int64_t time = _timer->GetTimeStamp().Value;
  const CommandData data = MakeCommand(time, _currentIndex.Next(), commandId, std::move(commandParams));
  const CommandRun run = invocation.Run(*_commandProcessor, data, true);
  // Must precede ReportRefusal, which throws: if the last number is 7 and command 8 is refused
  // without being stored, the next command is 8 again.
  _currentIndex.ConfirmStored(*_history, data);
  if (run.ResultCode != CommandResultCode::Success) ReportRefusal(FailedPrefix, run.ResultCode);
  // A write error leaves from here with the command already applied in memory.
  Save();
}

bool LocalCommandExecutor::ProcessPurchaseHandler(const std::string& iapId, int64_t timeSeed) {
  if (!_sl->ProcessPurchase(iapId, timeSeed)) return false;
  Save();  // a grant the player paid for must survive the next start
  return true;
}

void LocalCommandExecutor::Save() {
  // Without a path, or after StopSaving, the state is not even serialised.
  if (!_savePath || SavingStopped()) return;
  const Bytes state = _sl->SerializedState();
  SaveFileAt(*_savePath).Write(std::span<const std::byte>(state.data(), state.size()));
}

}  // namespace cairn
