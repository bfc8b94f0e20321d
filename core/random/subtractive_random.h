#pragma once
// The logic core's random generator: Knuth's subtractive generator in the ran3 form, with the
// seeding, the lag (inextp starts at 21, not 31) and the sampling fixed to the bit. Client,
// second core and server draw the same numbers from the same seed, so every step wraps in
// 32 bits exactly as specified and the floating-point operations are done as written (a
// multiply by the double nearest 1/2147483647, never a divide).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace cairn {

class SubtractiveRandom {
 public:
  static constexpr std::int32_t MBIG = 2147483647;
  static constexpr std::int32_t MSEED = 161803398;
  static constexpr std::int32_t MZ = 0;

  // Seeded with the system's millisecond tick counter.
  SubtractiveRandom();
  explicit SubtractiveRandom(std::int32_t seed) noexcept;

  // In [0, 1).
  double Sample() noexcept;
  // In [0, 2147483647).
  std::int32_t Next() noexcept;
  // In [minValue, maxValue), minValue when equal. Throws ArgumentOutOfRangeError naming
  // "minValue" when maxValue < minValue, drawing nothing.
  std::int32_t Next(std::int32_t minValue, std::int32_t maxValue);
  // In [0, maxValue), 0 when maxValue is 0. Throws ArgumentOutOfRangeError naming "maxValue"
  // when maxValue < 0, drawing nothing.
  std::int32_t Next(std::int32_t maxValue);
  // In [0, 1).
  double NextDouble() noexcept;
  // Fills every byte with the low 8 bits of one sample each.
  void NextBytes(std::span<std::byte> buffer) noexcept;
  // Throws ArgumentNullError naming "buffer" when buffer is null.
  void NextBytes(std::vector<std::byte>* buffer);

 private:
  std::int32_t InternalSample() noexcept;
  double GetSampleForLargeRange() noexcept;

  std::int32_t inext_ = 0;
  std::int32_t inextp_ = 21;
  std::array<std::int32_t, 56> seedArray_{};  // element 0 is never used
};

// The system's millisecond tick counter (time since the device started), wrapping in 32 bits.
std::int32_t TickCount() noexcept;

}  // namespace cairn
