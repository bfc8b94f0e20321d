#pragma once
// The value forms the network contract adds to the formatter chain: a 128-bit identifier, a
// version number of two to four parts, and the three vector types.
//
//   Guid     its 36-character text, lowercase hexadecimal in groups of 8-4-4-4-12 joined by
//            hyphens ("d9 24 ..." in the network options); read back from exactly that shape
//            with digits of either case, anything else fails
//   Version  its parts in decimal joined by dots ("1.2" to "1.2.3.4"); nil when absent
//   vectors  consecutive float32 values, X Y (Z (W)), with no array header of their own: a
//            vector fills one position of its record but is two to four values
//
// The vector forms are the engine's Vector2, Vector3 and Quaternion: no other format writes
// them, so every record that holds one travels in this form.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/formats/formatter.h"
#include "core/records/type_name.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace cairn::contract {

struct Guid {
  std::array<uint8_t, 16> Bytes{};

  // The 36-character lowercase text.
  std::string ToString() const;
  // Exactly 8-4-4-4-12 hexadecimal digits of either case joined by hyphens; nothing otherwise.
  static std::optional<Guid> TryParse(std::string_view text);

  friend bool operator==(const Guid&, const Guid&) = default;
};

struct Version {
  int32_t Major = 0;
  int32_t Minor = 0;
  int32_t Build = -1;     // -1: not given
  int32_t Revision = -1;  // -1: not given (only with a build)

  // "1.4", "1.4.2" or "1.4.2.7".
  std::string ToString() const;
  // Two to four non-negative decimal integers (each within 32 signed bits) joined by dots.
  static std::optional<Version> TryParse(std::string_view text);

  friend bool operator==(const Version&, const Version&) = default;
};

}  // namespace cairn::contract

namespace cairn {
template <>
struct TypeNameOf<contract::Guid> {
  static std::string_view Value() { return "System.Guid"; }
};
template <>
struct TypeNameOf<contract::Version> {
  static std::string_view Value() { return "System.Version"; }
};
}  // namespace cairn

namespace cairn::formats {

// A malformed identifier or version text.
[[noreturn]] void ThrowMalformedText(std::string_view what, std::string_view text);

template <>
struct FixedFormatter<contract::Guid> {
  static constexpr std::string_view Name = "System.Guid";
  static void Write(msgpack::Writer& w, const contract::Guid& v) { w.WriteString(v.ToString()); }
  static void Read(msgpack::Reader& r, contract::Guid& out) {
    const std::string text = r.ReadString();
    const auto parsed = contract::Guid::TryParse(text);
    if (!parsed) ThrowMalformedText("GUID", text);
    out = *parsed;
  }
};

template <>
struct FixedFormatter<contract::Version> {
  static constexpr std::string_view Name = "System.Version";
  static void Write(msgpack::Writer& w, const contract::Version& v) { w.WriteString(v.ToString()); }
  static void Read(msgpack::Reader& r, contract::Version& out) {
    const std::string text = r.ReadString();
    const auto parsed = contract::Version::TryParse(text);
    if (!parsed) ThrowMalformedText("version", text);
    out = *parsed;
  }
};

template <>
struct FixedFormatter<engine::Vector2> {
  static constexpr std::string_view Name = "UnityEngine.Vector2";
  static void Write(msgpack::Writer& w, const engine::Vector2& v) {
    w.WriteFloat32(v.x);
    w.WriteFloat32(v.y);
  }
  static void Read(msgpack::Reader& r, engine::Vector2& out) {
    out.x = r.ReadFloat32();
    out.y = r.ReadFloat32();
  }
};

template <>
struct FixedFormatter<engine::Vector3> {
  static constexpr std::string_view Name = "UnityEngine.Vector3";
  static void Write(msgpack::Writer& w, const engine::Vector3& v) {
    w.WriteFloat32(v.x);
    w.WriteFloat32(v.y);
    w.WriteFloat32(v.z);
  }
  static void Read(msgpack::Reader& r, engine::Vector3& out) {
    out.x = r.ReadFloat32();
    out.y = r.ReadFloat32();
    out.z = r.ReadFloat32();
  }
};

template <>
struct FixedFormatter<engine::Quaternion> {
  static constexpr std::string_view Name = "UnityEngine.Quaternion";
  static void Write(msgpack::Writer& w, const engine::Quaternion& v) {
    w.WriteFloat32(v.x);
    w.WriteFloat32(v.y);
    w.WriteFloat32(v.z);
    w.WriteFloat32(v.w);
  }
  static void Read(msgpack::Reader& r, engine::Quaternion& out) {
    out.x = r.ReadFloat32();
    out.y = r.ReadFloat32();
    out.z = r.ReadFloat32();
    out.w = r.ReadFloat32();
  }
};

}  // namespace cairn::formats
