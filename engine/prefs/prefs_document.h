#pragma once
// The player preferences file: one JSON object naming its format and version, with every key
// and its typed value:
//
//   {"format": "cairn player preferences", "version": 1,
//    "values": {"SoundLevel": {"float": 0.5}, "TutorialCompleted": {"int": 1},
//               "PlayerNickName": {"string": "Ash"}}}
//
// A float that is not a finite number is written as the text "NaN", "Infinity" or "-Infinity".
// Reading is strict: a document that is not exactly this shape is refused whole, with the
// reason, so that a damaged file is never taken for an empty set of preferences.

#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace cairn::engine {

using PrefValue = std::variant<std::int32_t, float, std::string>;
using PrefValues = std::map<std::string, PrefValue, std::less<>>;

class PrefsDocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kMaxPrefsDocumentBytes = 16 * 1024 * 1024;

std::string WritePrefsDocument(const PrefValues& values);
// Throws PrefsDocumentError.
PrefValues ReadPrefsDocument(std::string_view text);

}  // namespace cairn::engine
