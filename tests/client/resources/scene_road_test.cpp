// The test island's scene load over the game's own web transport against the content network's
// double: the manifest fetched by name, then the bundles the island's objects and enemies need
// downloaded (bytes and "kB" text rising to the total), the scene held at 0.9 until activation
// is allowed and complete after it. Frames run on the fake clock; between frames the test waits a
// millisecond of real time for the local server, within a bounded real time.
// The test island's location records name only the members that matter to them.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "client/boot/tasks/bundle_manager_tasks.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_loading_tasks.h"
#include "core/defs/definitions.h"
#include "engine/resources/asset_bundle.h"
#include "engine/web/curl_web_transport.h"
#include "logic/locations/location_defs.h"
#include "support/net/content_network_double.h"
#include "tests/client/resources/bundle_test_support.h"
#include "tests/client/resources/scene_test_content.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using namespace std::chrono_literals;

TEST(SceneRoadTest, AnIslandsSceneLoadDownloadsItsBundlesFromTheManifestThenWaitsForActivation) {
  test::ContentNetworkDouble cdn;
  auto transport = std::make_shared<engine::CurlWebTransport>();
  engine::test::EngineHarness engine([&](engine::ApplicationSettings& settings) { settings.Web = transport; });
  engine::World& world = engine.world;
  world.RegisterScene("isle_k_scene", [](engine::World& w) { w.CreateObject("shore"); });

  const test::IslandBundles packed;
  std::string entries;
  for (const tools::PackedBundle* bundle : packed.All()) {
    cdn.AddFile("ab/Android/" + bundle->Info.BundleName + "." + std::to_string(bundle->Info.Version) + ".bundle",
                bundle->Bytes);
    entries += (entries.empty() ? "\"" : ",\"") + bundle->Info.BundleName + "\":" + tools::WriteManifestEntry(bundle->Info);
  }
  cdn.AddFile("BundleManifests/NA9", "{\"BundlesInfoDictionary\":{" + entries + "},\"LoadOnStartBundlesList\":[]}");
  const auto config = test::BundleTestConfig(world.App(), cdn.BaseUrl(), cdn.BaseUrl() + "ab");
  const auto events = std::make_shared<InGameEventManager>(world.MainThread(), engine.log);
  const auto identity =
      std::make_shared<auth::ProviderIdentity>(auth::IdentityServices{nullptr, engine.log.get(), nullptr}, auth::AccountConfig{});

  GetFromCacheOrLoadBundleManifestTask manifestTask(world, events, config, "NA9", identity);
  const auto fetching = manifestTask.Run();
  ASSERT_TRUE(engine.driver.RunUntilServed([&] { return manifestTask.Status() == TaskStatus::Done; }, 60s));
  ASSERT_EQ(cdn.RequestsTo("BundleManifests/NA9.gz").size(), 1u);
  const auto bundles = std::make_shared<BundleResourceManager>(world, config, manifestTask.TaskResult());

  const auto definitions = testsupport::GameDefinitionsFromText(test::IslandSceneDocument());
  LoadSceneAsyncTask load(world, bundles, "isle_k_scene", definitions->Get<Location>("isle_k"),
                          engine::LoadSceneMode::Single, definitions);
  const auto running = load.Run();
  engine.TakeErrors();  // the island's faulty ids, as the scene tests cover them
  const auto total = load.BundlesTask()->ListTask().BytesToLoad();
  EXPECT_EQ(total, packed.Trees.Info.Size + packed.Mobs.Info.Size + packed.Scenes.Info.Size);

  std::vector<std::string> texts;
  std::int64_t lastBytes = 0;
  ASSERT_TRUE(engine.driver.RunUntilServed(
      [&] {
        if (load.IsSceneLoadingStarted()) return true;
        const std::int64_t bytes = load.BundlesTask()->ListTask().GetLoadedBytes();
        EXPECT_GE(bytes, lastBytes);
        lastBytes = bytes;
        const std::string text = load.GetStatusText();
        if (texts.empty() || texts.back() != text) texts.push_back(text);
        return false;
      },
      20s));
  EXPECT_EQ(load.BundlesTask()->ListTask().GetLoadedBytes(), total);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "Loading additional resources " + BundleManagerExtensions::GetLoadingMessage(0, total));
  EXPECT_EQ(texts.back(), "Loading additional resources " + BundleManagerExtensions::GetLoadingMessage(total, total));
  for (const char* name : {"trees", "mobs", "isle_scenes"}) EXPECT_TRUE(bundles->IsBundleDownloaded(name)) << name;
  EXPECT_FALSE(bundles->IsBundleDownloaded("sharks")) << "another island's enemy";
  EXPECT_EQ(cdn.Requests().size(), 4u) << "the manifest and three bundles";

  engine.driver.StepFrames(5);
  EXPECT_FLOAT_EQ(load.GetNormalizedProgress(), 0.9f);
  EXPECT_EQ(load.Status(), TaskStatus::InProgress);
  load.SetAllowSceneActivation(true);
  ASSERT_TRUE(engine.driver.RunUntil([&] { return load.Status() == TaskStatus::Done; }, 3));
  EXPECT_EQ(world.ActiveScene().Name, "isle_k_scene");
  world.DestroyAllObjects();
}

}  // namespace
}  // namespace cairn
