#pragma once
// The comparer kinds: how a value of each shape hashes and compares deeply.
//
// The comparer of a type is chosen when the code is built, from the record declarations, in
// the order the original's resolvers try: a Dictionary gets the dictionary comparer, a list
// (List, Bytes) the list comparer, a sorted map the collection comparer over its key/value
// pairs, a union value the polymorphism comparer, and everything else the object comparer
// (records, ids, time stamps, key/value pairs). Nothing is built or cached at run time.
//
// Wherever a value is a part of another (a record member, a list item, a dictionary key or
// value), a primitive (text, number, boolean, enumeration) contributes its primitive hash and
// anything else the hash its comparer gives, absent values included: each kind defines the hash
// of an absent value itself (the object comparer from its type's name, lists, maps and
// dictionaries NullHash, texts 0).
//
// Types that reach themselves through their members (a record holding Nullable<List<Self>>)
// need nothing special: the comparers are functions over the value, so they recurse as deep
// as the value does and no further.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "core/containers/dictionary.h"
#include "core/hashing/comparer_not_found_error.h"
#include "core/hashing/comparer_options.h"
#include "core/hashing/comparers/hashes.h"
#include "core/hashing/comparers/pair_buffer.h"
#include "core/hashing/primitive_hash_code_provider.h"
#include "core/hashing/string_hash.h"
#include "core/records/poly.h"
#include "core/records/record.h"
#include "core/records/type_name.h"
#include "core/records/value_types.h"

namespace cairn::comparers {

template <class T>
struct ObjectEqualityComparer;
template <class Base>
struct PolymorphismEqualityComparer;
template <class TList, class TItem>
struct ListEqualityComparer;
template <class TCollection, class TItem>
struct CollectionEqualityComparer;
template <class TDictionary, class TKey, class TValue>
struct DictionaryEqualityComparer;
template <class V>
struct NullableEqualityComparer;

// Which comparer kind a type gets.
template <class T>
struct SelectComparer {
  using type = ObjectEqualityComparer<T>;
};
template <class K, class V>
struct SelectComparer<Dictionary<K, V>> {
  using type = DictionaryEqualityComparer<Dictionary<K, V>, K, V>;
};
template <class T, class A>
struct SelectComparer<std::vector<T, A>> {
  using type = ListEqualityComparer<std::vector<T, A>, T>;
};
template <class K, class V, class C, class A>
struct SelectComparer<std::map<K, V, C, A>> {
  using type = CollectionEqualityComparer<std::map<K, V, C, A>, KeyValuePair<K, V>>;
};
template <class B>
struct SelectComparer<Poly<B>> {
  using type = PolymorphismEqualityComparer<B>;
};
// Nullable of a reference shape is that type's own absent value; Nullable of a value shape is
// the original's System.Nullable<T>, an object of its own.
template <class V>
struct SelectComparer<std::optional<V>> {
  using type = std::conditional_t<IsReferenceShape<V>(), NullableEqualityComparer<V>,
                                  ObjectEqualityComparer<std::optional<V>>>;
};

// The comparer of T: static NullHash(options), GetHashCode(options, value), Equals(x, y).
template <class T>
using ComparerOf = typename SelectComparer<T>::type;

// A value in its place as part of another: primitives take their primitive hash and plain
// equality, everything else goes to the comparer of its declared type. (The original has one
// such comparer for class owners and one for value owners; here both read in place.)
template <class TProperty>
struct PropertyEqualityComparer {
  static constexpr bool Primitive = PrimitiveHashCodeProvider::IsPrimitive<TProperty>();

  static uint32_t GetHashCode(const ComparerOptions& options, const TProperty& value) {
    if constexpr (Primitive) {
      return PrimitiveHashCodeProvider::Generic<TProperty>::GetInvariantHashCode(value);
    } else {
      return ComparerOf<TProperty>::GetHashCode(options, value);
    }
  }
  static bool Equals(const TProperty& x, const TProperty& y) {
    if constexpr (Primitive) {
      return PrimitiveHashCodeProvider::DefaultEquals(x, y);
    } else {
      return ComparerOf<TProperty>::Equals(x, y);
    }
  }
};

namespace comparers_detail {

template <class T>
struct NamedStartHash {
  static uint32_t Get() {
    static const uint32_t hash = static_cast<uint32_t>(StringHash(TypeName<T>()));
    return hash;
  }
};

template <class T>
constexpr uint32_t RecordStartHash() {
  return static_cast<uint32_t>(StringHash(RecordInfo<T>::Name));
}

}  // namespace comparers_detail

// Key then Value, folded from the pair type's name. Also the item of a sorted map.
template <class K, class V>
struct KeyValuePairComparer {
  static uint32_t GetHashCode(const ComparerOptions& options, const K& key, const V& value) {
    uint32_t h = comparers_detail::NamedStartHash<KeyValuePair<K, V>>::Get();
    h = options.CombineHash(h, PropertyEqualityComparer<K>::GetHashCode(options, key));
    return options.CombineHash(h, PropertyEqualityComparer<V>::GetHashCode(options, value));
  }
  static bool Equals(const K& xKey, const V& xValue, const K& yKey, const V& yValue) {
    return PropertyEqualityComparer<K>::Equals(xKey, yKey) && PropertyEqualityComparer<V>::Equals(xValue, yValue);
  }
};

// Records, ids, time stamps and key/value pairs: the string hash of the type's full name,
// then each keyed member folded in hash order (the record's own members, then its base's);
// a member present only while it holds a value (CairnPresentOnlyFrom) is folded when it does.
// A value held by a plain member is always of exactly its declared type; absence and runtime
// types are the business of Nullable and Poly.
template <class T>
struct ObjectEqualityComparer {
  static uint32_t StartHashOf() {
    if constexpr (Record<T>) {
      static constexpr uint32_t hash = comparers_detail::RecordStartHash<T>();
      return hash;
    } else {
      return comparers_detail::NamedStartHash<T>::Get();
    }
  }

  static uint32_t NullHash(const ComparerOptions& options) { return StartHashOf() * options.HashFactor; }

  static uint32_t GetHashCode(const ComparerOptions& options, const T& value) {
    if constexpr (Record<T>) {
      uint32_t h = StartHashOf();
      [&]<size_t... I>(std::index_sequence<I...>) {
        ((h = Taken[I] && FieldPresent(std::get<I>(RecordInfo<T>::Fields), value)
                  ? options.CombineHash(h, FieldHash(options, std::get<I>(RecordInfo<T>::Fields), value))
                  : h),
         ...);
      }(std::make_index_sequence<RecordInfo<T>::FieldCount>{});
      return h;
    } else if constexpr (IsKeyValuePair<T>) {
      return KeyValuePairComparer<decltype(T::Key), decltype(T::Value)>::GetHashCode(options, value.Key, value.Value);
    } else {
      // System.Nullable<T> and the primitives themselves have no keyed members: the name alone.
      Check();
      return StartHashOf();
    }
  }

  static bool Equals(const T& x, const T& y) {
    if constexpr (Record<T>) {
      return [&]<size_t... I>(std::index_sequence<I...>) {
        return ((!Taken[I] || FieldEquals(std::get<I>(RecordInfo<T>::Fields), x, y)) && ...);
      }(std::make_index_sequence<RecordInfo<T>::FieldCount>{});
    } else if constexpr (IsKeyValuePair<T>) {
      return KeyValuePairComparer<decltype(T::Key), decltype(T::Value)>::Equals(x.Key, x.Value, y.Key, y.Value);
    } else if constexpr (IsNullable<T>) {
      // Compared by content, although the hash ignores it.
      if (!x || !y) return !x && !y;
      return PropertyEqualityComparer<typename T::value_type>::Equals(*x, *y);
    } else {
      Check();
      return PrimitiveHashCodeProvider::DefaultEquals(x, y);
    }
  }

 private:
  // A member that a derived record redeclares under its base's name takes part once, at the
  // derived record's place.
  static constexpr auto Taken = [] {
    if constexpr (Record<T>) {
      constexpr size_t n = RecordInfo<T>::FieldCount;
      std::array<bool, n> taken{};
      const std::array<std::string_view, n> names = []<size_t... I>(std::index_sequence<I...>) {
        return std::array<std::string_view, n>{std::get<I>(RecordInfo<T>::Fields).Name...};
      }(std::make_index_sequence<n>{});
      for (size_t i = 0; i < n; ++i) {
        taken[i] = true;
        for (size_t j = 0; j < i; ++j) taken[i] = taken[i] && names[j] != names[i];
      }
      return taken;
    } else {
      return std::array<bool, 0>{};
    }
  }();

  template <class F>
  static uint32_t FieldHash(const ComparerOptions& options, const F& field, const T& value) {
    return PropertyEqualityComparer<typename F::MemberType>::GetHashCode(options, field.Get(value));
  }

  static constexpr void Check() {
    static_assert(IsNullable<T> || PrimitiveHashCodeProvider::IsPrimitive<T>(),
                  "no deep comparer for this type: declare it with CAIRN_RECORD, or hold it in a List, "
                  "SortedMap, Dictionary, Nullable or Poly");
  }

  template <class F>
  static bool FieldEquals(const F& field, const T& x, const T& y) {
    return PropertyEqualityComparer<typename F::MemberType>::Equals(field.Get(x), field.Get(y));
  }
};

// A Nullable holding a reference shape (a class record, text, list, map or dictionary): absent
// is that type's own absent value.
template <class V>
struct NullableEqualityComparer {
  static uint32_t NullHash(const ComparerOptions& options) { return ComparerOf<V>::NullHash(options); }
  static uint32_t GetHashCode(const ComparerOptions& options, const std::optional<V>& value) {
    return value ? ComparerOf<V>::GetHashCode(options, *value) : ComparerOf<V>::NullHash(options);
  }
  static bool Equals(const std::optional<V>& x, const std::optional<V>& y) {
    if (!x || !y) return !x && !y;
    return ComparerOf<V>::Equals(*x, *y);
  }
};

// A union value is hashed and compared as its runtime type: Base itself, or one of the union's
// declared cases. An absent value hashes from Base's name.
template <class Base>
struct PolymorphismEqualityComparer {
  static uint32_t NullHash(const ComparerOptions& options) { return ObjectEqualityComparer<Base>::NullHash(options); }

  static uint32_t GetHashCode(const ComparerOptions& options, const Poly<Base>& value) {
    if (!value) return NullHash(options);
    const Base& v = *value;
    if (typeid(v) == typeid(Base)) return ObjectEqualityComparer<Base>::GetHashCode(options, v);
    uint32_t h = 0;
    const bool found = VisitUnionCase<Base>(v, [&](auto, const auto& concrete) {
      h = ComparerOf<std::decay_t<decltype(concrete)>>::GetHashCode(options, concrete);
    });
    if (!found) throw ComparerNotFoundError(typeid(v));
    return h;
  }

  static bool Equals(const Poly<Base>& x, const Poly<Base>& y) {
    if (!x || !y) return !x && !y;
    const Base& a = *x;
    const Base& b = *y;
    if (typeid(a) != typeid(b)) return false;
    if (typeid(a) == typeid(Base)) return ObjectEqualityComparer<Base>::Equals(a, b);
    bool equal = false;
    const bool found = VisitUnionCase<Base>(a, [&](auto, const auto& concrete) {
      using C = std::decay_t<decltype(concrete)>;
      equal = ComparerOf<C>::Equals(concrete, static_cast<const C&>(b));
    });
    if (!found) throw ComparerNotFoundError(typeid(a));
    return equal;
  }
};

// Items folded in index order from StartHash; positional equality.
template <class TList, class TItem>
struct ListEqualityComparer {
  static uint32_t NullHash(const ComparerOptions& options) { return options.NullHash(); }

  static uint32_t GetHashCode(const ComparerOptions& options, const TList& value) {
    uint32_t h = options.StartHash;
    for (const TItem& item : value) h = options.CombineHash(h, PropertyEqualityComparer<TItem>::GetHashCode(options, item));
    return h;
  }

  static bool Equals(const TList& x, const TList& y) {
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i) {
      if (!PropertyEqualityComparer<TItem>::Equals(x[i], y[i])) return false;
    }
    return true;
  }
};

// A sorted map, as the sequence of its key/value pairs in key order.
template <class TCollection, class TItem>
struct CollectionEqualityComparer {
  using K = typename TCollection::key_type;
  using V = typename TCollection::mapped_type;
  static_assert(std::is_same_v<TItem, KeyValuePair<K, V>>);

  static uint32_t NullHash(const ComparerOptions& options) { return options.NullHash(); }

  static uint32_t GetHashCode(const ComparerOptions& options, const TCollection& value) {
    uint32_t h = options.StartHash;
    for (const auto& [key, mapped] : value) {
      h = options.CombineHash(h, KeyValuePairComparer<K, V>::GetHashCode(options, key, mapped));
    }
    return h;
  }

  // Both walked in step.
  static bool Equals(const TCollection& x, const TCollection& y) {
    if (x.size() != y.size()) return false;
    for (auto a = x.begin(), b = y.begin(); a != x.end(); ++a, ++b) {
      if (!KeyValuePairComparer<K, V>::Equals(a->first, a->second, b->first, b->second)) return false;
    }
    return true;
  }
};

// Order-independent: each entry gives a (key hash, value hash) pair, the pairs are sorted and
// folded from StartHash with the fixed pair multiplier. Equal when both hold the same keys
// with deeply equal values, whatever the order of their entries.
template <class TDictionary, class TKey, class TValue>
struct DictionaryEqualityComparer {
  static uint32_t NullHash(const ComparerOptions& options) { return options.NullHash(); }

  static uint32_t GetHashCode(const ComparerOptions& options, const TDictionary& value) {
    uint32_t h = options.StartHash;
    const size_t count = value.size();
    if (count == 0) return h;
    PairBufferScope pairs(count);
    size_t i = 0;
    for (const auto& entry : value) {
      const auto key = static_cast<int32_t>(PropertyEqualityComparer<TKey>::GetHashCode(options, entry.Key));
      const auto mapped = static_cast<int32_t>(PropertyEqualityComparer<TValue>::GetHashCode(options, entry.Value));
      pairs[i++] = Hashes{key, mapped};
    }
    const auto sorted = pairs.Pairs();
    QuickSort(sorted);
    for (const Hashes& pair : sorted) h = options.CombineHash(h, pair.GetHashCode());
    return h;
  }

  static bool Equals(const TDictionary& x, const TDictionary& y) {
    if (x.size() != y.size()) return false;
    for (const auto& entry : x) {
      const TValue* other = y.Find(entry.Key);
      if (other == nullptr || !PropertyEqualityComparer<TValue>::Equals(entry.Value, *other)) return false;
    }
    return true;
  }
};

}  // namespace cairn::comparers
