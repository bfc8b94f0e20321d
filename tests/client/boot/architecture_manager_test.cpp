// The game's architecture manager made from its template: the managers, a model's stored data
// from an earlier run, a balance table, and two services (a necessary one failing once) whose
// every state change reaches their controllers.

#include "client/boot/architecture_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "framework/architecture/data_format_of.h"
#include "framework/architecture/data_serializers.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

// Walls starts at 0, so a 3 seen in a later run can only have come out of stored data.
struct Shelter {
  std::int32_t Walls = 0;
  CAIRN_RECORD(Shelter, "Tests.Core.Shelter", Class, (0, Walls));
  CAIRN_DATA(Shelter, Class);
};
// Make refers to this type by the text "Tests.Core.Recipe, Cairn.Tests.Core" and fills Name from
// the JSON key of the same name, so a rename must be made in both places.
struct Recipe {
  std::string Name;
  CAIRN_RECORD(Recipe, "Tests.Core.Recipe", Class, (0, Name));
  CAIRN_DATA(Recipe, Class);
};

class ShelterModel final : public architecture::Model,
                           public architecture::IDataHandler<Shelter>,
                           public architecture::IBalanceHandler<Recipe> {
 public:
  CAIRN_TYPE(ShelterModel, "Tests.Core.ShelterModel", types::Base<architecture::Model>,
             types::Interfaces<architecture::IDataHandler<Shelter>, architecture::IBalanceHandler<Recipe>>);
  // The tag argument tells which data type is wanted, since C++ cannot overload on the return type
  // alone.
  Shelter Data(types::Tag<Shelter>) const override { return shelter; }
  void InjectData(Shelter value) override { shelter = value; }
  void StateUpdated() override {}
  // The rows are copied, so the model does not depend on the table's lifetime; a null table
  // empties the list.
  void InjectBalance(const List<Recipe>* table) override { recipes = table != nullptr ? *table : List<Recipe>{}; }
  Shelter shelter;
  List<Recipe> recipes;
};

// A service whose outcome the test sets beforehand: it fails the given number of times and then
// succeeds, or it throws after entering Initialization and so reaches neither Success nor Failed.
class TestService : public AbstractService {
 public:
  CAIRN_TYPE(TestService, "Tests.Core.TestService", types::Base<AbstractService>);
  bool necessary = false;
  int failures = 0;  // the first initialisations that fail
  bool throws = false;
  bool IsNecessary() const override { return necessary; }
  async::Task<bool> Initialize() override {
    SetState(ServiceState::Initialization);
    if (throws) throw std::runtime_error("the compass broke");
    // The old value is compared and then lowered. With failures at 1 the first call tests 1 <= 0
    // and fails, and the second tests 0 <= 0 and succeeds.
    const bool ok = failures-- <= 0;
    SetState(ok ? ServiceState::Success : ServiceState::Failed);
    co_return ok;
  }
};
class CompassService final : public TestService {
 public:
  CAIRN_TYPE(CompassService, "Tests.Core.CompassService", types::Base<TestService>);
};
class MapService final : public TestService {
 public:
  CAIRN_TYPE(MapService, "Tests.Core.MapService", types::Base<TestService>);
};

// Points at a vector owned by the running test; while it is null, state changes go unrecorded.
std::vector<std::string>* heard = nullptr;

// Writes a state change as the service's name and the number of the state, such as
// "CompassService:1" for Initialization, with 2 for Success and 3 for Failed.
template <class T>
class Listener : public StateHandlerServiceController<T> {
 protected:
  void ChangeStateHandler(ServiceState state) override {
    if (heard != nullptr) heard->push_back(types::TypeOf<T>()->Name() + ":" + std::to_string(static_cast<int>(state)));
  }
};
class CompassListener final : public Listener<CompassService> {
 public:
  CAIRN_TYPE(CompassListener, "Tests.Core.CompassListener",
             types::Interfaces<architecture::IController<>, IServiceController<CompassService>>);
};
class MapListener final : public Listener<MapService> {
 public:
  CAIRN_TYPE(MapListener, "Tests.Core.MapListener",
             types::Interfaces<architecture::IController<>, IServiceController<MapService>>);
};

// Make names the controllers and the balance record by text, so they must be declared here to be
// found.
void DeclareCoreTypes(types::AssemblyBuilder& assembly) {
  assembly.Add<Shelter>()
      .Add<Recipe>()
      .Add<ShelterModel>()
      .Add<TestService>()
      .Add<CompassService>()
      .Add<MapService>()
      .Add<CompassListener>()
      .Add<MapListener>();
}

// One run of the game over a given data folder. Two runs on the same folder, one after the other,
// stand for quitting and starting again.
struct GameRun {
  explicit GameRun(const std::filesystem::path& folder)
      : engine([&](engine::ApplicationSettings& app) {
          // Keeping the preferences in the data folder is what carries the first run's data over
          // to the second.
          app.Info.PersistentDataPath = folder;
          app.PrefsInDataFolder = true;
        }) {
    types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.Core", &DeclareCoreTypes);
    RegisterArchitectureResources(engine.world);
  }
  // The body runs before the engine member is destroyed, so the objects go while their world still
  // exists.
  ~GameRun() { engine.world.DestroyAllObjects(); }

  // The build's template, with the test's services, controllers and balance.
  ArchitectureManager& Make(std::vector<std::shared_ptr<TestService>> services) {
    std::vector<ServiceSettings> entries;
    for (const auto& service : services) entries.emplace_back(true, service->ToString(), std::vector<std::shared_ptr<IServiceSettings<>>>{}, service);
    engine::Resources& resources = engine.world.App().Resources();
    engine::GameObject* original = resources.Load<engine::GameObject>(kArchitectureTemplate);
    // The settings go onto the template itself before it is instantiated, so the copy already has
    // them when it is created.
    auto* manager = original->GetComponent<ArchitectureManager>();
    manager->servicesSettings = std::make_shared<ServiceBuildSettings>(std::make_shared<ServiceSettingsCollection>(entries));
    // The controllers are listed map first, the reverse of the order in which the test passes its
    // services. The expected states start with the compass, so the order heard follows the
    // services and not this list.
    manager->servicesControllersSettings = std::make_shared<ServicesSettingsControllers>(
        std::make_shared<ServicesControllersSettings>(std::vector<std::string>{
            "Tests.Core.MapListener, Cairn.Tests.Core", "Tests.Core.CompassListener, Cairn.Tests.Core"}));
    manager->balanceCollection = std::make_shared<architecture::BalanceCollection>(
        std::vector<std::shared_ptr<architecture::ScriptableBalance>>{std::make_shared<architecture::ScriptableBalance>(
            "recipes", "Tests.Core.Recipe, Cairn.Tests.Core", R"([{"Name":"spear"},{"Name":"raft"}])")});
    return *engine.world.Instantiate(*original).GetComponent<ArchitectureManager>();
  }

  engine::test::EngineHarness engine;
};

TEST(CoreArchitectureManagerTest, FromItsTemplateItBuildsTheManagersLoadsStoredDataFillsBalanceAndBringsUpServices) {
  cairn::test::TempFolder folder("architecture");
  {
    // The inner scope ends this run before the next one opens the same folder. SerializeAll alone
    // is not relied on: Save then writes the preferences to the file.
    GameRun earlier(folder.Path());
    ArchitectureManager& core = earlier.Make({});
    core.GetModelManager()->GetOrCreateModel<ShelterModel>()->shelter.Walls = 3;
    core.SerializeAll();
    ASSERT_TRUE(earlier.engine.world.App().Prefs().Save());
  }

  GameRun run(folder.Path());
  std::vector<std::string> states;
  heard = &states;
  auto compass = std::make_shared<CompassService>();
  compass->necessary = true;
  compass->failures = 1;
  auto map = std::make_shared<MapService>();
  ArchitectureManager& core = run.Make({compass, map});
  engine::World& world = run.engine.world;

  EXPECT_EQ(ArchitectureManager::Instance(world), &core);
  EXPECT_EQ(architecture::AbstractArchitectureManager::Instance(world), &core);
  EXPECT_TRUE(core.GetResourcesManager() && core.GetEventManager() && core.GetModelManager() &&
              core.GetControllersManager() && core.GetUIManager() && core.GetSerializerManager());
  ASSERT_NE(core.Services(), nullptr);
  ASSERT_NE(core.Controllers(), nullptr);

  ShelterModel* shelter = core.GetModelManager()->GetOrCreateModel<ShelterModel>();
  EXPECT_EQ(shelter->shelter.Walls, 3);
  ASSERT_EQ(shelter->recipes.size(), 2u);
  EXPECT_EQ(shelter->recipes[1].Name, "raft");

  // Nothing is initialised while the manager is created.
  EXPECT_TRUE(states.empty());
  ASSERT_TRUE(run.engine.driver.RunUntil([&] { return core.Services()->IsInitialzied(); }, 600));
  // The compass fails once (1, 3), the map still gets its turn (1, 2), and then the compass is
  // tried again and succeeds (1, 2). A failed necessary service is thus retried after the others
  // and does not hold them up.
  EXPECT_EQ(states, (std::vector<std::string>{"CompassService:1", "CompassService:3", "MapService:1", "MapService:2",
                                              "CompassService:1", "CompassService:2"}));
  EXPECT_EQ(core.Services()->GetService<MapService>(), map);
  // The vector is declared after run and so is destroyed before it; the pointer is reset so that
  // nothing during the teardown writes to a dead vector.
  heard = nullptr;
  EXPECT_EQ(run.engine.TakeErrors(), std::vector<std::string>{});
}

TEST(CoreArchitectureManagerTest, AServiceThatThrowsIsLoggedAndTheOthersStillAnswer) {
  cairn::test::TempFolder folder("architecture");
  GameRun run(folder.Path());
  auto compass = std::make_shared<CompassService>();
  compass->throws = true;
  auto map = std::make_shared<MapService>();
  ArchitectureManager& core = run.Make({compass, map});
  // A fixed number of frames is stepped instead of waiting for the services to be initialised,
  // because the compass throws on any attempt.
  run.engine.driver.StepFrames(3);
  ASSERT_NE(core.Services(), nullptr);
  EXPECT_EQ(core.Services()->GetService<MapService>(), map);
  const std::vector<std::string> errors = run.engine.TakeErrors();
  // Exactly one entry is expected, so the exception must be logged once and the map service must
  // add no error of its own.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("the compass broke"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace cairn
