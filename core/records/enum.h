#pragma once
// Enumerations declare their full original name and their enumerators once:
//
//   enum class Stats : int32_t { Health = 0, Stamina = 1 };
//   CAIRN_ENUM(Stats, "CommonModules.Stats", Health, Stamina);
//
// The declaration is a constexpr function found by argument-dependent lookup, so it may stand
// in any namespace, right after the enum. Binary formats write the underlying integer; the
// definitions reader also accepts an enumerator's name.

#include <array>
#include <optional>
#include <string_view>
#include <type_traits>

#include "core/records/macro_map.h"

namespace cairn {

template <class E>
struct EnumEntry {
  std::string_view Name;
  E Value;
};

template <class E, size_t N>
struct EnumInfo {
  std::string_view Name;
  std::array<EnumEntry<E>, N> Values;
};

template <class E, class... Entries>
constexpr auto MakeEnumInfo(std::string_view name, Entries... entries) {
  return EnumInfo<E, sizeof...(Entries)>{name, {{entries...}}};
}

#define CAIRN_ENUM(Enum, FullName, ...)                                                        \
  [[maybe_unused]] constexpr auto CairnEnumInfo(const Enum*) {                                 \
    using CairnEnumT = Enum;                                                                   \
    return ::cairn::MakeEnumInfo<CairnEnumT>(FullName __VA_OPT__(, CAIRN_PP_MAP_COMMA(CAIRN_ENUM_ENTRY_, __VA_ARGS__))); \
  }
#define CAIRN_ENUM_ENTRY_(name) ::cairn::EnumEntry<CairnEnumT>{#name, CairnEnumT::name}

template <class E>
concept DeclaredEnum = std::is_enum_v<E> && requires { CairnEnumInfo(static_cast<const E*>(nullptr)); };

template <DeclaredEnum E>
inline constexpr auto EnumInfoOf = CairnEnumInfo(static_cast<const E*>(nullptr));

template <DeclaredEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& e : EnumInfoOf<E>.Values)
    if (e.Name == name) return e.Value;
  return std::nullopt;
}

template <DeclaredEnum E>
constexpr std::optional<std::string_view> EnumName(E value) {
  for (const auto& e : EnumInfoOf<E>.Values)
    if (e.Value == value) return e.Name;
  return std::nullopt;
}

}  // namespace cairn
