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
// compile time. Register is defined in core/defs/definition_registration.h, which brings in the
// document reader: only the files that register classes include it, the many that make, hand on
// or look up a catalogue include this header alone.

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/defs/definition.h"
#include "core/defs/definitions.h"

namespace simdjson::dom {
class object;
}  // namespace simdjson::dom

namespace cairn {

namespace defs_reader {
struct ReadContext;
}  // namespace defs_reader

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

class DefinitionCatalogue {
 public:
  // Adds T (core/defs/definition_registration.h); a name registered twice throws std::logic_error.
  template <class T>
  void Register();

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
