/*
 * Turns loaded definitions and save states into a running logic core with its command executor and
 * facade. OnRun awaits the definitions, then the save, and passes both to GetResult, which builds
 * the core, has the given factory make an executor on it, and makes the facade over the two. The
 * executor and facade refer to the core, so the returned pointers share ownership in a way that
 * keeps the core alive under them. The factories read the config at each Create and remember the
 * executor they made only weakly.
 */
#include "client/boot/tasks/logic_core_task.h"

#include <utility>

#include "client/events/in_game_event_manager.h"
#include "core/logging/engine_logger.h"
#include "core/logic/analytics_event_handler.h"
#include "core/logic/shared_logic_core.h"
#include "core/logic/shared_logic_settings.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "engine/engine_log.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_service.h"
#include "logic/game_library.h"
#include "net/executors/server_send_job.h"
#include "net/executors/with_server_command_executor.h"
#include "serialization/core/composite_resolver_serializer.h"
#include "serialization/executors/local_json_double_logic_command_executor.h"

namespace cairn {
namespace {

// The logic's own analytics calls go nowhere on the client.
class AnalyticsEventHandlerMock final : public IAnalyticsEventHandler {
 public:
  void TrackEvent(const std::string&, const std::vector<std::pair<std::string, std::string>>&,
                  std::chrono::system_clock::time_point) override {}
};

// What the facade's result keeps alive: the core first, so that the executor and the facade,
// which point into it, go before it.
struct CoreParts {
  std::shared_ptr<SharedLogicCore> Core;
  std::shared_ptr<CommandExecutorBase> Executor;
};

}  // namespace

// Only the address of timer is kept, so the clock must outlive the factory and the executors that
// use it; config and log are shared.
LocalExecutorsFactory::LocalExecutorsFactory(std::shared_ptr<Config> config, SystemTimer& timer,
                                             std::shared_ptr<EngineLog> log)
    : _config(std::move(config)), _timer(&timer), _log(std::move(log)) {}

std::shared_ptr<CommandExecutorBase> LocalExecutorsFactory::Create(SharedLogicCore& core) {
  // The save path is read from the config here, not in the constructor, so a changed path reaches
  // the next executor made.
  auto made = std::make_shared<LocalJsonDoubleLogicCommandExecutor>(core, *_timer, SavePath(_config->LocalSavePath()),
                                                                    DoubleLogicOptions{.Log = _log});
  // _made is a weak pointer: the factory does not prolong the executor's life, and LastMade gives
  // null once its last owner lets go.
  _made = made;
  return made;
}

NetworkCommandExecutorFactory::NetworkCommandExecutorFactory(std::shared_ptr<contract::NetworkManager> networkManager,
                                                             std::shared_ptr<Config> config,
                                                             std::shared_ptr<InGameEventManager> eventManager,
                                                             SystemTimer& timer, std::shared_ptr<EngineLog> log,
                                                             std::shared_ptr<async::Executor> pool,
                                                             std::shared_ptr<async::Executor> report)
    : _networkManager(std::move(networkManager)),
      _config(std::move(config)),
      _eventManager(std::move(eventManager)),
      _timer(&timer),
      _log(std::move(log)),
      _pool(std::move(pool)),
      _report(std::move(report)) {}

// Copies the sending limits out of the config and gives the executor a send job of its own. A
// config value changed later affects only executors made after it.
std::shared_ptr<CommandExecutorBase> NetworkCommandExecutorFactory::Create(SharedLogicCore& core) {
  ServerSendJobSettings settings;
  // The config's number counts milliseconds: 250 becomes a delay of a quarter of a second.
  settings.SendCommandsDelay = std::chrono::milliseconds(_config->SendCommandsDelay());
  settings.PacketBatchingTime = std::chrono::milliseconds(_config->PacketBatchingTime());
  settings.MaxCommandsInPacket = _config->MaxCommandsInPacket();
  // The token comes from the config's own source, so one cancellation there reaches the jobs of
  // all executors made from this config.
  settings.GlobalCancellationToken = _config->GlobalCancellationToken().Token();
  auto job = std::make_shared<ServerSendJob>(_networkManager, settings, _pool, _report);
  // The job is handed over and the factory keeps no share of it. The event manager goes in as a
  // bare pointer, which does not keep it alive for the executor.
  auto made = std::make_shared<WithServerCommandExecutor>(
      std::move(job), core, *_timer,
      WithServerExecutorPaths{SavePath(_config->LocalSavePath()), _config->CachedCommandsQueuePath()}, _log,
      _eventManager.get());
  _made = made;
  return made;
}

// The sub-tasks and the factory are kept as bare pointers and used again on each run; the timer is
// shared because the core's settings take a share of it.
InitializeCommandsAndLogicTask::InitializeCommandsAndLogicTask(engine::World& world,
                                                               DefinitionsLoadTask& definitionsLoadTask,
                                                               LoadGameDataTask& loadGameDataTask,
                                                               ICommandExecutorFactory& executorsFactory,
                                                               std::shared_ptr<SystemTimer> timer)
    : GameTask(world),
      _definitionsLoadTask(&definitionsLoadTask),
      _loadGameDataTask(&loadGameDataTask),
      _executorsFactory(&executorsFactory),
      _timer(std::move(timer)) {}

CommandAndLogicTaskResult InitializeCommandsAndLogicTask::GetResult(engine::World& world,
                                                                    std::shared_ptr<cairn::Definitions> defs,
                                                                    ModuleStateList deserializedData,
                                                                    ICommandExecutorFactory& executorsFactory,
                                                                    std::shared_ptr<SystemTimer> timer, bool isDebug) {
  EngineLog& log = world.Log();
  log.Log("Init sharedLogic");
  auto hashMaps = std::make_shared<SharedLogicHashMaps>(GameCodeLibrary(), std::nullopt, isDebug);
  // defs is copied here because the result still needs it below. An empty state list is passed as
  // nullopt rather than as an empty list: no states give nullopt, three states give a list of
  // three. The emptiness test is finished before the list is moved from.
  auto settings = std::make_shared<SharedLogicSettings>(
      CompositeResolverSerializer::Shared(), std::make_shared<EngineLoggerFactory>(world.LogPtr()), defs,
      std::move(hashMaps), std::make_shared<AnalyticsEventHandlerMock>(),
      deserializedData.empty() ? std::nullopt : std::optional<ModuleStateList>(std::move(deserializedData)),
      std::move(timer));
  auto parts = std::make_shared<CoreParts>();
  parts->Core = std::make_shared<SharedLogicCore>(std::move(settings));
  log.Log("Creating command executor");
  // The factory gets the core by reference, so the core must already be complete and must stay at
  // this address; holding it through parts ensures both.
  parts->Executor = executorsFactory.Create(*parts->Core);
  log.Log("Creating generated commands");
  // Made where the facade is complete: its header, every module's member, made this file cost
  // three times as much to compile, and over a gigabyte more compiler memory.
  std::shared_ptr<Commands> facade = MakeCommands(*parts->Core, *parts->Executor);
  CommandAndLogicTaskResult result;
  // A share of the core alone: holding only this one keeps neither the executor nor the facade.
  result.LogicCore = parts->Core;
  result.Definitions = std::move(defs);
  // The executor and the facade keep what they point into, whichever goes last.
  result.CmdExecutor = std::shared_ptr<CommandExecutorBase>(parts, parts->Executor.get());
  // A pair destroys its second member first, so the facade goes before its share of parts. If a
  // caller drops LogicCore and CmdExecutor and keeps Commands, core and executor live on; dropping
  // Commands then releases the facade, the executor and the core in that order.
  auto keepFacade = std::make_shared<std::pair<std::shared_ptr<CoreParts>, std::shared_ptr<Commands>>>(parts, facade);
  result.Commands = std::shared_ptr<Commands>(keepFacade, facade.get());
  return result;
}

async::Task<CommandAndLogicTaskResult> InitializeCommandsAndLogicTask::OnRun() {
  EngineLog& log = Log();
  log.Log("Start loading defs");
  _status = "Initializing definitions...";
  // Set before Run, so that the definitions task can replace the text above through SetStatus
  // while it works. The save task gets no such holder.
  _definitionsLoadTask->SetStatusHolder(this);
  std::shared_ptr<cairn::Definitions> definitions = co_await _definitionsLoadTask->Run();

  log.Log("Start loading save");
  _status = "Initializing save...";
  // Begun only when the definitions are there; a failure in either wait leaves the coroutine
  // before any core is made.
  ModuleStateList states = co_await _loadGameDataTask->Run();

  log.Log("Deserializing save");
  _status = "Initializing logic core...";
  // _timer is copied, not moved, because the task may be run again and needs it then.
  co_return GetResult(World(), std::move(definitions), std::move(states), *_executorsFactory, _timer, false);
}

}  // namespace cairn
