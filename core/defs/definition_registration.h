#pragma once
// DefinitionCatalogue::Register: what a registration instantiates for one record class, its
// list and its record reader. Included by the files that register classes, never by a header
// that many files include: it brings in the whole document reader.

#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <typeinfo>

#include <simdjson.h>

#include "core/defs/definition.h"
#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "core/defs/definitions_reader.h"
#include "core/defs/item_defs.h"

namespace cairn {

namespace catalogue_detail {
// What every item record must hold whatever its class: a stack size of at least 1 (a stack that
// holds no unit makes every split and every add lose items). Throws defs_reader::ValueError
// naming the member.
void CheckItemRecord(const GameItemDef& item);
}  // namespace catalogue_detail

template <class T>
void DefinitionCatalogue::Register() {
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

}  // namespace cairn
