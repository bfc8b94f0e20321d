#pragma once
// The last step of the start-up ("LogicCoreInitializing"): the loaded definitions and save made
// into the running logic: one logic core, the command executor that runs commands on it, and the
// command facade through which the client issues every command. Its status text follows it:
// "Initializing definitions..." (or the definitions task's own texts), "Initializing save...",
// "Initializing logic core..."; a failing step leaves its text and fails the task, which the
// chain runs again (both sub-tasks with it).
//
// The executor comes from the load mode's factory:
//   LocalExecutorsFactory          (Local, ProviderNetwork)  the JSON double executor: two cores
//                                                           that must agree, "save.bin" rewritten
//                                                           after every command, kill-safe at once
//                                                           and flushed against a power cut;
//   NetworkCommandExecutorFactory  (Network)                the online executor with a send job of
//                                                           its own (net/executors/).
// Each Create makes a new executor. Main thread only; the sub-tasks and the factory outlive the
// task's runs.

#include <memory>
#include <string>

#include "client/boot/config.h"
#include "client/boot/tasks/definitions_load_task.h"
#include "client/boot/tasks/game_task.h"
#include "client/boot/tasks/save_tasks.h"
#include "core/modules/serializer_base.h"
#include "engine/async/executor.h"
#include "net/auth/identity_provider.h"
#include "net/contract/network_manager.h"

namespace cairn {

class Commands;
class CommandExecutorBase;
class Definitions;
class DoubleLogicCommandExecutorBase;
class InGameEventManager;
class SharedLogicCore;
class SystemTimer;
class WithServerCommandExecutor;

struct CommandAndLogicTaskResult {
  std::shared_ptr<SharedLogicCore> LogicCore;
  std::shared_ptr<cairn::Definitions> Definitions;
  std::shared_ptr<CommandExecutorBase> CmdExecutor;
  std::shared_ptr<cairn::Commands> Commands;
};

class ICommandExecutorFactory {
 public:
  virtual ~ICommandExecutorFactory() = default;
  // A new executor of core, which outlives it.
  virtual std::shared_ptr<CommandExecutorBase> Create(SharedLogicCore& core) = 0;
};

class LocalExecutorsFactory final : public ICommandExecutorFactory {
 public:
  // timer is the logic clock (the client's SharedTime); log hears the executor's reports.
  LocalExecutorsFactory(std::shared_ptr<Config> config, SystemTimer& timer, std::shared_ptr<EngineLog> log);
  std::shared_ptr<CommandExecutorBase> Create(SharedLogicCore& core) override;
  // The executor Create made last, while it lives: a test compares its two cores.
  std::shared_ptr<DoubleLogicCommandExecutorBase> LastMade() const { return _made.lock(); }

 private:
  std::weak_ptr<DoubleLogicCommandExecutorBase> _made;
  std::shared_ptr<Config> _config;
  SystemTimer* _timer;
  std::shared_ptr<EngineLog> _log;
};

class NetworkCommandExecutorFactory final : public ICommandExecutorFactory {
 public:
  // pool runs the send jobs; report is the main thread, where a job's end is reported.
  NetworkCommandExecutorFactory(std::shared_ptr<contract::NetworkManager> networkManager, std::shared_ptr<Config> config,
                                std::shared_ptr<InGameEventManager> eventManager, SystemTimer& timer,
                                std::shared_ptr<EngineLog> log, std::shared_ptr<async::Executor> pool,
                                std::shared_ptr<async::Executor> report);
  std::shared_ptr<CommandExecutorBase> Create(SharedLogicCore& core) override;
  // The executor Create made last, while it lives: whoever waits for the server's confirmation
  // asks it.
  std::shared_ptr<WithServerCommandExecutor> LastMade() const { return _made.lock(); }

 private:
  std::weak_ptr<WithServerCommandExecutor> _made;
  std::shared_ptr<contract::NetworkManager> _networkManager;
  std::shared_ptr<Config> _config;
  std::shared_ptr<InGameEventManager> _eventManager;
  SystemTimer* _timer;
  std::shared_ptr<EngineLog> _log;
  std::shared_ptr<async::Executor> _pool;
  std::shared_ptr<async::Executor> _report;
};

class InitializeCommandsAndLogicTask final : public GameTask<CommandAndLogicTaskResult>, public auth::IStatusHolder {
 public:
  // timer is the logic clock the core reads.
  InitializeCommandsAndLogicTask(engine::World& world, DefinitionsLoadTask& definitionsLoadTask,
                                 LoadGameDataTask& loadGameDataTask, ICommandExecutorFactory& executorsFactory,
                                 std::shared_ptr<SystemTimer> timer);

  std::string GetStatusMessage() const override { return _status; }
  void SetStatus(const std::string& status) override { _status = status; }

  // The core on the saved states (none: every module starts from its default state), its
  // executor and the facade.
  static CommandAndLogicTaskResult GetResult(engine::World& world, std::shared_ptr<cairn::Definitions> defs,
                                             ModuleStateList deserializedData, ICommandExecutorFactory& executorsFactory,
                                             std::shared_ptr<SystemTimer> timer, bool isDebug);

 protected:
  async::Task<CommandAndLogicTaskResult> OnRun() override;

 private:
  DefinitionsLoadTask* _definitionsLoadTask;
  LoadGameDataTask* _loadGameDataTask;
  ICommandExecutorFactory* _executorsFactory;
  std::shared_ptr<SystemTimer> _timer;
  std::string _status;
};

}  // namespace cairn
