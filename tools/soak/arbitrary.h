#pragma once
// Random values of any command parameter type, made from the type alone: numbers, texts, enums,
// lists, maps, ids, unions and every declared record (through its field list). Most values are
// ones a player could send (a definition's id, a small count, a declared enum value); a few are
// not (an unknown id, a negative or huge number, an undeclared enum value), so that refusals are
// played as well as successes. An id that names its class (a hashed id's linked definition) is
// mostly the id of a record of that class.

#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/hash_helper.h"
#include "core/records/enum.h"
#include "core/records/poly.h"
#include "core/records/record.h"
#include "core/records/value_types.h"

namespace cairn::soak {

// What the values are drawn from: the seeded generator and the ids of the definitions.
class ArgumentSource {
 public:
  ArgumentSource(uint64_t seed, const IDefinitions& defs) : random_(seed), defs_(&defs) {
    for (std::string_view id : defs.GetAllWithIdItemsNames()) ids_.emplace_back(id);
    if (ids_.empty()) ids_.push_back("");
  }

  std::mt19937_64& Random() noexcept { return random_; }
  // True with the given chance.
  bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p; }
  // A whole number in [low, high].
  int64_t Between(int64_t low, int64_t high) { return std::uniform_int_distribution<int64_t>(low, high)(random_); }

  // Mostly a definition's id; now and then an empty or an unknown one.
  std::string Text() {
    if (Chance(0.9)) return ids_[static_cast<size_t>(Between(0, static_cast<int64_t>(ids_.size()) - 1))];
    return Chance(0.5) ? std::string() : std::string("no_such_id");
  }

  // One of values, or none when there are none.
  template <class V>
  const V* OneOf(const std::vector<V>& values) {
    if (values.empty()) return nullptr;
    return &values[static_cast<size_t>(Between(0, static_cast<int64_t>(values.size()) - 1))];
  }

  // The ids of the definitions of class C (or of a class derived from it), in the definitions'
  // order.
  template <class C>
  const std::vector<std::string>& IdsOf() {
    auto [it, added] = idsByClass_.try_emplace(std::type_index(typeid(C)));
    if (added) {
      for (const std::string& id : ids_) {
        const C* record = nullptr;
        if (defs_->TryGetValue<C>(id, record) && record != nullptr) it->second.push_back(id);
      }
    }
    return it->second;
  }

  // Mostly a small count or index; then a definition id's hash; rarely an edge value.
  template <class I>
  I Integer() {
    if constexpr (std::is_same_v<I, bool>) {
      return Chance(0.5);
    } else {
      const double roll = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
      if (roll < 0.7) return static_cast<I>(Between(0, 5));
      if (roll < 0.85 && sizeof(I) >= 4) return static_cast<I>(HashHelper::ComputeHash(Text()));
      if (roll < 0.92) return static_cast<I>(Between(6, 200));
      constexpr I kEdges[] = {std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), static_cast<I>(-1)};
      return kEdges[Between(0, 2)];
    }
  }

  template <class F>
  F Real() {
    if (Chance(0.9)) return static_cast<F>(std::uniform_real_distribution<double>(0.0, 10.0)(random_));
    return static_cast<F>(Chance(0.5) ? -1.0 : 1e9);
  }

  // How many elements a list gets: lists inside lists stay short.
  size_t Length(int depth) { return static_cast<size_t>(Between(0, depth > 1 ? 1 : 3)); }

 private:
  std::mt19937_64 random_;
  const IDefinitions* defs_;
  std::vector<std::string> ids_;
  std::unordered_map<std::type_index, std::vector<std::string>> idsByClass_;
};

template <class T>
T Arbitrary(ArgumentSource& source, int depth = 0);

namespace arbitrary_detail {

template <class T>
struct IsDictionary : std::false_type {};
template <class K, class V>
struct IsDictionary<Dictionary<K, V>> : std::true_type {};

template <class T>
struct IsSortedMap : std::false_type {};
template <class K, class V>
struct IsSortedMap<std::map<K, V>> : std::true_type {};

template <class T>
struct IsTuple : std::false_type {};
template <class... E>
struct IsTuple<std::tuple<E...>> : std::true_type {};

template <class T>
struct IsPair : std::false_type {};
template <class K, class V>
struct IsPair<KeyValuePair<K, V>> : std::true_type {};

template <class T>
struct IsPoly : std::false_type {};
template <class B>
struct IsPoly<Poly<B>> : std::true_type {};

template <class E>
E Enum(ArgumentSource& source) {
  if constexpr (DeclaredEnum<E>) {
    const auto& values = EnumInfoOf<E>.Values;
    if (!source.Chance(0.03) && !values.empty()) {
      return values[static_cast<size_t>(source.Between(0, static_cast<int64_t>(values.size()) - 1))].Value;
    }
  }
  return static_cast<E>(source.Integer<std::underlying_type_t<E>>());
}

template <class Base>
Poly<Base> Union(ArgumentSource& source, int depth) {
  Poly<Base> out;
  if constexpr (DeclaredUnion<Base>) {
    std::vector<int> keys;
    for (int key = 0; key < 64; ++key) {
      if (VisitUnionKey<Base>(key, [](auto) {})) keys.push_back(key);
    }
    if (keys.empty() || source.Chance(0.1)) return out;
    const int key = keys[static_cast<size_t>(source.Between(0, static_cast<int64_t>(keys.size()) - 1))];
    VisitUnionKey<Base>(key, [&](auto unionCase) {
      using Case = typename decltype(unionCase)::Type;
      out = Arbitrary<Case>(source, depth + 1);
    });
  }
  return out;
}

template <class T>
T RecordValue(ArgumentSource& source, int depth) {
  T out{};
  if constexpr (RecordInfo<T>::Kind == RecordKind::Id) {
    // An id is the hash of a name: mostly a definition's, of the class the id names if it does.
    std::string name;
    if constexpr (requires { typename T::LinkedDefinition; }) {
      const std::string* linked = source.Chance(0.8) ? source.OneOf(source.IdsOf<typename T::LinkedDefinition>()) : nullptr;
      name = linked != nullptr ? *linked : source.Text();
    } else {
      name = source.Text();
    }
    ForEachField<T>([&](const auto& field) {
      using M = typename std::remove_cvref_t<decltype(field)>::MemberType;
      field.Get(out) = static_cast<M>(HashHelper::ComputeHash(name));
    });
  } else {
    ForEachField<T>([&](const auto& field) {
      using M = typename std::remove_cvref_t<decltype(field)>::MemberType;
      field.Get(out) = Arbitrary<M>(source, depth + 1);
    });
  }
  CallAfterDeserialize(out);
  return out;
}

}  // namespace arbitrary_detail

template <class T>
T Arbitrary(ArgumentSource& source, int depth) {
  using namespace arbitrary_detail;
  if constexpr (IsTuple<T>::value) {
    // A command's parameters, drawn first to last.
    return [&]<size_t... I>(std::index_sequence<I...>) {
      T out;
      ((std::get<I>(out) = Arbitrary<std::tuple_element_t<I, T>>(source, depth)), ...);
      return out;
    }(std::make_index_sequence<std::tuple_size_v<T>>{});
  } else if constexpr (std::is_same_v<T, std::string>) {
    return source.Text();
  } else if constexpr (std::is_enum_v<T>) {
    return Enum<T>(source);
  } else if constexpr (std::is_integral_v<T>) {
    return source.Integer<T>();
  } else if constexpr (std::is_floating_point_v<T>) {
    return source.Real<T>();
  } else if constexpr (IsNullable<T>) {
    if (depth > 3 || source.Chance(0.15)) return T{};
    return T{Arbitrary<typename T::value_type>(source, depth + 1)};
  } else if constexpr (IsList<T>) {
    T out;
    const size_t n = depth > 3 ? 0 : source.Length(depth);
    for (size_t i = 0; i < n; ++i) out.push_back(Arbitrary<typename T::value_type>(source, depth + 1));
    return out;
  } else if constexpr (IsDictionary<T>::value) {
    T out;
    const size_t n = depth > 3 ? 0 : source.Length(depth);
    for (size_t i = 0; i < n; ++i) {
      auto key = Arbitrary<typename T::key_type>(source, depth + 1);
      if (!out.ContainsKey(key)) out.Add(std::move(key), Arbitrary<typename T::mapped_type>(source, depth + 1));
    }
    return out;
  } else if constexpr (IsSortedMap<T>::value) {
    T out;
    const size_t n = depth > 3 ? 0 : source.Length(depth);
    for (size_t i = 0; i < n; ++i) {
      auto key = Arbitrary<typename T::key_type>(source, depth + 1);
      out.try_emplace(std::move(key), Arbitrary<typename T::mapped_type>(source, depth + 1));
    }
    return out;
  } else if constexpr (IsPair<T>::value) {
    T out;
    out.Key = Arbitrary<decltype(out.Key)>(source, depth + 1);
    out.Value = Arbitrary<decltype(out.Value)>(source, depth + 1);
    return out;
  } else if constexpr (IsPoly<T>::value) {
    return Union<typename T::BaseType>(source, depth);
  } else if constexpr (Record<T>) {
    return RecordValue<T>(source, depth);
  } else {
    static_assert(sizeof(T) == 0, "no random value of this parameter type: teach Arbitrary the type");
  }
}

}  // namespace cairn::soak
