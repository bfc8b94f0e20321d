#pragma once
// The double executors: every command runs on the first core (the one the game shows and
// saves) and then on a clone of it made when the executor is built, after the first core's
// states were made to behave as their bytes do (SharedLogicCore::CompactStates). The second core is told
// the first core's modules hash as the expected hash and answers HashMismatch when its own
// differs, so module logic that gives two identical cores different states is caught at the
// very command that caused it. The report then names each state class whose hash differs:
//
//   Hash mismatch in modules:
//   Tests.Fakes.CounterState
//
// An accepted command, and a granted purchase, rewrites the save from the first core; how the
// save is written is the concrete executor's (MessagePack bytes here, JSON text in
// serialization/executors/).
//
// With CompareSerializedStates on (the tests turn it on) the two cores' serialised states are
// also compared byte for byte after every accepted command: the 32-bit hash misses changes that
// cancel out in it.
//
// A purchase that the first core grants and the second refuses leaves the cores apart: it is
// reported as a divergence (the report, then OnFail with HashMismatch, so the client reloads),
// answered false and not saved, so the reload starts from the last save and the store, told
// the grant was not made, offers the purchase again.

#include <cstdint>
#include <memory>
#include <string>

#include "core/executors/command_executor_base.h"
#include "core/executors/save_file.h"
#include "core/logic/shared_logic_core.h"
#include "core/time/system_timer.h"
#include "engine/engine_log.h"

namespace cairn {

struct DoubleLogicOptions {
  // Compare the two cores' serialised states after each accepted command.
  bool CompareSerializedStates = false;
  // Reports and save failures go here (the process-wide stderr log when null).
  std::shared_ptr<EngineLog> Log;
};

class DoubleLogicCommandExecutorBase : public CommandExecutorBase, private PlainExecutorFlags {
 public:
  bool Locked() const override { return locked_; }
  void SetLocked(bool locked) override { locked_ = locked; }
  bool AnyCommandInSendQueue() const override { return false; }
  const FailAction& OnFail() const override { return onFail_; }
  void SetOnFail(FailAction onFail) override { onFail_ = std::move(onFail); }

  // Told of every command both cores ran, as it ran (its id, number and time): the log that
  // tests and diagnostics read of what was sent.
  Action<const CommandData&> OnCommandRun;

  SharedLogicCore& FirstCore() const noexcept { return *_cores[0]; }
  SharedLogicCore& SecondCore() const noexcept { return *_cores[1]; }
  // Whether a save has failed (a full disk, say): the game in memory is then ahead of the file.
  bool SaveFailed() const noexcept { return _saveFailed; }
  int8_t CurrentIndex() const noexcept { return _currentIndex.Last(); }
  const SavePath& GetSavePath() const noexcept { return _savePath; }

  // "Hash mismatch in modules:" and, one a line, the full class name of every state of first
  // (in its order) whose class second lacks or holds with another stored hash; every line ends
  // with a line break.
  static std::string ModulesMismatchReport(const ModuleStateList& first, const ModuleStateList& second);

 protected:
  // sharedLogic must be fully built and outlive the executor; it is cloned at once.
  DoubleLogicCommandExecutorBase(SharedLogicCore& sharedLogic, SystemTimer& timer, SavePath savePath,
                                 DoubleLogicOptions options);

  void ProcessCommandHandler(int32_t commandId, CommandParams&& commandParams,
                             CommandInvocation& invocation) final;
  bool ProcessPurchaseHandler(const std::string& iapId, int64_t timeSeed) final;

  // Replaces the save at path with the first core's state.
  virtual void WriteSave(const std::filesystem::path& path) = 0;

 private:
  void Save();
  // The classes whose serialised states differ between the cores, as a report; empty when the
  // states are equal byte for byte.
  std::string StateBytesMismatchReport() const;

  SharedLogicCore* _cores[2];
  bool _saveFailed = false;
  std::unique_ptr<SharedLogicCore> _clone;
  CommandSequence _currentIndex;
  SavePath _savePath;
  std::shared_ptr<CommandProcessor> _exec0;
  std::shared_ptr<CommandProcessor> _exec1;
  std::shared_ptr<CommandsHistoryModule> _history0;
  SystemTimer* _timer;
  DoubleLogicOptions _options;
};

// Saves the first core's MessagePack state list (SharedLogicCore::SerializedState) as the file.
class LocalDoubleLogicCommandExecutor : public DoubleLogicCommandExecutorBase {
 public:
  LocalDoubleLogicCommandExecutor(SharedLogicCore& sharedLogic, SystemTimer& timer, SavePath savePath,
                                  DoubleLogicOptions options = {});

 protected:
  void WriteSave(const std::filesystem::path& path) override;
};

// The alternative byte-saving executor that no start-up path selects. Since every double
// executor now saves after a granted purchase, it behaves as LocalDoubleLogicCommandExecutor.
class LocalDoubleLogicCommandExecutorWithSaveAfterPurchase final : public LocalDoubleLogicCommandExecutor {
 public:
  using LocalDoubleLogicCommandExecutor::LocalDoubleLogicCommandExecutor;
};

}  // namespace cairn
