#pragma once
// The JSON save: the text of the game kept on the device ("save.bin") and in the cloud slot.
//
// The text is the list of all module states of a core, in the core's list order: a JSON array
// of objects, each led by "$type" ("CommonModules.StoragesModuleState, GameCode") and holding
// the state's keyed members (json_value_writer.h has every shape). One set of rules writes and
// reads it everywhere (the original kept them in one shared settings object; here they are the
// fixed behaviour of these functions): keyed members only, "$type" where a value's class differs
// from its declared type, ids as {"Value": n}, id-keyed maps as objects of decimal ids.
//
// Reading resolves each "$type" only against the registry of known state types
// (StateTypeRegistry), never by a loose lookup, and refuses the whole list on the first fault:
// malformed text, an element that is not an object or lacks a leading "$type", an unknown type
// or module, a value that does not fit its member. Nothing half-read is returned.
//
// The save file carries a checksum of its text as its last element, {"$checksum": "crc32c:
// 0a1b2c3d"} (AppendChecksum): the CRC-32C of the text without that element, so that a byte
// changed after the save was written (a flipped bit on the device) is damage, not a game that
// loads with a wrong value. Reading checks it when the text has one and skips it; a save without
// one (every save written before it, or a text put together by hand) loads as before. A text
// edited by hand must drop its checksum element.
//
// The save is rewritten after every command, so writing goes straight from the field lists into
// one reusable string, and files are replaced atomically (platform/fs/durable_file.h).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/modules/serializer_base.h"
#include "engine/engine_log.h"
#include "serialization/json/json_text_writer.h"

namespace cairn::json {

class JsonSaveFileUtility {
 public:
  // No save of the game comes near this; a larger file in a save's place is not a save.
  static constexpr std::size_t MaxSaveFileBytes = std::size_t{64} << 20;

  // Appends the save text of states to out (indented, as the save file holds it, unless told
  // otherwise). Throws JsonFormatError for an absent state in the list or a state type without
  // a JSON format; out then holds a partial text that must not be used.
  static void WriteModuleStates(const ModuleStateList& states, std::string& out,
                                JsonFormatting formatting = JsonFormatting::Indented);
  static std::string WriteModuleStates(const ModuleStateList& states,
                                       JsonFormatting formatting = JsonFormatting::Indented);

  // Appends the checksum element to text, a save text as WriteModuleStates wrote it in
  // formatting. Throws std::invalid_argument for a text that is no such save text.
  static void AppendChecksum(std::string& text, JsonFormatting formatting = JsonFormatting::Indented);

  // The module states of a save text, with or without its checksum. Throws JsonFormatError
  // naming the state and member, or saying that the checksum does not match the text.
  static ModuleStateList ReadModuleStates(std::string_view text);

  // The module states of the JSON save file at path: none, silently, when there is no file;
  // none with the error line "can not parse file data as json <reason>." on log when the file
  // cannot be read (it is no regular file, or larger than MaxSaveFileBytes) or its text is not
  // a valid save.
  static std::optional<ModuleStateList> ReadModuleStatesJson(const std::filesystem::path& path, EngineLog& log);

  // Writes TryFormatJsonFromAdminPanel(json) as the whole file at path, atomically. Throws
  // std::invalid_argument when an admin-panel text has no module list to cut out (nothing is
  // written then), DurableWriteError when the file system fails (the old file stays).
  static void JsonToSaveFile(std::string_view json, const std::filesystem::path& path);

  // An admin-panel export (a text holding the property name "Modules") becomes a save text:
  // its module-state array is cut out and its type names moved to the game's module. Any other
  // text comes back unchanged.
  static std::string TryFormatJsonFromAdminPanel(std::string_view text);
  // The text from the first '[' to the last ']', both included. Throws std::invalid_argument
  // when there is no '[' with a ']' somewhere after it.
  static std::string RemoveModulesSubstring(std::string_view text);
  // Every ", CAIRNMODULES," replaced by ", GameCode,".
  static std::string ReplaceCairnModulesTypesOnAssembly(std::string_view text);
};

}  // namespace cairn::json
