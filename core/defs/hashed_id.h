#pragma once
// Hashed ids: how module states, command arguments and saves refer to a definition record. A
// hashed id holds nothing but the string hash of the record's id text, the same hash that keys
// the definitions store's by-hash index, so an id looks its record up directly. 0 means "no
// item" and always names the store's null record.
//
// Id texts, integers and hashed ids convert into each other implicitly, so module code passes
// whichever it has. Two different hashed id types never convert into each other: they meet
// only through their integer values.
//
// A module declares a further id type in one line, at namespace scope in namespace cairn (or
// any namespace of its own), naming the record class it points at, and with its named factory
// the factory's name and the record class it takes (the linked class or a base of it):
//
//   CAIRN_HASHED_ID(QuestHashName, "SharedLogic.Defs.Items.Serialization.QuestHashName", QuestDef);
//   CAIRN_HASHED_ID_FROM(QuestHashName, "CommonModules.Modules.Serialization.QuestHashName", QuestConfig,
//                        FromQuestConfigItem, QuestConfig);
//
// An id type that needs more members uses the body macro inside its own struct. The linked
// record class may be only declared at that point.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/hashing/string_hash.h"
#include "core/records/record.h"

namespace cairn {

class GameItemDef;
class WithIdItemDef;

// True for every hashed id type (IByIdItem): a record of kind Id declared by the macros below.
template <class T>
concept ByIdItem = Record<T> && RecordInfo<T>::Kind == RecordKind::Id && requires(T t) {
  { t.Value } -> std::same_as<int32_t&>;
  typename T::LinkedDefinition;  // IByIdItemLinked<T>: the record class the id names
};

// The body of a hashed id type. Self is the struct's name, FullName its full original name,
// Linked the record class (deriving from WithIdItemDef) whose ids it holds.
#define CAIRN_HASHED_ID_BODY(Self, FullName, Linked)                                              \
  int32_t Value = 0;                                                                              \
  using LinkedDefinition = Linked;                                                                \
  constexpr Self() noexcept = default;                                                            \
  constexpr Self(int32_t value) noexcept : Value(value) {}                                        \
  /* From an id text; an absent text (nullptr) gives 0. */                                        \
  constexpr Self(const char* text) : Value(text == nullptr ? 0 : ::cairn::StringHash(std::string_view(text))) {} \
  constexpr Self(std::string_view text) : Value(::cairn::StringHash(text)) {}                     \
  Self(const std::string& text) : Value(::cairn::StringHash(std::string_view(text))) {}           \
  Self(const std::optional<std::string>& text) : Value(::cairn::StringHashNullable(text)) {}      \
  /* No conversion from another hashed id type, not even through its integer. */                 \
  template <class CairnOtherId>                                                                   \
    requires(::cairn::ByIdItem<CairnOtherId> && !std::is_same_v<CairnOtherId, Self>)              \
  Self(const CairnOtherId&) = delete;                                                             \
  constexpr operator int32_t() const noexcept { return Value; }                                   \
  friend constexpr bool operator==(Self a, Self b) noexcept { return a.Value == b.Value; }        \
  friend constexpr bool operator==(Self a, int32_t b) noexcept { return a.Value == b; }           \
  /* The decimal text of Value, never the id text. */                                             \
  std::string ToString() const { return std::to_string(Value); }                                  \
  /* The id of a record of the linked class (or of a class derived from it). */                   \
  template <class CairnDef>                                                                       \
    requires std::is_base_of_v<Linked, CairnDef>                                                  \
  static Self From(const CairnDef& record) {                                                      \
    return Self(std::string_view(record.Id));                                                     \
  }                                                                                               \
  CAIRN_RECORD(Self, FullName, Id, (0, Value))

#define CAIRN_HASHED_ID(Self, FullName, Linked) \
  struct Self {                                 \
    CAIRN_HASHED_ID_BODY(Self, FullName, Linked) \
  }

// The same with a named factory: Self::Factory(record) is the id of a record of class Source or
// of a class derived from it.
#define CAIRN_HASHED_ID_FROM(Self, FullName, Linked, Factory, Source)      \
  struct Self {                                                            \
    CAIRN_HASHED_ID_BODY(Self, FullName, Linked)                           \
    template <class CairnDef = Source>                                     \
      requires std::is_base_of_v<Source, CairnDef>                         \
    static Self Factory(const CairnDef& record) {                          \
      return Self(std::string_view(record.Id));                            \
    }                                                                      \
  }

// Two different hashed id types do not compare: they meet only through their integers.
template <ByIdItem A, ByIdItem B>
  requires(!std::is_same_v<A, B>)
bool operator==(const A&, const B&) = delete;

// Names an item record (GameItemDef or a class derived from it).
CAIRN_HASHED_ID_FROM(GameItemHashName, "SharedLogic.Defs.Items.Serialization.GameItemHashName", GameItemDef,
                     FromGameItem, GameItemDef);

// Names any record with an id.
CAIRN_HASHED_ID_FROM(WithIdItemHashName, "SharedLogic.Defs.Items.Serialization.WithIdItemHashName", WithIdItemDef,
                     FromWithIdItemItem, WithIdItemDef);

// How a hashed id is read from a text (the save's and the definitions' id texts): 0 for an
// absent text, the empty text or exactly "none"; the number for a text that is a 32-bit decimal
// integer (surrounding white space and a sign allowed); otherwise the string hash of the text,
// the value the hashed id made from that text holds.
struct ByIdItemValueReader {
  static int32_t Read(std::string_view value);
  static int32_t Read(const std::optional<std::string>& value) { return value ? Read(std::string_view(*value)) : 0; }
  static int32_t Read(const char* value) { return value == nullptr ? 0 : Read(std::string_view(value)); }
};

}  // namespace cairn

// A hashed id's hash code is its Value.
template <cairn::ByIdItem T>
struct std::hash<T> {
  size_t operator()(const T& id) const noexcept { return std::hash<int32_t>{}(id.Value); }
};
