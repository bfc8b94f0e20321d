#pragma once
// Deep hash and deep equality of module states.
//
// After every command each module state is hashed, and the hashes of the two local cores and
// of the server are compared: the hash of a value must be the same number on every device and
// in every run. It is built from the record declarations (core/records/record.h):
//
//   - a record, id or time stamp: the string hash of its full original name, then each keyed
//     member folded in hash order (own members, then the base's): h = part ^ (h * HashFactor);
//     only keyed members take part;
//   - an absent record (Nullable, Poly): its declared type's start hash * HashFactor; a union
//     value is hashed as its runtime type;
//   - a text: the string hash (absent 0); numbers, booleans and enumerations their bits;
//   - a list: its items folded in order from StartHash; a sorted map likewise over its
//     key/value pairs; a Dictionary order-independently over its sorted entry hash pairs;
//     an absent list, map or dictionary NullHash.
//
//   int32_t hash = DeepHash(state);                      // default options, as the logic core
//   bool same = DeepEquals(a, b);
//   auto comparer = DeepEqualityComparer::Create().GetComparer<StoragesModuleState>();
//   comparer.GetHashCode(state);
//
// Hashing allocates nothing for records, lists and strings; a dictionary sorts its entry pairs
// in a buffer per thread that is reused. The comparer of every type is chosen when the code is
// built, so there is no cache, no resolver and no lock.

#include <cstdint>
#include <functional>

#include "core/hashing/comparer_options.h"
#include "core/hashing/comparers/equality_comparers.h"

namespace cairn {

// The comparer of T as DeepEqualityComparer::GetComparer<T>() hands it out: hash and deep
// equality of T under one set of options.
template <class T>
class EqualityComparerBase {
 public:
  explicit constexpr EqualityComparerBase(const ComparerOptions& options) : options_(options) {}

  const ComparerOptions& Options() const { return options_; }
  int32_t GetHashCode(const T& value) const {
    return static_cast<int32_t>(comparers::ComparerOf<T>::GetHashCode(options_, value));
  }
  // Both absent: equal; one absent: unequal.
  bool Equals(const T& x, const T& y) const { return comparers::ComparerOf<T>::Equals(x, y); }

 private:
  ComparerOptions options_;
};

class DeepEqualityComparer {
 public:
  // Default options, changed by setup when one is given.
  static DeepEqualityComparer Create(const std::function<void(ComparerOptions&)>& setup = nullptr) {
    ComparerOptions options;
    if (setup) setup(options);
    return DeepEqualityComparer(options);
  }

  constexpr DeepEqualityComparer() = default;
  explicit constexpr DeepEqualityComparer(const ComparerOptions& options) : options_(options) {}

  const ComparerOptions& Options() const { return options_; }

  template <class T>
  EqualityComparerBase<T> GetComparer() const {
    return EqualityComparerBase<T>(options_);
  }
  template <class T>
  bool Equals(const T& x, const T& y) const {
    return GetComparer<T>().Equals(x, y);
  }
  template <class T>
  int32_t GetHashCode(const T& value) const {
    return GetComparer<T>().GetHashCode(value);
  }

 private:
  ComparerOptions options_;
};

// The hash the logic core takes of a module state: default options.
template <class T>
int32_t DeepHash(const T& value) {
  return static_cast<int32_t>(comparers::ComparerOf<T>::GetHashCode(DefaultComparerOptions, value));
}

template <class T>
bool DeepEquals(const T& x, const T& y) {
  return comparers::ComparerOf<T>::Equals(x, y);
}

}  // namespace cairn
