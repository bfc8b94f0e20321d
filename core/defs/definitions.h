#pragma once
// The definitions store: every balance record of the game, built once from the definitions
// document before any logic core and read-only afterwards. Three indexes:
//   by hash  string hash of the id -> record; also holds the null record under 0, so that the
//            hashed id 0 ("no item") always names it
//   by id    id text -> record, in document order
//   by type  exact record class -> its records in document order; classes in the order of
//            their first collection in the document
// Lookups are single hash-map lookups and allocate nothing. A store is complete or does not
// exist: a failed build throws and leaves nothing behind, so a caller that reloads keeps its
// old store until the new one has been built.
//
//   DefinitionCatalogue catalogue;
//   RegisterCoreDefinitionTypes(catalogue);   // and every module's registration
//   Definitions defs = Definitions::FromDocument(text, catalogue, version);
//   const GameItemDef* wood = defs.Get<GameItemDef>(GameItemHashName("wood"));  // nullptr: no such item
//   for (const Weapon* w : defs.GetAll<Weapon>()) ...

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/defs/definition.h"

namespace cairn {

class DefinitionCatalogue;
struct ConcreteDefinitionCollection;

// A build failure: a bad document, an unknown record type, a duplicate id, a hash collision.
class DefinitionsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A query for an id or a record type that the store does not hold.
class DefinitionNotFoundError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// The records of one exact record class, in document order.
class DefinitionTypeList {
 public:
  explicit DefinitionTypeList(std::string_view typeName) : TypeName(typeName) {}
  virtual ~DefinitionTypeList() = default;
  DefinitionTypeList(const DefinitionTypeList&) = delete;
  DefinitionTypeList& operator=(const DefinitionTypeList&) = delete;

  std::string_view TypeName;
  std::vector<std::shared_ptr<const IDefinition>> Records;
};

// The load sizes a list once and puts each record in its place as it is read, so that records
// read on several threads need no joining afterwards.
template <class T>
class TypedDefinitionList final : public DefinitionTypeList {
 public:
  TypedDefinitionList(std::string_view typeName, size_t count) : DefinitionTypeList(typeName), Typed(count) {
    Records.resize(count);
  }

  void Put(size_t at, std::shared_ptr<const T> record) {
    Typed[at] = record.get();
    Records[at] = std::move(record);
  }

  std::vector<const T*> Typed;
};

namespace defs_detail {
struct StringViewHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
}  // namespace defs_detail

// The by-hash index: id hash -> record, open addressing over one array. The hashes are string
// hashes, already well mixed, and the store refuses two ids with one hash, so the same table
// also serves the lookups by id text (hash the text, then compare the id).
class IdHashTable {
 public:
  void Reserve(size_t count);
  // Adds the record under hash; returns the record already there instead when there is one.
  const IWithIdItemDefinition* TryAdd(int32_t hash, const IWithIdItemDefinition* record);
  const IWithIdItemDefinition* Find(int32_t hash) const noexcept;
  size_t Size() const noexcept { return entries_.size(); }

 private:
  // Small slots keep the table of a whole document within the cache.
  struct Slot {
    int32_t Hash = 0;
    uint32_t Index = 0;  // 1 + index into entries_; 0 marks an empty slot
  };
  size_t SlotOf(int32_t hash) const noexcept {
    // Fibonacci hashing: the high bits of the product mix every bit of the hash.
    return (static_cast<uint32_t>(hash) * 0x9E3779B1u) >> shift_;
  }

  std::vector<Slot> slots_;
  std::vector<std::pair<int32_t, const IWithIdItemDefinition*>> entries_;  // in insertion order
  unsigned shift_ = 32;
};

// What a store is made of. The ids in IdsInOrder view the records' own ids, which live as long
// as the records.
struct DefinitionsIndexes {
  IdHashTable ByHash;                                      // holds the null record under 0
  std::vector<std::string_view> IdsInOrder;                // the by-id order
  std::vector<const IWithIdItemDefinition*> WithIdInOrder;  // the records of IdsInOrder
  std::vector<std::unique_ptr<DefinitionTypeList>> TypesInOrder;
  std::unordered_map<std::type_index, const DefinitionTypeList*> ByType;
  std::shared_ptr<const IWithIdItemDefinition> NullRecord;  // the one record under hash 0
};

// The queries every module, state builder and the client read definitions through. Record
// lookups return nullptr for "absent": an id of a record of another class, and id 0.
class IDefinitions {
 public:
  virtual ~IDefinitions() = default;

  // Ids of every item record (GameItemDef or derived), in document order.
  virtual std::vector<std::string_view> GetAllGameItemDefNames() const = 0;
  // Ids of every record with an id, in document order (the stored list itself).
  virtual std::span<const std::string_view> GetAllWithIdItemsNames() const = 0;

  // The record with this id viewed as T: nullptr when it is of another class. Throws
  // DefinitionNotFoundError when no record has the id.
  template <class T>
    requires std::is_base_of_v<IWithIdItemDefinition, T>
  const T* Get(std::string_view id) const {
    return dynamic_cast<const T*>(&FindById(id));
  }
  // The same by hashed id; 0 names the null record and so gives nullptr for every class and
  // interface (the null record implements IWithIdItemDefinition, but is no record to hand out).
  template <class T>
    requires std::is_base_of_v<IWithIdItemDefinition, T>
  const T* Get(int32_t id) const {
    if (id == 0) return nullptr;
    return dynamic_cast<const T*>(&FindByHash(id));
  }
  // The one record of a single-record class. Throws DefinitionNotFoundError when the document
  // held none.
  template <class T>
    requires std::is_base_of_v<ISingleDefinition, T>
  const T& Get() const {
    return *static_cast<const TypedDefinitionList<T>&>(FindType(typeid(T), T::CairnDefinitionName)).Typed.front();
  }

  // The id text of a hash: true with the id when the store holds it; for 0 true with no id
  // (the null record); false otherwise.
  virtual bool TryGetStringFromHash(int32_t strHash, std::optional<std::string_view>& res) const = 0;

  // True only when a record has the id and is a T; res is the record or nullptr.
  template <class T>
    requires std::is_base_of_v<IWithIdItemDefinition, T>
  bool TryGetValue(std::string_view id, const T*& res) const {
    const IWithIdItemDefinition* found = TryFindById(id);
    res = found == nullptr ? nullptr : dynamic_cast<const T*>(found);
    return res != nullptr;
  }
  // The same by hashed id; 0 gives false without a lookup, so the null record never comes out.
  template <class T>
    requires std::is_base_of_v<IWithIdItemDefinition, T>
  bool TryGetValue(int32_t id, const T*& res) const {
    res = nullptr;
    if (id == 0) return false;
    const IWithIdItemDefinition* found = TryFindByHash(id);
    if (found != nullptr) res = dynamic_cast<const T*>(found);
    return res != nullptr;
  }

  // Every record of exactly class T (not of classes derived from it), the stored list itself.
  // Throws DefinitionNotFoundError when the document named no collection of T.
  template <class T>
    requires(std::is_base_of_v<IDefinition, T> && ConstructorRecord<T>)
  std::span<const T* const> GetAll() const {
    return static_cast<const TypedDefinitionList<T>&>(FindType(typeid(T), T::CairnDefinitionName)).Typed;
  }
  // Every record, grouped by class in the order of first appearance, each group in document
  // order; the null record is not among them. A new list on every call.
  virtual std::vector<std::shared_ptr<const IDefinition>> GetAll() const = 0;

 protected:
  virtual const IWithIdItemDefinition& FindById(std::string_view id) const = 0;
  virtual const IWithIdItemDefinition& FindByHash(int32_t hash) const = 0;
  virtual const IWithIdItemDefinition* TryFindById(std::string_view id) const noexcept = 0;
  virtual const IWithIdItemDefinition* TryFindByHash(int32_t hash) const noexcept = 0;
  virtual const DefinitionTypeList& FindType(const std::type_info& type, std::string_view name) const = 0;
};

class Definitions : public IDefinitions {
 public:
  // Builds the store from the collections of a parsed document (see definitions_reader.h).
  Definitions(std::span<const ConcreteDefinitionCollection> data, const DefinitionCatalogue& catalogue,
              int32_t version);

  // Parses a definitions document and builds the store from it. Throws DefinitionsError.
  static Definitions FromDocument(std::string_view json, const DefinitionCatalogue& catalogue, int32_t version);
  // The same with the records read on `threads` threads, the caller's among them (0: as many as
  // the records and the cores call for, up to eight). The helpers are the program's, kept from
  // load to load; while another load has them, this one reads on its own thread.
  static Definitions FromDocument(std::string_view json, const DefinitionCatalogue& catalogue, int32_t version,
                                  std::size_t threads);

  // The store's own index builder: every collection in document order, records read through
  // their constructor parameters, ids checked for duplicates, hash collisions and hash 0.
  static DefinitionsIndexes Init(std::span<const ConcreteDefinitionCollection> data,
                                 const DefinitionCatalogue& catalogue);

  Definitions(Definitions&&) noexcept = default;
  Definitions& operator=(Definitions&&) noexcept = default;

  // The definitions version handed to the constructor; the command history records it.
  int32_t Version() const noexcept { return version_; }

  std::vector<std::string_view> GetAllGameItemDefNames() const final;
  std::span<const std::string_view> GetAllWithIdItemsNames() const final { return indexes_.IdsInOrder; }
  bool TryGetStringFromHash(int32_t strHash, std::optional<std::string_view>& res) const final;
  using IDefinitions::GetAll;
  std::vector<std::shared_ptr<const IDefinition>> GetAll() const final;

  // The records of exactly this class, in document order; null when the document has none.
  const DefinitionTypeList* TryFindTypeList(std::type_index type) const noexcept;

  // Counts of records per class, in by-type order (for start-up reports).
  std::vector<std::pair<std::string_view, size_t>> CountsByType() const;

 protected:
  // For a store with its own index builder: it builds the indexes before the store exists, so
  // no query can run on a half-built store.
  Definitions(DefinitionsIndexes indexes, int32_t version) : version_(version), indexes_(std::move(indexes)) {}

  const IWithIdItemDefinition& FindById(std::string_view id) const final;
  const IWithIdItemDefinition& FindByHash(int32_t hash) const final;
  const IWithIdItemDefinition* TryFindById(std::string_view id) const noexcept final;
  const IWithIdItemDefinition* TryFindByHash(int32_t hash) const noexcept final;
  const DefinitionTypeList& FindType(const std::type_info& type, std::string_view name) const final;

 private:
  int32_t version_ = 0;
  DefinitionsIndexes indexes_;
};

// Every record of exactly class T, in document order; none when the document names no
// collection of T.
template <class T>
std::span<const T* const> AllOrNone(const IDefinitions& definitions) {
  try {
    return definitions.GetAll<T>();
  } catch (const DefinitionNotFoundError&) {
    return {};
  }
}

}  // namespace cairn
