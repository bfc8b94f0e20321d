/*
 * Builds the whole local logic stack for a test and plugs it into the world's GameCore. Parts owns
 * the stack: a logic core made from the definitions and a clock, an executor that runs commands on
 * two cores, and the facade through which tests issue them. The executor's callbacks fill the
 * failure and command logs that LocalGame's accessors read. Parts is shared between LocalGame and
 * the runtime handed to GameCore, so the raw pointers in that runtime stay valid for as long as
 * the runtime is held.
 */
#include "tests/support/client/local_game.h"

#include <chrono>
#include <stdexcept>
#include <utility>

#include "client/core/game_core.h"
#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "core/events/event_manager.h"
#include "core/logging/engine_logger.h"
#include "core/logic/modules_changes_tracker.h"
#include "core/logic/shared_logic_core.h"
#include "core/logic/shared_logic_settings.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/commands_service.h"
#include "logic/game_library.h"
#include "serialization/core/composite_resolver_serializer.h"
#include "serialization/executors/local_json_double_logic_command_executor.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"

#include <fstream>
#include <iterator>

namespace cairn::testsupport {
namespace {

// The record types are registered once, on first use, and every document is then read against that
// same catalogue.
const DefinitionCatalogue& Catalogue() {
  static const DefinitionCatalogue catalogue = [] {
    DefinitionCatalogue c;
    RegisterGameDefinitionTypes(c);
    return c;
  }();
  return catalogue;
}

// Logic time is the world's wall clock, in milliseconds since 1970, so running frames moves it.
class WallClockTimer final : public SystemTimer {
 public:
  // Keeps a reference, so the world must outlive every holder of this timer, the logic core and
  // executor included.
  explicit WallClockTimer(engine::World& world) : world_(world) {}
  SharedLogicTimeStamp GetTimeStamp() override {
    const auto since = world_.App().WallClock().UtcNow().time_since_epoch();
    // The cast drops any fraction of a millisecond: 1.2349 s after the epoch reads as 1234.
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  }

 private:
  engine::World& world_;
};

}  // namespace

std::shared_ptr<SystemTimer> WorldWallClockTimer(engine::World& world) { return std::make_shared<WallClockTimer>(world); }

namespace {

class NoAnalytics final : public IAnalyticsEventHandler {
 public:
  void TrackEvent(const std::string&, const std::vector<std::pair<std::string, std::string>>&,
                  std::chrono::system_clock::time_point) override {}
};

}  // namespace

// Each call parses the text anew and returns a separate object; nothing is cached here.
std::shared_ptr<Definitions> GameDefinitionsFromText(const std::string& document) {
  return std::make_shared<Definitions>(Definitions::FromDocument(document, Catalogue(), 0));
}

std::shared_ptr<Definitions> BundledGameDefinitions() {
  // Every game left on the default argument shares this one object, so a change made through it
  // would be seen by later tests in the process.
  static const std::shared_ptr<Definitions> defs = [] {
    // Binary mode hands the bytes on without line-ending translation. The stream is not tested, so
    // a file that cannot be opened arrives at the parser as empty text.
    std::ifstream in(BundledDefinitionsPath(), std::ios::binary);
    return GameDefinitionsFromText(std::string(std::istreambuf_iterator<char>(in), {}));
  }();
  return defs;
}

// Declaration order matters here, as members are built top to bottom and destroyed bottom to top.
// Folder, Timer and Core must exist before Exec, which takes all three, and the facade goes before
// the executor it was made on.
struct LocalGame::Parts {
  explicit Parts(engine::World& world, std::shared_ptr<Definitions> defs)
      : Defs(defs),
        Timer(std::make_shared<WallClockTimer>(world)),
        HashMaps(std::make_shared<SharedLogicHashMaps>(GameCodeLibrary())),
        Core(std::make_unique<SharedLogicCore>(std::make_shared<SharedLogicSettings>(
            CompositeResolverSerializer::Shared(), std::make_shared<EngineLoggerFactory>(world.LogPtr()),
            std::move(defs), HashMaps, std::make_shared<NoAnalytics>(), std::nullopt, Timer))),
        Exec(*Core, *Timer, Folder / "save.bin", {.CompareSerializedStates = true, .Log = world.LogPtr()}),
        Facade(MakeCommands((KeepFailures(), Exec.FirstCore()), Exec)) {}

  // Called through the comma operator in Facade's initialiser, which is after Failures and
  // CommandsRun are built and before the facade exists. Both handlers are therefore in place
  // before any command can come through it. They capture this, which holds because Parts stays at
  // one address inside its shared_ptr.
  void KeepFailures() {
    Exec.SetOnFail(CommandExecutorBase::FailAction::Callback(
        [this](ExecutionFailReason reason) { Failures.push_back(reason.ToString()); }));
    // Added to the handler already there rather than assigned over it, so whatever the executor
    // had hooked up still runs.
    Exec.OnCommandRun = Exec.OnCommandRun + Action<const CommandData&>([this](const CommandData& data) {
      CommandsRun.push_back(data.CommandId);
    });
  }

  std::shared_ptr<Definitions> Defs;  // first: the logic core takes defs after it
  test::TempFolder Folder{"local-game"};
  std::shared_ptr<WallClockTimer> Timer;
  std::shared_ptr<SharedLogicHashMaps> HashMaps;
  std::unique_ptr<SharedLogicCore> Core;
  LocalJsonDoubleLogicCommandExecutor Exec;
  std::vector<std::string> Failures;
  std::vector<int32_t> CommandsRun;
  OwnedCommands Facade;
};

LocalGame::LocalGame(engine::World& world, std::shared_ptr<Definitions> definitions, CoreStart start)
    : parts_(std::make_shared<Parts>(world, std::move(definitions))) {
  // The check comes after Parts is built; when it throws, parts_ is released again and no GameCore
  // object has been created.
  if (GameCore::HasInstance(world)) throw std::logic_error("the world has a game core already");
  // The world owns the component; root_ is a plain pointer to it, and destroying LocalGame does
  // not remove the object.
  root_ = &world.CreateObject("GameCore").AddComponent<GameCore>();
  // With CoreStart::Later the cores and the facade already work at this point; just the GameCore
  // is left without them.
  if (start == CoreStart::Now) InitializeCore();
}

void LocalGame::InitializeCore() {
  if (root_->IsInitialized()) throw std::logic_error("the local game's core is initialised already");
  GameCoreRuntime runtime;
  runtime.SharedLogicCommands = parts_->Facade.get();
  // The same facade object as the line above, seen through its base, so both pointers share one
  // lifetime.
  runtime.Facade = &FacadeBase(*parts_->Facade);
  runtime.Definitions = parts_->Defs;
  // The events come from the first core; those of the second core are not passed to the client.
  runtime.LogicEvents = parts_->Exec.FirstCore().GetRequiredService<EventManager>();
  runtime.Keep = parts_;
  root_->CompleteInitialization(std::move(runtime));
}

LocalGame::~LocalGame() = default;

GameCore& LocalGame::Root() const { return *root_; }
Commands& LocalGame::Facade() const { return *parts_->Facade; }
SharedLogicCore& LocalGame::FirstCore() const { return parts_->Exec.FirstCore(); }
SharedLogicCore& LocalGame::SecondCore() const { return parts_->Exec.SecondCore(); }
const std::vector<std::string>& LocalGame::Failures() const { return parts_->Failures; }
const std::vector<int32_t>& LocalGame::CommandsRun() const { return parts_->CommandsRun; }
// Must name the same file as the path given to Exec in the Parts constructor.
std::string LocalGame::SavePath() const { return (parts_->Folder.Path() / "save.bin").string(); }

bool LocalGame::CoresAgree() const {
  SharedLogicCore& a = FirstCore();
  SharedLogicCore& b = SecondCore();
  // The hashes are compared first, so the states are serialised only when the hashes match.
  return a.Get<IModulesChangesTracker>()->ModulesHash() == b.Get<IModulesChangesTracker>()->ModulesHash() &&
         a.SerializedState() == b.SerializedState();
}

}  // namespace cairn::testsupport
