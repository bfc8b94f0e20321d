/*
 * Parses the minimum-version document into a map, writes such a map back, and compares dotted
 * version numbers. FromJson accepts a document whole or not at all: one bad entry throws and no
 * partial map is returned. The comparison splits both versions with Parts and converts the pieces
 * with Number only as far as it needs them. Malformed documents and version parts both surface as
 * VersionDocumentError, so a caller has one type to catch for them.
 */
#include "services/checks/version_document.h"

#include <charconv>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/json/bounded_json.h"
#include "platform/text/quoted.h"

namespace cairn {
namespace {

constexpr std::size_t kMaxDocumentBytes = 64 * 1024;
// The document itself nests an object, an array and an object, so this limit leaves room to spare.
constexpr int kMaxDepth = 8;

// There is always at least one part: "1.2.3" gives three, "1." gives "1" and an empty one, and an
// empty version gives a single empty part. The views point into the caller's text and must not
// outlive it.
std::vector<std::string_view> Parts(std::string_view version) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t point = version.find('.');
    parts.push_back(version.substr(0, point));
    if (point == std::string_view::npos) return parts;
    version.remove_prefix(point + 1);
  }
}

std::int32_t Number(std::string_view part) {
  std::int32_t value = 0;
  const char* begin = part.data();
  // std::from_chars does not accept a plus sign, so it is skipped here and "+7" reads as 7.
  if (!part.empty() && part.front() == '+') ++begin;
  const auto [end, error] = std::from_chars(begin, part.data() + part.size(), value);
  // The whole part has to be consumed: "3b" stops early and throws, and 2147483648 throws as out
  // of range.
  if (part.empty() || error != std::errc() || end != part.data() + part.size() || begin == end) {
    throw VersionDocumentError("version part " + Quoted(part) + " is no number");
  }
  return value;
}

}  // namespace

std::map<std::string, std::string> SaverLoaderObjectBase::FromJson(std::string_view json) {
  nlohmann::json document;
  try {
    document = ParseBoundedJson(json, kMaxDocumentBytes, kMaxDepth);
  } catch (const BoundedJsonError& error) {
    throw VersionDocumentError(std::string("version document: ") + error.what());
  }
  if (!document.is_object() || !document.contains("items") || !document["items"].is_array()) {
    throw VersionDocumentError("version document: no \"items\" array");
  }
  std::map<std::string, std::string> items;
  for (const nlohmann::json& entry : document["items"]) {
    // The contains tests must come before the lookups, because operator[] on a const JSON object
    // requires the key to exist. Extra members are ignored.
    if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string() || !entry.contains("value") ||
        !entry["value"].is_string()) {
      throw VersionDocumentError("version document: an item without a text key and value");
    }
    const auto& key = entry["key"].get_ref<const std::string&>();
    if (!items.emplace(key, entry["value"].get<std::string>()).second) {
      throw VersionDocumentError("version document: the key " + Quoted(key) + " is given twice");
    }
  }
  return items;
}

std::string SaverLoaderObjectBase::ToJson(const std::map<std::string, std::string>& items) {
  nlohmann::json array = nlohmann::json::array();
  // Entries come out in the map's key order, not in the order of a document read earlier.
  for (const auto& [key, value] : items) array.push_back({{"key", key}, {"value", value}});
  return nlohmann::json{{"items", std::move(array)}}.dump();
}

bool HaveSamePartCount(std::string_view appVersion, std::string_view minVersion) {
  // True when the counts are equal: "1.2" and "1.10" match, "1.2" and "1.2.0" do not. The parts
  // need not be numbers.
  return Parts(appVersion).size() == Parts(minVersion).size();
}

bool IsUpdateNeeded(std::string_view appVersion, std::string_view minVersion) {
  const std::vector<std::string_view> app = Parts(appVersion);
  const std::vector<std::string_view> min = Parts(minVersion);
  if (app.size() != min.size()) return true;
  for (std::size_t i = 0; i < app.size(); ++i) {
    const std::int32_t a = Number(app[i]);
    const std::int32_t m = Number(min[i]);
    // The first differing part decides: 1.9.0 against 1.10.0 compares 9 with 10 and needs an
    // update. Later parts are not converted, so "2.0" against "1.x" returns false without
    // throwing.
    if (a != m) return a < m;
  }
  return false;
}

}  // namespace cairn
