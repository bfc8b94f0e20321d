#pragma once
// What the projectile tests share: a hit rule that keeps the points it was handed, and a
// listener that keeps the effects asked for.

#include <vector>

#include "client/ai/projectiles/projectile_events.h"
#include "client/events/player_controller_events.h"
#include "core/events/lifetime.h"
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

struct EffectListener {
  void On(const EffectsController::SpawnEffectEvent& e) { Effects.push_back(e); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<EffectsController::SpawnEffectEvent> Effects;
  Lifetime lifetime;
};

}  // namespace cairn::testsupport
