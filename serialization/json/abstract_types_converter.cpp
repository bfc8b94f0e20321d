/*
 * Reads a module state whose concrete type is named inside its own JSON object. ReadJson parses
 * the text twice: the first pass looks for "$type", which may stand anywhere among the members,
 * GetTypeSmart turns the name into a registry entry, and the second pass lets that entry read the
 * members.
 */
#include "serialization/json/abstract_types_converter.h"

#include <string>

#include "core/modules/state_type_registry.h"
#include "platform/text/quoted.h"
#include "serialization/json/json_state_format.h"
#include "serialization/json/json_type_names.h"
#include "serialization/json/json_value_reader.h"

namespace cairn::json {

namespace {

struct TypeSearch {
  bool Found = false;
  std::string Text;
};

void FindTypeMember(JsonValue& root, void* context) {
  auto& search = *static_cast<TypeSearch*>(context);
  read_detail::NestingGuard nesting;
  auto object = read_detail::ReadObject(root);
  read_detail::ObjectCursor cursor(object);
  std::string_view name;
  while (cursor.Next(name)) {
    // The first "$type" wins; a later one is skipped like other members.
    if (name == "$type" && !search.Found) {
      search.Found = true;
      // Copied, because the name is used after this pass has ended.
      search.Text = std::string(read_detail::ReadString(cursor.Value()));
    } else {
      read_detail::SkipValue(cursor.Value());
    }
  }
}

struct StateRead {
  const StateTypeEntry* Type = nullptr;
  std::shared_ptr<IModuleState> Result;
};

void ReadMembers(JsonValue& root, void* context) {
  auto& read = *static_cast<StateRead*>(context);
  read_detail::NestingGuard nesting;
  auto object = read_detail::ReadObject(root);
  read_detail::ObjectCursor cursor(object);
  // The type is already chosen; "$type" among the members is skipped like any unknown one.
  JsonStateNode node{&cursor, {read.Type->FullName, ModuleNameOf(read.Type->FullName)}};
  // node points at the cursor on this stack frame, so it is valid only during this call.
  read.Result = read.Type->ReadJson(&node);
}

}  // namespace

const StateTypeEntry* AbstractTypesConverter::GetTypeSmart(std::string_view fullTypeName, std::string_view typeName,
                                                           EngineLog& log) {
  auto& registry = StateTypeRegistry::Instance();
  const ParsedTypeName qualified = ParseTypeName(fullTypeName);
  // A name match alone is not enough: NamesType must also accept the qualified name, otherwise the
  // plain name is tried.
  if (const StateTypeEntry* entry = registry.FindByName(qualified.FullName);
      entry != nullptr && NamesType(qualified, entry->FullName))
    return entry;
  if (const StateTypeEntry* entry = registry.FindByName(typeName)) return entry;
  log.LogError("Cant find type " + Clipped(typeName));
  return nullptr;
}

std::shared_ptr<IModuleState> AbstractTypesConverter::ReadJson(std::string_view objectText, EngineLog& log) {
  TypeSearch search;
  read_detail::ReadDocument(objectText, &FindTypeMember, &search);
  const StateTypeEntry* type = nullptr;
  if (search.Found) {
    const std::string_view full = search.Text;
    // Cuts at the first comma: "A.B, C" gives "A.B". Without a comma, find returns npos and the
    // whole name stays.
    const std::string_view plain = full.substr(0, full.find(','));
    type = GetTypeSmart(full, plain, log);
    if (type == nullptr) log.Log("Deserializing object with abstract type: " + search.Text);
  }
  // Reached both when "$type" is absent and when its name is unknown; only the second case has
  // been logged.
  if (type == nullptr) throw JsonFormatError("cannot make a value of the abstract module state interface");
  if (type->ReadJson == nullptr)
    throw JsonFormatError("the module state type " + std::string(type->FullName) + " has no JSON format installed");
  StateRead read{type, nullptr};
  try {
    read_detail::ReadDocument(objectText, &ReadMembers, &read);
  } catch (JsonFormatError& e) {
    // Adds the type to the error in flight; the bare throw then passes on that same object,
    // changes included.
    e.AddType(type->FullName);
    throw;
  }
  return read.Result;
}

}  // namespace cairn::json
