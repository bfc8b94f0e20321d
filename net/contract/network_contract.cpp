/*
 * Turns identifiers and versions into text and back, and supplies the status enumerations and a
 * readable form of the version notice. Both parsers are strict and report bad text by returning
 * nothing; the formatters that call them turn that into a FormatError through ThrowMalformedText,
 * so other callers can test a text without handling an exception.
 */
#include "net/contract/network_contract.h"

#include <charconv>

#include "core/formats/format_error.h"

namespace cairn::formats {

void ThrowMalformedText(std::string_view what, std::string_view text) {
  // The text came from outside: never more than a short piece of it in a message.
  constexpr size_t kShown = 48;
  std::string shown(text.substr(0, kShown));
  if (text.size() > kShown) shown += "...";
  throw FormatError(FormatErrorCode::MalformedText, "not a " + std::string(what) + " text: \"" + shown + "\"");
}

}  // namespace cairn::formats

namespace cairn::contract {
namespace {

constexpr char kHex[] = "0123456789abcdef";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsGuidHyphen(size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

}  // namespace

std::string Guid::ToString() const {
  std::string out;
  out.reserve(36);
  for (size_t i = 0; i < Bytes.size(); ++i) {
    // Breaks before bytes 4, 6, 8 and 10 fall at text positions 8, 13, 18 and 23, the ones
    // IsGuidHyphen checks; the two must change together.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kHex[Bytes[i] >> 4];
    out += kHex[Bytes[i] & 0xF];
  }
  return out;
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
  // With the length fixed and four positions taken by hyphens, 32 digits remain, so nibble / 2
  // stays within the 16 bytes.
  if (text.size() != 36) return std::nullopt;
  Guid g;
  size_t nibble = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsGuidHyphen(i)) {
      if (text[i] != '-') return std::nullopt;
      continue;
    }
    const int v = HexValue(text[i]);
    if (v < 0) return std::nullopt;
    uint8_t& b = g.Bytes[nibble / 2];
    // The first digit sets the high half and the second fills the low: "d9" gives 0xD0, then 0xD9.
    b = static_cast<uint8_t>(nibble % 2 == 0 ? v << 4 : b | v);
    ++nibble;
  }
  return g;
}

std::string Version::ToString() const {
  std::string out = std::to_string(Major) + "." + std::to_string(Minor);
  if (Build >= 0) {
    out += "." + std::to_string(Build);
    if (Revision >= 0) out += "." + std::to_string(Revision);
  }
  return out;
}

std::optional<Version> Version::TryParse(std::string_view text) {
  // -1 stays for parts not given: "1.2" becomes {1, 2, -1, -1}.
  int32_t parts[4] = {0, 0, -1, -1};
  size_t count = 0;
  size_t start = 0;
  while (true) {
    if (count == 4) return std::nullopt;
    const size_t dot = text.find('.', start);
    const std::string_view piece = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (piece.empty()) return std::nullopt;
    // from_chars accepts a minus sign, so without this check "1.2.-1" would parse as if no build
    // were given.
    for (char c : piece)
      if (c < '0' || c > '9') return std::nullopt;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // 2147483648 is all digits but overflows int32_t and is refused here.
    if (ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    parts[count++] = value;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (count < 2) return std::nullopt;
  return Version{parts[0], parts[1], parts[2], parts[3]};
}

const std::array<const rpc::StatusEnumType*, 3>& EnumContract::CodeTypes() {
  static const std::array<const rpc::StatusEnumType*, 3> types = {&rpc::StatusEnumTypeOf<ConnectionErrors>(),
                                                                  &rpc::StatusEnumTypeOf<ReservedStatus>(),
                                                                  &rpc::StatusEnumTypeOf<MultiplayerStatus>()};
  return types;
}

void EnumContract::Register() { rpc::StatusCode::Register(std::span<const rpc::StatusEnumType* const>(CodeTypes())); }

std::string DeprecatedVersionNotify::ToString() const {
  // A level without a name prints as its number, so 7 gives "Level: 7".
  const auto level = EnumName(Level);
  return "Level: " + (level ? std::string(*level) : std::to_string(static_cast<int32_t>(Level))) + ", LastClientVersion: " + LastClientVersion.value_or("") +
         ", LastDefinitionVersion: " + std::to_string(LastDefinitionVersion);
}

}  // namespace cairn::contract
