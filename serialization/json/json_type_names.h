#pragma once
// The "$type" names of the JSON save: the record's full original type name, ", ", and the name
// of the code module that declares it. The logic library's own records (full names under
// "SharedLogic.") name the module "SharedLogic"; every other record belongs to the game's
// module "GameCode".
//
// Reading a name takes the text up to the first ',' as the full type name and the text after
// it, up to a further ',', as the module name (blanks around both trimmed), so a fully
// qualified name with ", Version=..., Culture=..., PublicKeyToken=..." after the module reads
// the same. Names are only ever resolved against the types this program declares; the module
// named must be the one the type's own name gives (a name without a module, or under another
// module, is refused): an export naming another module has to pass the admin-panel rewrite
// (JsonSaveFileUtility::TryFormatJsonFromAdminPanel) first.

#include <string>
#include <string_view>

#include "core/records/record.h"

namespace cairn::json {

inline constexpr std::string_view kGameCodeModule = "GameCode";
inline constexpr std::string_view kSharedLogicModule = "SharedLogic";

// The module that declares the type with this full name.
constexpr std::string_view ModuleNameOf(std::string_view fullTypeName) {
  constexpr std::string_view prefix = "SharedLogic.";
  return fullTypeName.substr(0, prefix.size()) == prefix ? kSharedLogicModule : kGameCodeModule;
}

// "Full.Type.Name, Module" of a record type, made once.
template <Record T>
const std::string& QualifiedTypeName() {
  static const std::string name = [] {
    std::string s(RecordInfo<T>::Name);
    s += ", ";
    s += ModuleNameOf(RecordInfo<T>::Name);
    return s;
  }();
  return name;
}

struct ParsedTypeName {
  std::string_view FullName;    // up to the first ','
  std::string_view ModuleName;  // after it, up to a further ','; empty when there is none
};

constexpr std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

constexpr ParsedTypeName ParseTypeName(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return {TrimBlanks(text), {}};
  std::string_view rest = text.substr(comma + 1);
  const size_t next = rest.find(',');
  if (next != std::string_view::npos) rest = rest.substr(0, next);
  return {TrimBlanks(text.substr(0, comma)), TrimBlanks(rest)};
}

// Whether a "$type" text names exactly the type with this full name, in its own module.
constexpr bool NamesType(const ParsedTypeName& parsed, std::string_view fullTypeName) {
  return parsed.FullName == fullTypeName && parsed.ModuleName == ModuleNameOf(fullTypeName);
}

}  // namespace cairn::json
