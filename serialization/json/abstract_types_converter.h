#pragma once
// Reading a value declared with an abstract type by the "$type" name inside it.
//
// The original resolved such names loosely at run time, across every loaded code module. This
// program has no run-time type lookup: the types a name can give are the registered module
// state types (StateTypeRegistry), looked up first by the qualified name (full name and module
// as the save writes them), then by the full type name alone in any module. Nothing registers
// this converter for the save; it is complete for callers that read a lone state object.

#include <memory>
#include <string_view>
#include <type_traits>

#include "core/modules/module_state.h"
#include "engine/engine_log.h"

namespace cairn::json {

class AbstractTypesConverter {
 public:
  // The converter takes abstract types (interfaces included) only.
  template <class T>
  static constexpr bool CanConvert() {
    return std::is_abstract_v<T>;
  }

  // A module state from the text of one JSON object whose "$type" member (anywhere in it)
  // names the state's type through GetTypeSmart. When the name gives no type, the information
  // line "Deserializing object with abstract type: <name>" goes to log; as the declared type
  // is the abstract state interface, the read then fails with JsonFormatError, as it does
  // without any "$type".
  static std::shared_ptr<IModuleState> ReadJson(std::string_view objectText, EngineLog& log);

  // The state type named by fullTypeName ("Full.Name, Module") or else by typeName (the full
  // name without the module) in any module; null, with the error line "Cant find type
  // <typeName>" on log, when neither names one. Never throws.
  static const StateTypeEntry* GetTypeSmart(std::string_view fullTypeName, std::string_view typeName, EngineLog& log);
};

}  // namespace cairn::json
