// The bundle-manager steps of start-up, the manifest by name (A/B name, cache, then the content
// network over the scripted transport) and the per-asset task's wait for its bundle.

#include "client/boot/tasks/bundle_manager_tasks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/boot/tasks/load_asset_from_bundle_task.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/asset_bundle_loader.h"
#include "core/events/event_errors.h"
#include "engine/resources/asset_bundle.h"
#include "engine/resources/asset_bundle_format.h"
#include "engine/web/web_request.h"
#include "platform/compression/gzip.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

// Runs the bundle-manager steps, the manifest task and the per-asset load on a test world, with a
// scripted transport in place of the network that the test answers by hand. The base fixture
// supplies a config, an event manager and an identity whose A/B choice can be swapped between
// runs. The manifest test follows a name from that choice to the cache folder, out to the request
// and back into the cache. The derived fixture adds real bundle files in a temporary folder and
// records that start without a bundle, so a test decides when the awaited bundle appears.
constexpr const char* kManifest =
    R"({"BundlesInfoDictionary": {"trees": {"BundleName": "trees", "Version": 2, "Crc": 7, "Size": 10,
         "AssetsInfo": ["Trees/palm.picture"]}}, "LoadOnStartBundlesList": ["trees"]})";

// A signed-in player's identity whose A/B configuration the test chooses.
class AbIdentity final : public auth::ProviderIdentity {
 public:
  // Of the three services just the log is supplied; the override below answers from ab and needs
  // neither of the others.
  explicit AbIdentity(EngineLog& log) : ProviderIdentity(auth::IdentityServices{nullptr, &log, nullptr}, {}) {}
  std::shared_ptr<auth::AbTestConfiguration> ab;
  async::Task<std::shared_ptr<auth::AbTestConfiguration>> GetAbTestConfiguration() override {
    // Completes at once with whatever ab holds at the moment of the call, null included, so
    // setting ab before Run is enough.
    return async::FromResult(ab);
  }
};

// Matches the whole text of a line, not a part of it, and takes no account of the line's level.
bool Logged(const CapturingEngineLog& log, const std::string& text) {
  for (const auto& line : log.Lines())
    if (line.Text == text) return true;
  return false;
}

class BundleManagerTasksTest : public engine::test::EngineTest {
 protected:
  // The lambda reads app from the base fixture, which is built before this member. The two
  // addresses differ on purpose in effect: a manifest address without "ab" shows that CdnUrl was
  // used and not BundlesCdnUrl.
  std::shared_ptr<Config> config = [this] {
    ConfigDocument document;
    document.CdnUrl = "https://cdn.test/";
    document.BundlesCdnUrl = "https://cdn.test/ab";
    return std::make_shared<Config>(document, ConfigSettings{}, app);
  }();
  std::shared_ptr<InGameEventManager> events = std::make_shared<InGameEventManager>(world.MainThread(), engine.log);
  std::shared_ptr<AbIdentity> identity = std::make_shared<AbIdentity>(*engine.log);
  engine::ScriptedWebTransport& web = *engine.web;

  std::unique_ptr<GetFromCacheOrLoadBundleManifestTask> ManifestTask(const std::string& name) {
    // Each task shares the fixture's identity, so a change to ab is seen by tasks made before or
    // after it. The name passed here counts when there is no A/B configuration.
    return std::make_unique<GetFromCacheOrLoadBundleManifestTask>(world, events, config, name, identity);
  }
};

TEST_F(BundleManagerTasksTest, BothBundleManagerStepsGiveAManagerThatKnowsNoBundle) {
  InitializeLocalBundleManagerTask local(world, config);
  InitializeNetworkBundleManagerTask network(world, events, config, nullptr);
  // The message is asked for before the run, after Run has returned and once the step is done, and
  // is empty each time.
  EXPECT_EQ(network.GetStatusMessage(), "");
  const auto localRun = local.Run();
  const auto networkRun = network.Run();
  EXPECT_EQ(network.GetStatusMessage(), "");
  ASSERT_TRUE(RunUntil([&] { return local.Status() == TaskStatus::Done && network.Status() == TaskStatus::Done; }, 3));
  EXPECT_EQ(network.GetStatusMessage(), "");
  EXPECT_EQ(local.GetStatusMessage(), "");
  for (const BundleManagerResult& manager : {local.TaskResult(), network.TaskResult()}) {
    ASSERT_NE(manager, nullptr);
    // The cast is to a reference, so a manager of another type throws std::bad_cast and fails the
    // test instead of yielding a null pointer.
    auto& bundles = dynamic_cast<BundleResourceManager&>(*manager);
    EXPECT_TRUE(bundles.Manifest().BundlesInfoDictionary().empty());
    EXPECT_TRUE(bundles.Manifest().LoadOnStartBundlesList().empty());
    for (const char* name : {"palm", "Config", "isle_k_scene"}) EXPECT_FALSE(manager->IsResourceInBundle(name));
  }
  // Even the network step sends no request: it makes an empty manager and leaves the manifest to
  // its own task.
  EXPECT_TRUE(web.Sent().empty());
}

TEST_F(BundleManagerTasksTest, TheLocalManifestStepRefusesToRunAtAll) {
  BundleManifestLocalLoadTask task(world);
  try {
    // The refusal is thrown out of Run and not carried by the returned task, so FAIL is reached
    // only if Run returns.
    static_cast<void>(task.Run());
    FAIL() << "ran";
  } catch (const NotImplementedError& e) {
    EXPECT_STREQ(e.what(), "can not use local bundles not in editor");
  }
  // The throw leaves before the status moves, so the task does not count as failed.
  EXPECT_EQ(task.Status(), TaskStatus::NotStarted);
}

TEST_F(BundleManagerTasksTest, TheManifestOfTheAbNameIsDownloadedZippedAndCachedAsReceivedThenFoundInTheCache) {
  identity->ab = std::make_shared<auth::AbTestConfiguration>();
  identity->ab->Bundle = "NA3";
  const auto task = ManifestTask("NA2");
  const auto running = task->Run();
  // A pending request means that the name is settled and the cache has already been searched, so
  // both can be checked from here on.
  ASSERT_TRUE(RunUntil([&] { return web.PendingCount() == 1; }, 5));
  EXPECT_EQ(task->BundleManifestName(), "NA3");
  const std::string url = web.Sent().back().Url;
  EXPECT_EQ(url.substr(0, url.find('?')), "https://cdn.test/BundleManifests/NA3.gz");
  // Three characters from the question mark on are compared; what follows "?r=" is left open.
  EXPECT_EQ(url.substr(url.find('?'), 3), "?r=");
  web.Respond(200, gzip::Compress(kManifest));
  ASSERT_TRUE(RunUntil([&] { return task->Status() == TaskStatus::Done; }, 5));
  // BundlesInfoDictionary is read by position as pairs of name and info; entry 0 is "trees", whose
  // Size in kManifest is 10.
  EXPECT_EQ(task->TaskResult().BundlesInfoDictionary().at(0).second.Size, 10);
  EXPECT_TRUE(Logged(*engine.log, "BundleManifest of version NA3 not found in cache"));
  // The cached file carries the bare manifest name without ".gz" and holds the unzipped text.
  // Binary mode keeps the bytes unchanged for the comparison.
  std::ifstream saved(config->GameConfigsCacheDirPath() / "NA3", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), kManifest) << "the text as received";

  // The next run finds it; without an A/B configuration the given name stays.
  identity->ab = nullptr;
  // NA3 was cached by the run above and must finish unaided; NA4 was not, so it sends a request
  // that has to be answered before it can finish.
  for (const char* name : {"NA3", "NA4"}) {
    const auto again = ManifestTask(name);
    const auto second = again->Run();
    StepFrames(1);
    EXPECT_EQ(again->BundleManifestName(), name);
    if (std::string(name) == "NA4") {
      ASSERT_EQ(web.PendingCount(), 1u);
      web.Respond(200, gzip::Compress(kManifest));
    }
    ASSERT_TRUE(RunUntil([&] { return again->Status() == TaskStatus::Done; }, 5)) << name;
  }
  EXPECT_TRUE(Logged(*engine.log, "BundleManifest of version NA3 found in cache"));
  // One request for NA3 in the first run and one for NA4 here make two; the second run of NA3
  // added none.
  ASSERT_EQ(web.Sent().size(), 2u) << "only the uncached name asked the network";
  EXPECT_NE(web.Sent().back().Url.find("BundleManifests/NA4.gz"), std::string::npos);

  // A name that would reach another file or address asks for neither.
  identity->ab = std::make_shared<auth::AbTestConfiguration>();
  // Joined to the cache folder, "../" would climb out of it, and in an address the "?" would begin
  // the query. The name is turned down before either is built.
  identity->ab->Bundle = "../Config?x=";
  const auto steered = ManifestTask("NA2");
  const auto third = steered->Run();
  ASSERT_TRUE(RunUntil([&] { return steered->Status() == TaskStatus::Failed; }, 3));
  // Still the two requests from before, so the refusal came ahead of the network.
  EXPECT_EQ(web.Sent().size(), 2u);
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{
                              "GetFromCacheOrLoadBundleManifestTask the bundle manifest \"../Config?x=\" is no plain file name"}));
}

class PerAssetTaskTest : public BundleManagerTasksTest {
 protected:
  test::TempFolder folder{"per-asset"};

  std::shared_ptr<engine::AssetBundle> Open(const std::string& name, std::vector<engine::AssetBundleEntry> entries) {
    const auto path = folder / name;
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before LoadFromFile opens it.
    std::ofstream(path, std::ios::binary) << engine::WriteAssetBundle(name, entries);
    return engine::AssetBundle::LoadFromFile(world, path, std::nullopt);
  }
  std::shared_ptr<BundleAssetInfo> Record(const std::string& name) {
    // The record knows its bundle's name but has no open bundle yet; a test assigns Bundle when
    // the wait should end.
    return std::make_shared<BundleAssetInfo>(name, BundleInfo(name, 1, 0, 0, {}));
  }
};

TEST_F(PerAssetTaskTest, TheLoadWaitsAFrameAtATimeForItsBundleAndEndsWithItsProgressAtOne) {
  const auto record = Record("texts");
  LoadAssetFromBundleWithCallbackTask<engine::TextAsset> task(world, "credits", record);
  const auto running = task.Run();
  StepFrames(3);
  EXPECT_EQ(record->LoadingResourceInfo, nullptr) << "not begun while the bundle is not there";
  // Nothing notifies the task of this assignment; it notices the bundle when it next looks, one
  // frame later.
  record->Bundle = Open("texts", {{engine::AssetBundleEntryKind::Text, "credits", "Texts/credits.txt", "Crew."}});
  StepFrames(1);
  ASSERT_NE(record->LoadingResourceInfo, nullptr) << "begun at the fourth check";
  EXPECT_TRUE(record->LoadingResourceInfo->InLoading);
  ASSERT_TRUE(RunUntil([&] { return task.Status() == TaskStatus::Done; }, 10));
  ASSERT_NE(task.TaskResult(), nullptr);
  EXPECT_EQ(task.TaskResult()->Text(), "Crew.");
  EXPECT_EQ(record->LoadingResourceInfo->Progress, 1.0f);
  EXPECT_FALSE(record->LoadingResourceInfo->InLoading);

  // The bundle does hold "credits", but as text. Asking for it as a sprite ends as Done with a
  // null result and not as a failure, so a caller has to check the result as well as the status.
  LoadAssetFromBundleWithCallbackTask<engine::Sprite> wrongType(world, "credits", record);
  const auto wrong = wrongType.Run();
  ASSERT_TRUE(RunUntil([&] { return wrongType.Status() == TaskStatus::Done; }, 10));
  EXPECT_EQ(wrongType.TaskResult(), nullptr);
}

TEST_F(PerAssetTaskTest, ABundleOfScenesOrAnOpeningThatFailedForGoodEndsTheLoadWithAFailure) {
  world.RegisterScene("isle_k_scene", [](engine::World&) {});
  const auto scenes = Record("scenes");
  scenes->Bundle = Open("scenes", {{engine::AssetBundleEntryKind::Scene, "isle_k_scene", "isle_k_scene.scene", ""}});
  LoadAssetFromBundleWithCallbackTask<engine::Asset> sceneLoad(world, "isle_k_scene", scenes);
  const auto runningScene = sceneLoad.Run();

  const auto never = Record("never");
  // The record's Bundle is never set in this case, so this source is the one thing that can end
  // the wait.
  async::TaskCompletionSource<std::shared_ptr<engine::AssetBundle>> opening;
  LoadAssetFromBundleWithCallbackTask<engine::Asset> waiting(world, "palm", never, opening.GetTask());
  const auto runningWait = waiting.Run();
  StepFrames(3);
  EXPECT_EQ(waiting.Status(), TaskStatus::InProgress);
  opening.SetException(std::make_exception_ptr(BundleLoadError("the bundle never came")));
  ASSERT_TRUE(RunUntil([&] { return waiting.Status() == TaskStatus::Failed; }, 3));
  EXPECT_EQ(sceneLoad.Status(), TaskStatus::Failed);
  // The scene load had failed before the opening did, so its message comes first.
  EXPECT_EQ(TakeErrors(),
            (std::vector<std::string>{
                "LoadAssetFromBundleWithCallbackTask do not use this task for loading scenes! it does not need to be "
                "loaded from it",
                "LoadAssetFromBundleWithCallbackTask the bundle never came"}));
}

}  // namespace
}  // namespace cairn
