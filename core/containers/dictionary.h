#pragma once
// Dictionary<K, V>: the project's one hash map, enumerating in the original's order.
//
// Logic that walks a dictionary must take the same path on every device and on the server, so
// the order of a walk is part of the game's behaviour. It is the original platform's: entries
// live in one array in the order they were added; a removed entry leaves a free slot, and the
// next insertion takes the most recently freed slot first; a walk visits the array in order,
// skipping free slots. Clear empties the array and forgets the free slots. Growing the hash
// index never changes the order, and replacing the value of a present key keeps its place.
//
//   Dictionary<int32_t, std::string> d;
//   d.Add(1, "a");                        // throws DuplicateKeyError if 1 is present
//   d.TryAdd(2, "b");                     // false (and no change) if 2 is present
//   d[3] = "c";                           // inserts a default value first when 3 is absent
//   if (const std::string* v = d.Find(2)) ...
//   for (const auto& [key, value] : d) ...  // or e.Key and e.Value of each entry e
//
// Lookups go through a hash index over the entries (std::hash of the key; a record key without
// one, such as a time stamp, hashes its Value), so they cost O(1). The key's hash code never
// leaves the process and never enters a state hash.
//
// Iterators and references stay valid across Remove and value assignment; an insertion may move
// the entries and invalidates them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace cairn {

// Raised by Add for a key that is already present.
class DuplicateKeyError : public std::invalid_argument {
 public:
  DuplicateKeyError() : std::invalid_argument("An item with the same key has already been added.") {}
};

// Raised by At for a key that is not present.
class KeyNotFoundError : public std::out_of_range {
 public:
  KeyNotFoundError() : std::out_of_range("The given key was not present in the dictionary.") {}
  explicit KeyNotFoundError(const std::string& message) : std::out_of_range(message) {}
};

namespace dictionary_detail {

template <class K>
size_t KeyHash(const K& key) {
  if constexpr (requires { std::hash<K>{}(key); }) {
    return std::hash<K>{}(key);
  } else if constexpr (requires { key.Value; }) {
    return std::hash<std::decay_t<decltype(key.Value)>>{}(key.Value);
  } else {
    static_assert(sizeof(K) == 0, "Dictionary key type needs std::hash or a Value member");
    return 0;
  }
}

template <class K>
bool KeyEquals(const K& a, const K& b) {
  if constexpr (requires { a == b; }) {
    return a == b;
  } else {
    return a.Value == b.Value;
  }
}

// Spreads the key hash over the high bits so the power-of-two index stays balanced even for
// identity hashes of ids that share low bits.
inline size_t BucketOf(size_t hash, int shift) {
  return static_cast<size_t>((static_cast<uint64_t>(hash) * 0x9E3779B97F4A7C15ull) >> shift);
}

}  // namespace dictionary_detail

// What a walk of a dictionary yields: the key (never writable) and the value of one entry.
template <class K, class VRef>
struct DictionaryEntry {
  const K& Key;
  VRef& Value;
};

template <class K, class V>
class Dictionary {
 public:
  using Entry = DictionaryEntry<K, V>;
  using ConstEntry = DictionaryEntry<K, const V>;
  using key_type = K;
  using mapped_type = V;
  using value_type = Entry;
  using size_type = size_t;

 private:
  struct Slot {
    std::optional<std::pair<K, V>> entry;  // empty for a free slot
    int32_t next = -1;                     // next slot of the same bucket chain, or of the free list
    size_t hash = 0;
  };

  template <bool Const>
  class Iterator {
    using Slots = std::conditional_t<Const, const std::vector<Slot>, std::vector<Slot>>;
    using Ref = std::conditional_t<Const, ConstEntry, Entry>;

   public:
    using iterator_concept = std::forward_iterator_tag;
    using iterator_category = std::input_iterator_tag;
    using value_type = Ref;
    using reference = Ref;
    using difference_type = std::ptrdiff_t;
    struct pointer {
      Ref ref;
      const Ref* operator->() const { return &ref; }
    };

    Iterator() = default;
    Iterator(Slots* slots, size_t index) : slots_(slots), index_(index) { Skip(); }
    operator Iterator<true>() const
      requires(!Const)
    {
      return Iterator<true>(slots_, index_);
    }

    reference operator*() const {
      auto& e = *(*slots_)[index_].entry;
      return Ref{e.first, e.second};
    }
    pointer operator->() const { return pointer{**this}; }
    Iterator& operator++() {
      ++index_;
      Skip();
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++*this;
      return old;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }

   private:
    friend class Dictionary;
    void Skip() {
      while (index_ < slots_->size() && !(*slots_)[index_].entry) ++index_;
    }
    Slots* slots_ = nullptr;
    size_t index_ = 0;
  };

 public:
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  Dictionary() = default;
  Dictionary(std::initializer_list<std::pair<K, V>> entries) {
    for (const auto& e : entries) Add(e.first, e.second);
  }

  int32_t Count() const { return static_cast<int32_t>(slots_.size() - freeCount_); }
  size_t size() const { return slots_.size() - freeCount_; }
  bool Empty() const { return size() == 0; }

  // Adds key with value; false, and no change, when the key is present.
  bool TryAdd(K key, V value) { return Insert(std::move(key), std::move(value), false).second; }

  // Adds key with value; throws DuplicateKeyError when the key is present.
  void Add(K key, V value) {
    if (!Insert(std::move(key), std::move(value), false).second) throw DuplicateKeyError();
  }

  // Sets the value of key: in place when present, else as a new entry.
  void Set(K key, V value) { Insert(std::move(key), std::move(value), true); }

  // The value of key, inserting a default-constructed value first when the key is absent.
  V& operator[](const K& key) {
    if (V* v = Find(key)) return *v;
    return *Insert(K(key), V{}, false).first;
  }

  // The value of key; throws KeyNotFoundError when the key is absent.
  V& At(const K& key) {
    if (V* v = Find(key)) return *v;
    throw KeyNotFoundError();
  }
  const V& At(const K& key) const {
    if (const V* v = Find(key)) return *v;
    throw KeyNotFoundError();
  }

  V* Find(const K& key) {
    const int32_t i = IndexOf(key);
    return i < 0 ? nullptr : &slots_[i].entry->second;
  }
  const V* Find(const K& key) const {
    const int32_t i = IndexOf(key);
    return i < 0 ? nullptr : &slots_[i].entry->second;
  }

  bool TryGetValue(const K& key, V& value) const {
    const V* v = Find(key);
    if (v == nullptr) return false;
    value = *v;
    return true;
  }

  bool ContainsKey(const K& key) const { return IndexOf(key) >= 0; }

  // Removes key's entry; false when the key is absent. Its slot is the next one reused.
  bool Remove(const K& key) {
    if (buckets_.empty()) return false;
    const size_t hash = dictionary_detail::KeyHash(key);
    int32_t* link = &buckets_[dictionary_detail::BucketOf(hash, shift_)];
    while (*link >= 0) {
      Slot& slot = slots_[*link];
      if (slot.hash == hash && dictionary_detail::KeyEquals(slot.entry->first, key)) {
        const int32_t index = *link;
        *link = slot.next;
        slot.entry.reset();
        slot.next = freeList_;
        freeList_ = index;
        ++freeCount_;
        return true;
      }
      link = &slot.next;
    }
    return false;
  }

  // Closes the free slots that removed entries left, keeping the order of the others: the
  // dictionary becomes the one a walk of it adds entry by entry (as a reader builds it), and
  // the next insertion goes at the end. Invalidates iterators and references.
  void Compact() {
    if (freeCount_ == 0) return;
    std::vector<Slot> live;
    live.reserve(slots_.size() - freeCount_);
    for (Slot& slot : slots_) {
      if (slot.entry) live.push_back(std::move(slot));
    }
    slots_ = std::move(live);
    std::fill(buckets_.begin(), buckets_.end(), -1);
    for (size_t i = 0; i < slots_.size(); ++i) {
      int32_t& head = buckets_[dictionary_detail::BucketOf(slots_[i].hash, shift_)];
      slots_[i].next = head;
      head = static_cast<int32_t>(i);
    }
    freeList_ = -1;
    freeCount_ = 0;
  }

  // Room for count entries in all, made at once: a reader that knows how many entries come
  // sizes the index once instead of doubling it as they arrive. The walk order is unchanged.
  void Reserve(size_t count) {
    if (count * 4 > buckets_.size() * 3) Rebucket(count);
    else if (slots_.capacity() < count) slots_.reserve(count);
  }

  void Clear() {
    slots_.clear();
    buckets_.clear();
    shift_ = 64;
    freeList_ = -1;
    freeCount_ = 0;
  }

  iterator begin() { return iterator(&slots_, 0); }
  iterator end() { return iterator(&slots_, slots_.size()); }
  const_iterator begin() const { return const_iterator(&slots_, 0); }
  const_iterator end() const { return const_iterator(&slots_, slots_.size()); }

  // Same keys with equal values, whatever the order of the entries.
  friend bool operator==(const Dictionary& a, const Dictionary& b)
    requires requires(const V& v) { v == v; }
  {
    if (a.size() != b.size()) return false;
    for (const auto& e : a) {
      const V* other = b.Find(e.Key);
      if (other == nullptr || !(e.Value == *other)) return false;
    }
    return true;
  }

 private:
  int32_t IndexOf(const K& key) const {
    if (buckets_.empty()) return -1;
    const size_t hash = dictionary_detail::KeyHash(key);
    for (int32_t i = buckets_[dictionary_detail::BucketOf(hash, shift_)]; i >= 0; i = slots_[i].next) {
      if (slots_[i].hash == hash && dictionary_detail::KeyEquals(slots_[i].entry->first, key)) return i;
    }
    return -1;
  }

  // Makes room for one more entry before anything changes, so a failed allocation leaves the
  // dictionary as it was.
  void Reserve() {
    if (freeList_ >= 0) return;
    const size_t needed = slots_.size() + 1;
    if (needed * 4 > buckets_.size() * 3) {
      Rebucket(needed);
    } else if (slots_.size() == slots_.capacity()) {
      slots_.reserve(slots_.capacity() * 2);
    }
  }

  // A hash index for at least `needed` entries, and room for as many: the index doubles from
  // what it was (8 at first) until they fit.
  void Rebucket(size_t needed) {
    size_t count = buckets_.empty() ? 8 : buckets_.size() * 2;
    while (needed * 4 > count * 3) count *= 2;
    std::vector<int32_t> buckets(count, -1);
    slots_.reserve(count);
    int shift = 64;
    for (size_t c = count; c > 1; c >>= 1) --shift;
    for (size_t i = 0; i < slots_.size(); ++i) {  // free slots stay on the free list untouched
      if (!slots_[i].entry) continue;
      int32_t& head = buckets[dictionary_detail::BucketOf(slots_[i].hash, shift)];
      slots_[i].next = head;
      head = static_cast<int32_t>(i);
    }
    buckets_ = std::move(buckets);
    shift_ = shift;
  }

  std::pair<V*, bool> Insert(K&& key, V&& value, bool overwrite) {
    if (const int32_t i = IndexOf(key); i >= 0) {
      if (overwrite) slots_[i].entry->second = std::move(value);
      return {&slots_[i].entry->second, false};
    }
    Reserve();
    const size_t hash = dictionary_detail::KeyHash(key);
    int32_t index;
    if (freeList_ >= 0) {
      index = freeList_;
      Slot& slot = slots_[index];
      slot.entry.emplace(std::move(key), std::move(value));
      freeList_ = slot.next;
      --freeCount_;
    } else {
      index = static_cast<int32_t>(slots_.size());
      slots_.push_back(Slot{std::optional<std::pair<K, V>>(std::in_place, std::move(key), std::move(value)), -1, 0});
    }
    Slot& slot = slots_[index];
    slot.hash = hash;
    int32_t& head = buckets_[dictionary_detail::BucketOf(hash, shift_)];
    slot.next = head;
    head = index;
    return {&slot.entry->second, true};
  }

  std::vector<Slot> slots_;
  std::vector<int32_t> buckets_;
  int shift_ = 64;  // 64 - log2(bucket count)
  int32_t freeList_ = -1;
  size_t freeCount_ = 0;
};

}  // namespace cairn
