#pragma once
// The format in which an enemy's NPC AI is authored: JSON in which every object (the template,
// its states, their configs and data records, transitions and decisions) names its class with
// a type tag and gives the fields it sets; an absent field keeps the class's default, null
// empties an object slot:
//
//   {"type": "SpecialAttackStateConfig",
//    "_castData": {"type": "MultipleCastData", "DelayBefore": 0.5, "Amount": 3},
//    "_moveData": null,
//    "_areaData": {"type": "CastCircleAreaConfig", "EffectName": "[vfx]_castEffect_Red", "Radius": 4}}
//
// Kinds of field: booleans, integers, numbers, texts, [x, y] and [x, y, z] vectors, layer masks
// (an integer, -1 for every layer), enumerations by name, lists of texts, one object of a
// kind (a class registered under that kind, of the slot's own interface) and lists of them.
//
// Every class is registered with its tag, its kind (the base through which its objects are
// kept: IStateConfig, IStateData, ...) and a function that reads its fields. A document is
// refused with NpcTemplateError naming the template and the place: an unknown tag, a class of
// another kind than its slot holds, a member the class does not read, a member given twice, a
// value of the wrong kind, a syntax fault (with its line and column), a document larger than
// kMaxNpcTemplateBytes or nested deeper than kMaxNpcTemplateDepth levels.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/vector.h"
#include "engine/scene/layers.h"

namespace cairn {

class JsonDocumentReader;
class NpcTemplateRegistry;
struct ListString;
struct ListObjects;

class NpcTemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kMaxNpcTemplateBytes = 1u << 20;
inline constexpr int kMaxNpcTemplateDepth = 32;

// The fields of one object being read, handed to its class's reading function. Each call reads
// one member into the field given, when the member is there.
class TemplateFields {
 public:
  TemplateFields(const nlohmann::json& object, std::string where, const JsonDocumentReader& json,
                 const NpcTemplateRegistry& registry);

  void Field(std::string_view name, bool& value);
  void Field(std::string_view name, int32_t& value);
  void Field(std::string_view name, float& value);
  void Field(std::string_view name, std::string& value);
  void Field(std::string_view name, engine::Vector2& value);
  void Field(std::string_view name, engine::Vector3& value);
  void Field(std::string_view name, engine::LayerMask& value);
  void Field(std::string_view name, std::vector<std::string>& value);
  void Field(std::string_view name, ListString& value);
  void Field(std::string_view name, ListObjects& value);

  // An enumeration whose value i is named names[i].
  template <class E>
  void Enum(std::string_view name, E& value, std::span<const char* const> names) {
    if (const auto index = EnumIndex(name, names)) value = static_cast<E>(*index);
  }

  // One object of the kind Kind that must also be a Slot; null empties the slot.
  template <class Kind, class Slot = Kind>
  void Object(std::string_view name, std::shared_ptr<Slot>& slot);

  template <class Kind, class Element = Kind>
  void Objects(std::string_view name, std::vector<std::shared_ptr<Element>>& list);

  // The place of this object, for errors of the class's own ("states[2].config").
  const std::string& Where() const { return _where; }
  // Refuses the document at a member of this object (at the object itself for an empty name).
  [[noreturn]] void Fail(std::string_view member, const std::string& what) const;

  // Refuses every member no field was read from; the registry calls it once the class is read.
  void RefuseUnread() const;

 private:
  const nlohmann::json* Member(std::string_view name);
  std::string At(std::string_view name) const;
  std::optional<std::size_t> EnumIndex(std::string_view name, std::span<const char* const> names);
  [[noreturn]] void FailAt(const std::string& at, const std::string& what) const;
  // The object a value holds, of the kind (none for null where allowNull).
  std::shared_ptr<void> ReadObject(const nlohmann::json& value, const std::string& at, std::type_index kind,
                                   bool allowNull) const;
  template <class Slot, class Kind>
  std::shared_ptr<Slot> AsSlot(std::shared_ptr<void> object, const std::string& at) const;
  // The elements of an array value.
  std::size_t Count(const nlohmann::json& list, const std::string& at) const;
  const nlohmann::json& ElementOf(const nlohmann::json& list, std::size_t index) const;

  const nlohmann::json& _object;
  std::string _where;
  const JsonDocumentReader& _json;
  const NpcTemplateRegistry& _registry;
  std::vector<std::string> _read;
};

class NpcTemplateRegistry {
 public:
  // Registers Concrete under typeTag as an object of the kind Kind. Throws std::logic_error
  // when the tag is registered already.
  template <class Kind, class Concrete>
  void Register(std::string typeTag, std::function<void(TemplateFields&, Concrete&)> read) {
    Add(std::move(typeTag), std::type_index(typeid(Kind)), [read = std::move(read)](TemplateFields& fields) {
      auto object = std::make_shared<Concrete>();
      read(fields, *object);
      // Points at the Kind base object, as ReadObject's callers take it back.
      return std::shared_ptr<void>(std::shared_ptr<Kind>(std::move(object)));
    });
  }

  bool Has(std::string_view typeTag) const;

  // Reads a whole document that is one object of the kind Kind; templateName goes in front of
  // every error.
  template <class Kind>
  std::shared_ptr<Kind> ReadDocument(std::string_view templateName, std::string_view text) const {
    return std::static_pointer_cast<Kind>(ReadDocumentObject(templateName, text, std::type_index(typeid(Kind))));
  }

 private:
  friend class TemplateFields;
  using Make = std::function<std::shared_ptr<void>(TemplateFields&)>;
  struct Entry {
    std::type_index Kind;
    Make Create;
  };

  void Add(std::string typeTag, std::type_index kind, Make create);
  std::shared_ptr<void> ReadDocumentObject(std::string_view templateName, std::string_view text,
                                           std::type_index kind) const;
  std::shared_ptr<void> ReadObject(const nlohmann::json& object, const std::string& where, std::type_index kind,
                                   const JsonDocumentReader& json) const;

  std::unordered_map<std::string, Entry> _classes;
};

template <class Slot, class Kind>
std::shared_ptr<Slot> TemplateFields::AsSlot(std::shared_ptr<void> object, const std::string& at) const {
  if (!object) return nullptr;
  std::shared_ptr<Slot> slot = std::dynamic_pointer_cast<Slot>(std::static_pointer_cast<Kind>(std::move(object)));
  if (!slot) FailAt(at, "the class of this object cannot fill this member");
  return slot;
}

template <class Kind, class Slot>
void TemplateFields::Object(std::string_view name, std::shared_ptr<Slot>& slot) {
  if (const nlohmann::json* value = Member(name)) {
    const std::string at = At(name);
    slot = AsSlot<Slot, Kind>(ReadObject(*value, at, std::type_index(typeid(Kind)), true), at);
  }
}

template <class Kind, class Element>
void TemplateFields::Objects(std::string_view name, std::vector<std::shared_ptr<Element>>& list) {
  const nlohmann::json* value = Member(name);
  if (value == nullptr) return;
  const std::string at = At(name);
  std::vector<std::shared_ptr<Element>> read;
  const std::size_t count = Count(*value, at);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string element = at + "[" + std::to_string(i) + "]";
    read.push_back(
        AsSlot<Element, Kind>(ReadObject(ElementOf(*value, i), element, std::type_index(typeid(Kind)), false), element));
  }
  list = std::move(read);
}

}  // namespace cairn
