// The test island's location records name only the members that matter to them.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// Scene loads with bundle downloads, against a scripted content network on the fake clock: which
// bundles a location needs (from the test island's definitions), the list download's one
// progress and "kB" text, the scene held at 0.9 until activation is allowed, and loads without
// a bundle manager or with nothing to download.

#include "client/resources/scene_loading_tasks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/resources/resource_manager.h"
#include "core/defs/definitions.h"
#include "engine/resources/asset_bundle.h"
#include "engine/web/web_request.h"
#include "logic/locations/location_defs.h"
#include "tests/client/resources/bundle_test_support.h"
#include "tests/client/resources/scene_test_content.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using Records = std::vector<std::shared_ptr<BundleAssetInfo>>;

// Keeps order and repeats, so comparing its result with a literal list checks the sequence of
// downloads as well as their set.
std::vector<std::string> NamesOf(const Records& records) {
  std::vector<std::string> names;
  for (const auto& record : records) names.push_back(record->BundleAssetName);
  return names;
}

// Matches a whole line exactly and searches everything captured so far, so a line logged earlier
// in the same test also counts.
bool Logged(const CapturingEngineLog& log, const std::string& text) {
  for (const auto& line : log.Lines())
    if (line.Text == text) return true;
  return false;
}

// Joins a real bundle manager to a scripted network on the harness's web layer. All four packed
// bundles are served, the sharks of the other island included, so a needless download would
// succeed and show up in the request counts instead of passing as a network error. Members are
// initialised in declaration order; the manager is made only in the constructor's body, after the
// scene and the resource map are in place.
class SceneLoadingTest : public engine::test::EngineTest {
 protected:
  std::shared_ptr<const Config> config = test::BundleTestConfig(app);
  test::ScriptedContentNetwork network{*engine.web};
  const test::IslandBundles packed;
  const std::shared_ptr<Definitions> definitions = testsupport::GameDefinitionsFromText(test::IslandSceneDocument());
  std::shared_ptr<BundleResourceManager> bundles;

  SceneLoadingTest() {
    world.RegisterScene("isle_k_scene", [](engine::World& w) { w.CreateObject("shore"); });
    app.Resources().AddResourceMapDocument();
    bundles = std::make_shared<BundleResourceManager>(world, config, packed.Manifest());
    // The addresses come from the manager's own loader, so the manager has to exist before
    // anything can be served, and the served paths follow the configuration under test.
    for (const tools::PackedBundle* bundle : packed.All())
      network.Serve(bundles->Loader().GetBundleNetworkLoadPath(bundle->Info), bundle->Bytes);
  }
  const Location* Island(const std::string& id) const { return definitions->Get<Location>(id); }
  // The fatal assertion needs a void function and leaves only this helper on failure; the calling
  // test carries on.
  void Cache(const std::string& bundle) {
    ASSERT_TRUE(network.Drive(engine.driver, bundles->DownloadBundle(bundles->GetBundleInfoByBundleName(bundle))));
  }
  // Dereferences the look-up unchecked, so the name has to be one in the packed manifest.
  std::int64_t SizeOf(const std::string& bundle) const {
    return bundles->GetBundleInfoByBundleName(bundle)->BundleInfo.Size;
  }
};

TEST_F(SceneLoadingTest, ALocationNeedsTheBundlesOfItsObjectsAndEnemiesOnceEachThenItsScenesBundle) {
  LoadSceneResourcesBundlesAsyncTask task(world, definitions, bundles, Island("isle_k"));
  std::vector<std::string> resources;
  // Runs the look-up a second time, after the constructor's own, to see the single resource names
  // that the download list has already reduced to bundles.
  for (const auto& [name, record] : task.GetResourcesToDownload(definitions.get()))
    resources.push_back(name + "@" + record->BundleAssetName);
  // Follows the variant's pool: palm gives Trees/palm_a and Trees\palm_b, cut at either kind of
  // slash; ghost gives nothing; rock gives rock_big and palm_a again, which is dropped. Wave w1 is
  // named twice by the trigger, yet its crabs appear once.
  EXPECT_EQ(resources, (std::vector<std::string>{"palm_a@trees", "palm_b@trees", "rock_big@trees", "crab_red@mobs",
                                                 "crab_blue@mobs"}))
      << "objects by last segment, enemies whole, the first occurrence winning";
  // Five resources fall into two bundles, in order of first need, and the scene's own bundle comes
  // last. The sharks are absent because their trigger belongs to isle_far.
  EXPECT_EQ(NamesOf(task.ToDownload()), (std::vector<std::string>{"trees", "mobs", "isle_scenes"}));
  EXPECT_EQ(task.ListTask().BytesToLoad(), SizeOf("trees") + SizeOf("mobs") + SizeOf("isle_scenes"));
  // Both the task's making and the look-up above found the same faults.
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{
                              "ghost", "Spawn wave with id w_missing in spawn trigger with id crabs does not exist",
                              "ghost", "Spawn wave with id w_missing in spawn trigger with id crabs does not exist"}));

  // What is cached already is no download, and a location without a manager needs nothing.
  Cache("mobs");
  LoadSceneResourcesBundlesAsyncTask cached(world, definitions, bundles, Island("isle_k"));
  EXPECT_EQ(NamesOf(cached.ToDownload()), (std::vector<std::string>{"trees", "isle_scenes"}));
  EXPECT_TRUE(LoadSceneResourcesBundlesAsyncTask(world, definitions, nullptr, Island("isle_k")).ToDownload().empty());
  // With a manager but neither definitions nor location there is nothing to look up, and the task
  // has to accept that instead of dereferencing the nulls.
  EXPECT_TRUE(LoadSceneResourcesBundlesAsyncTask(world, nullptr, bundles, nullptr).ToDownload().empty());
  // Making the cached task walked the island again and logged the same faults, so they are drained
  // here.
  TakeErrors();

  // The look-up happens while the task is constructed, so an unknown variant throws from the
  // constructor. LoadSceneAsyncTask is built without throwing for the same island and ends as
  // Failed once run.
  EXPECT_THROW(LoadSceneResourcesBundlesAsyncTask(world, definitions, bundles, Island("isle_lost")),
               DefinitionNotFoundError);
}

TEST_F(SceneLoadingTest, AListAddsUpTheBundlesDoneAndTheBytesTheCurrentDownloadHasReceived) {
  // Having one bundle cached and one not lets a single list show both ways of counting: a whole
  // size at once, and bytes as they arrive.
  Cache("trees");
  const auto trees = bundles->GetBundleInfoByBundleName("trees");
  const auto mobs = bundles->GetBundleInfoByBundleName("mobs");
  const std::int64_t total = trees->BundleInfo.Size + mobs->BundleInfo.Size;
  LoadBundlesListAsyncTask list(world, bundles, {trees, mobs});
  // Nothing counts before Run, not even the bundle that is already cached.
  EXPECT_EQ(list.GetLoadedBytes(), 0);
  EXPECT_EQ(list.GetStatusMessage(), BundleManagerExtensions::GetLoadingMessage(0, total));

  const auto running = list.Run();
  EXPECT_EQ(list.GetLoadedBytes(), trees->BundleInfo.Size) << "a cached bundle counts at once";
  // The cast comes before the division; dividing the two integers would give 0 for any part
  // smaller than the total.
  EXPECT_FLOAT_EQ(list.GetNormalizedProgress(), static_cast<float>(trees->BundleInfo.Size) / total);

  // The second download: half of its bytes, sampled a second later.
  ASSERT_EQ(engine.web->PendingCount(), 1u);
  const std::string& bytes = packed.Mobs.Bytes;
  const std::size_t half = bytes.size() / 2;
  // The end of a Content-Range is inclusive: a body of 1000 bytes is announced as 0-999/1000. The
  // reply is scripted by hand, not through the network double, so that it can stop halfway.
  engine.web->RespondHead(206, static_cast<std::int64_t>(bytes.size()),
                          {{"Content-Range", "bytes 0-" + std::to_string(bytes.size() - 1) + "/" +
                                                 std::to_string(bytes.size())}});
  engine.web->RespondChunk(bytes.substr(0, half));
  RunFor(1.1f);
  EXPECT_EQ(list.GetLoadedBytes(), trees->BundleInfo.Size + static_cast<std::int64_t>(half));
  EXPECT_EQ(list.GetStatusMessage(),
            BundleManagerExtensions::GetLoadingMessage(trees->BundleInfo.Size + static_cast<std::int64_t>(half), total));
  engine.web->RespondChunk(bytes.substr(half));
  engine.web->End(206);
  ASSERT_TRUE(RunUntil([&] { return list.Status() == TaskStatus::Done; }, 200));
  EXPECT_EQ(list.GetLoadedBytes(), total);
  EXPECT_FLOAT_EQ(list.GetNormalizedProgress(), 1.0f);

  // A bundle listed twice counts twice, its second download done at once.
  LoadBundlesListAsyncTask twice(world, bundles, {mobs, mobs});
  // The list before has already fetched mobs, so a small bound is enough here. Sizes are added per
  // entry and not per name, which keeps the loaded bytes equal to BytesToLoad.
  const auto again = twice.Run();
  ASSERT_TRUE(RunUntil([&] { return twice.Status() == TaskStatus::Done; }, 3));
  EXPECT_EQ(twice.GetLoadedBytes(), 2 * mobs->BundleInfo.Size);
  EXPECT_EQ(twice.BytesToLoad(), twice.GetLoadedBytes());

  // A total of zero must not lead to 0/0: an empty list reports full progress, even without being
  // run.
  LoadBundlesListAsyncTask empty(world, bundles, {});
  EXPECT_FLOAT_EQ(empty.GetNormalizedProgress(), 1.0f);
  EXPECT_EQ(empty.GetStatusMessage(), "0kB/0kB");
}

TEST_F(SceneLoadingTest, ASceneLoadDownloadsWhatItsLocationNeedsThenHoldsAtNineTenthsUntilActivationIsAllowed) {
  LoadSceneAsyncTask load(world, bundles, "isle_k_scene", Island("isle_k"), engine::LoadSceneMode::Single,
                          definitions);
  EXPECT_EQ(load.Progress(), 0.0f);
  const auto running = load.Run();
  TakeErrors();  // the island's faulty ids, covered above
  EXPECT_TRUE(Logged(*engine.log, "start loading 3 bundles for location isle_k"));

  const std::int64_t total = SizeOf("trees") + SizeOf("mobs") + SizeOf("isle_scenes");
  std::int64_t lastBytes = 0;
  float lastProgress = 0.0f;
  // The frame bound turns a stalled download into a failed assertion after the loop instead of an
  // endless test.
  for (int frame = 0; frame < 400 && !load.IsSceneLoadingStarted(); ++frame) {
    ASSERT_LE(engine.web->PendingCount(), 1u) << "one download at a time";
    network.AnswerAll();
    Step();
    // The step may have started the scene load, and from then on the status text is "Loading
    // scene". The loop's own condition would notice only after the checks below had compared
    // against the bundle text.
    if (load.IsSceneLoadingStarted()) break;
    const auto& list = load.BundlesTask()->ListTask();
    // Not strictly greater, as a frame may bring no bytes; what must not happen is a step
    // backwards, for instance when one bundle ends and the next begins.
    EXPECT_GE(list.GetLoadedBytes(), lastBytes);
    EXPECT_GE(load.GetNormalizedProgress(), lastProgress);
    lastBytes = list.GetLoadedBytes();
    lastProgress = load.GetNormalizedProgress();
    EXPECT_EQ(load.GetStatusText(), "Loading additional resources " + list.GetStatusMessage());
  }
  ASSERT_TRUE(load.IsSceneLoadingStarted());
  EXPECT_EQ(load.BundlesTask()->ListTask().GetLoadedBytes(), total);
  EXPECT_EQ(load.BundlesTask()->GetStatusMessage(), BundleManagerExtensions::GetLoadingMessage(total, total));
  // One request per needed bundle; the sharks were served too but never asked for.
  EXPECT_EQ(engine.web->Sent().size(), 3u);
  EXPECT_TRUE(bundles->IsBundleDownloaded("trees") && bundles->IsBundleDownloaded("mobs"));
  EXPECT_FALSE(bundles->IsBundleLoaded("trees")) << "downloaded, not opened";
  EXPECT_NE(engine::AssetBundles::Of(world).Find("isle_scenes"), nullptr) << "the scene's bundle is open";
  EXPECT_EQ(load.GetStatusText(), "Loading scene");

  // Extra frames give the load the chance to run past 0.9 or switch scenes by itself; without them
  // the hold would be checked only at the moment it starts.
  StepFrames(5);
  EXPECT_FLOAT_EQ(load.Progress(), 0.9f);
  EXPECT_FLOAT_EQ(load.GetNormalizedProgress(), 0.9f);
  EXPECT_EQ(load.Status(), TaskStatus::InProgress);
  EXPECT_NE(world.ActiveScene().Name, "isle_k_scene");

  load.SetAllowSceneActivation(true);
  ASSERT_TRUE(RunUntil([&] { return load.Status() == TaskStatus::Done; }, 3));
  EXPECT_TRUE(load.TaskResult());
  EXPECT_EQ(world.ActiveScene().Name, "isle_k_scene");
  // The object comes from the builder registered in the fixture, so the scene's content was really
  // made and not just its name set.
  EXPECT_NE(world.Find("shore"), nullptr);
}

TEST_F(SceneLoadingTest, WithoutABundleManagerOrWithNothingToDownloadTheSceneLoadsAtOnce) {
  // BundleStep tells the two cases apart: a null manager creates no bundle task at all, while an
  // empty manifest creates one that is finished as soon as the load is run.
  struct Case {
    const char* Label;
    std::shared_ptr<AbstractBundleResourceManager> Manager;
    bool BundleStep;
  };
  const auto empty = std::make_shared<BundleResourceManager>(world, config, BundlesManifest::CreateEmpty());
  for (const Case& c : {Case{"no manager", nullptr, false}, Case{"empty manifest", empty, true}}) {
    SCOPED_TRACE(c.Label);
    LoadSceneAsyncTask load(world, c.Manager, "isle_k_scene", Island("isle_k"), engine::LoadSceneMode::Single,
                            definitions);
    // Allowed before Run, so the load has no reason to wait at 0.9.
    load.SetAllowSceneActivation(true);
    const auto running = load.Run();
    EXPECT_EQ(load.BundlesTask() != nullptr, c.BundleStep);
    if (c.BundleStep) {
      EXPECT_EQ(load.BundlesTask()->Status(), TaskStatus::Done);
      EXPECT_FLOAT_EQ(load.BundlesTask()->GetNormalizedProgress(), 1.0f);
      EXPECT_TRUE(Logged(*engine.log, "start loading 0 bundles for location isle_k"));
    }
    // No frame has passed since Run: with nothing to fetch, the scene load starts within that
    // call.
    EXPECT_TRUE(load.IsSceneLoadingStarted());
    EXPECT_EQ(load.GetStatusText(), "Loading scene");
    ASSERT_TRUE(RunUntil([&] { return load.Status() == TaskStatus::Done; }, 3));
    EXPECT_EQ(world.ActiveScene().Name, "isle_k_scene");
  }
  // The empty manifest's walk over the island still meets its faulty ids.
  EXPECT_EQ(TakeErrors().size(), 2u);
  EXPECT_TRUE(engine.web->Sent().empty());

  // The resource manager's road: a plain scene, no location, already running.
  world.RegisterScene("GlobalMap", [](engine::World&) {});
  ResourceManager manager(world, empty);
  // With a null location no definitions are needed, so this works without a game core, unlike a
  // location's scene.
  const auto load = manager.LoadSceneAsync("GlobalMap", nullptr, engine::LoadSceneMode::Single);
  EXPECT_EQ(load->Status(), TaskStatus::InProgress);
  load->SetAllowSceneActivation(true);
  ASSERT_TRUE(RunUntil([&] { return load->Status() == TaskStatus::Done; }, 3));
  EXPECT_EQ(world.ActiveScene().Name, "GlobalMap");
}

// Mended: a bundle the content network answers with an error was asked for every second for
// ever, holding the loading screen; after the configured tries the load fails, which the scene
// loader turns into its failure dialog with the reload.
TEST_F(SceneLoadingTest, ABundleTheContentNetworkDoesNotServeFailsTheLoadAfterTheTries) {
  // A second double that serves nothing, on the same web layer. The fixture's network is never
  // driven in this test, so the requests are answered by this one alone.
  test::ScriptedContentNetwork empty{*engine.web};
  const auto lost = std::make_shared<BundleResourceManager>(world, config, packed.Manifest());
  LoadSceneAsyncTask load(world, lost, "isle_k_scene", Island("isle_k"), engine::LoadSceneMode::Single, definitions);
  const auto running = load.Run();
  TakeErrors();  // the island's faulty ids, covered above
  // Many more frames than tries, to leave room for the waits between them; the loop ends early
  // once the load has failed.
  for (int frame = 0; frame < 1000 && load.Status() != TaskStatus::Failed; ++frame) {
    empty.AnswerAll();
    Step();
  }
  ASSERT_EQ(load.Status(), TaskStatus::Failed);
  EXPECT_FALSE(load.IsSceneLoadingStarted());
  // With the default of 3 tries, exactly three requests go out for the whole load, although the
  // island needs three bundles.
  ASSERT_EQ(engine.web->Sent().size(), static_cast<std::size_t>(config->BundleDownloadTries()));
  EXPECT_EQ(config->BundleDownloadTries(), 3) << "the default";
  // Equal addresses show that all tries went to the first bundle: its failure ends the list, and
  // the others are not attempted.
  for (const auto& sent : engine.web->Sent()) EXPECT_EQ(sent.Url, engine.web->Sent()[0].Url) << "one bundle's";
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_FALSE(errors.empty());
  // Only the last error is matched, and by a part of its text, so lines logged before the final
  // failure don't matter.
  EXPECT_NE(errors.back().find("could not be downloaded: 3 requests in a row brought no byte"), std::string::npos)
      << errors.back();
}

TEST_F(SceneLoadingTest, AMissingResourcesVariantOrGameCoreFailsTheLoadBeforeAnySceneLoad) {
  LoadSceneAsyncTask load(world, bundles, "isle_k_scene", Island("isle_lost"), engine::LoadSceneMode::Single,
                          definitions);
  const auto running = load.Run();
  // The definition error is caught inside the task and logged with the task's name in front, so
  // callers see a status and no exception.
  ASSERT_TRUE(RunUntil([&] { return load.Status() == TaskStatus::Failed; }, 3));
  EXPECT_FALSE(load.IsSceneLoadingStarted());
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"LoadSceneAsyncTask no definition has the id \"no_such_variant\""}));

  // Through the resource manager a location's definitions are the game core's: none yet, no load.
  ResourceManager manager(world, bundles);
  const auto early = manager.LoadSceneAsync("isle_k_scene", Island("isle_k"), engine::LoadSceneMode::Single);
  ASSERT_TRUE(RunUntil([&] { return early->Status() == TaskStatus::Failed; }, 3));
  EXPECT_FALSE(early->IsSceneLoadingStarted());
  // The earlier TakeErrors emptied the log, so this list holds the second load's error alone.
  EXPECT_EQ(TakeErrors(),
            (std::vector<std::string>{"LoadSceneAsyncTask a location's scene loads once the game core is up"}));
}

}  // namespace
}  // namespace cairn
