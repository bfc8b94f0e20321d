#pragma once
// A make-once memo table: reading a key makes its value with the function given at
// construction the first time and keeps it (also an empty result), for the life of the cache.
// Reading no object (a null key) gives the default value and makes nothing. A failing make
// passes to the reader and stores nothing. Nothing is ever removed.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/containers/dictionary.h"
#include "framework/types/type_declaration.h"

namespace cairn {

template <class T, class T2>
class DictionaryCache {
 public:
  CAIRN_GENERIC_TYPE(DictionaryCache, "Services.Core.DictionaryCache", types::Arguments<T, T2>);

  explicit DictionaryCache(std::function<T2(const T&)> create) : create_(std::move(create)) {}

  T2 operator[](const T& index) {
    if (IsNoObject(index)) return T2{};
    if (const T2* made = cache_.Find(index)) return *made;
    T2 value = create_(index);
    cache_.Set(index, value);
    return value;
  }
  // Stores value under index, in place of any earlier one.
  void Set(const T& index, T2 value) { cache_.Set(index, std::move(value)); }

  auto begin() const { return cache_.begin(); }
  auto end() const { return cache_.end(); }
  int Count() const { return cache_.Count(); }

 private:
  static bool IsNoObject(const T& index) {
    if constexpr (std::is_pointer_v<T> || requires { index == nullptr; }) {
      return index == nullptr;
    } else {
      return false;
    }
  }

  Dictionary<T, T2> cache_;
  std::function<T2(const T&)> create_;
};

}  // namespace cairn
