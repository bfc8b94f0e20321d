/*
 * Keeps record classes in a hash map by full name, beside a vector of names that preserves
 * registration order. Add fills both, and the other lookups go through Find.
 */
#include "core/defs/definition_catalogue.h"

#include <stdexcept>
#include <string>

#include "core/defs/definition_registration.h"
#include "core/defs/definitions_reader.h"
#include "core/defs/item_defs.h"
#include "platform/text/quoted.h"

namespace cairn {

void catalogue_detail::CheckItemRecord(const GameItemDef& item) {
  if (item.StackSize >= 1) return;
  defs_reader::ValueError error("a stack holds at least 1 unit, not " + std::to_string(item.StackSize));
  // The path uses the document's spelling, not the C++ member's, because ThrowRecordError quotes
  // it as the member name.
  error.Path = "stackSize";
  throw error;
}

void DefinitionCatalogue::Add(const DefinitionTypeInfo& info) {
  // A duplicate leaves the first entry untouched and throws before order_ grows, so both
  // containers stay in step. The key is a view, so the name's characters must outlive the
  // catalogue.
  const auto [it, added] = types_.try_emplace(info.Name, info);
  if (!added) {
    throw std::logic_error("definition type '" + std::string(info.Name) + "' registered twice (" + it->second.Type.name() +
                           " and " + info.Type.name() + ")");
  }
  order_.push_back(info.Name);
}

std::vector<const DefinitionTypeInfo*> DefinitionCatalogue::InRegistrationOrder() const {
  std::vector<const DefinitionTypeInfo*> out;
  out.reserve(order_.size());
  // Find cannot give nullptr here, since Add puts a name in types_ before order_.
  for (std::string_view name : order_) out.push_back(Find(name));
  return out;
}

const DefinitionTypeInfo* DefinitionCatalogue::Find(std::string_view fullName) const {
  const auto it = types_.find(fullName);
  return it == types_.end() ? nullptr : &it->second;
}

const DefinitionTypeInfo& DefinitionCatalogue::Resolve(std::string_view fullName) const {
  const DefinitionTypeInfo* info = Find(fullName);
  if (info == nullptr) throw DefinitionsError("unknown definition type " + Quoted(fullName, '\''));
  return *info;
}

void RegisterCoreDefinitionTypes(DefinitionCatalogue& catalogue) { catalogue.Register<GameItemDef>(); }

}  // namespace cairn
