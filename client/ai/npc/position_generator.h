#pragma once
// Turns a point an NPC wants to go to into one it can stand on. The navigation-mesh agent's
// generator moves the point onto the mesh; the straight-line agent's takes any point.
//
//   engine::Vector3 p = wanted;
//   if (movement.PositionGenerator().TryProcessPosition(p)) movement.SetTarget(p);
//
// Main thread only.

#include <cstdint>

#include "engine/math/vector.h"

namespace cairn {

namespace engine {
class World;
}

class IPositionGenerator {
 public:
  virtual ~IPositionGenerator() = default;
  // The processed point; the input when processing fails.
  virtual engine::Vector3 ProcessPosition(engine::Vector3 position) const = 0;
  // True with position replaced when processing succeeds; false with it untouched otherwise.
  virtual bool TryProcessPosition(engine::Vector3& position) const = 0;
};

// The nearest navigation-mesh point within maxDistance on the areas of mask; fails without one.
class NavMeshMobPositionGenerator final : public IPositionGenerator {
 public:
  NavMeshMobPositionGenerator(engine::World& world, std::int32_t mask, int maxDistance)
      : _world(&world), _mask(mask), _maxDistance(maxDistance) {}
  engine::Vector3 ProcessPosition(engine::Vector3 position) const override;
  bool TryProcessPosition(engine::Vector3& position) const override;

 private:
  engine::World* _world;
  std::int32_t _mask;
  int _maxDistance;
};

// Every point as it is.
class EmptyPositionGenerator final : public IPositionGenerator {
 public:
  engine::Vector3 ProcessPosition(engine::Vector3 position) const override { return position; }
  bool TryProcessPosition(engine::Vector3&) const override { return true; }
};

}  // namespace cairn
