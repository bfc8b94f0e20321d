/*
 * Converts a snapshot to JSON bytes and back, and merges two snapshots key by key. Reading is
 * lenient about what is absent, where defaults stand in, but strict about what is malformed: one
 * wrongly typed member rejects the whole document. Merge matches keys and hands each repeated one
 * to MergeEntry, which relies on UnionTokens for texts and ParseInt for integers.
 */
#include "client/cloud/prefs_snapshot.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/json/bounded_json.h"

namespace cairn {
namespace {

using OrderedJson = nlohmann::ordered_json;

// Far beyond any snapshot of the game's keys: a larger or deeper payload is damage.
constexpr std::size_t kMaxSnapshotBytes = 1 << 20;
// A snapshot as Serialize writes it nests three deep: root object, entries array, entry object.
constexpr int kMaxSnapshotDepth = 8;

// Blank space as the integer parser takes it around a number: tab to carriage return, and the
// blank.
bool IsBlankSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A JSON integer within 32 bits.
bool ReadInt32(const OrderedJson& value, std::int32_t& out) {
  // Unsigned numbers go first because the library also reports them as integers:
  // 18446744073709551615 read as a signed 64-bit value would turn into -1 and pass the range
  // check.
  if (value.is_number_unsigned()) {
    const auto wide = value.get<std::uint64_t>();
    if (wide > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    out = static_cast<std::int32_t>(wide);
    return true;
  }
  // Refuses fractions and also 1.0, which the parser holds as a floating-point number.
  if (!value.is_number_integer()) return false;
  const auto wide = value.get<std::int64_t>();
  if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max()) return false;
  out = static_cast<std::int32_t>(wide);
  return true;
}

bool ReadText(const OrderedJson& value, std::string& out) {
  // Null counts as absent: out keeps what the caller put there.
  if (value.is_null()) return true;
  if (!value.is_string()) return false;
  out = value.get<std::string>();
  return true;
}

// A missing member keeps its default (empty key, type 0, empty value); one of the wrong kind fails
// the entry.
bool ReadEntry(const OrderedJson& item, PrefsSnapshot::PrefEntry& entry) {
  if (!item.is_object()) return false;
  const OrderedJson* key = MemberIgnoringCase(item, "key");
  const OrderedJson* type = MemberIgnoringCase(item, "type");
  const OrderedJson* value = MemberIgnoringCase(item, "value");
  return (key == nullptr || ReadText(*key, entry.key)) && (type == nullptr || ReadInt32(*type, entry.type)) &&
         (value == nullptr || ReadText(*value, entry.value));
}

}  // namespace

std::vector<std::uint8_t> PrefsSnapshot::Serialize() const {
  // The ordered JSON type keeps members as inserted, so the order of these assignments is the
  // order on the wire.
  OrderedJson list = OrderedJson::array();
  for (const PrefEntry& entry : entries) {
    OrderedJson item = OrderedJson::object();
    item["key"] = entry.key;
    item["type"] = entry.type;
    item["value"] = entry.value;
    list.push_back(std::move(item));
  }
  OrderedJson root = OrderedJson::object();
  root["version"] = version;
  root["entries"] = std::move(list);
  // Texts that are not UTF-8 cannot reach here from the preferences; replaced all the same rather
  // than lose the push.
  const std::string text = root.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
  return {text.begin(), text.end()};
}

std::optional<PrefsSnapshot> PrefsSnapshot::Deserialize(const std::vector<std::uint8_t>& data) {
  if (data.empty()) return std::nullopt;
  OrderedJson root;
  try {
    root = ParseBoundedOrderedJson(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                                   kMaxSnapshotBytes, kMaxSnapshotDepth);
  } catch (const BoundedJsonError&) {
    return std::nullopt;
  }
  if (!root.is_object()) return std::nullopt;
  PrefsSnapshot snapshot;
  // Replaces the current version set by default, so a document that names no version reads as 0.
  // The number is carried along, not compared with CurrentVersion.
  snapshot.version = 0;
  if (const OrderedJson* version = MemberIgnoringCase(root, "version"); version && !ReadInt32(*version, snapshot.version)) {
    return std::nullopt;
  }
  const OrderedJson* entries = MemberIgnoringCase(root, "entries");
  // A valid document without entries gives an empty snapshot, which differs from the null given
  // for damage.
  if (entries == nullptr || entries->is_null()) return snapshot;
  if (!entries->is_array()) return std::nullopt;
  for (const OrderedJson& item : *entries) {
    if (item.is_null()) continue;  // every reader of the entries skips a null one
    PrefEntry entry;
    if (!ReadEntry(item, entry)) return std::nullopt;
    snapshot.entries.push_back(std::move(entry));
  }
  return snapshot;
}

// Trims, takes one sign, then digits only: " -12 " gives -12, while "1 2", "+" and an empty text
// give 0.
std::int32_t PrefsSnapshot::ParseInt(std::string_view s) {
  while (!s.empty() && IsBlankSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankSpace(s.back())) s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return 0;
  std::int64_t value = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    // The limit is one above the largest integer so that -2147483648 can be read; without the
    // minus sign the same digits are turned to 0 after the loop. Testing at each digit also keeps
    // a long run of digits from overflowing the 64-bit sum.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return 0;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(value);
}

void PrefsSnapshot::AddTokens(std::vector<std::string>& list, std::string_view source) {
  while (!source.empty()) {
    const std::size_t blank = source.find(' ');
    const std::string_view piece = source.substr(0, blank);
    // Two blanks in a row yield an empty piece, dropped here: "a  b a" adds a and b.
    if (!piece.empty() && std::find(list.begin(), list.end(), piece) == list.end()) list.emplace_back(piece);
    if (blank == std::string_view::npos) break;
    source.remove_prefix(blank + 1);
  }
}

// Tokens of a come first: "a b" with "b c" gives "a b c ", and two empty texts give an empty one.
// Joining a result with itself changes nothing, so repeated merges settle.
std::string PrefsSnapshot::UnionTokens(std::string_view a, std::string_view b) {
  std::vector<std::string> tokens;
  AddTokens(tokens, a);
  AddTokens(tokens, b);
  std::string joined;
  for (const std::string& token : tokens) joined += token + ' ';
  return joined;
}

// A type other than 1 is handled as an integer, and text that does not parse counts as 0. Integers
// "3" and "7" give "7"; an integer "5" with a text "a b " gives the text "5 a b ".
PrefsSnapshot::PrefEntry PrefsSnapshot::MergeEntry(const PrefEntry& x, const PrefEntry& y) {
  if (x.type == 1 || y.type == 1) return {x.key, 1, UnionTokens(x.value, y.value)};
  return {x.key, 0, std::to_string(std::max(ParseInt(x.value), ParseInt(y.value)))};
}

PrefsSnapshot PrefsSnapshot::Merge(const std::optional<PrefsSnapshot>& a, const std::optional<PrefsSnapshot>& b) {
  std::vector<PrefEntry> merged;
  // Maps a key to its position in merged; positions stay valid when the vector grows, where
  // pointers would not.
  std::map<std::string, std::size_t, std::less<>> index;
  for (const std::optional<PrefsSnapshot>* side : {&a, &b}) {
    if (!*side) continue;
    for (const PrefEntry& entry : (*side)->entries) {
      if (entry.key.empty()) continue;
      // Also catches a key repeated within one side, so each key leaves here once.
      if (const auto found = index.find(entry.key); found != index.end()) {
        merged[found->second] = MergeEntry(merged[found->second], entry);
      } else {
        index.emplace(entry.key, merged.size());
        merged.push_back(entry);
      }
    }
  }
  // The result carries the current version, whatever the sides had.
  PrefsSnapshot snapshot;
  snapshot.entries = std::move(merged);
  return snapshot;
}

}  // namespace cairn
