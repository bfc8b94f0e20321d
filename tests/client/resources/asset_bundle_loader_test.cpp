// The manifest cache, the bundle cache and its validation, and the download and opening of one
// bundle, against a scripted content network on the fake clock.

#include "client/resources/asset_bundle_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/asset_bundle.h"
#include "engine/web/web_request.h"
#include "platform/fs/read_file.h"
#include "tests/client/resources/bundle_test_support.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

namespace fs = std::filesystem;

// The raw string holds a line break, and the cached file is compared with it as a whole, so the
// manifest has to be stored exactly as it came.
constexpr std::string_view kManifest = R"({"BundlesInfoDictionary": {"items": {"BundleName": "items", "Version": 3,
    "Crc": 7, "Size": 10, "AssetsInfo": ["a/x.tpl", "y.png"]}}, "LoadOnStartBundlesList": ["items"]})";

// Gives each test a loader and a manifest cache over one data folder, with helpers to plant and
// list cached files. Members are built in the order they are declared, so config has to stay above
// the loader and the manifest cache that take it.
class AssetBundleLoaderTest : public engine::test::EngineTest {
 protected:
  std::shared_ptr<const Config> config = test::BundleTestConfig(app);
  AssetBundleLoader loader{world, config};
  AssetBundleManifestCache manifests{world, config};
  test::ScriptedContentNetwork network{*engine.web};
  // The same folder as loader.CachedBundlesDir(). The fixture only names it; it comes into being
  // with the first Put or the loader's first write.
  const fs::path cache = engine.dataFolder / "GameData/Ab";

  // Replaces a file of the same name. Binary mode keeps the length exact, which matters because
  // validation goes by length.
  void Put(const std::string& file, const std::string& bytes) {
    fs::create_directories(cache);
    std::ofstream(cache / file, std::ios::binary) << bytes;
  }
  // Sorted because a directory is listed in no fixed order. The folder has to exist, or the
  // iterator throws.
  std::vector<std::string> CachedFiles() const {
    std::vector<std::string> out;
    for (const auto& item : fs::directory_iterator(cache)) out.push_back(item.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<std::string> PlainLines() const {
    std::vector<std::string> out;
    for (const auto& line : engine.log->Lines()) out.push_back(line.Text);
    return out;
  }
  // True means that the task ended, not that it succeeded: tests of failing loads assert it as
  // well and then look at IsFaulted().
  template <class T>
  bool Drive(const async::Task<T>& task) {
    return network.Drive(engine.driver, task);
  }
  // Name, size and CRC all come from the packed bundle and agree with its bytes. Tests that need a
  // mismatch build their record by hand.
  std::shared_ptr<BundleAssetInfo> Record(const tools::PackedBundle& packed) {
    return std::make_shared<BundleAssetInfo>(packed.Info.BundleName, packed.Info);
  }
};

TEST_F(AssetBundleLoaderTest, TheManifestCacheKeepsTheTextByVersionAndRefusesWhatItCannotUse) {
  EXPECT_EQ(manifests.Load("NA2"), std::nullopt) << "nothing cached yet";
  manifests.Save(kManifest, "NA2");
  EXPECT_EQ(ReadRegularFile(engine.dataFolder / "GameData/NA2", 1 << 20).Content, std::string(kManifest));
  const auto manifest = manifests.Load("NA2");
  ASSERT_TRUE(manifest);
  EXPECT_TRUE(manifest->IsLoadOnStart("items"));
  const auto lines = PlainLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Bundle Manifest of version NA2 saved to cache"), lines.end());

  // The text breaks off in the middle of the object. Loading it has to give no manifest, so a
  // damaged cache reads like an empty one.
  manifests.Save("{\"BundlesInfoDictionary\": ", "broken");
  EXPECT_EQ(manifests.Load("broken"), std::nullopt);
  ASSERT_EQ(TakeErrors().size(), 1u) << "an unreadable cached manifest is logged";

  // The version comes from the content network and names the file.
  manifests.Save(kManifest, "../escape");
  // Joined to GameData, this version would name a file one folder up, directly in the data folder.
  EXPECT_FALSE(fs::exists(engine.dataFolder / "escape"));
  EXPECT_EQ(manifests.Load("../escape"), std::nullopt);
  const auto errors = TakeErrors();
  // One error for the two calls: the refused Save is logged, while Load gives nothing without
  // adding a line.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("Failed save Bundle Manifest to cache")) << errors[0];
}

TEST_F(AssetBundleLoaderTest, PathsAndAddresses) {
  const BundleInfo info("items", 3, 7, 10, {});
  EXPECT_EQ(loader.GetManifestPath("NA2"), engine.dataFolder / "GameData" / "NA2");
  // Compared as text, because comparing paths goes element by element and would let a doubled
  // separator through.
  EXPECT_EQ(loader.CachedBundlesDir().string(), (engine.dataFolder / "GameData").string() + "/Ab");
  EXPECT_EQ(loader.GetBundleManifestNetworkLoadPath("NA2"), "https://cdn.example/BundleManifests/NA2");
  // Version 3 is set off by a dot and followed by an extension on the network, but follows an
  // underscore with no extension in the cache.
  EXPECT_EQ(loader.GetBundleNetworkLoadPath(info), "https://cdn.example/ab/Android/items.3.bundle");
  EXPECT_EQ(loader.GetBundleCachePath("items", info).string(), loader.CachedBundlesDir().string() + "/items_3");
}

TEST_F(AssetBundleLoaderTest, AFileOfAnotherLengthIsInvalidAndEveryCachedVersionOfItsBundleGoes) {
  const BundleInfo items("items", 3, 7, 10, {});
  EXPECT_FALSE(loader.ValidateAssetBundle("items", items)) << "no cache folder yet";
  Put("items_3", "123456789");  // one byte short
  Put("items_2", "an older version");
  Put("items~", "a partial download");
  Put("items_extra_3", "another bundle's");
  Put("other_3", "0123456789");
  EXPECT_FALSE(loader.ValidateAssetBundle("items", items));
  // items_3 and items_2 are gone. The partial file stays, and so does items_extra_3, because the
  // bundle's name has to match whole and not just as a prefix.
  EXPECT_EQ(CachedFiles(), (std::vector<std::string>{"items_extra_3", "items~", "other_3"}));

  Put("items_3", "0123456789");
  // Ten bytes against a Size of 10 are enough here. The CRC is checked only when the bundle is
  // opened, so a valid file may still fail to load.
  EXPECT_TRUE(loader.ValidateAssetBundle("items", items));
  // The file other_3 holds 10 bytes and this entry says 11, so of the two bundles only items
  // counts as downloaded.
  const BundlesManifest manifest({{"items", items}, {"other", BundleInfo("other", 3, 7, 11, {})}}, {});
  const BundlesInfoMap downloaded = loader.GetDownloadedBundles(manifest);
  ASSERT_EQ(downloaded.size(), 1u);
  EXPECT_EQ(downloaded[0].first, "items");
  EXPECT_FALSE(fs::exists(cache / "other_3")) << "validation clears out the damaged one";

  const auto all = loader.GetAllCachedBundles();
  EXPECT_EQ(all.at("items"), std::vector<std::int32_t>{3});
  // The version is what follows the last underscore: items_extra_3 splits into items_extra and 3.
  EXPECT_EQ(all.at("items_extra"), std::vector<std::int32_t>{3});
  EXPECT_EQ(all.count("items~"), 0u) << "a partial file is no cached bundle";
  // With neither a version nor the partial file's tilde, the name cannot be sorted under a bundle,
  // and the listing throws instead of skipping it.
  Put("stray", "x");
  EXPECT_THROW(loader.GetAllCachedBundles(), BundleLoadError);
}

TEST_F(AssetBundleLoaderTest, ABundleValidInTheCacheIsNotDownloaded) {
  const auto packed = test::PackFiles(test::IslandObjectFiles(), "items", 3);
  Put("items_3", packed.Bytes);
  const auto record = Record(packed);
  const auto task = loader.DownloadBundleFileIfNotValid(record);
  // Complete as soon as the call returns; no frame was stepped.
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  ASSERT_NE(record->DownloadingBundleInfo, nullptr);
  EXPECT_EQ(record->DownloadingBundleInfo->Progress, 1.0f);
  EXPECT_FALSE(record->DownloadingBundleInfo->InLoading);
  EXPECT_EQ(record->DownloadingBundleInfo->BytesToLoad, packed.Info.Size);
  // Nothing was transferred, so the count was not sampled and stays at -1 even though Progress is
  // 1. Code that shows progress must not take it for a byte count.
  EXPECT_EQ(record->DownloadingBundleInfo->LoadedBytes, -1);

  // A partial file already whole (its request broke off after the last byte) is moved into
  // place: there is no range left to ask for.
  fs::rename(cache / "items_3", cache / "items~");
  ASSERT_TRUE(loader.DownloadBundleFileIfNotValid(record).IsCompletedSuccessfully());
  EXPECT_TRUE(loader.ValidateAssetBundle("items", packed.Info));
  // Covers both halves of the test: neither the cached file nor the whole partial one led to a
  // request.
  EXPECT_TRUE(engine.web->Sent().empty());
}

TEST_F(AssetBundleLoaderTest, ADownloadResumesFromThePartialFileAndTheBundleOpensWithItsCrc) {
  const auto packed = test::PackFiles(test::IslandObjectFiles(), "items", 3);
  network.Serve(loader.GetBundleNetworkLoadPath(packed.Info), packed.Bytes);
  Put("items~", packed.Bytes.substr(0, 100));
  const auto record = Record(packed);

  // The first request goes out inside this call, so it can be examined before any frame runs.
  auto opening = loader.DownloadAndLoadAssetBundle(record);
  ASSERT_EQ(engine.web->Sent().size(), 1u);
  EXPECT_EQ(engine.web->Sent()[0].Url, "https://cdn.example/ab/Android/items.3.bundle");
  // HTTP ranges include their last byte, so this end lies one past the file's last index. A server
  // cuts it to what exists, and the rest from byte 100 on arrives.
  EXPECT_EQ(engine.web->Sent()[0].Headers.at("Range"), "bytes=100-" + std::to_string(packed.Info.Size));
  EXPECT_TRUE(record->DownloadingBundleInfo->InLoading);
  EXPECT_EQ(record->DownloadingBundleInfo->LoadedBytes, 100) << "sampled before the first wait";

  ASSERT_TRUE(Drive(opening));
  ASSERT_TRUE(opening.IsCompletedSuccessfully());
  EXPECT_EQ(engine.web->Sent().size(), 1u);
  EXPECT_FALSE(record->DownloadingBundleInfo->InLoading);
  EXPECT_EQ(record->Bundle, opening.Result());
  EXPECT_EQ(record->Bundle->Crc(), packed.Info.Crc);
  EXPECT_NE(record->Bundle->LoadAsset<engine::TextAsset>("island_intro"), nullptr);
  // The finished partial file is renamed to the versioned name, so no items~ is left beside it.
  EXPECT_EQ(CachedFiles(), std::vector<std::string>{"items_3"});
}

// A partial file that no range can continue asks for none past the bundle's end: one already
// holding the whole bundle completes without a request, and one longer than the bundle (left
// by a larger version) is emptied and fetched from byte 0 by a single request.
TEST_F(AssetBundleLoaderTest, APartialFileOfTheWholeBundleOrLongerAsksForNoRangeBeyondItsEnd) {
  const auto packed = test::PackFiles(test::IslandObjectFiles(), "items", 3);
  struct Case {
    const char* Name;
    std::string Partial;
    std::vector<std::string> Ranges;  // the requests sent
  };
  // A partial file as long as the bundle would need a range starting at Size, which no server can
  // satisfy; hence no request for the first case. The second is 300 bytes too long and starts
  // again from byte 0.
  const Case cases[] = {
      {"whole", packed.Bytes, {}},
      {"longer", packed.Bytes + std::string(300, 'x'), {"bytes=0-" + std::to_string(packed.Info.Size)}},
  };
  network.Serve(loader.GetBundleNetworkLoadPath(packed.Info), packed.Bytes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The first case leaves a valid items_3 behind. If it stayed, the second would open that file
    // and never look at its partial one.
    fs::remove_all(cache);
    // The list of sent requests grows over the cases, so each one reads only those added after
    // this point.
    const std::size_t before = engine.web->Sent().size();
    Put("items~", c.Partial);
    auto opening = loader.DownloadAndLoadAssetBundle(Record(packed));
    ASSERT_TRUE(Drive(opening));
    ASSERT_TRUE(opening.IsCompletedSuccessfully());
    std::vector<std::string> ranges;
    for (std::size_t i = before; i < engine.web->Sent().size(); ++i) ranges.push_back(engine.web->Sent()[i].Headers.at("Range"));
    EXPECT_EQ(ranges, c.Ranges);
    EXPECT_EQ(opening.Result()->Crc(), packed.Info.Crc);
    EXPECT_EQ(CachedFiles(), std::vector<std::string>{"items_3"});
  }
}

TEST_F(AssetBundleLoaderTest, AFailedRequestIsTriedAgainOnceASecondFromWhereTheFileStands) {
  const auto packed = test::PackFiles(test::IslandObjectFiles(), "items", 3);
  const auto record = Record(packed);
  auto downloading = loader.DownloadBundleFile(record);
  // The answer promises the whole bundle, delivers 100 bytes and breaks off. Those 100 have to be
  // kept, as the second request starts from them.
  engine.web->RespondHead(200, packed.Info.Size);
  engine.web->RespondChunk(packed.Bytes.substr(0, 100));
  engine.web->End(0, "Connection reset");
  // At 60 frames a second, 59 frames stop just short of the second and the two after them pass it.
  StepFrames(59);
  EXPECT_EQ(engine.web->Sent().size(), 1u) << "the next attempt waits for the second's sample";
  StepFrames(2);
  ASSERT_EQ(engine.web->Sent().size(), 2u);
  EXPECT_EQ(engine.web->Sent()[1].Headers.at("Range"), "bytes=100-" + std::to_string(packed.Info.Size));
  network.Serve(loader.GetBundleNetworkLoadPath(packed.Info), packed.Bytes);
  ASSERT_TRUE(Drive(downloading));
  EXPECT_TRUE(loader.ValidateAssetBundle("items", packed.Info));
}

// Mended: a bundle the content network answered with an error was asked for every second for ever.
TEST_F(AssetBundleLoaderTest, RequestsThatBringNoByteEndTheDownloadAfterTheTriesAndOnesThatDoStartTheCountAgain) {
  const auto packed = test::PackFiles(test::IslandObjectFiles(), "items", 3);
  ConfigSettings settings;
  // The answers below run the count of fruitless requests like this: 100 bytes, 0; a 404, 1; 50
  // more bytes, back to 0; a 500, 1; a 404, 2, which ends the download after five requests.
  settings.BundleDownloadTries = 2;
  ConfigDocument document;
  document.BundlesCdnUrl = "https://cdn.example/ab";
  // Shares the fixture's world and so its data folder, which is why the partial file is later
  // found in cache.
  AssetBundleLoader twice(world, std::make_shared<Config>(document, settings, app));
  const auto record = Record(packed);
  auto downloading = twice.DownloadBundleFile(record);
  // Waits for the next request before answering it. The 200 frames leave ample room for the
  // second's pause between attempts.
  const auto answer = [&](const std::function<void()>& respond) {
    ASSERT_TRUE(RunUntil([&] { return engine.web->PendingCount() == 1; }, 200));
    respond();
  };
  answer([&] {
    engine.web->RespondHead(200, packed.Info.Size);
    engine.web->RespondChunk(packed.Bytes.substr(0, 100));
    engine.web->End(0, "Connection reset");
  });
  answer([&] { engine.web->Respond(404, "not found"); });
  answer([&] {
    // Continues from byte 100 and names the range it carries, whose last index is Size - 1; only
    // 50 of the promised bytes follow.
    engine.web->RespondHead(206, packed.Info.Size - 100,
                            {{"Content-Range", "bytes 100-" + std::to_string(packed.Info.Size - 1) + "/" +
                                                   std::to_string(packed.Info.Size)}});
    engine.web->RespondChunk(packed.Bytes.substr(100, 50));
    engine.web->End(0, "Connection reset");
  });
  answer([&] { engine.web->Respond(500, "busy"); });
  EXPECT_FALSE(downloading.IsCompleted()) << "bytes came since the last fruitless request";
  answer([&] { engine.web->Respond(404, "not found"); });
  ASSERT_TRUE(RunUntil([&] { return downloading.IsCompleted(); }, 200));
  EXPECT_EQ(engine.web->Sent().size(), 5u);
  ASSERT_TRUE(downloading.IsFaulted());
  try {
    std::rethrow_exception(downloading.Exception());
  } catch (const BundleLoadError& e) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The end of the message, which tells of the last request, is left open.
    EXPECT_EQ(std::string(e.what()).rfind("the bundle \"items\" of version 3 could not be downloaded: 2 requests in a "
                                          "row brought no byte, the last: ",
                                          0),
              0u)
        << e.what();
  }
  EXPECT_FALSE(record->DownloadingBundleInfo->InLoading);
  // 100 and 50 bytes. The bodies of the 404 and 500 answers were not written to the file, or it
  // would be longer and a resumed bundle would be spoilt.
  EXPECT_EQ(fs::file_size(cache / "items~"), 150u) << "the partial file stays for a later try";
}

// A manifest whose CRC disagrees with the file served would download the bundle for ever.
TEST_F(AssetBundleLoaderTest, ThreeDownloadsInARowThatFailTheirChecksumEndTheLoad) {
  const auto packed = test::PackFiles(test::IslandObjectFiles(), "items", 3);
  network.Serve(loader.GetBundleNetworkLoadPath(packed.Info), packed.Bytes);
  BundleInfo wrong = packed.Info;
  // Flipping bits with a constant other than zero guarantees a CRC different from the real one,
  // whatever the packed bytes are.
  wrong.Crc = packed.Info.Crc ^ 0x5A5A5A5Au;
  Put("items_3", packed.Bytes);  // cached and of the right size: opened first, and deleted
  const auto record = std::make_shared<BundleAssetInfo>("items", wrong);

  auto opening = loader.DownloadAndLoadAssetBundle(record);
  ASSERT_TRUE(Drive(opening));
  ASSERT_TRUE(opening.IsFaulted());
  // The cached file that failed first does not count towards the limit: three downloads follow it,
  // each from byte 0 and each in one request.
  EXPECT_EQ(engine.web->Sent().size(), 3u);
  try {
    std::rethrow_exception(opening.Exception());
  } catch (const BundleLoadError& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find("the bundle \"items\" of version 3"), std::string::npos) << text;
    EXPECT_NE(text.find("the manifest's CRC is " + std::to_string(wrong.Crc)), std::string::npos) << text;
    EXPECT_NE(text.find("the downloaded file's is " + std::to_string(packed.Info.Crc)), std::string::npos) << text;
  }
  EXPECT_FALSE(fs::exists(cache / "items_3"));
  // One for the cached file and one for each of the three downloads.
  EXPECT_EQ(TakeErrors().size(), 4u) << "each failed open is logged";
}

// Mended: an empty bundle's every attempt ended with its empty partial file deleted, and the
// download asked again once a second for ever. It completes at once, asking for nothing; a file
// of nothing then fails to open, and the load ends after its three downloads.
TEST_F(AssetBundleLoaderTest, AnEmptyBundleCompletesAtOnceWithoutARequest) {
  const BundleInfo empty("items", 3, 7, 0, {});
  const auto record = std::make_shared<BundleAssetInfo>("items", empty);
  auto downloading = loader.DownloadBundleFile(record);
  ASSERT_TRUE(Drive(downloading));
  ASSERT_TRUE(downloading.IsCompletedSuccessfully());
  EXPECT_TRUE(engine.web->Sent().empty());
  // The empty partial file is moved into place like any other, so the cache holds a file of 0
  // bytes.
  EXPECT_EQ(CachedFiles(), std::vector<std::string>{"items_3"});
  // Length 0 equals Size 0, so validation accepts it. That the file is no bundle shows only when
  // it is opened.
  EXPECT_TRUE(loader.ValidateAssetBundle("items", empty));
  EXPECT_FALSE(record->DownloadingBundleInfo->InLoading);

  auto opening = loader.DownloadAndLoadAssetBundle(record);
  ASSERT_TRUE(Drive(opening));
  ASSERT_TRUE(opening.IsFaulted());
  EXPECT_THROW(std::rethrow_exception(opening.Exception()), BundleLoadError);
  // Still none after the load's own attempts, as a download of 0 bytes is complete before it would
  // ask.
  EXPECT_TRUE(engine.web->Sent().empty());
  EXPECT_FALSE(TakeErrors().empty()) << "each failed open is logged";
}

TEST_F(AssetBundleLoaderTest, ACachedFileThatDoesNotOpenIsDeletedAndFetchedAgain) {
  const auto packed = test::PackFiles(test::IslandObjectFiles(), "items", 3);
  network.Serve(loader.GetBundleNetworkLoadPath(packed.Info), packed.Bytes);
  std::string damaged = packed.Bytes;
  // Changes one bit and keeps the length, so the file passes validation and the damage is found
  // only on opening.
  damaged[20] ^= 1;
  Put("items_3", damaged);
  // Gives back null and fetches nothing; getting the bundle again is left to
  // DownloadAndLoadAssetBundle.
  EXPECT_EQ(loader.LoadBundleFromFile("items", packed.Info), nullptr);
  EXPECT_FALSE(fs::exists(cache / "items_3")) << "the synchronous road deletes it";
  const auto errors = TakeErrors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1], "failed to load bundle items from path " + (cache / "items_3").string() + ". file was removed");

  Put("items_3", damaged);
  // The same damaged file on the asynchronous road: it fails to open, is replaced by a single
  // download, and the task still succeeds with just one error logged.
  auto opening = loader.DownloadAndLoadAssetBundle(Record(packed));
  ASSERT_TRUE(Drive(opening));
  ASSERT_TRUE(opening.IsCompletedSuccessfully());
  EXPECT_EQ(engine.web->Sent().size(), 1u);
  EXPECT_EQ(TakeErrors().size(), 1u);
}

}  // namespace
}  // namespace cairn
