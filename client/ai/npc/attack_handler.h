#pragma once
// Turns the attack states of an NPC's data-driven AI into hits on the player. The states say
// which attack runs (the melee loop, an area attack behind a ground indicator, thrown
// projectiles) and with which numbers; the hits happen on the model's animation events: the
// attack event at the moment a blow lands, the throw event as a projectile leaves the hand.
//
// One attack event counts once, then tests the current check (the melee loop: the target is
// there; an area attack: the target stands in the oldest filled indicator, which is finished and
// dropped), resolves one hit and one effect roll, then runs the one-shot hook. One throw event
// throws the oldest queued show projectile (15 ahead, harmless, not counted) or else the oldest
// real one at where the target stands now, carrying a copy of this NPC's roll state.
//
//   AttackHandler attack(&effects, timer, animEvents, body);   // then Activate() with the NPC
//   attack.SetTarget(&player);
//   attack.StartLoopAttack(&npc);          // every frame the player is in range
//   attack.AttackActionProceed = [&] { ... };   // once, at the next attack or throw event
//
// Hits reach the target through its damage receiver (the player's applies them through the
// logic's damage command); the pool of enemy projectiles answers the throws. The handlers of the
// animation events never throw: a fault is logged and the event is dropped. The model's event
// handler must be a live scene component; the body, the clock and the NPC's effect handler live
// as long as this handler, and so does every indicator queued on it. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/ai/npc/ai_component.h"
#include "client/ai/projectiles/projectile_events.h"
#include "engine/math/vector.h"
#include "engine/scene/engine_object.h"
#include "logic/items/equipment_defs.h"
#include "logic/survival/damage_calculator.h"

namespace cairn {

class IAITimer;
class IAreaIndicator;
class IBotController;
class IDamageable;
class ITemporaryEffectHandler;
class IVisualEventsHandler;
class SharedLogicRandom;
namespace engine {
class GameObject;
class World;
}  // namespace engine

struct ProjectileInfo {
  ProjectileType Type = ProjectileType::ShamanMagic;
  float Speed = 0.0f;  // units per second
  float Range = 0.0f;  // hit radius at the landing point
  std::optional<engine::Vector3> SpawnOffset;
};

struct AttackEffectParameters {
  float Chance = 0.0f;  // 0..1
  std::vector<std::string> Effects;  // temporary-effect ids given to the target on a hit
};

// What an attack event checks before it hurts.
enum class AttackCheckCondition : int32_t { None = 0, Simple = 1, Area = 2 };

class AttackHandler final : public AIComponent {
 public:
  static constexpr float FAKE_PROJECTILE_DIST = 15.0f;

  // The random all attack handlers of a world roll with.
  static SharedLogicRandom& SharedRandom(engine::World& world);

  // effectHandler, the NPC's own, may be null (no bonuses). Throws std::invalid_argument when
  // eventHandler is not a live scene component.
  AttackHandler(ITemporaryEffectHandler* effectHandler, IAITimer& timer, IVisualEventsHandler& eventHandler,
                IBotController& botController);
  // Leaves the model's events.
  ~AttackHandler() override;
  AttackHandler(const AttackHandler&) = delete;
  AttackHandler& operator=(const AttackHandler&) = delete;

  // Runs once, at the next attack or throw event.
  std::function<void()> AttackActionProceed;

  int AttackCount() const { return _attackCount; }
  bool NowInLoopAttack() const { return _nowInLoopAttack; }
  bool NowInAttack() const { return _nowInAttack; }
  bool PrepareAttack() const { return _prepareAttack; }

  void Activate() override;
  void Deactivate() override;

  // Stored with the body's name as its source.
  void SetAttackInfo(AttackInfo attackInfo);
  void UnsetAttackInfo();
  const AttackInfo& RawAttackInfo() const { return _attackInfo; }
  // With the NPC's effect bonuses.
  AttackInfo GetCurrentAttackInfo() const;
  // Seconds per attack.
  float GetSimpleAttackDuration() const;

  void SetEffectParameters(AttackEffectParameters parameters);
  void UnsetEffectParameters() { _useEffects = false; }
  void EnableDamage() { _useDamage = true; }
  void DisableDamage() { _useDamage = false; }

  void SetTarget(engine::GameObject* target);
  engine::GameObject* Target() const;

  // StartAttack and FinishAttack, once per entry and exit.
  void EnterBattle();
  void ExitBattle();
  bool InBattle() const { return _inBattle; }

  // 0 before the first attack of any kind.
  float TimeFromAttackStart() const;

  void StartLoopAttack(engine::GameObject* source);
  // Only while the melee loop is the check.
  void PauseLoopAttack();
  void FinishLoopAttack();

  void StartAreaAttack(engine::GameObject* source);
  // The indicator's full-progress notification.
  void ProcessAreaAttack(IAreaIndicator& indicator);
  void FinishAreaAttack();

  void StartProjectileAttack(const ProjectileInfo& projectileInfo, engine::GameObject* source);
  void StartFakeProjectile(const ProjectileInfo& projectileInfo);
  // Drops the real projectiles still queued; show projectiles stay.
  void FinishProjectileAttack();

  // One hit and one effect roll with no check.
  void ProcessAttack();

  AttackCheckCondition CurrentCondition() const { return _currentCondition; }
  const DamageRandomObject& RandomDamage() const { return _randomDamage; }
  std::size_t QueuedIndicators() const { return _indicatorsToRemove.size(); }
  std::size_t QueuedProjectiles() const { return _projectilesToRun.size(); }
  std::size_t QueuedFakeProjectiles() const { return _fakeProjectiles.size(); }

 private:
  // The model's events.
  void CountAttack() { ++_attackCount; }
  void TryProcessAttack();
  void NotifySource();
  void TryLaunchProjectile();
  void Unsubscribe();
  // Runs an event's step; a fault is logged, never thrown into the model's event.
  void Guarded(const char* step, const std::function<void()>& action);

  bool CheckAttackEvent();
  bool GetAreaAttackResult();
  void TryApplyDamage();
  void TryApplyEffect();
  void LaunchProjectile();
  void CheckFirstAttack();
  void CheckNowInAttack();
  engine::World& World() const;
  template <class E>
  void Push(const E& e) const;

  // What the subscriptions reach the handler through; null once the handler is gone.
  std::shared_ptr<AttackHandler*> _self;
  ITemporaryEffectHandler* _effectHandler;
  IAITimer* _timer;
  engine::Ref<IVisualEventsHandler> _eventHandler;
  IBotController* _botController;
  engine::Ref<engine::GameObject> _currentSource;
  engine::Ref<engine::GameObject> _target;
  engine::Ref<IDamageable> _targetDamageable;
  engine::Ref<ITemporaryEffectHandler> _targetEffectHandler;
  AttackCheckCondition _currentCondition = AttackCheckCondition::None;
  std::vector<IAreaIndicator*> _indicatorsToRemove;
  std::vector<ProjectileInfo> _projectilesToRun;
  std::vector<ProjectileInfo> _fakeProjectiles;
  AttackEffectParameters _effectParameters;
  bool _useEffects = false;
  AttackInfo _attackInfo;
  bool _useDamage = false;
  float _startAttackTime = -1.0f;
  bool _inBattle = false;
  int _attackCount = 0;
  bool _nowInLoopAttack = false;
  bool _nowInAttack = false;
  bool _prepareAttack = false;
  SharedLogicRandom* _random;
  DamageRandomObject _randomDamage;
  // The subscriptions on the model's events, while activated.
  std::vector<int> _attackEventIds;
  std::vector<int> _throwEventIds;
};

}  // namespace cairn
