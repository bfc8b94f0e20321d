#pragma once
// The one pool of enemy projectiles, kept for the whole app. Callers push SpawnProjectileEvent or
// RunProjectileEvent on the event bridge; the controller takes the first free pooled projectile
// of the requested type (pool order is creation order, nothing is ever removed), or copies the
// type's template from _projectiles under itself and appends it, and starts it within the same
// delivery. A scene load switches every pooled projectile off. Once the pool has grown to the
// most projectiles of each type in flight at once, a request creates nothing.
//
//   InstallProjectileContent(world);               // the templates (projectile_templates.h)
//   ProjectileController::Instance(world);         // made from "Singletones/ProjectileController"
//   events.PushEvent(*std::make_shared<SpawnProjectileEvent>(...));
//
// A type without a template, or requested on the path its class does not take, is logged as an
// error and the request dropped: a handler that threw would end the bridge's delivery to the
// other handlers. Main thread only.

#include <vector>

#include "client/ai/projectiles/projectile_events.h"
#include "client/boot/singleton_component.h"
#include "core/events/lifetime.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/signal.h"

namespace cairn {

class IProjectile;
struct GameCoreInitializeEvent;
namespace engine {
class GameObject;
}

inline constexpr const char* kProjectileControllerTemplate = "Singletones/ProjectileController";

// The name of a type as the enumeration spells it; empty for a value outside it.
const char* ProjectileTypeName(ProjectileType type);

class ProjectileController final : public SingletonComponent<ProjectileController> {
 public:
  struct Projectile {
    ProjectileType Type = ProjectileType::ShamanMagic;
    engine::Ref<engine::GameObject> ProjectileObject;  // carries an IProjectile component
  };

  ProjectileController() = default;
  ProjectileController(const ProjectileController& original)
      : SingletonComponent<ProjectileController>(original), _projectiles(original._projectiles) {}

  // The event handlers.
  void SpawnProjectile(const SpawnProjectileEvent& e);
  void RunProjectile(const RunProjectileEvent& e);
  void OnGameCoreInitialize(const GameCoreInitializeEvent&);

  // The player's transform, cached while it lives; null when no object is tagged "Player".
  engine::Transform* GetPlayerTransform();
  // Every projectile made so far, in the order they were made.
  const std::vector<engine::Ref<IProjectile>>& Pool() const { return _projectileObjectsPool; }

  // Template: one entry per type.
  std::vector<Projectile> _projectiles;

  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnAwake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Setup();
  void ClearPools();
  IProjectile* FreeProjectile(ProjectileType type) const;
  IProjectile* CreateProjectile(ProjectileType type);
  // The first free one of the type, else a new copy of its template; null when it has none.
  IProjectile* TakeProjectile(ProjectileType type);
  void Fail(const char* start, ProjectileType type, IProjectile* projectile, const char* what);

  std::vector<engine::Ref<IProjectile>> _projectileObjectsPool;
  engine::Ref<engine::Transform> _cachedPlayerTransform;
  engine::Signal<>::Connection sceneLoaded_ = 0;
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bridge forgets this controller's handlers first
};

}  // namespace cairn
