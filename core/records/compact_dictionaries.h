#pragma once
// Closes the free slots of every dictionary inside a value (Dictionary::Compact): the value
// then behaves as the same value read back from its bytes does, where no removed entry has
// left a slot for the next insertion to take. Walks the keyed members of records, the cases of
// unions and the elements of collections.

#include "core/containers/dictionary.h"
#include "core/records/poly.h"
#include "core/records/record.h"
#include "core/records/value_types.h"

namespace cairn {

template <class T>
void CompactDictionaries(T& value) {
  if constexpr (IsDictionary<T>) {
    value.Compact();
    for (auto entry : value) CompactDictionaries(entry.Value);
  } else if constexpr (IsSortedMap<T>) {
    for (auto& [key, item] : value) CompactDictionaries(item);
  } else if constexpr (IsList<T>) {
    if constexpr (!std::is_same_v<typename T::value_type, bool>) {
      for (auto& item : value) CompactDictionaries(item);
    }
  } else if constexpr (IsNullable<T>) {
    if (value) CompactDictionaries(*value);
  } else if constexpr (IsKeyValuePair<T>) {
    CompactDictionaries(value.Value);
  } else if constexpr (IsPoly<T>) {
    if (value) {
      VisitUnionCase<typename T::BaseType>(*value, [](auto, auto& concrete) { CompactDictionaries(concrete); });
    }
  } else if constexpr (Record<T>) {
    ForEachField<T>([&](const auto& field) { CompactDictionaries(field.Get(value)); });
  }
}

}  // namespace cairn
