#pragma once
// The record type catalogue: the definition record classes the document may name, by full
// name. Only registered classes can be read; a name that is not registered is an error that
// names it, never a lookup of arbitrary types. Registration is explicit, from one list of
// registration functions (RegisterCoreDefinitionTypes, then each module's), never from static
// initialisers:
//
//   void RegisterCraftingDefinitionTypes(DefinitionCatalogue& catalogue) {
//     catalogue.Register<RecipeCraft>();
//     catalogue.Register<WorkBenchDef>();
//   }
//
// A record class is a class derived from IDefinition with one CAIRN_DEFINITION list, checked at
// compile time.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/defs/definitions_reader.h"
#include "core/defs/item_defs.h"

namespace cairn {

// What the store needs to know of one record class.
struct DefinitionTypeInfo {
  std::string_view Name;
  std::type_index Type = typeid(void);
  bool IsSingle = false;
  bool HasId = false;
  std::span<const std::string_view> ParameterNames;  // the constructor parameters in order
  std::vector<std::type_index> TypeAnnotations;       // the kinds of the class's export annotations
  // A list of the class with count places, each empty until a record is read into it.
  std::unique_ptr<DefinitionTypeList> (*MakeList)(size_t count) = nullptr;
  // Reads one record object into context's arena and puts the record in place at of list (made
  // by MakeList). Returns the record when the class has ids. Throws defs_reader::ValueError.
  const IWithIdItemDefinition* (*ReadRecord)(simdjson::dom::object object, defs_reader::ReadContext& context,
                                             DefinitionTypeList& list, size_t at) = nullptr;
};

namespace catalogue_detail {
// What every item record must hold whatever its class: a stack size of at least 1 (a stack that
// holds no unit makes every split and every add lose items). Throws defs_reader::ValueError
// naming the member.
void CheckItemRecord(const GameItemDef& item);
}  // namespace catalogue_detail

class DefinitionCatalogue {
 public:
  template <class T>
  void Register() {
    static_assert(std::is_base_of_v<IDefinition, T>, "All defs must inplement IDefinition");
    static_assert(ConstructorRecord<T>, "a definition record class needs its own CAIRN_DEFINITION list");
    static_assert(!std::is_abstract_v<T> && std::is_default_constructible_v<T>,
                  "a definition record class must be concrete and default-constructible");
    if constexpr (std::is_base_of_v<GameItemDef, T> && !std::is_same_v<T, GameItemDef>) {
      static_assert(std::is_same_v<decltype(&T::Clone), std::shared_ptr<GameItemDef> (T::*)() const>,
                    "an item record class must override Clone (CAIRN_CLONE)");
    }
    DefinitionTypeInfo info;
    info.Name = ConstructorInfo<T>::Name;
    info.Type = typeid(T);
    info.IsSingle = std::is_base_of_v<ISingleDefinition, T>;
    info.HasId = std::is_base_of_v<IWithIdItemDefinition, T>;
    info.ParameterNames = ConstructorInfo<T>::ParameterNames;
    std::apply([&](const auto&... a) { (info.TypeAnnotations.emplace_back(typeid(a)), ...); }, TypeAnnotationsOf<T>());
    info.MakeList = [](size_t count) -> std::unique_ptr<DefinitionTypeList> {
      return std::make_unique<TypedDefinitionList<T>>(ConstructorInfo<T>::Name, count);
    };
    info.ReadRecord = [](simdjson::dom::object object, defs_reader::ReadContext& context, DefinitionTypeList& list,
                         size_t at) -> const IWithIdItemDefinition* {
      T* raw = context.Arena->Make<T>();
      defs_reader::ReadConstructorRecord(object, *raw, &context);
      if constexpr (std::is_base_of_v<GameItemDef, T>) catalogue_detail::CheckItemRecord(*raw);
      static_cast<TypedDefinitionList<T>&>(list).Put(at, std::shared_ptr<const T>(context.Arena, raw));
      if constexpr (std::is_base_of_v<IWithIdItemDefinition, T>) {
        return raw;
      } else {
        return nullptr;
      }
    };
    Add(info);
  }

  // The class registered under this full name (case-sensitive), or nullptr.
  const DefinitionTypeInfo* Find(std::string_view fullName) const;
  // The same; throws DefinitionsError naming the type when it is not registered.
  const DefinitionTypeInfo& Resolve(std::string_view fullName) const;

  size_t Size() const noexcept { return types_.size(); }
  // Every class, in the order it was registered.
  std::vector<const DefinitionTypeInfo*> InRegistrationOrder() const;

 private:
  void Add(const DefinitionTypeInfo& info);

  std::vector<std::string_view> order_;  // the names, which are the classes' own constants

  std::unordered_map<std::string_view, DefinitionTypeInfo, defs_detail::StringViewHash, std::equal_to<>> types_;
};

// Registers the record classes of the core itself (GameItemDef).
void RegisterCoreDefinitionTypes(DefinitionCatalogue& catalogue);

}  // namespace cairn
