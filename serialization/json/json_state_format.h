#pragma once
// The JSON form of module states, installed into the state type registry's JSON slots.
//
// A module state is written as its object led by "$type" (the save's root list is declared as
// the state interface, so every element names its class). A state type takes part in the JSON
// save once InstallJsonStateFormat<S>() has filled its entry; call it for every state type next
// to the state's registration (the logic library's own states: InstallCoreJsonStateFormats()).
// A state whose entry has no JSON slots cannot be saved or loaded, and says so.

#include <memory>
#include <string_view>

#include "core/modules/module_state.h"
#include "serialization/json/json_type_names.h"
#include "serialization/json/json_value_reader.h"
#include "serialization/json/json_value_writer.h"

namespace cairn::json {

// What the registry's ReadJson slot is handed: the state object's members after its "$type",
// and the "$type" text as read.
struct JsonStateNode {
  read_detail::ObjectCursor* Members = nullptr;
  ParsedTypeName TypeName;
};

namespace state_detail {

template <class S>
void WriteState(const IModuleState& state, void* writer) {
  WriteJsonTypedObject(*static_cast<JsonTextWriter*>(writer), static_cast<const S&>(state));
}

template <class S>
std::shared_ptr<IModuleState> ReadState(const void* node) {
  const auto& n = *static_cast<const JsonStateNode*>(node);
  if (!NamesType(n.TypeName, RecordInfo<S>::Name)) {
    read_detail::Fail("\"$type\" names the module " + std::string(n.TypeName.ModuleName.empty() ? "(none)" : n.TypeName.ModuleName) +
                      ", but " + std::string(RecordInfo<S>::Name) + " belongs to " +
                      std::string(ModuleNameOf(RecordInfo<S>::Name)));
  }
  read_detail::ChargeMemory(sizeof(S));
  auto state = std::make_shared<S>();
  read_detail::ReadRemainingMembers(*n.Members, *state);
  CallAfterDeserialize(*state);
  return state;
}

}  // namespace state_detail

// Fills the JSON slots of S's registry entry (harmless when already filled) and returns it.
template <class S>
StateTypeEntry& InstallJsonStateFormat() {
  StateTypeEntry& entry = StateTypeEntryOf<S>();
  entry.WriteJson = &state_detail::WriteState<S>;
  entry.ReadJson = &state_detail::ReadState<S>;
  return entry;
}

template <class... S>
void InstallJsonStateFormats() {
  (InstallJsonStateFormat<S>(), ...);
}

// The JSON slots of the logic library's own state types (the command history).
void InstallCoreJsonStateFormats();

}  // namespace cairn::json
