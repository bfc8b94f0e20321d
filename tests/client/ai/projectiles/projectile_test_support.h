#pragma once
// What the projectile tests share: a hit rule that keeps the points it was handed.

#include <vector>

#include "client/ai/projectiles/projectile_events.h"
#include "engine/math/vector.h"

namespace cairn::testsupport {

class RecordingProcessor final : public IProjectileProcessor {
 public:
  explicit RecordingProcessor(float range = 1.0f) : range_(range) {}
  void TryProcess(engine::Vector3 currentPos) override { Landings.push_back(currentPos); }
  float Range() const override { return range_; }

  std::vector<engine::Vector3> Landings;

 private:
  float range_;
};

}  // namespace cairn::testsupport
