#pragma once
// The character scenes' short effects (blood, hits on stone, ore and bark, blasts, fire,
// critical hits, building, smoke, cracks in the ground): any part of the client asks for one by
// pushing EffectsController::SpawnEffectEvent through the event bridge. The controller, one per
// app, keeps a pool of effect objects per effect type: a request takes the first one that has
// switched itself off, or makes a copy of the type's template under the controller, places it
// and restarts its particles. At graphics level 0 nothing is shown and nothing is made.
//
//   InstallEffectsContent(world);                       // the templates, with the game's content
//   EffectsController::Instance(world);                 // made from "Singletones/EffectsController"
//   events.PushEvent(EffectsController::SpawnEffectEvent(EffectsController::EffectType::Blood, at));
//
// A request of a type the controller has no template for is logged ("EffectsController: no
// effect for type N") and shows nothing: a handler that threw would end the bridge's delivery of
// the other handlers' events. Main thread only.

#include <array>
#include <cstddef>
#include <vector>

#include "client/boot/singleton_component.h"
#include "client/events/player_controller_events.h"
#include "core/events/lifetime.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {
struct GameCoreInitializeEvent;
namespace engine {
class GameObject;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::effects {

class EffectObject;

inline constexpr std::size_t kEffectTypeCount = 17;
// Where the template of each effect type lies among the resources: "Effects/<type name>".
inline constexpr const char* kEffectsFolder = "Effects";
inline constexpr const char* kEffectsControllerTemplate = "Singletones/EffectsController";

// The name of an effect type as the enumeration spells it ("Blood", "CritialHit"); empty for a
// value outside it.
const char* EffectTypeName(EffectsController::EffectType type);

class EffectsController final : public SingletonComponent<EffectsController> {
 public:
  using EffectType = cairn::EffectsController::EffectType;
  using SpawnEffectEvent = cairn::EffectsController::SpawnEffectEvent;

  struct Effects {
    engine::Ref<engine::GameObject> EffectObject;  // carries an EffectObject component
    cairn::EffectsController::EffectType EffectType = cairn::EffectsController::EffectType::Blood;
    engine::Vector3 Offset;  // not read
  };

  EffectsController() = default;
  EffectsController(const EffectsController& original)
      : SingletonComponent<EffectsController>(original), _effects(original._effects) {}

  // The event handler.
  void SpawnEffect(const SpawnEffectEvent& e);
  void OnGameCoreInitialize(const GameCoreInitializeEvent&);
  // The effect objects made so far for a type, in the order they were made.
  std::vector<EffectObject*> PooledObjects(EffectType type) const;

  std::vector<Effects> _effects;

  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnAwake() override;

 private:
  void Subscribe();

  std::array<std::vector<engine::Ref<EffectObject>>, kEffectTypeCount> _effectObjectsPool;
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bridge forgets this controller's handlers first
};

// One template per effect type under kEffectsFolder (its EffectObject with the default 2.5 s
// and a particle system of one short burst), and the controller's template listing them.
void InstallEffectsContent(engine::World& world);

// On an enemy's model: effects of this type are shown at Point instead of the enemy's default
// place. The enemy's controller collects these from its descendants when it starts.
class VfxPointOverride final : public engine::Behaviour {
 public:
  EffectsController::EffectType EffectType = EffectsController::EffectType::Blood;
  engine::Ref<engine::Transform> Point;
};

}  // namespace cairn::effects
