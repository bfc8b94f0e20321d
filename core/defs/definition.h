#pragma once
// Definition records: the balance data of the game (items, recipes, quests, constants), read
// once from the definitions document and never changed afterwards.
//
// A record is never filled field by field from outside: each record class declares its
// constructor parameters once, by their original names, each mapped to the member it sets.
// The document names a record's members exactly like these parameters, and the reader matches
// them by name (never by position), so the list is the whole contract between the document
// and the class:
//
//   class Weapon : public GameItemDef {
//    public:
//     int32_t Damage = 0;
//     List<GameItemHashName> Ammo;
//     CAIRN_DEFINITION(Weapon, "CommonModules.Weapon",
//                      (id, Id), (rarity, Rarity), (stackSize, StackSize),
//                      (damage, Damage), (ammo, Ammo));
//   };
//
// The list is the full parameter list of the constructor, base members included, so a class
// whose constructor fixes a base member simply leaves it out (and sets it in its default
// member initialiser). Reading default-constructs the record, sets every listed member, then
// calls `void CairnOnAfterDeserialize()` when the class has one: the place for what the
// original constructor computed from its parameters.
//
// Nested records inside definitions (an ingredient of a recipe, say) declare their parameters
// the same way; they are read from plain JSON objects and need not implement IDefinition.
//
// A record class that the document may name is registered by its full name in a
// DefinitionCatalogue (core/defs/definition_catalogue.h).

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/records/macro_map.h"

namespace cairn {

// Marker of every definition record.
class IDefinition {
 public:
  virtual ~IDefinition() = default;

 protected:
  IDefinition() = default;
  IDefinition(const IDefinition&) = default;
  IDefinition& operator=(const IDefinition&) = default;
};

// A record class of which the document holds exactly one record; read with Get<T>().
class ISingleDefinition : public virtual IDefinition {};

// A record with a text id.
class IWithIdItemDefinition : public virtual IDefinition {
 public:
  // The record's id; nullptr only for the definitions store's null record, which has none.
  virtual const std::string* GetId() const noexcept = 0;
};

class ILocalizable {
 public:
  virtual ~ILocalizable() = default;
  virtual std::string GetNameKey() const = 0;
  virtual std::string GetDescriptionKey() const = 0;
  virtual std::string GetShortDescriptionKey() const = 0;
};

// One constructor parameter: its original name and the member it sets.
template <class Owner, class M>
struct ConstructorParameter {
  using OwnerType = Owner;
  using MemberType = M;

  std::string_view Name;
  M Owner::*Member;
};

template <class Owner, class M>
constexpr ConstructorParameter<Owner, M> MakeConstructorParameter(std::string_view name, M Owner::*member) {
  return {name, member};
}

// The parameter list is a template, so that its tuple is built only where the reader asks for
// it, not in every file that includes the class.
#define CAIRN_DEFINITION(Self, FullName, ...)                                                   \
  using CairnDefinitionSelf = Self;                                                             \
  static constexpr ::std::string_view CairnDefinitionName = FullName;                           \
  template <class CairnParametersOwner_ = Self>                                                 \
  static constexpr auto CairnConstructorParameters() {                                          \
    return ::std::make_tuple(CAIRN_PP_MAP_COMMA(CAIRN_DEFINITION_PARAMETER_, __VA_ARGS__));      \
  }
#define CAIRN_DEFINITION_PARAMETER_(pair) CAIRN_DEFINITION_PARAMETER_I_ pair
#define CAIRN_DEFINITION_PARAMETER_I_(parameter, member) \
  ::cairn::MakeConstructorParameter(#parameter, &CairnParametersOwner_::member)

// Export annotations: what the tool that writes the definitions document reads of a record
// class; the reading never consults them. A class declares those of its own and of its
// parameters beside its parameter list, and a derived class that declares none has its base's:
//
//   static constexpr auto CairnTypeAnnotations = std::make_tuple(GooglePageRef{"Blocks"});
//   static constexpr auto CairnParameterAnnotations = std::make_tuple(
//       ParameterAnnotation<Range>{"durabilityMinMult", Range{"0", "1"}},
//       ParameterAnnotation<DefaultIfEmpty>{"icon", DefaultIfEmpty{"\"\""}});
//
// The page of the balance spreadsheet that holds a class's records.
struct GooglePageRef {
  std::string_view Name;
};
// The value a parameter takes where the spreadsheet leaves it empty, as JSON text ("0",
// "\"\"", "null", "[]").
struct DefaultIfEmpty {
  std::string_view DefaultValue;
};
// A parameter made anew (default-constructed) where the spreadsheet leaves it empty.
struct NewIfEmpty {};
// The range a parameter's value must lie in, as JSON texts.
struct Range {
  std::string_view Min;
  std::string_view Max;
};
template <class A>
struct ParameterAnnotation {
  std::string_view Parameter;
  A Annotation;
};

template <class T>
constexpr auto TypeAnnotationsOf() {
  if constexpr (requires { T::CairnTypeAnnotations; }) return T::CairnTypeAnnotations;
  else return std::tuple<>{};
}
template <class T>
constexpr auto ParameterAnnotationsOf() {
  if constexpr (requires { T::CairnParameterAnnotations; }) return T::CairnParameterAnnotations;
  else return std::tuple<>{};
}

// A class that declares its own constructor parameters (not merely inherits a base's list).
template <class T>
concept ConstructorRecord = requires {
  typename T::CairnDefinitionSelf;
  T::CairnConstructorParameters();
} && std::is_same_v<typename T::CairnDefinitionSelf, T>;

namespace definition_detail {
template <size_t N>
constexpr bool NamesUnique(const std::array<std::string_view, N>& names) {
  for (size_t i = 0; i < N; ++i)
    for (size_t j = i + 1; j < N; ++j)
      if (names[i] == names[j]) return false;
  return true;
}
}  // namespace definition_detail

// Compile-time facts about a class read through its constructor parameters.
template <ConstructorRecord T>
struct ConstructorInfo {
  static constexpr auto Parameters = T::CairnConstructorParameters();
  static constexpr size_t ParameterCount = std::tuple_size_v<decltype(Parameters)>;
  static constexpr std::string_view Name = T::CairnDefinitionName;
  static constexpr std::array<std::string_view, ParameterCount> ParameterNames =
      []<size_t... I>(std::index_sequence<I...>) {
        return std::array<std::string_view, ParameterCount>{std::get<I>(Parameters).Name...};
      }(std::make_index_sequence<ParameterCount>{});
  static_assert(definition_detail::NamesUnique(ParameterNames), "constructor parameter names must be unique");
};

// Calls f(index, parameter) for each constructor parameter in declaration order.
template <ConstructorRecord T, class F>
constexpr void ForEachConstructorParameter(F&& f) {
  [&]<size_t... I>(std::index_sequence<I...>) {
    (f(std::integral_constant<size_t, I>{}, std::get<I>(ConstructorInfo<T>::Parameters)), ...);
  }(std::make_index_sequence<ConstructorInfo<T>::ParameterCount>{});
}

}  // namespace cairn
