/*
 * Reads tagged JSON objects into C++ objects through a table from type tag to kind and creating
 * function. ReadDocumentObject parses the text and passes the root to ReadObject, which looks up
 * the tag, lets the class's function pull its members through a TemplateFields, and then refuses
 * members nobody asked for. Object slots and lists call back into ReadObject, so nested objects
 * take the same path. Places such as "states[2].config" are built on the way down and end up in
 * the error message.
 */
#include "client/ai/npc/npc_template_registry.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "client/ai/npc/state_data.h"
#include "platform/json/json_document_reader.h"

namespace cairn {
namespace {

constexpr std::string_view kTypeMember = "type";

// Passed to JsonDocumentReader as its way to report errors, so that faults found by the JSON layer
// also surface as NpcTemplateError.
void ThrowTemplateError(const std::string& message) { throw NpcTemplateError(message); }

}  // namespace

// Keeps references to the JSON object, the reader and the registry, so it must not outlive the
// call that reads the object.
TemplateFields::TemplateFields(const nlohmann::json& object, std::string where, const JsonDocumentReader& json,
                               const NpcTemplateRegistry& registry)
    : _object(object), _where(std::move(where)), _json(json), _registry(registry) {}

std::string TemplateFields::At(std::string_view name) const { return JsonDocumentReader::Join(_where, name); }

void TemplateFields::FailAt(const std::string& at, const std::string& what) const { _json.Fail(at, what); }

// The member is joined to this object's place: "config" within "states[2]" is reported as
// "states[2].config".
void TemplateFields::Fail(std::string_view member, const std::string& what) const {
  FailAt(member.empty() ? _where : At(member), what);
}

// Notes the name even if the member is absent, which does no harm, and returns null in that case
// so that callers leave their default alone. A new reading method has to go through here, or
// RefuseUnread will reject its member.
const nlohmann::json* TemplateFields::Member(std::string_view name) {
  _read.emplace_back(name);
  return _json.Find(_object, name, _where, false);
}

// Depends on the names gathered by Member, so it is meaningful only after the class's reading
// function has finished. The type tag is let through because the registry reads it outside of
// Member.
void TemplateFields::RefuseUnread() const {
  _json.Members(_object, _where, [this](std::string_view key) {
    return key == kTypeMember || std::find(_read.begin(), _read.end(), key) != _read.end();
  });
}

void TemplateFields::Field(std::string_view name, bool& value) {
  if (const auto* v = Member(name)) value = _json.BooleanValue(*v, At(name));
}

void TemplateFields::Field(std::string_view name, int32_t& value) {
  if (const auto* v = Member(name)) value = _json.IntegerValue(*v, At(name));
}

void TemplateFields::Field(std::string_view name, float& value) {
  if (const auto* v = Member(name)) value = _json.NumberValue(*v, At(name));
}

void TemplateFields::Field(std::string_view name, std::string& value) {
  if (const auto* v = Member(name)) value = _json.TextValue(*v, At(name));
}

void TemplateFields::Field(std::string_view name, engine::Vector2& value) {
  if (const auto* v = Member(name)) {
    const std::string at = At(name);
    // The length is checked before indexing, because operator[] on a const JSON array does not
    // check its bounds.
    if (!v->is_array() || v->size() != 2) FailAt(at, "expected [x, y], got " + JsonDocumentReader::KindOf(*v));
    value = engine::Vector2(_json.NumberValue((*v)[0], at + "[0]"), _json.NumberValue((*v)[1], at + "[1]"));
  }
}

void TemplateFields::Field(std::string_view name, engine::Vector3& value) {
  if (const auto* v = Member(name)) {
    const std::string at = At(name);
    if (!v->is_array() || v->size() != 3) FailAt(at, "expected [x, y, z], got " + JsonDocumentReader::KindOf(*v));
    value = engine::Vector3(_json.NumberValue((*v)[0], at + "[0]"), _json.NumberValue((*v)[1], at + "[1]"),
                            _json.NumberValue((*v)[2], at + "[2]"));
  }
}

void TemplateFields::Field(std::string_view name, engine::LayerMask& value) {
  // The cast wraps a negative integer modulo 2^32: -1 becomes 0xFFFFFFFF, with every bit set,
  // while 5 sets bits 0 and 2.
  if (const auto* v = Member(name)) value.Value = static_cast<std::uint32_t>(_json.IntegerValue(*v, At(name)));
}

void TemplateFields::Field(std::string_view name, std::vector<std::string>& value) {
  if (const auto* v = Member(name)) {
    const std::string at = At(name);
    // Elements gather in a local list, so a bad one leaves the field as it was. The list given
    // replaces the default instead of adding to it, and an empty array empties it.
    std::vector<std::string> texts;
    const std::size_t count = Count(*v, at);
    for (std::size_t i = 0; i < count; ++i) texts.push_back(_json.TextValue((*v)[i], JsonDocumentReader::Index(at, i)));
    value = std::move(texts);
  }
}

void TemplateFields::Field(std::string_view name, ListString& value) { Field(name, value.List); }

void TemplateFields::Field(std::string_view name, ListObjects& value) { Field(name, value.List); }

// Returns the position of the text in names, which Enum casts to the enumeration: with the names
// "Near" and "Far", "Far" gives 1. The match is exact, including case. An absent member gives
// nullopt, an unknown name an error.
std::optional<std::size_t> TemplateFields::EnumIndex(std::string_view name, std::span<const char* const> names) {
  const auto* v = Member(name);
  if (v == nullptr) return std::nullopt;
  const std::string text = _json.TextValue(*v, At(name));
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (text == names[i]) return i;
  }
  FailAt(At(name), "\"" + text + "\" names no value of this member");
}

std::size_t TemplateFields::Count(const nlohmann::json& list, const std::string& at) const {
  if (!list.is_array()) FailAt(at, "expected an array, got " + JsonDocumentReader::KindOf(list));
  return list.size();
}

// Lets the templates in the header reach an element although nlohmann::json is only
// forward-declared there. The index must be below what Count returned.
const nlohmann::json& TemplateFields::ElementOf(const nlohmann::json& list, std::size_t index) const {
  return list[index];
}

// Object allows null, which empties its slot; Objects does not, so a null list element goes on to
// the registry and is refused there as not being an object.
std::shared_ptr<void> TemplateFields::ReadObject(const nlohmann::json& value, const std::string& at,
                                                 std::type_index kind, bool allowNull) const {
  if (value.is_null() && allowNull) return nullptr;
  return _registry.ReadObject(value, at, kind, _json);
}

void NpcTemplateRegistry::Add(std::string typeTag, std::type_index kind, Make create) {
  // Checked by hand because emplace would silently keep the first entry. A repeated tag is a
  // mistake in the program rather than in a document, hence logic_error.
  if (_classes.contains(typeTag)) throw std::logic_error("the NPC template type tag \"" + typeTag + "\" is registered twice");
  _classes.emplace(std::move(typeTag), Entry{kind, std::move(create)});
}

bool NpcTemplateRegistry::Has(std::string_view typeTag) const { return _classes.contains(std::string(typeTag)); }

std::shared_ptr<void> NpcTemplateRegistry::ReadObject(const nlohmann::json& object, const std::string& where,
                                                      std::type_index kind, const JsonDocumentReader& json) const {
  if (!object.is_object()) json.Fail(where, "expected an object, got " + JsonDocumentReader::KindOf(object));
  const std::string tag = json.Text(object, where, kTypeMember, true);
  const auto entry = _classes.find(tag);
  if (entry == _classes.end()) json.Fail(JsonDocumentReader::Join(where, kTypeMember), "no class has the type tag \"" + tag + "\"");
  // Kinds must be identical; a derived kind does not count. The object comes back as a void
  // pointer and AsSlot casts it statically to the kind, so a mismatch let through here would be
  // undefined behaviour.
  if (entry->second.Kind != kind) {
    json.Fail(JsonDocumentReader::Join(where, kTypeMember), "a \"" + tag + "\" cannot stand here");
  }
  TemplateFields fields(object, where, json, *this);
  // Create builds the object and runs its reading function, which may re-enter ReadObject for
  // nested members. Unread members are looked for afterwards, when the list of names is complete.
  std::shared_ptr<void> read = entry->second.Create(fields);
  fields.RefuseUnread();
  return read;
}

std::shared_ptr<void> NpcTemplateRegistry::ReadDocumentObject(std::string_view templateName, std::string_view text,
                                                              std::type_index kind) const {
  // The reader carries the template's name, so errors from nested objects name the document too.
  const JsonDocumentReader json("NPC template \"" + std::string(templateName) + "\"", &ThrowTemplateError);
  const nlohmann::json document = json.Parse(text, kMaxNpcTemplateBytes, kMaxNpcTemplateDepth);
  // The root's place is the empty string, so places within the document start with a member name.
  return ReadObject(document, "", kind, json);
}

}  // namespace cairn
