#pragma once
// What the pool of enemy projectiles knows of a projectile object. Each class answers exactly
// one of the two starts: StartProjectile (the spawn path: it hits and damages by itself) or
// RunProjectile (the run path: it flies and hands its landing point to the hit rule); the other
// one throws std::logic_error. A projectile is free while its scene object is inactive; it
// switches itself off when its flight ends.
//
// OnStart and OnFinish are raised when a flight starts and when it ends in a hit, an explosion
// or at its end point (not when it merely times out); whoever listens chains its handler to the
// one already set. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/ai/projectiles/projectile_events.h"
#include "engine/math/vector.h"

namespace cairn {

struct AttackInfo;

class IProjectile {
 public:
  using Callback = std::function<void()>;

  virtual ~IProjectile() = default;
  virtual const Callback& OnStart() const = 0;
  virtual void SetOnStart(Callback callback) = 0;
  virtual const Callback& OnFinish() const = 0;
  virtual void SetOnFinish(Callback callback) = 0;
  // The spawn path.
  virtual void StartProjectile(engine::Transform* target, const AttackInfo& attack, const std::string& ownerNameKey,
                               std::optional<engine::Vector3> overrideFlyOffset) = 0;
  // The run path; the processor may be absent.
  virtual void RunProjectile(float speed, engine::Vector3 startPos, engine::Vector3 targetPos,
                             std::shared_ptr<IProjectileProcessor> processor,
                             std::optional<engine::Vector3> overrideFlyOffset) = 0;
  // The type the object serves (set on its template).
  virtual cairn::ProjectileType ProjectileType() const = 0;
  virtual engine::Transform& ProjectileTransform() const = 0;
};

// The answer of a class to the start it does not support.
[[noreturn]] void ThrowUnsupportedStart(const char* className, const char* start);

}  // namespace cairn
