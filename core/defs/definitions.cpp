#include "core/defs/definitions.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions_build.h"
#include "core/defs/definitions_document.h"
#include "core/defs/definitions_reader.h"
#include "core/defs/item_defs.h"
#include "core/hashing/string_hash.h"
#include "platform/text/quoted.h"
#include "platform/text/utf8.h"

namespace cairn {

namespace {

// The store's null record: no id at all (not the empty id), so its hash is 0.
class NullItemDef final : public IWithIdItemDefinition {
 public:
  const std::string* GetId() const noexcept override { return nullptr; }
};

std::string CollectionWhere(const ConcreteDefinitionCollection& collection) {
  return "definitions document: collection " + std::to_string(collection.Position) + " (" +
         Clipped(collection.TypeName) + ")";
}

// "record 3 (id "wood")": the id as written, when the record has a readable one.
std::string RecordWhere(const ConcreteDefinitionCollection& collection, size_t index, simdjson::dom::element record) {
  std::string where = CollectionWhere(collection) + ", record " + std::to_string(index);
  std::string_view id;
  if (record["id"].get_string().get(id) == simdjson::SUCCESS) {
    const std::string_view trimmed = defs_reader::TrimJsonWhiteSpace(id);
    const auto plain = defs_reader::PlainJsonString(trimmed);
    where += " (id " + Quoted(plain ? *plain : trimmed) + ")";
  }
  return where;
}

// A record class of the document and its records over all collections.
struct TypeCount {
  const DefinitionTypeInfo* Info;
  size_t Records;
};

// Where the records of one collection go: their class, and the places of the collection's first
// record in the class's list and in the by-id order (records of a class without ids take none).
struct CollectionPlace {
  size_t Type;  // an index into the load's classes
  size_t FirstInType;
  size_t FirstWithId;
};

// One range of the document's records and how far reading it came.
struct RecordChunk {
  size_t Collection = 0;  // where the range starts
  size_t Record = 0;
  simdjson::dom::array::iterator Start;
  size_t Count = 0;        // records in the range
  size_t FirstWithId = 0;  // the by-id place of the range's first record with an id
  size_t WithIdRead = 0;   // records with ids read before the range ended
  std::exception_ptr Failure;  // the first fault of the range, which ends it
};

// Ranges are small, and threads take the next one as they finish one: records differ widely in
// size (a game's configuration is one record of thousands of values), so equal shares of the
// records would leave threads idle.
constexpr size_t kRecordsPerChunk = 128;
// Fewer records than this are read on one thread: a thread costs about as much as reading them.
constexpr size_t kRecordsPerThread = 1024;
// A phone has up to eight cores; the ranges are small, so a slower core simply takes fewer.
constexpr unsigned kMostReadingThreads = 8;

size_t ReadingThreads(size_t records) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return std::max<size_t>(1, std::min<size_t>({records / kRecordsPerThread, cores, kMostReadingThreads}));
}

// The helper threads that read records beside a load's own thread. They start at the first load
// that wants them and live as long as the program, blocked between loads: started anew at every
// load, threads cost each load their start and their allocators' empty caches, which on a loaded
// machine made eight threads slower than one. One load at a time has the helpers; a load that
// finds them taken reads on its own thread. The pool is never destroyed (its threads are
// detached), so nothing waits on it as the program ends.
class ReadingPool {
 public:
  static ReadingPool& Shared() {
    static ReadingPool* const pool = new ReadingPool();
    return *pool;
  }

  // Wakes the helpers ahead of a load's reading, while its document is parsed: on a busy machine
  // a blocked thread took milliseconds to be woken, so helpers woken only once the records were
  // ready arrived when the load's own thread had read most of them. Woken, they wait for the
  // load's work without blocking until Run or Settle, for at most kMostAwake. False when another
  // load has the helpers.
  bool Wake(size_t helpers) {
    {
      std::unique_lock use(use_, std::try_to_lock);
      if (!use.owns_lock()) return false;
      Start(helpers);
    }
    {
      std::lock_guard lock(mutex_);
      awake_.store(true, std::memory_order_relaxed);
      ++wakes_;
    }
    changed_.notify_all();
    return true;
  }
  // Ends a wait that Wake began and no Run follows.
  void Settle() { awake_.store(false, std::memory_order_relaxed); }

  // Runs work(0) on the calling thread and work(i), 0 < i < threads, on each helper that is free
  // to start it before the caller's own part is done; returns when all of those have returned.
  // A helper that could not be started takes no part: work shared out as it goes has the
  // others do its share.
  void Run(size_t threads, const std::function<void(size_t)>& work) {
    std::unique_lock use(use_, std::try_to_lock);
    if (threads <= 1 || !use.owns_lock()) {
      if (use.owns_lock()) Settle();
      return work(0);
    }
    Start(threads - 1);
    {
      std::lock_guard lock(mutex_);
      work_ = &work;
      wanted_ = threads;
      closed_ = false;
      round_.store(round_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
      awake_.store(false, std::memory_order_relaxed);
    }
    changed_.notify_all();
    std::exception_ptr failure;
    try {
      work(0);
    } catch (...) {
      failure = std::current_exception();  // the helpers still use what work refers to
    }
    {
      std::unique_lock lock(mutex_);
      closed_ = true;  // a helper not yet at work now never starts it
      done_.wait(lock, [this] { return busy_ == 0; });
      work_ = nullptr;
    }
    if (failure) std::rethrow_exception(failure);
  }

 private:
  // However many threads a caller asks for.
  static constexpr size_t kMostHelpers = 63;
  // Longer than a large document takes to parse on a phone; a load whose parse fails or that
  // reads on one thread ends the wait at once.
  static constexpr std::chrono::milliseconds kMostAwake{50};

  ReadingPool() = default;

  // Starts helpers until there are as many as asked, or no more threads are to be had.
  void Start(size_t helpers) {
    while (started_ < std::min(helpers, kMostHelpers)) {
      const size_t index = started_ + 1;
      try {
        std::thread([this, index] { Serve(index); }).detach();
      } catch (const std::system_error&) {
        return;
      }
      ++started_;
    }
  }

  void Serve(size_t index) {
    std::unique_lock lock(mutex_);
    std::uint64_t seen = 0;
    std::uint64_t seenWakes = 0;
    while (true) {
      changed_.wait(lock, [&] { return round_.load(std::memory_order_relaxed) != seen || wakes_ != seenWakes; });
      if (wakes_ != seenWakes && round_.load(std::memory_order_relaxed) == seen) {
        seenWakes = wakes_;
        lock.unlock();
        const auto until = std::chrono::steady_clock::now() + kMostAwake;
        while (awake_.load(std::memory_order_relaxed) && round_.load(std::memory_order_acquire) == seen &&
               std::chrono::steady_clock::now() < until) {
          std::this_thread::yield();
        }
        lock.lock();
        continue;
      }
      seenWakes = wakes_;
      seen = round_.load(std::memory_order_relaxed);
      if (closed_ || work_ == nullptr || index >= wanted_) continue;
      const std::function<void(size_t)>& work = *work_;
      ++busy_;
      lock.unlock();
      work(index);
      lock.lock();
      if (--busy_ == 0) done_.notify_all();
    }
  }

  std::mutex use_;    // held by the load that has the helpers
  size_t started_ = 0;  // helpers started, used only by the holder of use_
  std::mutex mutex_;
  std::condition_variable changed_;
  std::condition_variable done_;
  const std::function<void(size_t)>* work_ = nullptr;
  size_t wanted_ = 0;        // the threads of this round's work, the caller's counted
  std::atomic<std::uint64_t> round_{0};  // one more at every load that shares its work
  std::uint64_t wakes_ = 0;                // one more at every Wake
  std::atomic<bool> awake_{false};         // woken helpers wait for the work without blocking
  size_t busy_ = 0;          // helpers at work
  bool closed_ = true;
};

// What the threads share while they read: the collections, where their records go, and the
// by-id order, sized for every record with an id, which each range fills in place.
struct ReadingPlan {
  std::span<const ConcreteDefinitionCollection> Data;
  const std::vector<TypeCount>& Types;
  const std::vector<CollectionPlace>& Places;
  DefinitionsIndexes& Indexes;
  std::vector<int32_t>& Hashes;  // of each record in the by-id order
};

// Reads the records of chunk's range; the first fault ends the range and is kept.
void ReadRecordChunk(RecordChunk& chunk, defs_reader::ReadContext& context, const ReadingPlan& plan) {
  try {
    size_t left = chunk.Count;
    for (size_t c = chunk.Collection; left > 0; ++c) {
      const ConcreteDefinitionCollection& collection = plan.Data[c];
      const CollectionPlace& place = plan.Places[c];
      const DefinitionTypeInfo& info = *plan.Types[place.Type].Info;
      DefinitionTypeList& list = *plan.Indexes.TypesInOrder[place.Type];
      const bool first = c == chunk.Collection;
      size_t r = first ? chunk.Record : 0;
      const auto end = collection.Data.end();
      for (auto it = first ? chunk.Start : collection.Data.begin(); left > 0 && it != end; ++it, ++r) {
        --left;
        const simdjson::dom::element element = *it;
        simdjson::dom::object object;
        if (element.get_object().get(object))
          throw DefinitionsError(RecordWhere(collection, r, element) + ": expected an object");
        const IWithIdItemDefinition* withId = nullptr;
        try {
          withId = info.ReadRecord(object, context, list, place.FirstInType + r);
        } catch (const defs_reader::ValueError& e) {
          std::string message = RecordWhere(collection, r, element);
          if (!e.Path.empty()) message += ", member '" + e.Path + "'";
          throw DefinitionsError(message + ": " + e.Message);
        }
        if (withId != nullptr) {
          const std::string& id = *withId->GetId();
          const int32_t hash = StringHash(std::string_view(id));
          if (hash == 0) {
            throw DefinitionsError(RecordWhere(collection, r, element) + ": id " + Quoted(id) +
                                   " hashes to 0, the key of the null record");
          }
          const size_t at = place.FirstWithId + r;
          plan.Indexes.IdsInOrder[at] = id;
          plan.Indexes.WithIdInOrder[at] = withId;
          plan.Hashes[at] = hash;
          ++chunk.WithIdRead;
        }
      }
    }
  } catch (...) {
    chunk.Failure = std::current_exception();
  }
}

// Where the record at a place of the by-id order lies in the document, for messages.
struct RecordLocation {
  size_t Collection;
  size_t Record;
};

RecordLocation LocateWithId(const std::vector<CollectionPlace>& places, const std::vector<TypeCount>& types,
                            std::span<const ConcreteDefinitionCollection> data, size_t at) {
  for (size_t c = 0; c < places.size(); ++c) {
    const CollectionPlace& place = places[c];
    if (types[place.Type].Info->HasId && at >= place.FirstWithId && at - place.FirstWithId < data[c].Data.size())
      return {c, at - place.FirstWithId};
  }
  return {0, 0};  // every place of the by-id order lies in some collection
}

// Tells a build's progress: each collection once, in order, one call at a time.
class CollectionProgress {
 public:
  explicit CollectionProgress(const std::function<void(size_t)>& tell) : tell_(tell) {}
  // Tells every collection up to and including last that has not been told.
  void ReachTo(size_t last) {
    if (!tell_) return;
    std::lock_guard lock(mutex_);
    for (; next_ <= last; ++next_) tell_(next_);
  }

 private:
  const std::function<void(size_t)>& tell_;
  std::mutex mutex_;
  size_t next_ = 0;
};

// The store's indexes from the collections of a document.
DefinitionsIndexes BuildIndexes(std::span<const ConcreteDefinitionCollection> data,
                                const DefinitionCatalogue& catalogue, const DefinitionsBuildOptions& options = {}) {
  // Resolve every collection first, and count the records of single-record classes over the
  // whole document: Get<T>() and every consumer of the class must see the same one record.
  // Each class is looked up once, not once per collection: a document may repeat a class in
  // thousands of collections. The counts size every list and the by-id order once, and give
  // each collection's records their places in them.
  std::vector<TypeCount> types;  // in the order of first appearance
  std::unordered_map<std::string_view, size_t> typeByName;
  std::vector<CollectionPlace> places;
  places.reserve(data.size());
  size_t total = 0;
  size_t withIdTotal = 0;
  for (const ConcreteDefinitionCollection& collection : data) {
    // Consecutive collections mostly name the same class.
    size_t t = places.empty() ? 0 : places.back().Type;
    bool seen = t < types.size() && types[t].Info->Name == collection.TypeName;
    if (!seen) {
      const auto [known, added] = typeByName.try_emplace(collection.TypeName, types.size());
      if (added) {
        const DefinitionTypeInfo* info = catalogue.Find(collection.TypeName);
        if (info == nullptr) {
          throw DefinitionsError("definitions document: collection " + std::to_string(collection.Position) +
                                 ": unknown definition type " + Quoted(collection.TypeName, '\''));
        }
        types.push_back({info, 0});
      }
      t = known->second;
      seen = !added;
    }
    if (seen && options.OneCollectionPerType) {
      const auto first = std::find_if(places.begin(), places.end(), [t](const CollectionPlace& p) { return p.Type == t; });
      throw DefinitionsError(CollectionWhere(collection) + ": its record type already has collection " +
                             std::to_string(data[static_cast<size_t>(first - places.begin())].Position));
    }
    const size_t size = collection.Data.size();
    places.push_back({t, types[t].Records, withIdTotal});
    types[t].Records += size;
    total += size;
    if (types[t].Info->HasId) withIdTotal += size;
  }
  for (const TypeCount& type : types) {
    if (type.Info->IsSingle && type.Records != 1) {
      throw DefinitionsError("Def of type " + std::string(type.Info->Name) + " must be only one implementation");
    }
  }

  DefinitionsIndexes indexes;
  indexes.ByHash.Reserve(withIdTotal + 1);
  indexes.IdsInOrder.resize(withIdTotal);
  indexes.WithIdInOrder.resize(withIdTotal);
  std::vector<int32_t> hashes(withIdTotal);
  indexes.TypesInOrder.reserve(types.size());
  indexes.ByType.reserve(types.size());
  for (const TypeCount& type : types) {
    indexes.TypesInOrder.push_back(type.Info->MakeList(type.Records));
    indexes.ByType.emplace(type.Info->Type, indexes.TypesInOrder.back().get());
  }

  // The records are read in small consecutive ranges of the document, on several threads when
  // there are enough of them, each thread into an arena of its own, each record straight into
  // its places. Reading a record touches nothing but its own memory and places, so the store is
  // the one a single reader would make, and the first fault in the document is the one reported.
  std::vector<RecordChunk> chunks;
  chunks.reserve(total / kRecordsPerChunk + data.size() + 1);
  const auto startChunk = [&](size_t collection, size_t record, simdjson::dom::array::iterator start) {
    chunks.emplace_back();
    RecordChunk& chunk = chunks.back();
    chunk.Collection = collection;
    chunk.Record = record;
    chunk.Start = start;
    const CollectionPlace& place = places[collection];
    chunk.FirstWithId = place.FirstWithId + (types[place.Type].Info->HasId ? record : 0);
  };
  for (size_t c = 0; c < data.size(); ++c) {
    const simdjson::dom::array records = data[c].Data;
    const size_t size = records.size();
    if (size == 0) continue;
    if (size <= kRecordsPerChunk) {
      // A small collection goes whole into the range being filled, or starts the next: walking
      // records here would cost a cache miss each.
      if (chunks.empty() || chunks.back().Count + size > kRecordsPerChunk) startChunk(c, 0, records.begin());
      chunks.back().Count += size;
      continue;
    }
    size_t r = 0;
    for (auto it = records.begin(); r < size; ++it, ++r) {
      if (r % kRecordsPerChunk == 0) startChunk(c, r, it);
      ++chunks.back().Count;
    }
  }

  const ReadingPlan plan{data, types, places, indexes, hashes};
  CollectionProgress progress(options.OnCollection);
  // A range's end tells the collections up to where the next range starts: ranges end out of
  // order, so this runs somewhat behind the reading, never ahead of it.
  std::atomic<size_t> chunksRead{0};
  if (!data.empty()) progress.ReachTo(chunks.empty() ? data.size() - 1 : chunks.front().Collection);
  std::atomic<size_t> nextChunk{0};
  std::atomic<size_t> firstFailed{chunks.size()};
  const size_t threadCount = options.Threads != 0 ? options.Threads : ReadingThreads(total);
  const std::function<void(size_t)> readChunks = [&](size_t thread) {
    if (thread >= threadCount) return;
    defs_reader::ReadContext context;
    context.Arena = std::make_shared<defs_reader::RecordArena>();
    context.Arena->Reserve(total / threadCount + kRecordsPerChunk);
    for (size_t k; (k = nextChunk.fetch_add(1, std::memory_order_relaxed)) < chunks.size();) {
      // Ranges after a fault are never looked at.
      if (k > firstFailed.load(std::memory_order_relaxed)) break;
      ReadRecordChunk(chunks[k], context, plan);
      if (chunks[k].Failure) {
        size_t failed = firstFailed.load(std::memory_order_relaxed);
        while (k < failed && !firstFailed.compare_exchange_weak(failed, k, std::memory_order_relaxed)) {
        }
      } else {
        const size_t read = chunksRead.fetch_add(1, std::memory_order_relaxed) + 1;
        if (read < chunks.size()) progress.ReachTo(chunks[read].Collection);
      }
    }
  };
  ReadingPool::Shared().Run(threadCount, readChunks);

  // The by-hash index is filled in one pass once the records are read, not between their
  // reads, where every insert would miss the cache. Before any other fault is reported, the
  // records read before it go in, so a document with several faults still names the first.
  const size_t failed = firstFailed.load(std::memory_order_relaxed);
  const size_t read = failed < chunks.size() ? chunks[failed].FirstWithId + chunks[failed].WithIdRead : withIdTotal;
  for (size_t i = 0; i < read; ++i) {
    const IWithIdItemDefinition* withId = indexes.WithIdInOrder[i];
    const int32_t hash = hashes[i];
    // Equal ids have equal hashes, so one probe finds both faults.
    const IWithIdItemDefinition* earlier = indexes.ByHash.TryAdd(hash, withId);
    if (earlier == nullptr) continue;
    const RecordLocation at = LocateWithId(places, types, data, i);
    const ConcreteDefinitionCollection& collection = data[at.Collection];
    const std::string where = RecordWhere(collection, at.Record, collection.Data.at(at.Record).value_unsafe());
    const std::string& id = *withId->GetId();
    if (*earlier->GetId() != id) {
      throw DefinitionsError(where + ": id " + Quoted(id) + " has the same hash (" + std::to_string(hash) +
                             ") as id " + Quoted(*earlier->GetId()));
    }
    size_t first = 0;
    while (indexes.WithIdInOrder[first] != earlier) ++first;
    const RecordLocation firstAt = LocateWithId(places, types, data, first);
    throw DefinitionsError(where + ": duplicate id " + Quoted(id) + ", already used by collection " +
                           std::to_string(data[firstAt.Collection].Position) + ", record " +
                           std::to_string(firstAt.Record));
  }
  if (failed < chunks.size()) std::rethrow_exception(chunks[failed].Failure);
  if (!data.empty()) progress.ReachTo(data.size() - 1);

  indexes.NullRecord = std::make_shared<NullItemDef>();
  indexes.ByHash.TryAdd(0, indexes.NullRecord.get());
  return indexes;
}

}  // namespace

Definitions::Definitions(std::span<const ConcreteDefinitionCollection> data, const DefinitionCatalogue& catalogue,
                         int32_t version)
    : Definitions(Init(data, catalogue), version) {}

std::vector<ConcreteDefinitionCollection> defs_detail::ParseDocument(std::string_view json, simdjson::dom::parser& parser) {
  // Editors on some systems lead a UTF-8 file with a byte-order mark; it is no part of the JSON.
  constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
  if (json.starts_with(byteOrderMark)) json.remove_prefix(byteOrderMark.size());
  simdjson::dom::element document;
  auto error = parser.parse(json.data(), json.size()).get(document);
  // Malformed UTF-8 becomes U+FFFD, as in every reader of outside text, instead of failing the
  // whole document. The parser checks the UTF-8 as it reads, so only a text it refuses for that
  // is repaired and parsed again: the common, well-formed text is read once.
  std::string repaired;
  if (error == simdjson::UTF8_ERROR) {
    json = utf8::WellFormedView(json, repaired);
    error = parser.parse(json.data(), json.size()).get(document);
  }
  if (error) throw DefinitionsError(DescribeDocumentError(json, error));
  return ReadDefinitionCollections(document);
}

Definitions Definitions::FromDocument(std::string_view json, const DefinitionCatalogue& catalogue, int32_t version) {
  return FromDocument(json, catalogue, version, 0);
}

Definitions Definitions::FromDocument(std::string_view json, const DefinitionCatalogue& catalogue, int32_t version,
                                      std::size_t threads) {
  // A document this large mostly has records enough for several threads: their helpers are woken
  // now, to be at hand when parsing ends.
  constexpr size_t kBytesToWake = 256 * 1024;
  struct Waking {
    Waking(size_t json, size_t threads) {
      if (json < kBytesToWake || threads == 1) return;
      const size_t most = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), kMostReadingThreads);
      const size_t wanted = threads != 0 ? threads : most;
      woke = wanted > 1 && ReadingPool::Shared().Wake(wanted - 1);
    }
    ~Waking() {
      if (woke) ReadingPool::Shared().Settle();
    }
    Waking(const Waking&) = delete;
    Waking& operator=(const Waking&) = delete;
    bool woke = false;
  } waking(json.size(), threads);
  simdjson::dom::parser parser;
  const std::vector<ConcreteDefinitionCollection> collections = defs_detail::ParseDocument(json, parser);
  DefinitionsBuildOptions options;
  options.Threads = threads;
  return Definitions(BuildIndexes(collections, catalogue, options), version);
}

std::shared_ptr<const DefinitionsDocument> DefinitionsDocument::Parse(std::string_view text) {
  std::shared_ptr<DefinitionsDocument> document(new DefinitionsDocument());
  document->collections_ = defs_detail::ParseDocument(text, document->parser_);
  document->bytes_ = text.size();
  return document;
}

DefinitionsIndexes BuildDefinitionsIndexes(std::span<const ConcreteDefinitionCollection> data,
                                           const DefinitionCatalogue& catalogue, const DefinitionsBuildOptions& options) {
  return BuildIndexes(data, catalogue, options);
}

DefinitionsIndexes Definitions::Init(std::span<const ConcreteDefinitionCollection> data,
                                     const DefinitionCatalogue& catalogue) {
  return BuildIndexes(data, catalogue);
}

void IdHashTable::Reserve(size_t count) {
  // At most two thirds full: short probe runs with half the memory of a half-full table.
  size_t capacity = 16;
  unsigned bits = 4;
  while (capacity * 2 < count * 3) {
    capacity *= 2;
    ++bits;
  }
  if (capacity <= slots_.size()) return;
  slots_.assign(capacity, Slot{});
  shift_ = 32 - bits;
  entries_.reserve(count);
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    size_t s = SlotOf(entries_[i].first);
    while (slots_[s].Index != 0) s = (s + 1) & (slots_.size() - 1);
    slots_[s] = {entries_[i].first, i + 1};
  }
}

const IWithIdItemDefinition* IdHashTable::TryAdd(int32_t hash, const IWithIdItemDefinition* record) {
  if ((entries_.size() + 1) * 3 > slots_.size() * 2) Reserve((entries_.size() + 1) * 2);
  for (size_t i = SlotOf(hash);; i = (i + 1) & (slots_.size() - 1)) {
    Slot& slot = slots_[i];
    if (slot.Index == 0) {
      entries_.emplace_back(hash, record);
      slot = {hash, static_cast<uint32_t>(entries_.size())};
      return nullptr;
    }
    if (slot.Hash == hash) return entries_[slot.Index - 1].second;
  }
}

const IWithIdItemDefinition* IdHashTable::Find(int32_t hash) const noexcept {
  if (slots_.empty()) return nullptr;
  for (size_t i = SlotOf(hash);; i = (i + 1) & (slots_.size() - 1)) {
    const Slot& slot = slots_[i];
    if (slot.Index == 0) return nullptr;
    if (slot.Hash == hash) return entries_[slot.Index - 1].second;
  }
}

const IWithIdItemDefinition& Definitions::FindById(std::string_view id) const {
  const IWithIdItemDefinition* found = TryFindById(id);
  if (found == nullptr) throw DefinitionNotFoundError("no definition has the id " + Quoted(id));
  return *found;
}

const IWithIdItemDefinition& Definitions::FindByHash(int32_t hash) const {
  const IWithIdItemDefinition* found = TryFindByHash(hash);
  if (found == nullptr) throw DefinitionNotFoundError("no definition has an id with the hash " + std::to_string(hash));
  return *found;
}

const IWithIdItemDefinition* Definitions::TryFindById(std::string_view id) const noexcept {
  // A malformed text hashes like its well-formed form, but the comparison below still tells
  // the two apart: it names no stored id.
  const IWithIdItemDefinition* found = indexes_.ByHash.Find(StringHash(id));
  if (found == nullptr) return nullptr;
  const std::string* stored = found->GetId();  // nullptr for the null record
  return stored != nullptr && *stored == id ? found : nullptr;
}

const IWithIdItemDefinition* Definitions::TryFindByHash(int32_t hash) const noexcept {
  return indexes_.ByHash.Find(hash);
}

const DefinitionTypeList& Definitions::FindType(const std::type_info& type, std::string_view name) const {
  const auto it = indexes_.ByType.find(std::type_index(type));
  if (it == indexes_.ByType.end()) {
    throw DefinitionNotFoundError("no definitions of type " + std::string(name));
  }
  return *it->second;
}

bool Definitions::TryGetStringFromHash(int32_t strHash, std::optional<std::string_view>& res) const {
  res.reset();
  const IWithIdItemDefinition* found = TryFindByHash(strHash);
  if (found == nullptr) return false;
  if (const std::string* id = found->GetId()) res = std::string_view(*id);
  return true;
}

std::vector<std::string_view> Definitions::GetAllGameItemDefNames() const {
  std::vector<std::string_view> names;
  for (size_t i = 0; i < indexes_.WithIdInOrder.size(); ++i) {
    if (dynamic_cast<const GameItemDef*>(indexes_.WithIdInOrder[i]) != nullptr) names.push_back(indexes_.IdsInOrder[i]);
  }
  return names;
}

std::vector<std::shared_ptr<const IDefinition>> Definitions::GetAll() const {
  size_t count = 0;
  for (const auto& list : indexes_.TypesInOrder) count += list->Records.size();
  std::vector<std::shared_ptr<const IDefinition>> all;
  all.reserve(count);
  for (const auto& list : indexes_.TypesInOrder) all.insert(all.end(), list->Records.begin(), list->Records.end());
  return all;
}

const DefinitionTypeList* Definitions::TryFindTypeList(std::type_index type) const noexcept {
  const auto it = indexes_.ByType.find(type);
  return it == indexes_.ByType.end() ? nullptr : it->second;
}

std::vector<std::pair<std::string_view, size_t>> Definitions::CountsByType() const {
  std::vector<std::pair<std::string_view, size_t>> counts;
  for (const auto& list : indexes_.TypesInOrder) counts.emplace_back(list->TypeName, list->Records.size());
  return counts;
}

}  // namespace cairn
