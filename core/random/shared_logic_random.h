#pragma once
// The random source of one logic core. Before each command (and each purchase grant) the
// processor reseeds it with the low 32 bits of the command's time; the generator itself is built
// only at the first draw after that, so the draws of one command are the sequence of its seed
// from the start, and the many commands that draw nothing pay nothing for the reseed.
// Not thread-safe: a core runs on one thread at a time.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/random/subtractive_random.h"

namespace cairn {

class SharedLogicRandom {
 public:
  // Starts with a generator seeded from the tick counter: draws before the first reseed are
  // not reproducible.
  SharedLogicRandom();

  // Drops the current generator; the next draw builds one seeded with seed.
  void ResetBySeed(std::int32_t seed) noexcept;

  // The current generator, built from the last reseed's seed when there is none.
  SubtractiveRandom& Random() noexcept;

  // Whether a generator exists right now (none between a reseed and the next draw).
  bool HasGenerator() const noexcept { return randomValue_.has_value(); }

  std::int32_t Next() noexcept;
  std::int32_t Next(std::int32_t minValue, std::int32_t maxValue);
  std::int32_t Next(std::int32_t maxValue);
  double NextDouble() noexcept;
  void NextBytes(std::span<std::byte> buffer) noexcept;
  void NextBytes(std::vector<std::byte>* buffer);

  // (max - min) * r + min with r = NextDouble(), as a separately rounded product and sum.
  double NextDouble(double min, double max) noexcept;
  // The same computed in double from the widened bounds, then rounded to the nearest float
  // (so it can reach max itself).
  float NextFloat(float min, float max) noexcept;

 private:
  std::int32_t seed_ = 0;
  std::optional<SubtractiveRandom> randomValue_;
};

}  // namespace cairn
