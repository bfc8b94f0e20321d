/*
 * Builds a complete logic core in memory and hands it out with what it depends on in one owning
 * object. Construction runs from the bottom up: clock, core, executor, then the command facade,
 * since the later parts are given the earlier ones. Teardown goes the other way. The hash maps are
 * built once and shared by the games of a process.
 */
#include "tools/analysis/empty_game_creator.h"

#include <stdexcept>
#include <utility>

#include "core/executors/double_logic_command_executor.h"
#include "core/executors/local_command_executor.h"
#include "core/logging/engine_logger.h"
#include "core/logic/analytics_event_handler.h"
#include "core/logic/shared_logic_settings.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "engine/engine_log.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/session_start_system_module_cmd.h"
#include "logic/game_library.h"
#include "serialization/core/composite_resolver_serializer.h"

namespace cairn::analysis {
namespace {

class NoAnalytics final : public IAnalyticsEventHandler {
 public:
  void TrackEvent(const std::string&, const std::vector<std::pair<std::string, std::string>>&,
                  std::chrono::system_clock::time_point) override {}
};

// The core's own lines, warnings and errors only: a run makes many games, each with its start.
class WarningsOnly final : public EngineLog {
 public:
  void Write(EngineLogChannel channel, std::string_view line) override {
    if (channel != EngineLogChannel::Plain) StderrEngineLog::Shared()->Write(channel, line);
  }
};

// A function-local static is built on the first call, and once even when threads race, so making
// many games pays for the maps a single time.
const std::shared_ptr<SharedLogicHashMaps>& GameHashMaps() {
  static const std::shared_ptr<SharedLogicHashMaps> maps = std::make_shared<SharedLogicHashMaps>(GameCodeLibrary());
  return maps;
}

}  // namespace

std::shared_ptr<CommandExecutorBase> EmptyGameCreator::TestExecutorsFactory::Create(SharedLogicCore& core) {
  if (debugChecks_) {
    return std::make_shared<LocalDoubleLogicCommandExecutor>(core, *timer_, std::nullopt,
                                                             DoubleLogicOptions{.CompareSerializedStates = true, .Log = nullptr});
  }
  return std::make_shared<LocalCommandExecutor>(core, *timer_, std::nullopt);
}

EmptyGameCreator::Data::~Data() {
  // The facade and the executor hold the core: they go first.
  LogicCommands.reset();
  Executor.reset();
  // Defs and Clock are destroyed after this body, so the clock that the executor was given by
  // reference is still there while the executor goes.
  SharedLogic.reset();
}

std::unique_ptr<EmptyGameCreator::Data> EmptyGameCreator::Create(std::shared_ptr<Definitions> defs, bool debugChecks) {
  if (!defs) throw std::invalid_argument("The empty game needs definitions");
  auto data = std::make_unique<Data>();
  // Copied here because the move into the settings below leaves defs null.
  data->Defs = defs;
  data->Clock = std::make_shared<ManualClock>();
  data->SharedLogic = std::make_unique<SharedLogicCore>(std::make_shared<SharedLogicSettings>(
      CompositeResolverSerializer::Shared(), std::make_shared<EngineLoggerFactory>(std::make_shared<WarningsOnly>()), std::move(defs),
      GameHashMaps(), std::make_shared<NoAnalytics>(), std::nullopt, data->Clock));
  // The factory can be a local: it only points at the clock, which data owns.
  TestExecutorsFactory factory(*data->Clock, debugChecks);
  data->Executor = factory.Create(*data->SharedLogic);
  data->LogicCommands = MakeCommands(*data->SharedLogic, *data->Executor);
  // Comes last because the command needs the core, the executor and the facade in place.
  MemberOf<SessionStartSystemModuleCmd>(*data->LogicCommands).RegisterSessionStart();
  return data;
}

}  // namespace cairn::analysis
