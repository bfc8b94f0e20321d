/*
 * Answers spawn and run requests from a pool in which a projectile's active flag is the only mark
 * of being in use. Both handlers take the same path: TakeProjectile finds or makes an object, the
 * handler starts it, and an exception on the way ends in Fail. They are subscribed by Setup,
 * reached either from OnAwake or later from the core's initialize event. A scene load and a failed
 * start both free projectiles by switching their objects off, and the pool keeps the entries.
 */
#include "client/ai/projectiles/projectile_controller.h"

#include <cstddef>
#include <exception>
#include <string>

#include "client/ai/projectiles/projectile.h"
#include "client/core/core_start.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

namespace {

// Indexed by the numeric value of ProjectileType, so the order must follow the enumeration: Arrow
// is 5 and finds the sixth entry. The template paths are built from these names too.
constexpr const char* kTypeNames[] = {"ShamanMagic",       "BomberBomb",       "PoisonProjectile", "SpecialProjectile",
                                      "PlayerProjectile", "Arrow",            "Remains",          "NewArrow"};

// Falls back to the number, so a log line about a value outside the enumeration, say 9, still
// tells which one was asked for.
std::string Describe(ProjectileType type) {
  const char* name = ProjectileTypeName(type);
  return *name != '\0' ? std::string(name) : std::to_string(static_cast<int>(type));
}

// Reads the object's own flag and nothing else, so a projectile whose start did not switch it on
// would be handed out again by the next request of its type.
bool IsFree(const IProjectile& projectile) { return !projectile.ProjectileTransform().GetGameObject().ActiveSelf(); }

}  // namespace

const char* ProjectileTypeName(ProjectileType type) {
  const auto index = static_cast<std::size_t>(type);
  // The unsigned cast lets one comparison cover both ends: -1 wraps to a huge index and gets the
  // empty name, just as 8 does.
  return index < std::size(kTypeNames) ? kTypeNames[index] : "";
}

void ProjectileController::OnAwake() {
  // Setup can be reached from here or through OnGameCoreInitialize, and both routes end in the
  // same guarded method.
  if (SetUpNowOrOnCoreInitialize<&ProjectileController::OnGameCoreInitialize>(*this, [this] { Setup(); }) == CoreStart::NoCore) {
    GetWorld().Log().LogWarning("ProjectileController: no game core to hear projectile requests from");
  }
}

void ProjectileController::OnGameCoreInitialize(const GameCoreInitializeEvent&) { Setup(); }

void ProjectileController::Setup() {
  // Keeps a second arrival from subscribing the handlers again. The copy constructor leaves the
  // flag out, so a copied controller starts unsubscribed and does its own setup.
  if (subscribed_) return;
  subscribed_ = true;
  InGameEventManager& events = GameCore::Instance(GetWorld())->GameEvents();
  events.SubscribeTo(BindEventHandler<&ProjectileController::SpawnProjectile>(this));
  events.SubscribeTo(BindEventHandler<&ProjectileController::RunProjectile>(this));
}

void ProjectileController::OnEnable() {
  // The connection is kept because OnDisable needs it to remove exactly this listener; the two
  // must stay paired.
  sceneLoaded_ = GetWorld().SceneLoaded().Add([this](const engine::SceneInfo&, engine::LoadSceneMode) { ClearPools(); });
}

void ProjectileController::OnDisable() {
  GetWorld().SceneLoaded().Remove(sceneLoaded_);
  sceneLoaded_ = 0;
}

// Ends flights without landing them: no hit rule is run and no finish is raised here. Entries
// whose object has been destroyed read as null and are passed over.
void ProjectileController::ClearPools() {
  for (const engine::Ref<IProjectile>& pooled : _projectileObjectsPool) {
    if (IProjectile* projectile = pooled.Get()) projectile->ProjectileTransform().GetGameObject().SetActive(false);
  }
}

IProjectile* ProjectileController::FreeProjectile(ProjectileType type) const {
  for (const engine::Ref<IProjectile>& pooled : _projectileObjectsPool) {
    IProjectile* projectile = pooled.Get();
    // The null test has to come first, since a destroyed projectile leaves its entry behind and
    // the other two tests dereference it.
    if (projectile != nullptr && projectile->ProjectileType() == type && IsFree(*projectile)) return projectile;
  }
  return nullptr;
}

IProjectile* ProjectileController::CreateProjectile(ProjectileType type) {
  const engine::GameObject* original = nullptr;
  for (const Projectile& entry : _projectiles) {
    // The first entry of a type decides; a later duplicate is not looked at, even when the first
    // one has no object.
    if (entry.Type == type) {
      original = entry.ProjectileObject.Get();
      break;
    }
  }
  // The template is checked for its IProjectile before copying, so a bad entry leaves no useless
  // object under the controller.
  if (original == nullptr || original->GetComponent<IProjectile>() == nullptr) {
    GetWorld().Log().LogError("ProjectileController: no projectile template for type " + Describe(type));
    return nullptr;
  }
  engine::GameObject& copy = GetWorld().Instantiate(*original, &GetTransform());
  IProjectile* projectile = copy.GetComponent<IProjectile>();
  // Pooled before it is started, so a copy whose first start fails is still found and reused by
  // the next request.
  _projectileObjectsPool.emplace_back(projectile);
  return projectile;
}

IProjectile* ProjectileController::TakeProjectile(ProjectileType type) {
  IProjectile* projectile = FreeProjectile(type);
  return projectile != nullptr ? projectile : CreateProjectile(type);
}

void ProjectileController::SpawnProjectile(const SpawnProjectileEvent& e) {
  // Declared outside the try so that the handler below can free it; it is still null there when
  // taking the projectile is what threw.
  IProjectile* projectile = nullptr;
  try {
    projectile = TakeProjectile(e.Type);
    // Nothing to report here, because CreateProjectile has already logged the missing template.
    if (projectile == nullptr) return;
    // Must come before the start: a shot adds its fly offset to the position it finds, so spawning
    // at height 0 with an offset of 1.2 launches it at 1.2.
    projectile->ProjectileTransform().SetPosition(e.SpawnPosition);
    projectile->StartProjectile(e.Target, e.Attack, e.OwnerNameKey, e.OverrideProjectileSpawnOffset);
  } catch (const std::exception& failure) {
    Fail("spawn", e.Type, projectile, failure.what());
  }
}

void ProjectileController::RunProjectile(const RunProjectileEvent& e) {
  IProjectile* projectile = nullptr;
  try {
    projectile = TakeProjectile(e.Type);
    if (projectile == nullptr) return;
    // No position is set beforehand as in SpawnProjectile, since the run path receives its start
    // point as an argument.
    projectile->RunProjectile(e.Speed, e.SpawnPosition, e.TargetPosition, e.Processor, e.OverrideProjectileSpawnOffset);
  } catch (const std::exception& failure) {
    Fail("run", e.Type, projectile, failure.what());
  }
}

// A start that failed leaves its projectile free for the next request.
void ProjectileController::Fail(const char* start, ProjectileType type, IProjectile* projectile, const char* what) {
  // The start may have thrown after switching the object on, and it would then count as busy.
  if (projectile != nullptr) projectile->ProjectileTransform().GetGameObject().SetActive(false);
  GetWorld().Log().LogError(std::string("ProjectileController: the ") + start + " request of type " + Describe(type) +
                            " is dropped: " + what);
}

engine::Transform* ProjectileController::GetPlayerTransform() {
  if (engine::Transform* cached = _cachedPlayerTransform.Get()) return cached;
  engine::GameObject* player = GetWorld().FindWithTag("Player");
  // A miss stores null, so the search by tag is repeated on the next call until a player turns up.
  _cachedPlayerTransform = player != nullptr ? &player->GetTransform() : nullptr;
  return _cachedPlayerTransform.Get();
}

}  // namespace cairn
