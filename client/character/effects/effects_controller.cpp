/*
 * Turns effect requests from the event bridge into placed, restarted effect objects, reusing
 * finished ones from a pool per type. Type values index both the name table and the pools, and the
 * names form the template paths, so installing and loading agree on them. Subscription happens at
 * once or when the game core initializes, and requests are heard only after it.
 */
#include "client/character/effects/effects_controller.h"

#include <string>

#include "client/character/effects/effect_objects.h"
#include "client/core/core_start.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/settings_controller.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "engine/math/quaternion.h"
#include "engine/render/particles.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::effects {

namespace {

using Type = cairn::EffectsController::EffectType;

// Indexed by the enumeration's value, so the order must follow it. Entry 3, for example, yields
// the path "Effects/CritialHitEffect".
constexpr const char* kTypeNames[kEffectTypeCount] = {
    "Blood",          "HitStone",           "BombBlast",    "CritialHit", "Fire",          "HitStoneOre",
    "HitStoneTin",    "TreeBark",           "BuildBase",    "BuildWall",  "InsectoidBlood", "InsectoidCritialHit",
    "InsectoidGas",   "Remains",            "SmokeDissolve", "EarthCrack", "EarthCrater"};

// The effects' particles: one short burst whose last particles fade well within the object's
// own time.
constexpr float kBurstSeconds = 0.5f;
// The last particle, emitted at 0.5 s, is gone by 1.5 s, before the default 2.5 s switch-off.
constexpr float kParticleLifetime = 1.0f;

std::string TemplatePath(Type type) { return std::string(kEffectsFolder) + "/" + EffectTypeName(type) + "Effect"; }

// Falls back to the number for a value outside the table, so 20 is logged as "20".
std::string Describe(Type type) {
  const char* name = EffectTypeName(type);
  return *name != '\0' ? std::string(name) : std::to_string(static_cast<int>(type));
}

}  // namespace

const char* EffectTypeName(Type type) {
  // A negative value becomes a huge unsigned index, so the single upper bound check rejects it as
  // well.
  const auto index = static_cast<std::size_t>(type);
  return index < kEffectTypeCount ? kTypeNames[index] : "";
}

void EffectsController::OnAwake() {
  if (SetUpNowOrOnCoreInitialize<&EffectsController::OnGameCoreInitialize>(*this, [this] { Subscribe(); }) == CoreStart::NoCore) {
    GetWorld().Log().LogWarning("EffectsController: no game core to hear effect requests from");
  }
}

void EffectsController::OnGameCoreInitialize(const GameCoreInitializeEvent&) { Subscribe(); }

void EffectsController::Subscribe() {
  // Guards against binding the handler twice, which would show two effects for one request.
  if (subscribed_) return;
  subscribed_ = true;
  GameCore::Instance(GetWorld())->GameEvents().SubscribeTo(BindEventHandler<&EffectsController::SpawnEffect>(this));
}

void EffectsController::SpawnEffect(const SpawnEffectEvent& e) {
  engine::World& world = GetWorld();
  // Tested before the type, so at level 0 even an unknown type is dropped without a log line.
  if (static_cast<int>(ui::SettingsController::GetSettingsByType(world, ui::SettingsController::SettingsType::GraphicSettings)) == 0) {
    return;
  }
  const auto index = static_cast<std::size_t>(e.Type);
  if (index >= kEffectTypeCount) {
    world.Log().LogError("EffectsController: no effect for type " + Describe(e.Type));
    return;
  }
  std::vector<engine::Ref<EffectObject>>& pool = _effectObjectsPool[index];
  EffectObject* effect = nullptr;
  // Only an object that is itself switched off is free. Three Blood requests in quick succession
  // therefore make three copies, and a later one takes the first of them that has switched off.
  // The null check passes over entries whose object is gone.
  for (const engine::Ref<EffectObject>& pooled : pool) {
    EffectObject* candidate = pooled.Get();
    if (candidate != nullptr && !candidate->GetGameObject().ActiveSelf()) {
      effect = candidate;
      break;
    }
  }
  if (effect == nullptr) {
    const engine::GameObject* original = nullptr;
    for (const Effects& entry : _effects) {
      if (entry.EffectType == e.Type) {
        original = entry.EffectObject.Get();
        break;
      }
    }
    // Covers a type missing from the list, an entry whose reference is empty and a template
    // without the component that the pool stores.
    if (original == nullptr || original->GetComponent<EffectObject>() == nullptr) {
      world.Log().LogError("EffectsController: no effect for type " + Describe(e.Type));
      return;
    }
    effect = &world.Instantiate(*original->GetComponent<EffectObject>(), &GetTransform());
    pool.emplace_back(effect);
  }
  // Placed while a reused object is still off, so it does not appear at its previous spot.
  engine::Transform& placed = effect->GetTransform();
  placed.SetPosition(e.SpawnPosition);
  placed.SetRotation(engine::Quaternion::Euler(e.Rotation));
  placed.SetLocalScale(e.Scale);
  effect->GetGameObject().SetActive(true);
  // Needed for reused objects, whose particles have already run, and for new copies, whose
  // templates do not play on awake.
  effect->ResimulateEffect();
}

std::vector<EffectObject*> EffectsController::PooledObjects(EffectType type) const {
  std::vector<EffectObject*> out;
  const auto index = static_cast<std::size_t>(type);
  if (index >= kEffectTypeCount) return out;
  for (const engine::Ref<EffectObject>& pooled : _effectObjectsPool[index]) {
    if (EffectObject* effect = pooled.Get()) out.push_back(effect);
  }
  return out;
}

// The loop registers the effect templates first because the controller's template loads them by
// the same paths.
void InstallEffectsContent(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  for (std::size_t i = 0; i < kEffectTypeCount; ++i) {
    const Type type = static_cast<Type>(i);
    // The type is captured by value, since the loop variable does not outlive its iteration.
    resources.AddTemplate(TemplatePath(type), [type](engine::GameObject& root) {
      engine::ParticleSystem& particles = root.AddComponent<engine::ParticleSystem>();
      particles.SetLoop(false);
      particles.SetDuration(kBurstSeconds);
      particles.SetStartLifetime(kParticleLifetime);
      particles.SetPlayOnAwake(false);
      root.AddComponent<EffectObject>(type);
    });
  }
  resources.AddTemplate(kEffectsControllerTemplate, [](engine::GameObject& root) {
    engine::Resources& from = root.GetWorld().App().Resources();
    EffectsController& controller = root.AddComponent<EffectsController>();
    for (std::size_t i = 0; i < kEffectTypeCount; ++i) {
      const Type type = static_cast<Type>(i);
      controller._effects.push_back({from.Load<engine::GameObject>(TemplatePath(type)), type, {}});
    }
  });
}

}  // namespace cairn::effects
