// Asset collections and the resources manager: which collection GetCollection gives (registered,
// destroyed, built in), its listeners, registration, and the lookups of the four kinds of
// collection with their log lines.

#include "framework/architecture/assets_collections.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "tests/framework/architecture/test_architecture.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::architecture {
namespace {

class ShopPrefabs final : public PrefabsCollection {
 public:
  CAIRN_TYPE(ShopPrefabs, "Tests.Architecture.ShopPrefabs", types::Base<PrefabsCollection>);
};

class Record : public engine::Asset {
 public:
  explicit Record(std::string name) : Asset(std::move(name)) {}
};
class SpecialRecord final : public Record {
 public:
  using Record::Record;
};

class RecordsCollection final : public ScriptableAssetsCollection<Record> {
 public:
  CAIRN_TYPE(RecordsCollection, "Tests.Architecture.RecordsCollection", types::Interfaces<IAssetsCollection<>>);
  explicit RecordsCollection(std::vector<Slot> records = {}, std::shared_ptr<EngineLog> log = nullptr)
      : ScriptableAssetsCollection(std::move(records), std::move(log)) {}
};

// Shows what it has loaded.
class LoadedTemplates final : public ResourcesAssetsCollection<engine::GameObject> {
 public:
  using ResourcesAssetsCollection::ResourcesAssetsCollection;
  std::size_t Listed() const { return Slots().size(); }
};

void DeclareCollectionTypes(types::AssemblyBuilder& assembly) { assembly.Add<ShopPrefabs>().Add<RecordsCollection>(); }

using Line = CapturingEngineLog::Line;
constexpr auto kPlain = EngineLogChannel::Plain;
constexpr auto kWarning = EngineLogChannel::Warning;
constexpr auto kError = EngineLogChannel::Error;

class AssetsCollectionsTest : public engine::test::EngineTest {
 protected:
  static void SetUpTestSuite() {
    types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.Collections", &DeclareCollectionTypes);
  }
  void SetUp() override {
    test::MakeArchitecture(world);
    engine.log->Clear();
  }

  ResourcesManager& Resources() { return *AbstractArchitectureManager::Instance(world)->GetResourcesManager(); }

  template <class C = PrefabsCollection>
  C& Collection(const std::string& name, std::vector<std::string> elements = {}) {
    engine::GameObject& holder = world.CreateObject(name);
    std::vector<engine::Ref<engine::GameObject>> slots;
    for (const std::string& element : elements) slots.emplace_back(&world.CreateObject(element, &holder.GetTransform()));
    // Built inactive, so the elements are in place when it registers.
    holder.SetActive(false);
    C& collection = holder.AddComponent<C>();
    collection.SetAssetsList(std::move(slots));
    holder.SetActive(true);
    return collection;
  }

  std::vector<Line> Lines() {
    std::vector<Line> lines = engine.log->Lines();
    engine.log->Clear();
    return lines;
  }
};

TEST_F(AssetsCollectionsTest, GetCollectionGivesTheFirstRegisteredOneAliveElseTheBuiltInOne) {
  EXPECT_EQ(Resources().GetCollection<PrefabsCollection>(), nullptr);  // none anywhere

  app.Resources().AddTemplate("PrefabsCollection", [](engine::GameObject& root) {
    root.AddComponent<PrefabsCollection>();
  });
  PrefabsCollection& first = Collection("First");
  ShopPrefabs& second = Collection<ShopPrefabs>("Second");
  EXPECT_EQ(Resources().GetCollection<PrefabsCollection>(), &first);
  // Only a class or a subclass matches.
  EXPECT_EQ(Resources().GetCollection<ShopPrefabs>(), &second);

  world.DestroyImmediate(first.GetGameObject());
  PrefabsCollection* builtIn = Resources().GetCollection<PrefabsCollection>();
  ASSERT_NE(builtIn, nullptr);
  EXPECT_NE(builtIn, &second);
  EXPECT_TRUE(builtIn->GetGameObject().IsTemplate());
  // The built-in one is not registered: asking again gives the same, and nothing was added.
  EXPECT_EQ(Resources().GetCollection<PrefabsCollection>(), builtIn);
  EXPECT_EQ(Lines(), (std::vector<Line>{{kPlain, "Add Collection First (Architecture.Resources.PrefabsCollection)"},
                                        {kPlain, "Add Collection Second (Tests.Architecture.ShopPrefabs)"}}));
}

TEST_F(AssetsCollectionsTest, ListenersOfGetCollectionHearEveryLaterCollectionAndStay) {
  std::vector<std::string> heard;
  const auto listen = [&](const std::string& who) {
    return Resources().GetCollection<ShopPrefabs>([&heard, who](ShopPrefabs* c) { heard.push_back(who + ":" + c->Name()); });
  };
  EXPECT_EQ(listen("a"), nullptr);
  EXPECT_TRUE(heard.empty());  // nothing yet, so no call now
  EXPECT_EQ(listen("b"), nullptr);

  Collection("Plain");  // not a ShopPrefabs
  ShopPrefabs& shop = Collection<ShopPrefabs>("Shop");
  EXPECT_EQ(heard, (std::vector<std::string>{"a:Shop", "b:Shop"}));

  // One that is there is handed over at once, and then every later one.
  heard.clear();
  EXPECT_EQ(listen("c"), nullptr);
  EXPECT_EQ(heard, std::vector<std::string>{"c:Shop"});
  heard.clear();
  Resources().AddCollection(shop);  // the same one again is listed again
  EXPECT_EQ(heard, (std::vector<std::string>{"a:Shop", "b:Shop", "c:Shop"}));
  EXPECT_EQ(Resources().OnCollectionAdded().Count(), 3u);

  // Asset collections register shared, and are handed over the same way.
  std::shared_ptr<RecordsCollection> got;
  Resources().GetCollection<RecordsCollection>([&](std::shared_ptr<RecordsCollection> c) { got = std::move(c); });
  auto records = std::make_shared<RecordsCollection>();
  Resources().AddCollection(records);
  EXPECT_EQ(got, records);
  EXPECT_EQ(Resources().GetCollection<RecordsCollection>(), records);
}

TEST_F(AssetsCollectionsTest, AComponentCollectionLooksNamesUpExactlyAndLogsWhatIsWrong) {
  PrefabsCollection& prefabs = Collection("Prefabs", {"Axe", "Rope", "Axe"});
  const std::vector<engine::Ref<engine::GameObject>> slots = prefabs.AssetsList();
  engine.log->Clear();
  EXPECT_EQ(prefabs.GetObjectInternal("Axe"), slots[0].Get());  // the first of two
  EXPECT_EQ(prefabs.GetObjectInternal("Rope"), slots[1].Get());
  EXPECT_EQ(Lines(), std::vector<Line>{});

  struct Case {
    const char* name;
    std::vector<Line> lines;
  };
  for (const Case& c : std::vector<Case>{
           {"axe", {{kWarning, "Null prefab: axe"}}},   // letter case counts
           {"Axe ", {{kWarning, "Null prefab: Axe "}}},  // no trimming
           {"", {{kError, "[MonoAssetsCollection]::GetPrefab::No Prefab "}}},
       }) {
    EXPECT_EQ(prefabs.GetObjectInternal(c.name), nullptr) << c.name;
    EXPECT_EQ(Lines(), c.lines) << c.name;
  }

  // A destroyed element is reported and passed over, also when it comes before the match.
  world.DestroyImmediate(*slots[0]);
  EXPECT_EQ(prefabs.GetObjectInternal("Axe"), slots[2].Get());
  EXPECT_EQ(Lines(), (std::vector<Line>{{kError, "Null Object"}}));
  TakeErrors();
}

TEST_F(AssetsCollectionsTest, AMissingTemplateIsStoodInForByANewCubeEachTime) {
  PrefabsCollection& prefabs = Collection("Prefabs", {"Axe"});
  engine::GameObject* axe = prefabs.GetObject("Axe");
  EXPECT_EQ(axe, prefabs.AssetsList()[0].Get());

  engine::MeshRenderer* shown = prefabs.GetObject<engine::MeshRenderer>("Campfire");
  ASSERT_NE(shown, nullptr);
  engine::GameObject& cube = shown->GetGameObject();
  EXPECT_EQ(cube.Name(), "~Campfire");
  EXPECT_NE(cube.GetComponent<engine::BoxCollider>(), nullptr);
  EXPECT_EQ(cube.Scene(), world.ActiveScene().Id);

  // A component the cube lacks is added to it; each call makes another cube.
  struct Marker final : engine::Behaviour {};
  Marker* marker = prefabs.GetObject<Marker>("Campfire");
  ASSERT_NE(marker, nullptr);
  EXPECT_NE(&marker->GetGameObject(), &cube);
  EXPECT_EQ(marker->GetGameObject().Name(), "~Campfire");
  // A template's own component is taken, not added again.
  engine::MeshRenderer& renderer = axe->AddComponent<engine::MeshRenderer>();
  EXPECT_EQ(prefabs.GetObject<engine::MeshRenderer>("Axe"), &renderer);
  EXPECT_EQ(axe->GetComponents<engine::MeshRenderer>().size(), 1u);
  EXPECT_EQ(prefabs.GetObjectInternal("Campfire"), nullptr);
}

TEST_F(AssetsCollectionsTest, AResourcesCollectionLoadsOnEveryRequest) {
  app.Resources().AddTemplate("Items/Axe", [](engine::GameObject&) {});
  LoadedTemplates templates(world, "Items");
  engine::GameObject* axe = templates.GetObject("Axe");
  ASSERT_NE(axe, nullptr);
  EXPECT_EQ(templates.GetObject("Axe"), axe);
  EXPECT_EQ(templates.GetObject("Axe"), axe);
  EXPECT_EQ(templates.Listed(), 3u);
  EXPECT_EQ(templates.GetObject<engine::GameObject>(), axe);

  EXPECT_EQ(templates.GetObject("Rope"), nullptr);
  EXPECT_EQ(templates.GetObject(""), nullptr);
  EXPECT_EQ(templates.Listed(), 3u);
  // The missing template is named by the resources, then by the collection that asked.
  EXPECT_EQ(Lines(), (std::vector<Line>{{kWarning, "Resources: nothing to load at \"Items/Rope\""},
                                        {kWarning, "[PrefabsManager]::Null prefab: Rope"},
                                        {kError, "[PrefabsManager]::GetPrefab::No Prefab "}}));
  TakeErrors();
}

TEST_F(AssetsCollectionsTest, ASettingsAssetCollectionFindsByNameAndByType) {
  auto log = std::make_shared<CapturingEngineLog>();
  auto plain = std::make_shared<Record>("Wood");
  auto special = std::make_shared<SpecialRecord>("Stone");
  RecordsCollection records({nullptr, plain, special, std::make_shared<SpecialRecord>("Stone")}, log);

  EXPECT_EQ(records.GetObject("Stone"), special);
  EXPECT_EQ(records.GetObject("Iron"), nullptr);
  EXPECT_TRUE(log->Lines().empty());  // a name not found is no fault here
  EXPECT_EQ(records.GetObject(""), nullptr);
  EXPECT_EQ(log->Lines(),
            (std::vector<Line>{{kError, "[Tests.Architecture.RecordsCollection]::Find::Null Or Empty objectName"}}));

  EXPECT_EQ(records.GetObject<Record>(), plain);
  EXPECT_EQ(records.GetObject<SpecialRecord>(), special);
  EXPECT_EQ(RecordsCollection().GetObject<Record>(), nullptr);
}

}  // namespace
}  // namespace cairn::architecture
