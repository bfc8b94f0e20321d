/*
 * Reads the manifest text into a BundlesManifest, all or nothing: one bad entry refuses the whole
 * document. ReadBundlesManifest parses under a size and depth limit and passes each bundle entry
 * to ReadBundle, which checks its members with the small typed readers above it. Every refusal
 * goes through Refuse, so callers see one exception type whose message names the place. The rest
 * answers start-list questions and turns download counters into progress values and texts.
 */
#include "client/resources/bundles_manifest.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/json/bounded_json.h"
#include "platform/text/quoted.h"

namespace cairn {
namespace {

using Json = nlohmann::ordered_json;

// The members read here nest four deep: document, dictionary, bundle entry, AssetsInfo array.
constexpr int kMaxManifestDepth = 8;

[[noreturn]] void Refuse(const std::string& what) { throw BundlesManifestError("bundles manifest: " + what); }

// An explicit null counts as missing. The returned reference points into object, which must
// outlive it.
const Json& Required(const Json& object, std::string_view member, const std::string& where) {
  const Json* value = MemberIgnoringCase(object, member);
  if (value == nullptr || value->is_null()) Refuse(where + std::string(member) + " is missing");
  return *value;
}

std::string ManifestText(const Json& value, const std::string& what) {
  if (!value.is_string()) Refuse(what + " must be a text");
  return value.get<std::string>();
}

// A whole number within [low, high].
template <class T>
T Whole(const Json& value, const std::string& what, std::int64_t low, std::uint64_t high) {
  // Unsigned comes first because the library's is_number_integer is also true for unsigned values.
  // That branch skips low, which is never above 0 in the calls here. A negative such as Version -1
  // is compared with low alone, since cast to unsigned it would exceed high. A Crc of 4294967295
  // passes, 4294967296 does not, and 2.0 is refused as a fraction type.
  const bool fits = value.is_number_unsigned()   ? value.get<std::uint64_t>() <= high
                    : value.is_number_integer() ? value.get<std::int64_t>() >= low &&
                                                      (value.get<std::int64_t>() < 0 ||
                                                       static_cast<std::uint64_t>(value.get<std::int64_t>()) <= high)
                                                : false;
  if (!fits) Refuse(what + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
  return value.is_number_unsigned() ? static_cast<T>(value.get<std::uint64_t>()) : static_cast<T>(value.get<std::int64_t>());
}

std::vector<std::string> Texts(const Json& value, const std::string& what) {
  if (!value.is_array()) Refuse(what + " must be an array of texts");
  std::vector<std::string> out;
  out.reserve(value.size());
  // The size before the push is the item's index, so a bad third text is reported as
  // "AssetsInfo[2]".
  for (const Json& item : value) out.push_back(ManifestText(item, what + "[" + std::to_string(out.size()) + "]"));
  return out;
}

BundleInfo ReadBundle(const std::string& key, const Json& entry) {
  const std::string where = "the bundle " + Quoted(key) + ": ";
  if (!entry.is_object()) Refuse(where + "its entry must be an object");
  // C++ leaves the order of these arguments open, so with several bad members it is not fixed
  // which one the message names.
  BundleInfo info(ManifestText(Required(entry, "BundleName", where), where + "BundleName"),
                  Whole<std::int32_t>(Required(entry, "Version", where), where + "Version",
                                      std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()),
                  Whole<std::uint32_t>(Required(entry, "Crc", where), where + "Crc", 0,
                                       std::numeric_limits<std::uint32_t>::max()),
                  Whole<std::int64_t>(Required(entry, "Size", where), where + "Size", 0,
                                      std::numeric_limits<std::int64_t>::max()),
                  Texts(Required(entry, "AssetsInfo", where), where + "AssetsInfo"));
  // The name becomes part of file names in the cache folder, so it must hold no separator, nor the
  // "~" that marks partial downloads.
  if (!IsPlainBundleName(info.BundleName)) Refuse(where + "BundleName " + Quoted(info.BundleName) + " is no plain file name");
  // Hash alone is optional: missing or null leaves the default, while any other value that is not
  // a text is refused.
  if (const Json* hash = MemberIgnoringCase(entry, "Hash"); hash != nullptr && !hash->is_null())
    info.Hash = ManifestText(*hash, where + "Hash");
  return info;
}

}  // namespace

// Takes 1 to 200 ASCII characters: "ui_main-2.1" passes, "a/b" and "a~" fail. The dot is allowed,
// so the two folder names "." and ".." are excluded by hand.
bool IsPlainBundleName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
  });
}

BundlesManifest ReadBundlesManifest(std::string_view text) {
  Json document;
  try {
    document = ParseBoundedOrderedJson(text, kMaxBundlesManifestBytes, kMaxManifestDepth);
  } catch (const BoundedJsonError& e) {
    // Turns the parser's error into BundlesManifestError, keeping its text.
    Refuse(e.what());
  }
  if (!document.is_object()) Refuse("the document must be an object");
  const Json& bundles = Required(document, "BundlesInfoDictionary", "");
  if (!bundles.is_object()) Refuse("BundlesInfoDictionary must be an object");
  BundlesInfoMap map;
  map.reserve(bundles.size());
  // Ordered JSON keeps the document's order, which becomes the manifest order. An empty dictionary
  // is accepted.
  for (auto it = bundles.begin(); it != bundles.end(); ++it) map.emplace_back(it.key(), ReadBundle(it.key(), it.value()));
  return BundlesManifest(std::move(map), Texts(Required(document, "LoadOnStartBundlesList", ""), "LoadOnStartBundlesList"));
}

// Compares exactly, case included. Names in the list are not checked against the dictionary when
// it is read.
bool BundlesManifest::IsLoadOnStart(std::string_view assetBundleName) const {
  return std::find(loadOnStartBundlesList_.begin(), loadOnStartBundlesList_.end(), assetBundleName) !=
         loadOnStartBundlesList_.end();
}

std::string LoadingElement::GetStatusText() const {
  if (!InLoading) return {};
  return std::to_string(LoadedBytes) + "b/" + std::to_string(BytesToLoad) + "b";
}

float LoadingElement::GetNormalizedProgress() const {
  if (!InLoading) return 0.0f;
  // Avoids dividing by zero: a running load with nothing to fetch counts as complete. Otherwise
  // 512 of 2048 bytes gives 0.25, with no clamp at 1.
  if (BytesToLoad == 0) return 1.0f;
  return static_cast<float>(LoadedBytes) / static_cast<float>(BytesToLoad);
}

std::string BundleManagerExtensions::GetLoadingMessage(std::int64_t loadedBytes, std::int64_t bytesToLoad) {
  // In single precision, as the loading screen has always shown it.
  const float loaded = std::floor(static_cast<float>(loadedBytes) * 0.001f);
  // Loaded rounds down and total rounds up, so an unfinished kilobyte is not shown as loaded: 1999
  // of 2001 bytes reads "1kB/3kB".
  const float total = std::ceil(static_cast<float>(bytesToLoad) * 0.001f);
  return std::to_string(static_cast<std::int64_t>(loaded)) + "kB/" + std::to_string(static_cast<std::int64_t>(total)) +
         "kB";
}

}  // namespace cairn
