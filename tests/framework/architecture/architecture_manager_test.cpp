// The architecture manager's creation: kept across scene loads, published, the core managers in
// their order and then the hooks; a later one replaces the earlier; the sample's environment.

#include "framework/architecture/architecture_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/architecture/balance.h"
#include "framework/architecture/data_format_of.h"
#include "framework/architecture/data_serializers.h"
#include "tests/framework/architecture/test_architecture.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::architecture {
namespace {

struct Catch {
  // Field 0 of the record, written in JSON as "Fish".
  std::int32_t Fish = 0;
  CAIRN_RECORD(Catch, "Tests.Architecture.Catch", Class, (0, Fish));
  CAIRN_DATA(Catch, Class);
};

// A probe model that keeps whatever is injected into it: the data value itself, and for balance
// only the number of rows.
class FishingModel final : public Model, public IDataHandler<Catch>, public IBalanceHandler<Catch> {
 public:
  CAIRN_TYPE(FishingModel, "Tests.Architecture.FishingModel", types::Base<Model>,
             types::Interfaces<IDataHandler<Catch>, IBalanceHandler<Catch>>);
  // The tag carries only a type, naming which data is asked for; the value goes out as a copy.
  Catch Data(types::Tag<Catch>) const override { return stored; }
  void InjectData(Catch value) override { stored = value; }
  void StateUpdated() override {}
  // A null table gives -1, which tells it apart from 0, the value for an empty table or for no
  // injection yet.
  void InjectBalance(const List<Catch>* table) override { tableSize = table != nullptr ? static_cast<int>(table->size()) : -1; }
  Catch stored;
  int tableSize = 0;
};

void DeclareArchitectureTypes(types::AssemblyBuilder& assembly) { assembly.Add<Catch>().Add<FishingModel>(); }

class ArchitectureManagerTest : public engine::test::EngineTest {
 protected:
  static void SetUpTestSuite() {
    // Runs once before the suite's first test. The assembly name here is the one that the balance
    // entry's type string repeats after its comma.
    types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.Architecture", &DeclareArchitectureTypes);
  }
};

TEST_F(ArchitectureManagerTest, CreationPublishesBuildsTheCoreThenRunsTheHooksInOrder) {
  engine::GameObject& holder = world.CreateObject("Architecture");
  // The component is added to an inactive object so that both hooks can be set before creation
  // runs; SetActive(true) then starts it.
  holder.SetActive(false);
  auto& architecture = holder.AddComponent<test::TestArchitecture>();
  std::vector<std::string> seen;
  architecture.OnEnvironment = [&](test::TestArchitecture& self) {
    EXPECT_EQ(AbstractArchitectureManager::Instance(world), &self);
    EXPECT_TRUE(self.GetResourcesManager() && self.GetEventManager() && self.GetModelManager() &&
                self.GetControllersManager() && self.GetUIManager());
    // The window before the environment: a model added now gets no serializer manager.
    EXPECT_EQ(self.GetSerializerManager(), nullptr);
    EXPECT_EQ(self.GetBalanceManager(), nullptr);
    auto early = std::make_shared<FishingModel>();
    self.GetModelManager()->AddModel(early);
    EXPECT_EQ(early->GetSerializerManager(), nullptr);
    seen.push_back("environment");
  };
  architecture.OnBuilt = [&](test::TestArchitecture&) { seen.push_back("managers"); };
  holder.SetActive(true);
  // Checked straight after activation, with no frame stepped, so creation must finish inside
  // SetActive. It also proves that the hooks ran, without which their own expectations would be
  // passed over silently.
  EXPECT_EQ(seen, (std::vector<std::string>{"environment", "managers"}));

  // Kept when another scene loads.
  world.RegisterScene("Beach", [](engine::World& w) { w.CreateObject("Sand"); });
  world.LoadScene("Beach");
  Step();
  EXPECT_EQ(AbstractArchitectureManager::Instance(world), &architecture);
}

TEST_F(ArchitectureManagerTest, ALaterManagerReplacesTheEarlierWithManagersOfItsOwn) {
  auto& first = test::MakeArchitecture(world);
  // Holding this shared pointer keeps the first model manager alive, so the second cannot reuse
  // its address and confuse the comparison below.
  const std::shared_ptr<ModelManager> firstModels = first.GetModelManager();
  auto& second = test::MakeArchitecture(world);
  EXPECT_EQ(AbstractArchitectureManager::Instance(world), &second);
  EXPECT_NE(second.GetModelManager(), firstModels);
  EXPECT_EQ(first.GetModelManager(), firstModels);
}

TEST_F(ArchitectureManagerTest, TheSampleLoadsStoredDataAndFillsBalanceFromTheBuiltInCollection) {
  // The preference key is the record's declared name. It is stored before the sample is created,
  // as is the balance collection, so both are there for its start-up.
  app.Prefs().SetString("Tests.Architecture.Catch", R"({"Fish":4})");
  app.Resources().AddAsset("BalanceCollection", [] {
    return std::make_shared<BalanceCollection>(std::vector<std::shared_ptr<ScriptableBalance>>{
        std::make_shared<ScriptableBalance>("catch", "Tests.Architecture.Catch, Cairn.Tests.Architecture",
                                            R"([{"Fish":1},{"Fish":2},{"Fish":3}])")});
  });
  auto& sample = world.CreateObject("Sample").AddComponent<ArchitectureManagerExample>();
  ASSERT_NE(sample.GetSerializerManager(), nullptr);
  // The model must come back already filled: Fish is 4 from the stored JSON, and tableSize is 3
  // because the balance array has three rows.
  FishingModel* model = sample.GetModelManager()->GetOrCreateModel<FishingModel>();
  EXPECT_EQ(model->stored.Fish, 4);
  EXPECT_EQ(model->tableSize, 3);
  // Changing the field alone does not touch the preferences; SerializeAll has to collect the
  // model's current value, turning the stored 4 into 9.
  model->stored.Fish = 9;
  sample.GetSerializerManager()->SerializeAll();
  EXPECT_EQ(app.Prefs().GetString("Tests.Architecture.Catch"), R"({"Fish":9})");
}

}  // namespace
}  // namespace cairn::architecture
