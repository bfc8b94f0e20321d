/*
 * Forwards draws to a generator that may not exist yet: a reseed stores the seed and drops the
 * generator, and the draws go through Random(), which builds it on demand. Until the next reseed
 * they share that generator, so the order and number of draws decide the later values.
 */
#include "core/random/shared_logic_random.h"

#include "core/random/argument_errors.h"

namespace cairn {

// Builds the tick-seeded generator at once; an empty optional would make the first draw use seed_,
// which is 0.
SharedLogicRandom::SharedLogicRandom() : randomValue_(std::in_place) {}

void SharedLogicRandom::ResetBySeed(std::int32_t seed) noexcept {
  seed_ = seed;
  randomValue_.reset();
}

SubtractiveRandom& SharedLogicRandom::Random() noexcept {
  if (!randomValue_) randomValue_.emplace(seed_);
  return *randomValue_;
}

std::int32_t SharedLogicRandom::Next() noexcept { return Random().Next(); }

std::int32_t SharedLogicRandom::Next(std::int32_t minValue, std::int32_t maxValue) {
  return Random().Next(minValue, maxValue);
}

std::int32_t SharedLogicRandom::Next(std::int32_t maxValue) { return Random().Next(maxValue); }

double SharedLogicRandom::NextDouble() noexcept { return Random().NextDouble(); }

void SharedLogicRandom::NextBytes(std::span<std::byte> buffer) noexcept {
  Random().NextBytes(buffer);
}

void SharedLogicRandom::NextBytes(std::vector<std::byte>* buffer) {
  // Refused before a generator is built: a failed call leaves the reseed pending.
  if (buffer == nullptr) throw ArgumentNullError("buffer");
  Random().NextBytes(std::span<std::byte>(*buffer));
}

double SharedLogicRandom::NextDouble(double min, double max) noexcept {
  const double r = NextDouble();
  const double scaled = (max - min) * r;
  return scaled + min;
}

float SharedLogicRandom::NextFloat(float min, float max) noexcept {
  const double wideMin = min;
  const double wideMax = max;
  const double r = NextDouble();
  // The bounds are widened first so that the difference of two large floats cannot overflow.
  const double scaled = (wideMax - wideMin) * r;
  return static_cast<float>(scaled + wideMin);
}

}  // namespace cairn
