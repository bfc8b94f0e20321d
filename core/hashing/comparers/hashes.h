#pragma once
// The pair of hashes of one dictionary entry, and its sort. A dictionary hashes as the fold of
// its sorted pairs, so its hash depends only on the multiset of entries, never on their order.

#include <algorithm>
#include <cstdint>
#include <span>

namespace cairn::comparers {

struct Hashes {
  int32_t Key = 0;    // hash of the entry's key
  int32_t Value = 0;  // hash of the entry's value

  // By Key, then by Value, both as signed numbers (negative hashes sort first).
  constexpr int CompareTo(const Hashes& other) const {
    if (Key != other.Key) return Key < other.Key ? -1 : 1;
    if (Value != other.Value) return Value < other.Value ? -1 : 1;
    return 0;
  }

  // The fixed pair multiplier: it does not follow a changed HashFactor of the options.
  constexpr uint32_t GetHashCode() const {
    return static_cast<uint32_t>(Value) ^ (static_cast<uint32_t>(Key) * 0x0A0086E3u);
  }
};

// Sorts ascending by CompareTo, in place. Pairs that compare equal are identical, so the result
// depends on the order alone, not on the algorithm; an introsort keeps already ascending input
// (a dictionary filled in key order) at O(n log n) and shallow recursion.
template <class T>
void QuickSort(std::span<T> memory) {
  const auto less = [](const T& a, const T& b) { return a.CompareTo(b) < 0; };
  if (!std::is_sorted(memory.begin(), memory.end(), less)) std::sort(memory.begin(), memory.end(), less);
}

}  // namespace cairn::comparers
