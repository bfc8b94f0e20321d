#pragma once
// The asset-bundle manifest of one content version: which bundles there are (name, version,
// CRC-32 of the file, its exact size, the paths of its assets) and which the bundle manager
// downloads as one list at start. The content network serves it as JSON, which the manifest
// cache keeps as it came:
//
//   {"BundlesInfoDictionary": {"island_objects": {"BundleName": "island_objects", "Version": 3,
//        "Crc": 2874321190, "Size": 18234, "AssetsInfo": ["Objects/palm.picture"], "Hash": "9f2c"}},
//    "LoadOnStartBundlesList": ["island_objects"]}
//
// Members are matched without regard to letter case; Hash may be missing and nothing reads it.
// A bundle's name names its cache file and its address on the content network, so only a plain
// file name is taken (letters, digits, '-', '_' and '.', not "." or ".."). Every other shape is
// refused with BundlesManifestError naming the bundle and the member.
//
// Beside it: a bundle's run-time record in the bundle manager (BundleAssetInfo) and the progress
// record of one download or asset load that the loading screen reads (LoadingElement).

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cairn {

namespace engine {
class AssetBundle;
}  // namespace engine

class BundlesManifestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kMaxBundlesManifestBytes = 16u << 20;

class BundleInfo {
 public:
  BundleInfo() = default;
  BundleInfo(std::string bundleName, std::int32_t version, std::uint32_t crc, std::int64_t size,
             std::vector<std::string> assetsInfo)
      : BundleName(std::move(bundleName)), Version(version), Crc(crc), Size(size), AssetsInfo(std::move(assetsInfo)) {}

  std::string BundleName;
  std::int32_t Version = 0;
  std::uint32_t Crc = 0;
  std::int64_t Size = 0;
  std::vector<std::string> AssetsInfo;
  std::string Hash;

  bool operator==(const BundleInfo&) const = default;
};

// Bundle key -> entry, in the document's order (the order downloads go in).
using BundlesInfoMap = std::vector<std::pair<std::string, BundleInfo>>;

class BundlesManifest {
 public:
  // The empty manifest.
  BundlesManifest() = default;
  BundlesManifest(BundlesInfoMap bundlesInfoDictionary, std::vector<std::string> loadOnStartBundlesList)
      : bundlesInfoDictionary_(std::move(bundlesInfoDictionary)),
        loadOnStartBundlesList_(std::move(loadOnStartBundlesList)) {}
  static BundlesManifest CreateEmpty() { return BundlesManifest({}, {}); }

  const BundlesInfoMap& BundlesInfoDictionary() const { return bundlesInfoDictionary_; }
  const std::vector<std::string>& LoadOnStartBundlesList() const { return loadOnStartBundlesList_; }
  bool IsLoadOnStart(std::string_view assetBundleName) const;

 private:
  BundlesInfoMap bundlesInfoDictionary_;
  std::vector<std::string> loadOnStartBundlesList_;
};

// Throws BundlesManifestError.
BundlesManifest ReadBundlesManifest(std::string_view text);
// Whether name may name a bundle's files (see above).
bool IsPlainBundleName(std::string_view name);

// Progress of one download or load, written on the main thread and read by the loading screen
// each frame.
class LoadingElement {
 public:
  std::int64_t BytesToLoad = -1;
  std::int64_t LoadedBytes = -1;
  float Progress = -1.0f;
  bool InLoading = false;
  std::string LoadingText;  // nothing sets it

  // "" when not loading, else "<loaded>b/<total>b".
  std::string GetStatusText() const;
  // 0 when not loading; 1 when there is nothing to load; else the share loaded.
  float GetNormalizedProgress() const;
};

// One manifest bundle as the bundle manager tracks it.
class BundleAssetInfo {
 public:
  BundleAssetInfo(std::string name, BundleInfo assetBundleInfo)
      : BundleAssetName(std::move(name)), BundleInfo(std::move(assetBundleInfo)) {}

  std::string BundleAssetName;  // its key in the manifest
  cairn::BundleInfo BundleInfo;
  std::shared_ptr<engine::AssetBundle> Bundle;  // none until opened, and again once closed
  std::shared_ptr<LoadingElement> DownloadingBundleInfo;  // replaced at each download attempt
  std::shared_ptr<LoadingElement> LoadingResourceInfo;    // the latest asset load from it

  // Bundle is set and still open.
  bool IsOpen() const;
};

namespace BundleManagerExtensions {
// "<loaded>kB/<total>kB": loaded kilobytes rounded down, total ones rounded up (1 kB = 1000 bytes).
std::string GetLoadingMessage(std::int64_t loadedBytes, std::int64_t bytesToLoad);
}  // namespace BundleManagerExtensions

}  // namespace cairn
