#pragma once
// The engine's random source, for cosmetic choices of scene code (idle clips, patrol points,
// effect spread). Game-state randomness never comes from here: it comes from the logic core's
// seeded generator and is replayed with the commands.
//
// One source belongs to each world. The main job seeds it from the clock; tests seed it so that
// a run repeats. The generator is xoshiro128** seeded through splitmix64; its sequence for a
// seed is fixed, so a saved State() resumes exactly.

#include <array>
#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace cairn::engine {

class EngineRandom {
 public:
  using StateWords = std::array<std::uint32_t, 4>;

  explicit EngineRandom(std::uint64_t seed = 0) { InitState(seed); }

  void InitState(std::uint64_t seed);
  StateWords State() const { return state_; }
  void SetState(const StateWords& state);

  // Uniform in [0, 1], both ends included.
  float Value();
  // Uniform in [min, max], both ends included (the order of the two does not matter).
  float Range(float min, float max);
  // Uniform whole number in [min, max): max excluded. When max <= min the result is min.
  int Range(int min, int max);
  // Uniform inside the ball or disc of radius 1, and on the sphere of radius 1.
  Vector3 InsideUnitSphere();
  Vector2 InsideUnitCircle();
  Vector3 OnUnitSphere();
  // A uniformly distributed rotation.
  Quaternion Rotation();

  std::uint32_t NextUInt();

 private:
  StateWords state_{};
};

}  // namespace cairn::engine
