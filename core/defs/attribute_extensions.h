#pragma once
// The toolset of constructor-based definition reading (the original's AttributeExtensions):
// the marked constructor of a record class and its parameters, reading one record object
// through them, the case-forgiving name match, the export annotations and Clamp.
//
// The marked constructor of a class is its own CAIRN_DEFINITION list (core/defs/definition.h).
// A class holds at most one, which the compiler enforces (a second list does not compile), so
// "more than one marked constructor" cannot arise; a class that declares none, or only
// inherits its base's, has no marked constructor.
//
// The export annotations (declared in core/defs/definition.h) are read here for the tool that
// writes the definitions document; the reading never consults them.

#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/defs/definition.h"
#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "core/defs/definitions_reader.h"
#include "platform/text/ascii.h"

namespace cairn {

// Thrown by GetForgivingCaseSensitive when several elements match, each in its exact case.
class MoreThanOneMatchError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

namespace attribute_detail {
[[noreturn]] void ThrowRecordError(std::string_view typeName, const defs_reader::ValueError& e);
}  // namespace attribute_detail

struct AttributeExtensions {
  // The parameters of T's marked constructor in declaration order, or nothing when T has none.
  template <class T>
  static std::optional<std::span<const std::string_view>> GetAttributeConstructor() {
    if constexpr (ConstructorRecord<T>) return std::span<const std::string_view>(ConstructorInfo<T>::ParameterNames);
    else return std::nullopt;
  }
  // The same for the class of the catalogue with that full name; nothing for any other name.
  static std::optional<std::span<const std::string_view>> GetAttributeConstructor(const DefinitionCatalogue& catalogue,
                                                                                  std::string_view fullName);

  // The parameter map of the class's marked constructor; a class without one (or not in the
  // catalogue) fails with DefinitionsError.
  static std::span<const std::string_view> GetConstructorParameters(const DefinitionCatalogue& catalogue,
                                                                    std::string_view fullName);

  // A T read from one record object of the document: one member per parameter, each a text
  // holding the argument's JSON (or the argument as plain JSON). A missing, repeated or unknown
  // member fails with DefinitionsError, as the store's reading does.
  template <ConstructorRecord T>
  static T DeserializeByConstructor(simdjson::dom::object record) {
    return Deserialize<T>(record, false);
  }
  // The same, but members that match no parameter are ignored.
  template <ConstructorRecord T>
  static T DeserializeByConstructorOnlyWithTypeParameters(simdjson::dom::object record) {
    return Deserialize<T>(record, true);
  }

  // A new, empty list of the records of the catalogue's class with that full name; fails with
  // DefinitionsError for a name the catalogue does not hold.
  static std::unique_ptr<DefinitionTypeList> CreateListOfType(const DefinitionCatalogue& catalogue,
                                                              std::string_view fullName);

  // The parameter whose name matches field, forgiving letter case (GetForgivingCaseSensitive).
  static std::optional<std::string_view> GetMatchingConstructorParameter(std::string_view field,
                                                                         std::span<const std::string_view> parameters);

  // The element of source whose valueSelector text equals testValue ignoring letter case (ASCII,
  // ordinal), the value-initialised element when none does. When several do, the one whose text
  // equals testValue exactly; none of them gives the empty element, several fail with
  // MoreThanOneMatchError. source is walked once.
  template <class Source, class Selector>
  static auto GetForgivingCaseSensitive(const Source& source, Selector valueSelector, std::string_view testValue) {
    using Element = std::remove_cvref_t<decltype(*std::begin(source))>;
    std::vector<const Element*> matches;
    for (const auto& element : source) {
      if (ascii::EqualsIgnoringCase(std::string_view(valueSelector(element)), testValue))
        matches.push_back(&element);
    }
    if (matches.empty()) return Element{};
    if (matches.size() == 1) return *matches.front();
    const Element* exact = nullptr;
    for (const Element* candidate : matches) {
      if (std::string_view(valueSelector(*candidate)) != testValue) continue;
      if (exact != nullptr) throw MoreThanOneMatchError("Sequence contains more than one matching element");
      exact = candidate;
    }
    return exact == nullptr ? Element{} : *exact;
  }

  // valueSelector of T's first TAttribute annotation (its base's when T declares none), or the
  // value-initialised result when it has none.
  template <class TAttribute, class T, class Selector>
  static auto GetAttributeValue(Selector valueSelector) {
    return First<TAttribute>(TypeAnnotationsOf<T>(), valueSelector,
                             [](const auto&) { return true; }, [](const auto& a) -> const auto& { return a; });
  }
  // The same for the parameter of T's marked constructor with that name.
  template <class TAttribute, class T, class Selector>
  static auto GetParameterAttributeValue(std::string_view parameter, Selector valueSelector) {
    return First<ParameterAnnotation<TAttribute>>(
        ParameterAnnotationsOf<T>(), valueSelector,
        [&](const auto& a) { return a.Parameter == parameter; }, [](const auto& a) -> const auto& { return a.Annotation; });
  }
  // Every class of the catalogue that carries a TAttribute annotation, in registration order.
  template <class TAttribute>
  static std::vector<const DefinitionTypeInfo*> GetTypesWithAttribute(const DefinitionCatalogue& catalogue) {
    std::vector<const DefinitionTypeInfo*> out;
    for (const DefinitionTypeInfo* info : catalogue.InRegistrationOrder()) {
      for (const std::type_index& kind : info->TypeAnnotations) {
        if (kind == std::type_index(typeid(TAttribute))) {
          out.push_back(info);
          break;
        }
      }
    }
    return out;
  }

  // val limited to min..max: min when val compares below min, else val when it compares below
  // or equal to max, else max. A not-a-number compares below every number (and equal to
  // itself), so it gives min.
  template <class T>
  static T Clamp(T val, T min, T max) {
    if (Below(val, min)) return min;
    if (!Below(max, val)) return val;
    return max;
  }

 private:
  template <class T>
  static bool Below(T a, T b) {
    if constexpr (std::is_floating_point_v<T>) {
      if (std::isnan(a)) return !std::isnan(b);
      if (std::isnan(b)) return false;
    }
    return a < b;
  }

  template <ConstructorRecord T>
  static T Deserialize(simdjson::dom::object record, bool ignoreUnknownMembers) {
    T out{};
    defs_reader::ReadContext context;
    try {
      defs_reader::ReadConstructorRecord(record, out, &context, ignoreUnknownMembers);
    } catch (const defs_reader::ValueError& e) {
      attribute_detail::ThrowRecordError(ConstructorInfo<T>::Name, e);
    }
    return out;
  }

  template <class Wanted, class Tuple, class Selector, class Accept, class Get>
  static auto First(const Tuple& annotations, Selector valueSelector, Accept accept, Get get) {
    using Inner = std::remove_cvref_t<decltype(get(std::declval<const Wanted&>()))>;
    using Value = std::remove_cvref_t<decltype(valueSelector(std::declval<const Inner&>()))>;
    std::optional<Value> found;
    std::apply(
        [&](const auto&... annotation) {
          [[maybe_unused]] auto visit = [&](const auto& a) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(a)>, Wanted>) {
              if (!found && accept(a)) found = valueSelector(get(a));
            }
          };
          (visit(annotation), ...);
        },
        annotations);
    return found ? *found : Value{};
  }
};

}  // namespace cairn
