#pragma once
// The cannibal warchief, the boss of the boss arena: CannibalWarchiefAI sits beside one enemy
// body (BotController), its navigation agent, melee attacker and mover, and runs the warchief's
// states (cannibal_warchief_states.h) on the small state machine. It waits until it hears the
// player (or is hit, or its group turns aggressive), then fights; whenever a special state's
// cooldown and health threshold allow, it breaks off into it, trying them in list order: the
// telegraphed cleave (HeavyStrike), the roar that buffs it and summons adds at the arena's
// "BossAdSpawnPoint" points (BattleRoar), the spinning chase (BladeStorm). Its death pushes
// OnCannibalWarchiefDie, which opens the arena's gate.
//
//   CannibalWarchiefAI& boss = root.AddComponent<CannibalWarchiefAI>();   // after the body
//   boss._statesConfig = CannibalWarchiefSettings();
//   boss.SetSpecialStates({HeavyStrike, BattleRoar, BladeStorm, Idle, Attack, Dead});
//
// A list without Idle, Attack or Dead (a states variant or spawn behaviour may leave one out),
// or settings in which a listed special cools down before its run is over, is refused at the
// start with an error naming the boss and its variants: the AI never runs and the body stays a
// passive target, though its death still opens the gate. A stun request changes nothing: the
// warchief has no stun. The player is the bosses' shared handle (boss_support.h). Main thread
// only.

#include <memory>
#include <string>
#include <vector>

#include "client/ai/bosses/cannibal_warchief_settings.h"
#include "client/ai/fsm/finite_state_machine.h"
#include "core/events/event.h"
#include "client/character/components/world_object_contracts.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/signal.h"

namespace cairn {

class AimingTarget;
class BossAdsSpawnPoint;
class BotController;
class CastIndicator;
class IDamageable;
class IGroupedMob;
class IObjectSoundController;
class IObjectSoundLoops;
class ITemporaryEffectHandler;
namespace engine {
class Animator;
class CapsuleCollider;
class NavMeshAgent;
class Transform;
}  // namespace engine

class CannibalWarchiefAI final : public engine::Behaviour, public IBot {
 public:
  using WarchiefStates = cannibal_warchief::WarchiefStates;
  using StateMachine = FSM::FiniteStateMachine<CannibalWarchiefAI, WarchiefStates>;

  struct SpecialStateConfig {
    WarchiefStates SpecialWarchiefState = WarchiefStates::Idle;
    float LastCastTime = 0;  // seconds of the boss's clock
  };
  // Pushed when the warchief dies.
  struct OnCannibalWarchiefDie {
    CAIRN_EVENT(OnCannibalWarchiefDie, "Core.Character.Ai.Cannibal_Warchief", CannibalWarchiefAI);
  };

  CannibalWarchiefAI();
  CannibalWarchiefAI(const CannibalWarchiefAI& original);
  ~CannibalWarchiefAI() override;

  // Template values.
  std::shared_ptr<const CannibalWarchiefAIStates> _statesConfig;
  std::vector<SpecialStateConfig> _specialStates;
  float _patrolDistance = 10;

  void SetSpecialStates(const std::vector<WarchiefStates>& states);
  const std::vector<SpecialStateConfig>& SpecialStates() const { return _specialStates; }

  // Called by the warchief's clips at their moment (the cleave's blow, the roar's buff).
  void SendAnimEvent() { _animationEvent.Raise(); }
  engine::Signal<>::Connection AddAnimationEvent(std::function<void()> listener) { return _animationEvent.Add(std::move(listener)); }
  void RemoveAnimationEvent(engine::Signal<>::Connection connection) { _animationEvent.Remove(connection); }

  // IBot
  bool IsNeutral() const override { return false; }
  void SetStunState() override {}
  void SetDeadState(bool isDead) override;
  void OverrideStates(const std::string& statesVariantId) override;
  void OverrideSpawnBehavior(const std::string& spawnBehaviorVariantId) override;
  // The current state's name ("BladeStorm"); empty before the start and for a refused boss.
  std::string GetState() const;
  AimingTarget* GetAimingTarget() const;
  BotController* GetBotController() const;
  std::string GetConfigId() const;

  // What the states read and steer.
  const CannibalWarchiefAIStates& StatesConfig() const;
  BotController& Controller() const;
  IObjectSoundController* SoundController() const;
  IObjectSoundLoops* SoundLoops() const;
  ITemporaryEffectHandler* EffectHandler() const;
  bool IsDeadOnStart() const { return _isDeadOnStart; }
  void ChangeState(WarchiefStates state);
  // The special-state choice; true when it changed the state.
  bool SwitchNextState();
  static bool IsAttackState(WarchiefStates state) { return state != WarchiefStates::Idle && state != WarchiefStates::Dead; }
  static bool IsStartState(WarchiefStates state) { return state == WarchiefStates::Idle; }
  void SetMoveSpeedMultiplier(float multiplier) { _moveSpeedMultiplier = multiplier; }
  float MoveSpeedMultiplier() const { return _moveSpeedMultiplier; }
  // Queued adds not yet released, over every spawn point.
  int GetAddsSpawnCounter() const;
  const std::vector<engine::Ref<BossAdsSpawnPoint>>& GetSpawnPoints() const { return _spawnPoints; }
  bool IsHearingPlayer() const;
  bool IsPlayerVisible() const;
  float GetPlayerDist() const;
  // None without a player.
  engine::Transform* GetPlayerChestTrans() const;
  // The player's position; the boss's own without a player.
  engine::Vector3 PlayerPosition() const;
  IDamageable* GetPlayerDamageable() const;
  ITemporaryEffectHandler* GetPlayerEffectHandler() const;
  std::string GetNameKey() const;
  engine::Vector3 GetSpawnPoint() const { return _spawnPoint; }
  float GetPatrolDistance() const { return _patrolDistance; }
  engine::NavMeshAgent* NavAgent() const;
  engine::Animator* Anim() const;
  engine::CapsuleCollider* Capsule() const;
  // The agent's velocity in the boss's frame.
  engine::Vector3 GetVelocity() const;
  // (forward, sideways) of that velocity, each in [-1, 1].
  engine::Vector2 GetAnimationMoveInput() const;
  CastIndicator& CastIndicatorRed();
  float Timer() const { return _timer; }

  bool HasStarted() const { return _machine != nullptr; }
  bool IsRefused() const { return _refused; }
  WarchiefStates CurrentState() const { return _currentState; }

  // The warchief's mob group raised or dropped its aggression.
  void CheckStartAttackWithGroup(IGroupedMob* mob, bool state);

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void StartMachine();
  std::vector<WarchiefStates> ParseStates(const std::vector<std::string>& names) const;
  float SpecialCooldown(WarchiefStates state) const;
  float SpecialHpThreshold(WarchiefStates state) const;
  // The shortest time a special runs from its choice: the strike's cast, the roar's delay, the
  // storm's wind-up and chase.
  float SpecialRun(WarchiefStates state) const;
  // The listed specials whose cooldown does not outlast their run; empty when there are none.
  std::string ShortCooldowns() const;

  engine::Signal<> _animationEvent;
  std::vector<engine::Ref<BossAdsSpawnPoint>> _spawnPoints;
  std::unique_ptr<StateMachine> _machine;
  engine::Ref<engine::NavMeshAgent> _navAgent;
  engine::Ref<BotController> _botController;
  engine::Ref<engine::Animator> _anim;
  engine::Ref<engine::CapsuleCollider> _capsule;
  engine::Ref<CastIndicator> _castIndicatorRed;
  IGroupedMob* _groupedMob = nullptr;
  engine::Vector3 _spawnPoint;
  WarchiefStates _currentState = WarchiefStates::Idle;
  bool _isDead = false;
  bool _isDeadOnStart = false;
  bool _refused = false;
  float _moveSpeedMultiplier = 1;
  float _timer = 0;
  std::string _statesVariantId;
  std::string _spawnBehaviourId;
  // Keeps the body's and the group's handlers from outliving this boss.
  std::shared_ptr<CannibalWarchiefAI*> _self;
};

}  // namespace cairn
