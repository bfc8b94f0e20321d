// The bundle resource manager over a manifest of bundles made by the packer: its tables and
// look-ups, downloads and loads on both roads, the list download, overlapping requests and
// Unload, against a scripted content network on the fake clock.

#include "client/resources/bundle_resource_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/resources/asset_bundle.h"
#include "engine/web/web_request.h"
#include "tests/client/resources/bundle_test_support.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

namespace fs = std::filesystem;

// Rethrowing is how the stored exception is turned back into a typed one whose text can be read.
// The task must already be faulted, since rethrowing a null exception is undefined, so callers
// assert IsFaulted first. An exception not derived from std::exception passes straight through to
// the test.
std::string ErrorOf(const async::Task<std::shared_ptr<engine::Asset>>& task) {
  try {
    std::rethrow_exception(task.Exception());
  } catch (const std::exception& e) {
    return e.what();
  }
}

// Each test starts with both bundles on the scripted network and an empty cache. The members are
// built in the order they are declared, before the constructor body, which needs the
// configuration, the network and both packed bundles.
class BundleResourceManagerTest : public engine::test::EngineTest {
 protected:
  std::shared_ptr<const Config> config = test::BundleTestConfig(app);
  test::ScriptedContentNetwork network{*engine.web};
  const tools::PackedBundle objects = test::PackFiles(test::IslandObjectFiles(), "island_objects", 3);
  const tools::PackedBundle texts = test::PackFiles({{"Texts/credits.txt", "Made by the Cairn crew."}}, "texts", 1);

  BundleResourceManagerTest() {
    // A temporary loader works out the addresses, so the network serves the same ones the manager
    // will ask for, built from the same configuration.
    AssetBundleLoader loader(world, config);
    network.Serve(loader.GetBundleNetworkLoadPath(objects.Info), objects.Bytes);
    network.Serve(loader.GetBundleNetworkLoadPath(texts.Info), texts.Bytes);
  }
  // Both bundles are known to the manager, but only island_objects is on the start list.
  BundlesManifest Manifest() const {
    return BundlesManifest({{"island_objects", objects.Info}, {"texts", texts.Info}}, {"island_objects"});
  }
  // True means only that the task ended within the frame limit, perhaps with an error, so the
  // tests check IsCompletedSuccessfully separately.
  template <class T>
  bool Drive(const async::Task<T>& task) {
    return network.Drive(engine.driver, task);
  }
};

TEST_F(BundleResourceManagerTest, WithTheEmptyManifestItHoldsNoAssetAndAnswersNo) {
  BundleResourceManager manager(world, config, BundlesManifest::CreateEmpty());
  for (const char* name : {"palm", "Config", ""}) EXPECT_FALSE(manager.IsResourceInBundle(name)) << name;
  // For an unknown name both roads give null. The asynchronous one is already complete when it
  // returns, without a frame being run, and does not fault.
  EXPECT_EQ(manager.Load<engine::TextAsset>("palm"), nullptr);
  const auto load = manager.LoadAsync<engine::TextAsset>("palm");
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  EXPECT_EQ(load.Result(), nullptr);
  EXPECT_TRUE(manager.GetBundlesToDownloadOnStart().empty());
  EXPECT_EQ(manager.GetBundleNameByResName("palm"), "");
  EXPECT_EQ(manager.GetBundleInfoForResource("palm"), nullptr);
  manager.Unload(true);

  // Unlike LoadAsync, these two calls treat an unknown name as an error. Their tasks come back
  // already faulted, with the name in the text.
  const auto missingBundle = manager.GetOrLoadBundle("island_objects");
  ASSERT_TRUE(missingBundle.IsFaulted());
  try {
    std::rethrow_exception(missingBundle.Exception());
  } catch (const BundleLoadError& e) {
    EXPECT_STREQ(e.what(), "bundle island_objects not found");
  }
  const auto missingResource = manager.LoadResourceAsync("palm", &IsAssetOf<engine::Sprite>);
  ASSERT_TRUE(missingResource.IsFaulted());
  EXPECT_EQ(ErrorOf(missingResource), "Res palm not found");
  EXPECT_TRUE(engine.web->Sent().empty());
}

TEST_F(BundleResourceManagerTest, AssetsAreKnownByTheirFileNameWithoutFolderOrExtension) {
  // The paths cover both separators, a name with an extension but no folder, and "w", which has
  // neither and stays as it is.
  const BundleInfo items("items", 1, 7, 10, {"a/x.tpl", "y.png", "Sounds\\z.clip", "w"});
  BundleResourceManager manager(world, config, BundlesManifest({{"items", items}}, {}));
  for (const char* name : {"x", "y", "z", "w"}) {
    EXPECT_TRUE(manager.IsResourceInBundle(name)) << name;
    EXPECT_EQ(manager.GetBundleNameByResName(name), "items");
  }
  for (const char* name : {"a/x.tpl", "x.tpl", "y.png"}) EXPECT_FALSE(manager.IsResourceInBundle(name)) << name;
  // The cached file is named after the bundle and its version, here "items" and 1 giving
  // "items_1", so another version would have another file name.
  EXPECT_EQ(manager.GetBundlePathByResName("y").string(), manager.Loader().CachedBundlesDir().string() + "/items_1");
  // The resource list keeps the manifest's full paths; only the look-up tables use bare names.
  EXPECT_EQ(manager.GetBundleResources("items"), items.AssetsInfo);
  EXPECT_FALSE(manager.IsBundleDownloaded("items"));

  // "a/x.tpl" and "b/x.picture" both shorten to "x", which could then mean either bundle, so the
  // constructor refuses the manifest.
  const BundleInfo twin("twin", 1, 7, 10, {"b/x.picture"});
  EXPECT_THROW(BundleResourceManager(world, config, BundlesManifest({{"items", items}, {"twin", twin}}, {})),
               BundlesManifestError)
      << "one bare name in two bundles";
}

TEST_F(BundleResourceManagerTest, AnAssetIsDownloadedOpenedAndLoadedWithProgressAndUnloadClosesItsBundle) {
  BundleResourceManager manager(world, config, Manifest());
  EXPECT_EQ(manager.Load<engine::Sprite>("palm"), nullptr) << "the synchronous road never downloads";
  EXPECT_TRUE(engine.web->Sent().empty());

  auto load = manager.LoadAsync<engine::Sprite>("palm");
  ASSERT_TRUE(Drive(load));
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  ASSERT_NE(load.Result(), nullptr);
  // The height comes from palm.picture in the packed files, so the content really travelled
  // through the bundle.
  EXPECT_EQ(load.Result()->Texture()->Height(), 128);
  // The record is shared with the manager, which updates it in place. That is why the same pointer
  // can show Bundle becoming null after Unload below.
  const auto record = manager.GetBundleInfoByResName("palm");
  EXPECT_EQ(record->LoadingResourceInfo->Progress, 1.0f);
  EXPECT_FALSE(record->LoadingResourceInfo->InLoading);
  EXPECT_TRUE(manager.IsBundleDownloaded("island_objects"));
  EXPECT_TRUE(manager.IsBundleLoaded("island_objects"));
  EXPECT_EQ(manager.Load<engine::AudioClip>("waves")->Length(), 4.5f) << "from the open bundle";
  EXPECT_EQ(engine.web->Sent().size(), 1u);

  // With true, Unload also destroys the assets already loaded from the bundle. The downloaded file
  // stays in the cache, so the bundle still counts as downloaded.
  manager.Unload(true);
  EXPECT_EQ(record->Bundle, nullptr);
  EXPECT_FALSE(manager.IsBundleLoaded("island_objects"));
  EXPECT_TRUE(manager.IsBundleDownloaded("island_objects"));
  EXPECT_TRUE(load.Result()->IsDestroyed());

  // The synchronous road opens the cached file, and Unload closes what it opened too.
  const auto intro = manager.Load<engine::TextAsset>("island_intro");
  ASSERT_NE(intro, nullptr);
  EXPECT_TRUE(manager.IsBundleLoaded("island_objects"));
  // With false the bundle is closed and leaves the world's registry, but assets loaded from it
  // stay alive.
  manager.Unload(false);
  EXPECT_EQ(engine::AssetBundles::Of(world).Find("island_objects"), nullptr);
  EXPECT_FALSE(intro->IsDestroyed());

  // The request count stays at one from the first load to here, through two unloads and a
  // reopening from the cache.
  const auto again = manager.DownloadBundle(record);
  EXPECT_TRUE(again.IsCompletedSuccessfully()) << "already downloaded: done at once";
  EXPECT_EQ(engine.web->Sent().size(), 1u);

  // A new manager over the same cache knows the bundle is there.
  BundleResourceManager next(world, config, Manifest());
  EXPECT_TRUE(next.IsBundleDownloaded("island_objects"));
  EXPECT_FALSE(next.IsBundleDownloaded("texts"));
}

TEST_F(BundleResourceManagerTest, AnAssetAskedForDuringAListDownloadIsServedOnceItsBundleIsIn) {
  BundleResourceManager manager(world, config, Manifest());
  const auto onStart = manager.GetBundlesToDownloadOnStart();
  ASSERT_EQ(onStart.size(), 1u);
  EXPECT_EQ(onStart[0]->BundleAssetName, "island_objects");

  // The request goes out during the call itself, before any frame. The load that follows therefore
  // finds the download already running.
  auto list = manager.DownloadBundlesOnStart();
  ASSERT_EQ(engine.web->PendingCount(), 1u);
  auto load = manager.LoadAsync<engine::TextAsset>("island_intro");
  // These frames run without answering the network, so the download cannot finish and the load has
  // to stay pending.
  StepFrames(3);
  EXPECT_FALSE(load.IsCompleted()) << "it waits for the list's download";
  ASSERT_TRUE(Drive(load));
  // Driving only the load is enough: the list task must be finished by the time the load is.
  ASSERT_TRUE(list.IsCompletedSuccessfully());
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  ASSERT_NE(load.Result(), nullptr);
  EXPECT_EQ(load.Result()->Text(), "The tide brought you here.");
  EXPECT_EQ(engine.web->Sent().size(), 1u) << "one download served both";
}

TEST_F(BundleResourceManagerTest, OverlappingLoadsOfOneBundleShareOneDownloadAndOneOpen) {
  BundleResourceManager manager(world, config, Manifest());
  // All three calls are made before the first frame, so none can find the bundle already
  // downloaded or open.
  auto palm = manager.LoadAsync<engine::Sprite>("palm");
  auto waves = manager.LoadAsync<engine::AudioClip>("waves");
  auto bundle = manager.GetOrLoadBundle("island_objects");
  EXPECT_EQ(manager.CurrentLoadingBundle()->BundleAssetName, "island_objects");
  ASSERT_TRUE(Drive(palm));
  // Tasks sharing a download may finish in different frames, so each is driven in turn; Drive
  // returns at once for one already done.
  ASSERT_TRUE(Drive(waves));
  ASSERT_TRUE(Drive(bundle));
  ASSERT_TRUE(palm.IsCompletedSuccessfully() && waves.IsCompletedSuccessfully() && bundle.IsCompletedSuccessfully());
  EXPECT_NE(palm.Result(), nullptr);
  EXPECT_NE(waves.Result(), nullptr);
  // The caller gets the very bundle object held in the record, not a second opening of the file.
  EXPECT_EQ(bundle.Result(), manager.GetBundleInfoByBundleName("island_objects")->Bundle);
  EXPECT_EQ(engine.web->Sent().size(), 1u);

  // The bundle is found through its asset: "credits" is the bare name of Texts/credits.txt in the
  // bundle "texts".
  auto credits = manager.DownloadResourceBundle("credits");
  ASSERT_TRUE(Drive(credits));
  EXPECT_TRUE(manager.IsBundleDownloaded("texts"));
  EXPECT_FALSE(manager.IsBundleLoaded("texts")) << "a download does not open";
  // Closing one bundle by name destroys its loaded assets too, as Unload(true) does.
  manager.UnloadBundle("island_objects");
  EXPECT_FALSE(manager.IsBundleLoaded("island_objects"));
  EXPECT_TRUE(palm.Result()->IsDestroyed());
}

}  // namespace
}  // namespace cairn
