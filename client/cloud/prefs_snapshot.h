#pragma once
// The synced preferences' snapshot, the content of the cloud slot "player_prefs", and its
// merge rules: values only ever grow. An integer keeps the larger of two; a text keeps the union
// of its blank-separated tokens, written joined by one blank with one more blank after the last.
// The wire form is compact JSON in UTF-8 without a byte-order mark, members in this order:
//   {"version":1,"entries":[{"key":"TutorialCompleted","type":0,"value":"1"}]}
// Read back, member names are matched without regard to letter case; anything else that is no
// such document (or is larger or deeper than any snapshot) reads as none.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cairn {

enum class SyncedPrefType : std::int32_t { Int = 0, String = 1 };

class PrefsSnapshot {
 public:
  static constexpr std::int32_t CurrentVersion = 1;

  struct PrefEntry {
    std::string key;
    std::int32_t type = 0;
    std::string value;
    bool operator==(const PrefEntry&) const = default;
  };

  std::int32_t version = CurrentVersion;
  std::vector<PrefEntry> entries;

  std::vector<std::uint8_t> Serialize() const;
  // Null for no data or anything that is not such a snapshot.
  static std::optional<PrefsSnapshot> Deserialize(const std::vector<std::uint8_t>& data);

  // a's keys in their order, then the keys only b has; a key on both sides merged.
  static PrefsSnapshot Merge(const std::optional<PrefsSnapshot>& a, const std::optional<PrefsSnapshot>& b);
  // Text when either side is text (the union of tokens), else the larger integer.
  static PrefEntry MergeEntry(const PrefEntry& x, const PrefEntry& y);
  static std::string UnionTokens(std::string_view a, std::string_view b);
  // Appends source's pieces between blanks (code 32 only) that the list lacks.
  static void AddTokens(std::vector<std::string>& list, std::string_view source);
  // A decimal 32-bit integer with blank space around and a sign allowed; anything else is 0.
  static std::int32_t ParseInt(std::string_view s);
};

}  // namespace cairn
