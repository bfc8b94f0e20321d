// A bundle's whole road over the game's own web transport against the content network's double:
// made by the packer, downloaded across a dropped connection and resumed from its partial file,
// opened with its CRC checked, an asset loaded from it by bare name; a second world finds it in
// the cache and asks the network for nothing. The frames run on the fake clock; between frames
// the test waits a millisecond of real time for the local server, within a bounded real time.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "client/resources/bundle_resource_manager.h"
#include "engine/resources/asset_bundle.h"
#include "engine/web/curl_web_transport.h"
#include "support/net/content_network_double.h"
#include "tests/client/resources/bundle_test_support.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

using namespace std::chrono_literals;
using test::ContentNetworkDouble;

class BundleDownloadTest : public ::testing::Test {
 protected:
  struct Run {
    explicit Run(const std::filesystem::path& dataFolder)
        : engine([&](engine::ApplicationSettings& settings) {
            settings.Web = transport;
            settings.Info.PersistentDataPath = dataFolder;
          }) {}
    std::shared_ptr<engine::CurlWebTransport> transport = std::make_shared<engine::CurlWebTransport>();
    engine::test::EngineHarness engine;

    bool StepUntil(const std::function<bool()>& done) { return engine.driver.RunUntilServed(done, 60s); }
  };

  ContentNetworkDouble cdn;
  test::TempFolder dataFolder{"bundle-road"};
  const tools::PackedBundle packed = test::PackFiles(test::IslandObjectFiles(), "island_objects", 3);
  const std::string path = "ab/Android/island_objects.3.bundle";

  std::shared_ptr<const Config> ConfigOf(Run& run) {
    return test::BundleTestConfig(run.engine.world.App(), cdn.BaseUrl(), cdn.BaseUrl() + "ab");
  }
  BundlesManifest Manifest() const { return BundlesManifest({{"island_objects", packed.Info}}, {"island_objects"}); }
};

TEST_F(BundleDownloadTest, ABundleIsResumedAfterADroppedConnectionOpenedAndFoundInTheCacheNextTime) {
  cdn.AddFile(path, packed.Bytes);
  cdn.SetScript(path, ContentNetworkDouble::Script::Cut(100));
  {
    Run first(dataFolder.Path());
    BundleResourceManager manager(first.engine.world, ConfigOf(first), Manifest());
    auto load = manager.LoadAsync<engine::TextAsset>("island_intro");
    // The first answer has been chosen (cut) once the request is in; the next is whole.
    ASSERT_TRUE(first.StepUntil([&] { return !cdn.RequestsTo(path).empty(); }));
    cdn.SetScript(path, {});
    ASSERT_TRUE(first.StepUntil([&] { return load.IsCompleted(); }));
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    ASSERT_NE(load.Result(), nullptr);
    EXPECT_EQ(load.Result()->Text(), "The tide brought you here.");

    const auto requests = cdn.RequestsTo(path);
    ASSERT_EQ(requests.size(), 2u);
    const std::string size = std::to_string(packed.Info.Size);
    EXPECT_EQ(requests[0].Header("Range"), "bytes=0-" + size);
    EXPECT_EQ(requests[1].Header("Range"), "bytes=100-" + size) << "resumed from the partial file";
    const auto record = manager.GetBundleInfoByResName("island_intro");
    EXPECT_EQ(record->Bundle->Crc(), packed.Info.Crc);
    EXPECT_EQ(record->LoadingResourceInfo->Progress, 1.0f);
    EXPECT_FALSE(record->LoadingResourceInfo->InLoading);
    EXPECT_FALSE(record->DownloadingBundleInfo->InLoading);
  }
  {
    Run second(dataFolder.Path());
    BundleResourceManager manager(second.engine.world, ConfigOf(second), Manifest());
    EXPECT_TRUE(manager.IsBundleDownloaded("island_objects"));
    auto load = manager.LoadAsync<engine::Sprite>("rock");
    ASSERT_TRUE(second.StepUntil([&] { return load.IsCompleted(); }));
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    ASSERT_NE(load.Result(), nullptr);
    EXPECT_EQ(load.Result()->Name(), "rock_a");
    EXPECT_EQ(cdn.RequestsTo(path).size(), 2u) << "the cache served it";
  }
}

}  // namespace
}  // namespace cairn
