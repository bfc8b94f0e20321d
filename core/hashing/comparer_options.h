#pragma once
// The settings shared by every comparer of one DeepEqualityComparer, and the fold step of every
// hash. The values are part of the hash format shared with the server: change nothing here.

#include <cstdint>

namespace cairn {

// Seed of the list, collection and dictionary folds.
inline constexpr uint32_t StartHash = 0x0EEDAF25u;
// Multiplier of every fold step.
inline constexpr uint32_t HashFactor = 0x0A0086E3u;
// Hash of an absent list, collection or dictionary: StartHash x HashFactor.
inline constexpr uint32_t NullHash = StartHash * HashFactor;
static_assert(NullHash == 0x186FABCFu);

struct ComparerOptions {
  uint32_t StartHash = cairn::StartHash;
  uint32_t HashFactor = cairn::HashFactor;

  // Follows the two settings above on every read.
  constexpr uint32_t NullHash() const { return StartHash * HashFactor; }

  // One fold step: additive XOR (start x HashFactor), wrapping modulo 2^32.
  constexpr uint32_t CombineHash(uint32_t start, uint32_t additive) const { return additive ^ (start * HashFactor); }
};

inline constexpr ComparerOptions DefaultComparerOptions{};

}  // namespace cairn
