#pragma once
// The single-core executor: each command runs on one core; with a save path the core's state
// (the MessagePack module-state list) replaces the save file after every accepted command and
// every granted purchase. The offline balance tools build it without a save path.

#include <memory>
#include <string>

#include "core/executors/command_executor_base.h"
#include "core/executors/save_file.h"
#include "core/logic/shared_logic_core.h"
#include "core/time/system_timer.h"
#include "engine/engine_log.h"

namespace cairn {

class LocalCommandExecutor final : public CommandExecutorBase, private PlainExecutorFlags {
 public:
  // sharedLogic must be fully built and outlive the executor; timer must not run ahead of the
  // core's own clock (the client hands over the core's very clock). log gets save failures
  // (the process-wide stderr log when null).
  LocalCommandExecutor(SharedLogicCore& sharedLogic, SystemTimer& timer, SavePath savePath,
                       std::shared_ptr<EngineLog> log = nullptr);

  bool Locked() const override { return locked_; }
  void SetLocked(bool locked) override { locked_ = locked; }
  bool AnyCommandInSendQueue() const override { return false; }
  const FailAction& OnFail() const override { return onFail_; }
  void SetOnFail(FailAction onFail) override { onFail_ = std::move(onFail); }

  int8_t CurrentIndex() const noexcept { return _currentIndex.Last(); }

 protected:
  void ProcessCommandHandler(int32_t commandId, CommandParams&& commandParams,
                             CommandInvocation& invocation) override;
  bool ProcessPurchaseHandler(const std::string& iapId, int64_t timeSeed) override;

 private:
  void Save();

  SharedLogicCore* _sl;
  CommandSequence _currentIndex;
  SavePath _savePath;
  std::shared_ptr<CommandProcessor> _commandProcessor;
  std::shared_ptr<CommandsHistoryModule> _history;
  SystemTimer* _timer;
};

}  // namespace cairn
