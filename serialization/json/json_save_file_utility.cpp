#include "serialization/json/json_save_file_utility.h"

#include <stdexcept>
#include <system_error>

#include "core/modules/module_state.h"
#include "core/modules/state_type_registry.h"
#include "platform/fs/durable_file.h"
#include "platform/fs/read_file.h"
#include "serialization/json/json_state_format.h"
#include "serialization/json/json_value_reader.h"

namespace cairn::json {

namespace {

constexpr std::string_view kRootName = "save";

void ReadStateList(JsonValue& root, ModuleStateList& out) {
  using namespace read_detail;
  NestingGuard listNesting;
  auto array = ReadArray(root);
  size_t index = 0;
  for (auto elementResult : array) {
    std::string_view typeText;
    try {
      JsonValue element;
      if (auto error = elementResult.get(element)) FailParser(error, "a module state");
      NestingGuard nesting;
      auto object = ReadObject(element);
      ObjectCursor cursor(object);
      std::string_view first;
      if (!cursor.Next(first) || first != "$type") Fail("a module state needs a leading \"$type\"");
      typeText = ReadString(cursor.Value());
      const ParsedTypeName name = ParseTypeName(typeText);
      const StateTypeEntry* entry = StateTypeRegistry::Instance().FindByName(name.FullName);
      if (entry == nullptr) Fail("\"$type\" \"" + std::string(typeText) + "\" names no known module state type");
      if (entry->ReadJson == nullptr)
        Fail("the module state type " + std::string(entry->FullName) + " has no JSON format installed");
      JsonStateNode node{&cursor, name};
      try {
        out.push_back(entry->ReadJson(&node));
      } catch (JsonFormatError& e) {
        e.AddType(entry->FullName);
        throw;
      }
    } catch (JsonFormatError& e) {
      e.AddRootIndex(kRootName, index);
      throw;
    }
    ++index;
  }
}

}  // namespace

void JsonSaveFileUtility::WriteModuleStates(const ModuleStateList& states, std::string& out,
                                            JsonFormatting formatting) {
  JsonTextWriter writer(out, formatting);
  writer.BeginArray();
  for (size_t i = 0; i < states.size(); ++i) {
    try {
      if (!states[i]) throw JsonFormatError("the module state list holds an absent state");
      const StateTypeEntry& type = states[i]->StateType();
      if (type.WriteJson == nullptr)
        throw JsonFormatError("the module state type " + std::string(type.FullName) + " has no JSON format installed");
      type.WriteJson(*states[i], &writer);
    } catch (JsonFormatError& e) {
      e.AddRootIndex(kRootName, i);
      throw;
    }
  }
  writer.EndArray();
}

std::string JsonSaveFileUtility::WriteModuleStates(const ModuleStateList& states, JsonFormatting formatting) {
  std::string out;
  WriteModuleStates(states, out, formatting);
  return out;
}

ModuleStateList JsonSaveFileUtility::ReadModuleStates(std::string_view text) {
  ModuleStateList states;
  read_detail::ReadDocument(
      text, [](JsonValue& root, void* context) { ReadStateList(root, *static_cast<ModuleStateList*>(context)); },
      &states);
  return states;
}

std::optional<ModuleStateList> JsonSaveFileUtility::ReadModuleStatesJson(const std::filesystem::path& path,
                                                                         EngineLog& log) {
  FileRead file = ReadRegularFile(path, MaxSaveFileBytes);
  if (file.Missing) return std::nullopt;
  try {
    if (!file.Content) throw std::runtime_error(path.string() + ": " + file.Problem);
    return ReadModuleStates(*file.Content);
  } catch (const std::exception& e) {
    log.LogError("can not parse file data as json " + std::string(e.what()) + ".");
    return std::nullopt;
  }
}

void JsonSaveFileUtility::JsonToSaveFile(std::string_view json, const std::filesystem::path& path) {
  WriteFileAtomically(path, TryFormatJsonFromAdminPanel(json));
}

std::string JsonSaveFileUtility::TryFormatJsonFromAdminPanel(std::string_view text) {
  if (text.find("\"Modules\"") == std::string_view::npos) return std::string(text);
  return ReplaceCairnModulesTypesOnAssembly(RemoveModulesSubstring(text));
}

std::string JsonSaveFileUtility::RemoveModulesSubstring(std::string_view text) {
  const size_t first = text.find('[');
  const size_t last = text.rfind(']');
  if (first == std::string_view::npos || last == std::string_view::npos || last < first)
    throw std::invalid_argument("the admin-panel text holds no module list between '[' and ']'");
  return std::string(text.substr(first, last - first + 1));
}

std::string JsonSaveFileUtility::ReplaceCairnModulesTypesOnAssembly(std::string_view text) {
  constexpr std::string_view from = ", CAIRNMODULES,";
  constexpr std::string_view to = ", GameCode,";
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  for (size_t hit; (hit = text.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
    out.append(text.substr(pos, hit - pos));
    out.append(to);
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace cairn::json
