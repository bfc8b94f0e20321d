#include "engine/math/engine_random.h"

#include <cmath>

#include "engine/math/scalar.h"

namespace cairn::engine {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr std::uint32_t RotateLeft(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void EngineRandom::InitState(std::uint64_t seed) {
  std::uint64_t x = seed;
  const std::uint64_t a = SplitMix64(x);
  const std::uint64_t b = SplitMix64(x);
  state_ = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
            static_cast<std::uint32_t>(b >> 32)};
}

void EngineRandom::SetState(const StateWords& state) {
  // The all-zero state would stay zero for ever; take it as a fresh seed 0 instead.
  if (state[0] == 0 && state[1] == 0 && state[2] == 0 && state[3] == 0) {
    InitState(0);
    return;
  }
  state_ = state;
}

std::uint32_t EngineRandom::NextUInt() {
  const std::uint32_t result = RotateLeft(state_[1] * 5u, 7) * 9u;
  const std::uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 11);
  return result;
}

float EngineRandom::Value() {
  // 23 bits give every step of 1/(2^23 - 1) exactly, 0 and 1 included.
  constexpr std::uint32_t kSteps = (1u << 23) - 1u;
  return static_cast<float>(NextUInt() >> 9) / static_cast<float>(kSteps);
}

float EngineRandom::Range(float min, float max) { return LerpUnclamped(min, max, Value()); }

int EngineRandom::Range(int min, int max) {
  if (max <= min) return min;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Multiply-shift maps 32 random bits onto the span without a modulo's bias toward small values
  // (its remaining bias is below 2^-32 per value for every span an int allows).
  const std::uint64_t offset = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(offset));
}

Vector3 EngineRandom::InsideUnitSphere() {
  for (;;) {
    const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector2 EngineRandom::InsideUnitCircle() {
  for (;;) {
    const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 EngineRandom::OnUnitSphere() {
  for (;;) {
    const Vector3 p = InsideUnitSphere();
    const float sqr = p.SqrMagnitude();
    if (sqr > 1e-4f) return p / std::sqrt(sqr);
  }
}

Quaternion EngineRandom::Rotation() {
  // Shoemake's method: three uniform numbers give a uniform unit quaternion.
  const float u1 = Value();
  const float u2 = Value() * 2.0f * kPi;
  const float u3 = Value() * 2.0f * kPi;
  const float a = std::sqrt(1.0f - u1);
  const float b = std::sqrt(u1);
  return Quaternion::Normalize({a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

}  // namespace cairn::engine
