// The bundles manifest as the content network serves it, its progress records and texts.

#include "client/resources/bundles_manifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cairn {
namespace {

// The member names are spelled in mixed case on purpose. The numbers sit at accepted edges:
// 4294967295 is the largest 32-bit unsigned Crc, a Version may be negative, and a Size of 0, an
// empty asset list and a null Hash are all read.
TEST(BundlesManifestTest, MembersAreMatchedWithoutCaseAndBundlesKeepTheDocumentsOrder) {
  const BundlesManifest manifest = ReadBundlesManifest(R"({
    "bundlesinfodictionary": {
      "zeta": {"bundleName": "zeta", "VERSION": 3, "Crc": 4294967295, "Size": 18234,
               "AssetsInfo": ["Objects/palm.picture"], "Hash": "9f2c"},
      "alpha": {"BundleName": "alpha_files", "Version": -1, "Crc": 0, "Size": 0, "AssetsInfo": [], "Hash": null}},
    "LoadOnStartBundlesList": ["alpha"]})");
  const auto& bundles = manifest.BundlesInfoDictionary();
  ASSERT_EQ(bundles.size(), 2u);
  EXPECT_EQ(bundles[0].first, "zeta") << "the document's order, not sorted";
  BundleInfo zeta("zeta", 3, 4294967295u, 18234, {"Objects/palm.picture"});
  zeta.Hash = "9f2c";
  EXPECT_EQ(bundles[0].second, zeta);
  EXPECT_EQ(bundles[1].second, BundleInfo("alpha_files", -1, 0, 0, {}));
  // The start list refers to the dictionary key "alpha", which need not equal the BundleName
  // inside the entry, "alpha_files".
  EXPECT_TRUE(manifest.IsLoadOnStart("alpha"));
  EXPECT_FALSE(manifest.IsLoadOnStart("zeta"));

  const BundlesManifest empty = BundlesManifest::CreateEmpty();
  EXPECT_TRUE(empty.BundlesInfoDictionary().empty());
  for (const char* name : {"", "alpha", "zeta"}) EXPECT_FALSE(empty.IsLoadOnStart(name)) << name;
}

TEST(BundlesManifestTest, AManifestOfAnotherShapeIsRefusedNamingTheBundleAndMember) {
  // Wraps the given members in an otherwise valid document with one bundle "b", so a refusal can
  // only come from those members.
  const auto bundle = [](const std::string& members) {
    return R"({"BundlesInfoDictionary": {"b": {)" + members + R"(}}, "LoadOnStartBundlesList": []})";
  };
  // Holds each required member and no Hash. Adding a wrong Hash to it tests that member alone.
  const std::string good = R"("BundleName": "b", "Version": 1, "Crc": 7, "Size": 10, "AssetsInfo": ["x.txt"])";
  struct Case {
    std::string Text;
    // A fragment to be found in the message, not the whole text, so a case may give just the part
    // that matters.
    std::string Error;
  };
  // The number cases lie just outside the accepted ranges: 4294967296 is one more than 32 unsigned
  // bits hold, and 2147483648 one more than a signed 32-bit Version holds. Bundle names with a
  // folder part or ".." are refused because the name becomes part of a file name in the cache.
  const std::vector<Case> cases = {
      {"[]", "the document must be an object"},
      {"{\"LoadOnStartBundlesList\": []}", "BundlesInfoDictionary is missing"},
      {R"({"BundlesInfoDictionary": {}})", "LoadOnStartBundlesList is missing"},
      {R"({"BundlesInfoDictionary": {}, "LoadOnStartBundlesList": [1]})", "LoadOnStartBundlesList[0] must be a text"},
      {bundle(R"("BundleName": "b", "Version": 1, "Crc": 7, "AssetsInfo": [])"), "the bundle \"b\": Size is missing"},
      {bundle(R"("BundleName": "b", "Version": 1, "Crc": -7, "Size": 10, "AssetsInfo": [])"), "Crc must be a whole number"},
      {bundle(R"("BundleName": "b", "Version": 1, "Crc": 4294967296, "Size": 10, "AssetsInfo": [])"), "Crc must be"},
      {bundle(R"("BundleName": "b", "Version": 2147483648, "Crc": 7, "Size": 10, "AssetsInfo": [])"), "Version must be"},
      {bundle(R"("BundleName": "b", "Version": 1, "Crc": 7, "Size": -1, "AssetsInfo": [])"), "Size must be"},
      {bundle(R"("BundleName": "b", "Version": 1.5, "Crc": 7, "Size": 1, "AssetsInfo": [])"), "Version must be"},
      {bundle(R"("BundleName": "b", "Version": 1, "Crc": 7, "Size": 1, "AssetsInfo": "x")"), "AssetsInfo must be an array"},
      {bundle(good + R"(, "Hash": 5)"), "Hash must be a text"},
      {bundle(R"("BundleName": "../save", "Version": 1, "Crc": 7, "Size": 1, "AssetsInfo": [])"), "no plain file name"},
      {bundle(R"("BundleName": "a/b", "Version": 1, "Crc": 7, "Size": 1, "AssetsInfo": [])"), "no plain file name"},
      {bundle(R"("BundleName": "..", "Version": 1, "Crc": 7, "Size": 1, "AssetsInfo": [])"), "no plain file name"},
      {"{\"BundlesInfoDictionary\": ", "it is not JSON"},
  };
  for (const Case& c : cases) {
    try {
      ReadBundlesManifest(c.Text);
      // This records a failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.Text << ": read";
    } catch (const BundlesManifestError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Error), std::string::npos) << c.Text << ": " << e.what();
    }
  }
  // Reading the good members shows that Hash may be absent and that the wrapper itself is valid,
  // so the refusals above are not caused by it.
  EXPECT_NO_THROW(ReadBundlesManifest(bundle(good)));
}

TEST(BundlesManifestTest, ProgressRecordsAndTheirTexts) {
  // The value -1 marks numbers not yet known. It must not reach the player: the text is empty and
  // the normalized progress is 0, not negative.
  LoadingElement fresh;
  EXPECT_EQ(fresh.BytesToLoad, -1);
  EXPECT_EQ(fresh.LoadedBytes, -1);
  EXPECT_EQ(fresh.Progress, -1.0f);
  EXPECT_EQ(fresh.GetStatusText(), "");
  EXPECT_EQ(fresh.GetNormalizedProgress(), 0.0f);

  LoadingElement running;
  running.InLoading = true;
  running.LoadedBytes = 512;
  running.BytesToLoad = 2048;
  // The status text shows plain byte counts, while the progress is their quotient: 512 / 2048 =
  // 0.25.
  EXPECT_EQ(running.GetStatusText(), "512b/2048b");
  EXPECT_FLOAT_EQ(running.GetNormalizedProgress(), 0.25f);
  // With nothing to load, the result is full progress instead of a division by zero.
  running.BytesToLoad = 0;
  EXPECT_EQ(running.GetNormalizedProgress(), 1.0f);

  // The loaded part is rounded down and the total up: 1.999 becomes 1 and 2.001 becomes 3. Zero
  // stays zero on both sides.
  EXPECT_EQ(BundleManagerExtensions::GetLoadingMessage(1999, 2001), "1kB/3kB");
  EXPECT_EQ(BundleManagerExtensions::GetLoadingMessage(0, 0), "0kB/0kB");
  // In single precision 3000 x 0.001 is a hair above 3, which rounds up to 4.
  EXPECT_EQ(BundleManagerExtensions::GetLoadingMessage(3000, 3000), "3kB/4kB");
}

}  // namespace
}  // namespace cairn
