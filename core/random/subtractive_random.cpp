/*
 * Draws pseudo-random integers from a ring of 55 numbers: a draw subtracts one element from
 * another, corrects the result and stores it back. The constructor fills and mixes the ring, and
 * the public draws all rest on InternalSample, so each sample taken shifts what later calls
 * return. A range wider than MBIG takes two samples, and NextBytes takes one per byte.
 */
#include "core/random/subtractive_random.h"

#include <chrono>

#include "core/random/argument_errors.h"

namespace cairn {
namespace {

// Two's-complement wrap-around without signed overflow.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) noexcept {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) noexcept {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The double nearest 1 / 2147483647 (a compile-time division is correctly rounded).
constexpr double kSampleScale = 1.0 / SubtractiveRandom::MBIG;

}  // namespace

std::int32_t TickCount() noexcept {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms)));
}

SubtractiveRandom::SubtractiveRandom() : SubtractiveRandom(TickCount()) {}

SubtractiveRandom::SubtractiveRandom(std::int32_t seed) noexcept {
  // INT32_MIN has no positive counterpart in 32 bits, so MBIG stands in. Seeds 5 and -5 give the
  // same sequence.
  const std::int32_t s = seed == INT32_MIN ? MBIG : (seed < 0 ? -seed : seed);
  // Negative for seeds above MSEED; the wrapped arithmetic below is what counts.
  std::int32_t mj = MSEED - s;
  seedArray_[55] = mj;
  std::int32_t mk = 1;
  for (int i = 1; i < 55; ++i) {
    // 21 and 55 share no factor, so ii visits each slot from 1 to 54 once: 21, 42, 8, 29 and so
    // on.
    const int ii = (21 * i) % 55;
    seedArray_[ii] = mk;
    mk = WrapSub(mj, mk);
    if (mk < 0) mk = WrapAdd(mk, MBIG);
    mj = seedArray_[ii];
  }
  for (int k = 1; k < 5; ++k) {
    for (int i = 1; i < 56; ++i) {
      // The partner is 31 places ahead, wrapping within 1 to 55: i = 25 uses slot 1, already
      // updated in this pass, so the order matters.
      seedArray_[i] = WrapSub(seedArray_[i], seedArray_[1 + (i + 30) % 55]);
      if (seedArray_[i] < 0) seedArray_[i] = WrapAdd(seedArray_[i], MBIG);
    }
  }
  inext_ = 0;
  inextp_ = 21;
}

std::int32_t SubtractiveRandom::InternalSample() noexcept {
  // Both indexes advance before use, so the first draw combines slots 1 and 22.
  if (++inext_ >= 56) inext_ = 1;
  if (++inextp_ >= 56) inextp_ = 1;
  std::int32_t r = WrapSub(seedArray_[inext_], seedArray_[inextp_]);
  // MBIG itself would scale to 1, outside Sample's range.
  if (r == MBIG) {
    r = MBIG - 1;
  } else if (r < 0) {
    r = WrapAdd(r, MBIG);
  }
  seedArray_[inext_] = r;
  return r;
}

double SubtractiveRandom::Sample() noexcept {
  return static_cast<double>(InternalSample()) * kSampleScale;
}

std::int32_t SubtractiveRandom::Next() noexcept { return InternalSample(); }

double SubtractiveRandom::GetSampleForLargeRange() noexcept {
  std::int32_t a = InternalSample();
  if (InternalSample() % 2 == 0) a = -a;  // a < MBIG, so the negation cannot overflow
  double d = static_cast<double>(a);
  // The shift moves a from [-(MBIG - 1), MBIG - 1] to [0, 2 * MBIG - 2], so the quotient stays
  // below 1.
  d += static_cast<double>(MBIG - 1);
  d /= 2.0 * MBIG - 1.0;
  return d;
}

std::int32_t SubtractiveRandom::Next(std::int32_t minValue, std::int32_t maxValue) {
  if (maxValue < minValue) {
    throw ArgumentOutOfRangeError("minValue", "minValue must not be greater than maxValue");
  }
  // Needs 64 bits: from -2147483648 to 2147483647 the range is 4294967295.
  const std::int64_t range = static_cast<std::int64_t>(maxValue) - minValue;
  if (range <= MBIG) {
    // Sample() * range lies in [0, range), so the sum stays in [minValue, maxValue).
    return static_cast<std::int32_t>(Sample() * static_cast<double>(range)) + minValue;
  }
  const auto scaled = static_cast<std::int64_t>(GetSampleForLargeRange() * static_cast<double>(range));
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<std::uint64_t>(scaled + minValue)));
}

std::int32_t SubtractiveRandom::Next(std::int32_t maxValue) {
  if (maxValue < 0) {
    throw ArgumentOutOfRangeError("maxValue", "maxValue must not be negative");
  }
  // A maxValue of 0 still consumes a sample.
  return static_cast<std::int32_t>(Sample() * maxValue);
}

double SubtractiveRandom::NextDouble() noexcept { return Sample(); }

void SubtractiveRandom::NextBytes(std::span<std::byte> buffer) noexcept {
  for (std::byte& b : buffer) b = static_cast<std::byte>(InternalSample() & 0xFF);
}

void SubtractiveRandom::NextBytes(std::vector<std::byte>* buffer) {
  if (buffer == nullptr) throw ArgumentNullError("buffer");
  NextBytes(std::span<std::byte>(*buffer));
}

}  // namespace cairn
