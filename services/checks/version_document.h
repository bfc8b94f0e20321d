#pragma once
// The minimum-version document: {"items": [{"key": "...", "value": "..."}, ...]}, read into a map
// of key to value and written back in the same form. Outside text: read with bounds on size and
// nesting; a repeated key, a missing member or a member of the wrong kind is an error.

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cairn {

class VersionDocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SaverLoaderObjectBase {
  // Throws VersionDocumentError.
  static std::map<std::string, std::string> FromJson(std::string_view json);
  static std::string ToJson(const std::map<std::string, std::string>& items);
};

// Whether an app of version appVersion must update to reach minVersion, comparing the dotted
// parts as numbers. Different numbers of parts count as too old. Throws VersionDocumentError for
// a part that is no 32-bit number.
bool IsUpdateNeeded(std::string_view appVersion, std::string_view minVersion);
// Set when the two versions have different numbers of parts.
bool HaveSamePartCount(std::string_view appVersion, std::string_view minVersion);

}  // namespace cairn
