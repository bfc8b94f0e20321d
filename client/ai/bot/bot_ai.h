#pragma once
// The hand-written bot AI: BotAi sits beside an enemy's body (BotController), its navigation
// agent, melee attacker and mover, and runs one state machine over the states its template lists
// (optionally replaced by the enemy's states variant and pruned by its spawn behaviour). It owns
// what the states share: the state list and each state's cooldown on the bot's own clock, the
// special-attack chooser CheckNextState, the way into battle, the link to the bot's mob group,
// the start and stop of its fights (bot_ai_events::BotStartAttackEvent / BotStopAttackEvent),
// the cast indicators, the speed policy and the player queries.
//
//   BotAi& ai = root.AddComponent<BotAi>();           // on the template, after the body
//   ai._statesConfig = EelStatesAsset();
//   ai._botStates = {{BotAllStates::Idle}, {BotAllStates::MeleeAttack}, {BotAllStates::Dead}};
//   body.Setup("eel", "");                           // may replace and prune the list
//
// The machine is built at the bot's first frame. A list it cannot run (empty, a state listed
// twice or without a class, a bot dead from the start without Dead) is refused then with an
// error naming the enemy and its variants: the AI never runs and the body stays a passive
// target. A bot that dies without a Dead state stops its AI, and its fight, there. The player
// is the world's "Player"-tagged object, one handle for every bot of the world; without one the
// bots idle. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/ai/body/bot_events.h"
#include "client/ai/bot/ai_states_asset.h"
#include "client/ai/fsm/finite_state_machine.h"
#include "core/events/lifetime.h"
#include "client/character/components/world_object_contracts.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/signal.h"

namespace cairn {

class AimingTarget;
class BotController;
class CastIndicator;
class IDamageable;
class IGroupedMob;
class IMobPatrolProcessor;
class IObjectSoundController;
class ITemporaryEffectHandler;
class PlayerController;
class SimpleAttacker;
class SimpleMover;
struct PlayerStatsDieEvent;
namespace engine {
class Animator;
class CapsuleCollider;
class NavMeshAgent;
class Rigidbody;
class Transform;
class World;
}  // namespace engine

// The sounds an object keeps playing until told to stop (a spider's cast hum). Found on the
// object; without one the loops stay silent.
class IObjectSoundLoops {
 public:
  virtual ~IObjectSoundLoops() = default;
  // A SoundSettingsObject::SoundType; playing one that plays already changes nothing.
  virtual void PlayLoop(int32_t soundType) = 0;
  virtual void StopLoop(int32_t soundType) = 0;
};

class BotAi final : public engine::Behaviour, public IBot {
 public:
  using AllStates = BotAllStates;
  using State = FSM::FSMState<BotAi, AllStates>;

  struct BotAIStates {
    AllStates State = AllStates::Idle;
  };
  struct CurrentStateInfo {
    AllStates StateType = AllStates::Idle;
    float LastCastTime = 0;
  };

  BotAi() = default;
  BotAi(const BotAi& original);
  ~BotAi() override;

  // Template values.
  bool _isTwoHandedWeaponBot = false;
  std::shared_ptr<const AIStatesAsset> _statesConfig;
  std::vector<BotAIStates> _botStates;
  BotType _botType = BotType::Aggressive;
  float _speedMultiplier = 1;
  float DisableDistance = 32;

  // Raised by the clips' events: SendAnimEvent (a cast's moment) and SendEvent (a melee hit).
  engine::Signal<> AnimationSendAnimEvent;
  engine::Signal<> AnimationSendEvent;
  void SendAnimEvent() { AnimationSendAnimEvent.Raise(); }
  void SendEvent() { AnimationSendEvent.Raise(); }

  // IBot
  bool IsNeutral() const override { return _botType == BotType::Neutral; }
  void SetStunState() override;
  void SetDeadState(bool isDead) override;
  void OverrideStates(const std::string& statesVariantId) override;
  void OverrideSpawnBehavior(const std::string& spawnBehaviorVariantId) override;
  // The machine's current state by name; empty before the start.
  std::string GetState() const;
  AimingTarget* GetAimingTarget() const;
  cairn::BotController* GetBotController() const;
  std::string GetConfigId() const;

  // The settings (an empty asset when the template gave none).
  const AIStatesAsset& StatesConfig() const;
  cairn::BotController& BotController() const;
  IMobPatrolProcessor* PatrolProcessor() const { return _patrolProcessor; }
  bool HasStarted() const { return _machine != nullptr; }
  // The list could not run: the AI never will.
  bool IsRefused() const { return _refused; }
  // Died without a Dead state: the AI has stopped for good.
  bool IsHalted() const { return _halted; }
  AllStates CurrentState() const { return _currentState; }
  // The state object the machine runs; null before the start.
  State* CurrentStateObject() const { return _machine ? _machine->GetCurrentState() : nullptr; }
  AllStates PreviousState() const { return _previuosState; }
  const std::vector<CurrentStateInfo>& StatesInfos() const { return _statesInfos; }
  float Timer() const { return _timer; }
  float AgentSpeed() const;

  // The player.
  engine::Transform* GetPlayerChestTrans() const;
  engine::Vector3 GetPlayerPosition() const;
  float GetPlayerDist() const;
  IDamageable* GetPlayerDamageable() const;
  bool IsPlayerMoving() const;
  ITemporaryEffectHandler* GetPlayerEffectsHandler() const;
  bool IsHearingPlayer() const;
  bool IsPlayerVisible() const;
  bool IsPlayerVisibleOrHearing() const;
  bool IsPlayerAlive = true;

  // The bot.
  bool IsNotFullHealth() const;
  bool IsStun() const;
  bool IsDead() const { return _isDead; }
  bool IsDeadOnStart = false;
  engine::Vector3 Position() const;
  engine::Transform& GetSelfTrans() const;
  engine::Vector3 GetSpawnPoint() const { return _spawnPoint; }
  engine::Vector3 StartForward;
  float GetPatrolDistance() const { return _patrolDistance; }
  engine::NavMeshAgent* GetNavMesh() const;
  engine::Animator* GetAnim() const;
  engine::Rigidbody* GetRigidbody() const;
  engine::CapsuleCollider* GetCapsuleCollider() const;
  IObjectSoundController* SoundController() const;
  IObjectSoundLoops* SoundLoops() const;
  std::string GetNameKey() const;
  // The body's melee attacker and mover; null when the template has none.
  SimpleAttacker* Attacker() const;
  SimpleMover* Mover() const;

  void Move(float moveInput, engine::Vector3 targetPos) const;
  void StopMoving(engine::Vector3 targetPos);
  void SetSpeedByState(bool bySate) { _isSpeedByState = bySate; }
  void SetSpeedMultiplier(float multiplier) { _speedMultiplier = multiplier; }
  void SetDestinationPoint(engine::Vector3 point) { _destinationPoint = point; }
  engine::Vector3 GetDestinationPoint() const { return _destinationPoint; }
  bool HasObstacle(engine::Vector3 direction, engine::Vector3 originOffset, engine::LayerMask layerMask) const;
  bool PreviousStateIsEvadeFromPlayer() const { return _previuosState == AllStates::EvadeFromPlayer; }

  CastIndicator& CastIndicatorRed();
  // Hides the red one when it was ever made.
  void HideCastIndicatorRed();
  CastIndicator& CastIndicatorGreen();
  CastIndicator& CastIndicatorBlue();

  // State control, for the states.
  void ChangeState(AllStates newState);
  bool TryChangeState(AllStates state);
  bool StateExist(AllStates state) const;
  AllStates CheckNextState();
  void ChangeToBattleState();
  void SetAllCooldowns();
  void SetLastCastTime(AllStates state);
  bool IsAttackState(AllStates state) const;
  float GetMoveSpeed(bool isInSafeState) const;

  void OverrideHearingRadius(float radius);
  void SetLookAt(engine::Transform* target);
  bool HasSpecialAttack() const;

  const Lifetime& GetLifetime() const { return _lifetime; }

  // The bot's mob group raised its aggression.
  void CheckStartAttackWithGroup(IGroupedMob* mob, bool state);

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartMachine();
  std::shared_ptr<State> MakeState(AllStates state) const;
  void HandleGroupAggression(bool newAttack, bool lastAttack);
  void OnReceiveDamage();
  void OnPlayerDie(const PlayerStatsDieEvent& e);
  void SubscribePlayerDeath(bool subscribe);
  CastIndicator& CastIndicatorOf(engine::Ref<CastIndicator>& slot, const char* templatePath);
  engine::World& World() const;

  AllStates _currentState = AllStates::Idle;
  AllStates _previuosState = AllStates::Idle;
  std::vector<CurrentStateInfo> _statesInfos;
  std::unique_ptr<FSM::FiniteStateMachine<BotAi, AllStates>> _machine;
  IGroupedMob* _groupedMob = nullptr;
  IMobPatrolProcessor* _patrolProcessor = nullptr;
  engine::Ref<cairn::BotController> _botController;
  engine::Ref<engine::Transform> _selfTrans;
  engine::Ref<engine::NavMeshAgent> _navAgent;
  engine::Ref<engine::Animator> _anim;
  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::Ref<engine::CapsuleCollider> _capsuleCollider;
  engine::Ref<CastIndicator> _castIndicatorRed;
  engine::Ref<CastIndicator> _castIndicatorGreen;
  engine::Ref<CastIndicator> _castIndicatorBlue;
  float _patrolDistance = 10;
  engine::Vector3 _spawnPoint;
  engine::Vector3 _destinationPoint;
  bool _isDead = false;
  bool _isCurrentStateAttack = false;
  bool _isSpeedByState = false;
  bool _refused = false;
  bool _halted = false;
  bool _playerDeathSubscribed = false;
  float _timer = 0;
  std::string _statesVariantId;
  std::string _spawnBehaviourId;
  // Keeps the group's handler from outliving this bot.
  std::shared_ptr<BotAi*> _self;
  Lifetime _lifetime;  // last: the bus sees the bot gone before its parts
};

}  // namespace cairn
