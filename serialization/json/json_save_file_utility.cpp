/*
 * Turns module states into the JSON save text and back, guarding the text with a CRC-32C in its
 * last element. WriteModuleStates comes first, then AppendChecksum on the finished text. Reading
 * compares the checksum on the raw bytes before parsing, then hands each element to the reader in
 * its type's registry entry, so a type's slots must be installed before its states are written or
 * read. Admin-panel exports become save text by plain string edits.
 */
#include "serialization/json/json_save_file_utility.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "core/hashing/crc32c.h"
#include "core/modules/module_state.h"
#include "core/modules/state_type_registry.h"
#include "platform/fs/durable_file.h"
#include "platform/fs/read_file.h"
#include "platform/text/quoted.h"
#include "serialization/json/json_state_format.h"
#include "serialization/json/json_value_reader.h"

namespace cairn::json {

namespace {

constexpr std::string_view kRootName = "save";
constexpr std::string_view kChecksumName = "$checksum";

// The checksum element's text around its 8 hex digits, in the writer's two formattings.
struct ChecksumForm {
  std::string_view Alone;      // before the element in a list of no state
  std::string_view Separator;  // before the element, after the last state
  std::string_view Open;       // the element up to its digits
  std::string_view Close;      // the element after its digits
  std::string_view End;        // the list's end
};
// AppendChecksum writes these pieces and FindChecksum compares them byte for byte. Changing one
// leaves checksums in existing saves unrecognised, and ReadStateList then refuses those saves.
constexpr ChecksumForm kIndentedChecksum{"[\n\t", ",\n\t", "{\n\t\t\"$checksum\": \"crc32c:", "\"\n\t}", "\n]"};
constexpr ChecksumForm kCompactChecksum{"[", ",", "{\"$checksum\":\"crc32c:", "\"}", "]"};
constexpr size_t kChecksumDigits = 8;

// A checksum element found at the end of a save file's text.
struct FoundChecksum {
  uint32_t Stated = 0;
  // The save text it was made of: text's first PrefixSize bytes, then End.
  size_t PrefixSize = 0;
  std::string_view End;
};

std::optional<FoundChecksum> FindChecksum(std::string_view text) {
  for (const ChecksumForm& form : {kIndentedChecksum, kCompactChecksum}) {
    const size_t tail = form.Open.size() + kChecksumDigits + form.Close.size() + form.End.size();
    // The extra byte is the list's '[', which must precede the element; the test also keeps the
    // subtraction below from wrapping. The compact tail is 21 + 8 + 2 + 1 = 32 bytes.
    if (text.size() < tail + 1 || !text.ends_with(form.End)) continue;
    const size_t open = text.size() - tail;
    const std::string_view digits = text.substr(open + form.Open.size(), kChecksumDigits);
    if (text.substr(open, form.Open.size()) != form.Open ||
        text.substr(open + form.Open.size() + kChecksumDigits, form.Close.size()) != form.Close)
      continue;
    FoundChecksum found;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), found.Stated, 16);
    // from_chars also takes capital A to F, which Hex8 never writes, hence the second test. An
    // element with a spoiled digit counts as not found, and ReadStateList then refuses it instead
    // of loading unchecked.
    if (ec != std::errc() || end != digits.data() + digits.size() ||
        digits.find_first_not_of("0123456789abcdef") != std::string_view::npos)
      continue;
    // The element follows the last state, or stands alone in the list of no state.
    if (text.substr(0, open) == form.Alone) {
      // An empty list is written "[]" in both formattings, so the summed text ends in a bare "]"
      // even when form.End has a new line.
      found.PrefixSize = 1;
      found.End = "]";
    } else if (open >= form.Separator.size() &&
               text.substr(open - form.Separator.size(), form.Separator.size()) == form.Separator) {
      // Gives back the text before the element was added: if a compact list had 10 bytes, the
      // element starts at 10, the prefix is 9 and "]" completes it.
      found.PrefixSize = open - form.Separator.size();
      found.End = form.End;
    } else {
      continue;
    }
    return found;
  }
  return std::nullopt;
}

std::string Hex8(uint32_t value) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string out(kChecksumDigits, '0');
  // Fills from the right, so 0x1a gives "0000001a"; the zeros keep the fixed width FindChecksum
  // counts on.
  for (size_t i = 0; i < kChecksumDigits; ++i) out[kChecksumDigits - 1 - i] = kHex[(value >> (4 * i)) & 0xF];
  return out;
}

// checksumLast: the text ends with a checksum element that matched, which is then skipped.
void ReadStateList(JsonValue& root, ModuleStateList& out, bool checksumLast) {
  using namespace read_detail;
  NestingGuard listNesting;
  auto array = ReadArray(root);
  size_t index = 0;
  bool checksumRead = false;
  for (auto elementResult : array) {
    std::string_view typeText;
    try {
      JsonValue element;
      if (auto error = elementResult.get(element)) FailParser(error, "a module state");
      if (checksumRead) Fail("the save's checksum must be its last element");
      NestingGuard nesting;
      auto object = ReadObject(element);
      ObjectCursor cursor(object);
      std::string_view first;
      if (cursor.Next(first) && first == kChecksumName) {
        if (!checksumLast) Fail("a \"$checksum\" element belongs only at the end of a save, as the writer put it there");
        SkipValue(cursor.Value());
        checksumRead = true;
        ++index;
        continue;
      }
      if (first != "$type") Fail("a module state needs a leading \"$type\"");
      typeText = ReadString(cursor.Value());
      const ParsedTypeName name = ParseTypeName(typeText);
      // Only the full name is looked up; the module part travels in the node and the state's own
      // reader checks it.
      const StateTypeEntry* entry = StateTypeRegistry::Instance().FindByName(name.FullName);
      if (entry == nullptr) Fail("\"$type\" " + Quoted(typeText) + " names no known module state type");
      if (entry->ReadJson == nullptr)
        Fail("the module state type " + std::string(entry->FullName) + " has no JSON format installed");
      // The cursor already stands past "$type", so the reader sees just the members after it. The
      // node points to a local and is valid only during the call.
      JsonStateNode node{&cursor, name};
      try {
        out.push_back(entry->ReadJson(&node));
      } catch (JsonFormatError& e) {
        // The type must be added before the outer handler puts the index ahead of it, giving
        // "save[2] Type.Member". Earlier failures carry the index alone.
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
  // The writer stretches out beyond the written text and its destructor cuts it back, so out has
  // its true length only once writer is gone.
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

// Call it once per text: a second element would leave the first no longer last, and reading
// refuses that.
void JsonSaveFileUtility::AppendChecksum(std::string& text, JsonFormatting formatting) {
  const ChecksumForm& form = formatting == JsonFormatting::Indented ? kIndentedChecksum : kCompactChecksum;
  const bool empty = text == "[]";
  if (!empty && !(text.starts_with('[') && text.ends_with(form.End))) {
    throw std::invalid_argument("the text is no save text of that formatting");
  }
  // Must be taken before the cut below, because the sum covers the closing bracket too.
  const std::string digits = Hex8(Crc32c(text));
  text.resize(empty ? 1 : text.size() - form.End.size());
  text += empty ? form.Alone.substr(1) : form.Separator;
  text += form.Open;
  text += digits;
  text += form.Close;
  text += form.End;
}

ModuleStateList JsonSaveFileUtility::ReadModuleStates(std::string_view text) {
  const std::optional<FoundChecksum> checksum = FindChecksum(text);
  // The outer call continues from the prefix's sum, so the two pieces count as one text without
  // being joined in memory.
  if (checksum && Crc32c(checksum->End, Crc32c(text.substr(0, checksum->PrefixSize))) != checksum->Stated) {
    throw JsonFormatError("its checksum does not match its text: the save changed after it was written");
  }
  struct Context {
    ModuleStateList States;
    bool ChecksumLast;
  } context{{}, checksum.has_value()};
  read_detail::ReadDocument(
      text,
      [](JsonValue& root, void* c) {
        auto& context = *static_cast<Context*>(c);
        ReadStateList(root, context.States, context.ChecksumLast);
      },
      &context);
  return std::move(context.States);
}

std::optional<ModuleStateList> JsonSaveFileUtility::ReadModuleStatesJson(const std::filesystem::path& path,
                                                                         EngineLog& log) {
  FileRead file = ReadRegularFile(path, MaxSaveFileBytes);
  if (file.Missing) return std::nullopt;
  try {
    // Caught just below, so an unreadable file and a bad text are logged the same way.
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
  // {"Modules":[{"a":[1]}]} gives [{"a":[1]}]: taking the outermost brackets keeps nested arrays
  // whole.
  return std::string(text.substr(first, last - first + 1));
}

std::string JsonSaveFileUtility::ReplaceCairnModulesTypesOnAssembly(std::string_view text) {
  constexpr std::string_view from = ", CAIRNMODULES,";
  constexpr std::string_view to = ", GameCode,";
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  // The search resumes behind each hit. The replacement has 11 characters against 15, so the
  // reserved room suffices.
  for (size_t hit; (hit = text.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
    out.append(text.substr(pos, hit - pos));
    out.append(to);
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace cairn::json
