// The resource manager over the app's resources (through the resources map the engine writes)
// and a bundle manager: the two name reductions, the error line for a missing name, sub-image
// entries, the bundle asked first, the synchronous scene load opening its bundle, the release
// between scenes, a manager without a bundle manager, and the map read again.

#include "client/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/resources/mapping_tools_helper.h"
#include "engine/resources/asset_bundle.h"
#include "engine/web/web_request.h"
#include "tests/client/resources/bundle_test_support.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

// The constructor adds the app's content but not the resources map. Each test writes the map
// itself, after any content of its own and before it makes a manager, because the manager reads
// the map while it is being made.
class ResourceManagerTest : public engine::test::EngineTest {
 protected:
  std::shared_ptr<const Config> config = test::BundleTestConfig(app);
  test::ScriptedContentNetwork network{*engine.web};
  engine::Resources& resources = app.Resources();

  ResourceManagerTest() {
    resources.AddPicture("Atlasses/GameItems/wood_icon", 32, 48);
    // The order matters: marker_home is the sheet's first sprite, and that is what the
    // asynchronous loads are expected to return even when marker_boss is asked for.
    resources.AddSpriteSheet("Atlasses/minimapAtlas", {"marker_home", "marker_boss"});
    resources.AddText("Texts/intro", "Washed ashore.");
    resources.AddTemplate("UI/HUDView", [](engine::GameObject&) {});
  }

  std::shared_ptr<BundleResourceManager> EmptyBundles() {
    return std::make_shared<BundleResourceManager>(world, config, BundlesManifest::CreateEmpty());
  }
  // A bundle manager whose one bundle is in the cache already.
  std::shared_ptr<BundleResourceManager> CachedBundles(const tools::PackedBundle& packed) {
    // The manifest names the one bundle, the network serves its bytes at the path the loader
    // itself gives, and the download is driven to its end. Serving has to come before the download
    // starts. A failure is an EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    auto bundles = std::make_shared<BundleResourceManager>(
        world, config, BundlesManifest({{packed.Info.BundleName, packed.Info}}, {}));
    network.Serve(bundles->Loader().GetBundleNetworkLoadPath(packed.Info), packed.Bytes);
    const auto download = bundles->DownloadBundle(bundles->GetBundleInfoByBundleName(packed.Info.BundleName));
    EXPECT_TRUE(network.Drive(engine.driver, download));
    return bundles;
  }
};

TEST_F(ResourceManagerTest, WithAnEmptyManifestEveryNameIsServedByTheResourcesMapAfterItsFileReduction) {
  resources.AddResourceMapDocument();
  ResourceManager manager(world, EmptyBundles());

  struct Case {
    const char* Name;
    const char* Expected;
  };
  // Folders are dropped at either kind of slash, and then the extension:
  // "folder/sub/wood_icon.png" becomes "wood_icon". The folder need not be the real one, which is
  // Atlasses/GameItems.
  for (const Case& c : {Case{"wood_icon", "wood_icon"}, Case{"folder/sub/wood_icon.png", "wood_icon"},
                        Case{"Icons\\wood_icon", "wood_icon"}, Case{"marker_boss", "marker_boss"},
                        Case{"marker_home", "marker_home"}}) {
    const auto sprite = manager.Load<engine::Sprite>(c.Name);
    ASSERT_NE(sprite, nullptr) << c.Name;
    EXPECT_EQ(sprite->Name(), c.Expected) << c.Name;
  }
  EXPECT_EQ(manager.Load<engine::Sprite>("wood_icon")->Texture()->Height(), 48);
  EXPECT_EQ(manager.Load<engine::TextAsset>("Texts/intro.txt")->Text(), "Washed ashore.");
  EXPECT_NE(manager.Load<engine::GameObject>("HUDView"), nullptr) << "a template";
  EXPECT_NE(manager.Load("intro"), nullptr) << "untyped";
  // The name is in the map but the type does not fit, so the result is null. No error is logged
  // for it, as the empty TakeErrors at the end of the test shows.
  EXPECT_EQ(manager.Load<engine::TextAsset>("wood_icon"), nullptr) << "an entry of another type";
  EXPECT_FALSE(manager.IsResourceInBundle("wood_icon"));

  // The untyped asynchronous load drops the extension and finds "intro"; the typed one, tested
  // below, does not.
  auto async = manager.LoadAsync("Texts/intro.txt");
  auto typed = manager.LoadAsync<engine::Sprite>("marker_boss");
  auto hud = manager.LoadAsync<engine::GameObject>("HUDView");
  StepFrames(1);
  ASSERT_TRUE(async.IsCompletedSuccessfully() && typed.IsCompletedSuccessfully() && hud.IsCompletedSuccessfully());
  EXPECT_NE(hud.Result(), nullptr) << "a template, from the map alone";
  EXPECT_NE(std::dynamic_pointer_cast<engine::TextAsset>(async.Result()), nullptr);
  EXPECT_EQ(typed.Result()->Name(), "marker_home") << "the asynchronous road gives the sheet's first sprite";
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(ResourceManagerTest, AMissingNameIsLoggedOnTheLoadingRoadsOnlyAndTheMapIsAskedByLastSegment) {
  resources.AddResourceMapDocument();
  ResourceManager manager(world, EmptyBundles());

  EXPECT_EQ(manager.Load<engine::Sprite>("stone_icon"), nullptr);
  // The line quotes the name as reduced. TakeErrors is called after each step so that a later
  // check sees new lines alone.
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"resources map doesn't contains stone_icon"}));
  EXPECT_EQ(manager.TryLoad<engine::Sprite>("UI/stone_icon.png"), nullptr);
  EXPECT_NE(manager.TryLoad<engine::Sprite>("UI/wood_icon.png"), nullptr);
  EXPECT_TRUE(TakeErrors().empty()) << "TryLoad is silent";

  // The typed asynchronous load keeps the extension: the map has "intro", not "intro.txt".
  auto load = manager.LoadAsync<engine::TextAsset>("folder/sub/intro.txt");
  // A miss is complete as soon as the call returns: no frame is stepped here, while the loads that
  // find something are given one.
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  EXPECT_EQ(load.Result(), nullptr);
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"resources map doesn't contains intro.txt"}));

  MappedResourcesManager& map = manager.Mapped();
  EXPECT_TRUE(map.Contains("wood_icon"));
  // Contains compares with the map's own keys, so a caller has to pass the bare name; the full
  // resource path and the name with its extension both miss.
  EXPECT_FALSE(map.Contains("Atlasses/GameItems/wood_icon")) << "Contains reduces nothing";
  EXPECT_FALSE(map.Contains("wood_icon.png"));
}

TEST_F(ResourceManagerTest, ATemplateAddedAfterTheMapWasReadIsFoundOnceTheMapIsWrittenAndReadAgain) {
  resources.AddResourceMapDocument();
  ResourceManager manager(world, EmptyBundles());
  resources.AddTemplate("Models/stone_axe_R", [](engine::GameObject&) {});
  EXPECT_EQ(manager.TryLoad<engine::GameObject>("stone_axe_R"), nullptr) << "the map as it was read";
  // The release and ReadAgain are the only steps between the miss above and the find below.
  // AddResourceMapDocument is not called a second time.
  resources.ReleaseUnused();
  manager.Mapped().ReadAgain();
  EXPECT_NE(manager.Load<engine::GameObject>("stone_axe_R"), nullptr);
  EXPECT_NE(manager.Load<engine::Sprite>("wood_icon"), nullptr) << "and what it had";
}

TEST_F(ResourceManagerTest, ASubImageTheSheetLacksLoadsNullWhileItsAsynchronousLoadGivesTheSheetsFirst) {
  // The map is written by hand so that it can name a sprite, marker_lost, that the sheet does not
  // hold; the fixture's sheet has marker_home and marker_boss.
  resources.AddText("ResourcesMap", R"({"$type": "Core.Resources.ResourcesMap, Assembly-CSharp",
      "marker_lost": {"$type": "Core.Resources.SpriteResourceInfo, Assembly-CSharp", "Name": "marker_lost",
                      "Path": "Atlasses/minimapAtlas"},
      "intro": {"Name": "intro", "Path": "Texts/intro"}})");
  ResourceManager manager(world, nullptr);
  // The synchronous load looks for the sprite by its name within the sheet and finds none. The
  // asynchronous one below does not match the name and takes the sheet's first sprite.
  EXPECT_EQ(manager.Load<engine::Sprite>("marker_lost"), nullptr);
  EXPECT_NE(manager.Load<engine::TextAsset>("intro"), nullptr) << "an entry without a tag is a plain one";
  auto async = manager.LoadAsync<engine::Sprite>("marker_lost");
  StepFrames(1);
  ASSERT_TRUE(async.IsCompletedSuccessfully());
  ASSERT_NE(async.Result(), nullptr);
  EXPECT_EQ(async.Result()->Name(), "marker_home");
}

TEST_F(ResourceManagerTest, AMissingOrUnreadableResourcesMapFailsTheManagersMaking) {
  // First there is no map document at all, then one that is valid JSON but has a number where an
  // entry's object belongs. Both fail in the constructor, so no manager exists without a map it
  // could read.
  EXPECT_THROW(ResourceManager(world, nullptr), engine::ResourceMapError);
  resources.AddText("ResourcesMap", "{\"intro\": 3}");
  EXPECT_THROW(ResourceManager(world, nullptr), engine::ResourceMapError);
}

TEST_F(ResourceManagerTest, TheBundleManagerIsAskedFirstAndTheUnloadTaskReleasesThenClosesItsBundles) {
  // The bundle holds a text of the same name, so the text that comes back tells which source
  // answered: "The tide brought you here." is the bundle's.
  resources.AddText("Texts/island_intro", "From the app.");
  resources.AddResourceMapDocument();
  const auto packed = test::PackFiles(test::IslandObjectFiles(), "island_objects", 3);
  const auto bundles = CachedBundles(packed);
  ResourceManager manager(world, bundles);
  EXPECT_TRUE(manager.IsResourceInBundle("island_intro"));
  // IsResourceInBundle passes the name on as it is, while Load reduces it first. The same path is
  // therefore "not in a bundle" here and yet loaded from the bundle two lines below.
  EXPECT_FALSE(manager.IsResourceInBundle("Texts/island_intro.txt")) << "forwarded unreduced";

  const auto fromBundle = manager.Load<engine::TextAsset>("Texts/island_intro.txt");
  ASSERT_NE(fromBundle, nullptr);
  EXPECT_EQ(fromBundle->Text(), "The tide brought you here.");
  auto typed = manager.LoadAsync<engine::Sprite>("palm");
  ASSERT_TRUE(network.Drive(engine.driver, typed));
  ASSERT_NE(typed.Result(), nullptr);
  EXPECT_EQ(typed.Result()->Texture()->Height(), 128);
  EXPECT_EQ(manager.Load<engine::Sprite>("wood_icon")->Name(), "wood_icon") << "what no bundle holds";

  // The shared pointer that Load returns is gone at the end of this statement, so the test keeps
  // nothing alive. If the weak pointer expires after the unload, the app's resources have let go
  // as well.
  std::weak_ptr<engine::TextAsset> appText = manager.Load<engine::TextAsset>("intro");
  const auto unload = manager.UnloadResources();
  // The task has already begun when it is returned, but it needs frames to finish.
  EXPECT_EQ(unload->Status(), TaskStatus::InProgress);
  EXPECT_EQ(unload->GetStatusMessage(), "Unloading resources...");
  ASSERT_TRUE(RunUntil([&] { return unload->Status() == TaskStatus::Done; }, 5));
  EXPECT_TRUE(unload->TaskResult());
  EXPECT_EQ(unload->GetStatusMessage(), "Unloading resources...");
  EXPECT_TRUE(appText.expired()) << "released: nothing held it";
  // The test still holds these pointers, and the objects are destroyed all the same: closing a
  // bundle does not wait for its users. Code that keeps a bundle's asset across an unload has to
  // check IsDestroyed.
  EXPECT_TRUE(fromBundle->IsDestroyed());
  EXPECT_TRUE(typed.Result()->IsDestroyed());
  EXPECT_TRUE(engine::AssetBundles::Of(world).GetAllLoadedAssetBundles().empty());
}

TEST_F(ResourceManagerTest, ASceneOfABundleHasItsBundleOpenedBeforeTheSynchronousLoad) {
  resources.AddResourceMapDocument();
  world.RegisterScene("Island_2", [](engine::World& w) { w.CreateObject("shore"); });
  const auto packed = test::PackFiles({{"Scenes/Island_2.scene", ""}}, "island_scenes", 1);
  ResourceManager manager(world, CachedBundles(packed));
  // The bundle is downloaded but not open yet: being in the cache does not make its scenes
  // loadable.
  EXPECT_EQ(engine::AssetBundles::Of(world).Find("island_scenes"), nullptr);
  manager.LoadScene("Island_2", engine::LoadSceneMode::Single);
  // Looked at before any frame runs, so the bundle was opened inside the LoadScene call. The scene
  // and its object are looked at after one frame.
  EXPECT_NE(engine::AssetBundles::Of(world).Find("island_scenes"), nullptr);
  StepFrames(1);
  EXPECT_EQ(world.ActiveScene().Name, "Island_2");
  EXPECT_NE(world.Find("shore"), nullptr);
  manager.Unload(true);
  EXPECT_EQ(engine::AssetBundles::Of(world).Find("island_scenes"), nullptr);
}

TEST_F(ResourceManagerTest, WithoutABundleManagerEveryRoadGoesToTheMapAndTheBundleOperationsDoNothing) {
  resources.AddResourceMapDocument();
  world.RegisterScene("GlobalMap", [](engine::World& w) { w.CreateObject("map"); });
  ResourceManager manager(world, nullptr);
  EXPECT_NE(manager.Load<engine::Sprite>("wood_icon"), nullptr);
  auto async = manager.LoadAsync<engine::Sprite>("wood_icon");
  StepFrames(1);
  ASSERT_TRUE(async.IsCompletedSuccessfully());
  EXPECT_NE(async.Result(), nullptr);
  EXPECT_FALSE(manager.IsResourceInBundle("wood_icon"));
  // With no bundle manager there is nothing to close, and the call must simply return. The scene
  // load and the unload task after it show that the manager still works.
  manager.Unload(true);
  manager.LoadScene("GlobalMap", engine::LoadSceneMode::Single);
  const auto unload = manager.UnloadResources();
  ASSERT_TRUE(RunUntil([&] { return unload->Status() == TaskStatus::Done; }, 5));
  EXPECT_EQ(world.ActiveScene().Name, "GlobalMap");
}

// Stands on objects of three kinds of place: active, under an inactive parent, a template.
struct Marker final : engine::Behaviour {};

TEST_F(ResourceManagerTest, TheMappingFindersSeeEveryObjectAndKeepTheActiveOnesWhenAsked) {
  world.CreateObject("active").AddComponent<Marker>();
  engine::GameObject& parent = world.CreateObject("parent");
  parent.SetActive(false);
  // Its own active flag is never changed; it counts as inactive through its parent alone. A finder
  // that looked at the object's own flag would wrongly return it as active.
  world.CreateObject("hidden", &parent.GetTransform()).AddComponent<Marker>();
  world.CreateTemplate("template").AddComponent<Marker>();

  auto names = [](const std::vector<Marker*>& found) {
    std::vector<std::string> out;
    for (const Marker* m : found) out.push_back(m->GetGameObject().Name());
    return out;
  };
  EXPECT_EQ(names(MappingToolsHelper::FindObjectsOfTypeAll<Marker>(world)).size(), 3u);
  // The predicate says what to keep: of the three markers "hidden" is refused, which leaves
  // "active" and "template". The finder for active objects below leaves out the template too.
  EXPECT_EQ(names(MappingToolsHelper::FindObjectsOfTypeAll<Marker>(
                world, [](const Marker& m) { return m.GetGameObject().Name() != "hidden"; }))
                .size(),
            2u);
  EXPECT_EQ(names(MappingToolsHelper::FindAllActiveObjectsOfTypeAll<Marker>(world)),
            (std::vector<std::string>{"active"}));
}

}  // namespace
}  // namespace cairn
