#pragma once
// The cannibal tank, a boss over one enemy body: CannibalTankAI sits beside the body
// (BotController), its navigation agent, melee attacker and mover, and drives them through a
// priority list of states (cannibal_tank_states.h) run by the newer bosses' state controller.
// It answers the body and the island as every bot AI does (IBot) and its states as a boss
// (new_ai::IBot), and pushes the start and end of its fights as the bot AI does.
//
//   CannibalTankAI& tank = root.AddComponent<CannibalTankAI>();   // on the template, after the body
//   tank._statesConfig = CannibalTankSettings();
//   tank._statesPriority = {CastRage, GroundAttack, MeleeAttack, Idle, Dead};
//   body.Setup("cannibal_tank", "");   // a states variant may replace the list, a spawn behaviour drop Idle
//
// The controller is built when the tank starts. A list without MeleeAttack or Dead, one that
// would start a living tank in Dead (no Idle, Dead last), or one the controller cannot run (a
// state listed twice, a start state it has no state for), is refused
// then with an error naming the enemy and its variants: the AI never runs and the body stays a
// passive target. A stun request changes nothing: the tank has no stun. The player is the
// bosses' shared handle (boss_support.h). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "client/ai/bosses/cannibal_tank_states.h"
#include "client/ai/bosses/new_ai.h"
#include "client/character/components/world_object_contracts.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/signal.h"

namespace cairn {

class AimingTarget;
class IGroupedMob;
namespace new_ai {
class StateMachineController;
}  // namespace new_ai

class CannibalTankAI final : public engine::Behaviour, public IBot, public new_ai::IBot {
 public:
  using AIStateType = new_ai::AIStateType;

  CannibalTankAI();
  CannibalTankAI(const CannibalTankAI& original);
  ~CannibalTankAI() override;

  // Template values.
  std::shared_ptr<const cannibal_tank::CannibalTankAIConfig> _statesConfig;
  std::vector<AIStateType> _statesPriority;

  // Called by the slam's and the rage's clips at their moment.
  void SendAnimEvent() { _animationSendAnimEvent.Raise(); }

  // IBot
  bool IsNeutral() const override { return false; }
  void SetStunState() override {}
  void SetDeadState(bool isDead) override;
  void OverrideStates(const std::string& statesVariantId) override;
  void OverrideSpawnBehavior(const std::string& spawnBehaviorVariantId) override;
  // The current state's name; empty before the start and for a refused tank.
  std::string GetState() const;
  AimingTarget* GetAimingTarget() const;
  BotController* GetBotController() const;
  std::string GetConfigId() const;

  // new_ai::IBot
  Connection AddAnimationSendAnimEvent(std::function<void()> listener) override;
  void RemoveAnimationSendAnimEvent(Connection connection) override;
  bool IsInAttackState() const override;
  bool PlayerDiscovered() const override { return _playerDiscovered; }
  void SetPlayerDiscovered(bool discovered) override { _playerDiscovered = discovered; }
  bool IsDeadOnStart() const override { return _isDeadOnStart; }
  BotController& Controller() const override;
  engine::CapsuleCollider* Capsule() const override;
  engine::NavMeshAgent* NavAgent() const override;
  engine::Animator* Anim() const override;
  IObjectSoundController* SoundController() const override;
  ITemporaryEffectHandler* EffectHandler() const override;
  new_ai::IAIStatesController& StatesController() override;
  engine::Vector3 GetDirectionFromPlayer() const override;
  engine::Vector3 PlayerChestPosition() const override;
  void ResetMoveSpeed() override;
  void SetSpeedWithMultiplier(float multiplier) override;
  void RotateByPath() override;
  void RotateTo(engine::Vector3 target) override;
  CastIndicator& CastIndicatorRed() override;
  engine::Vector2 GetAnimationMoveInput() const override;
  bool IsAttackLayerStopped() const override;
  void SetAttack(bool isAttack) override;

  bool HasStarted() const { return _fsmController != nullptr; }
  bool IsRefused() const { return _refused; }
  // The controller; none before the start and for a refused tank.
  new_ai::StateMachineController* FsmController() const { return _fsmController.get(); }
  float Timer() const { return _timer; }
  float MovingSpeed() const { return _movingSpeed; }
  float MoveSpeedMultiplier() const { return _moveSpeedMultiplier; }

  // The tank's mob group raised its aggression.
  void CheckStartAttackWithGroup(IGroupedMob* mob, bool state);

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void StartController();
  void CheckAttackState(AIStateType oldState, AIStateType newState);
  void HandleGroupAggression(bool newAttack, bool lastAttack);
  std::vector<AIStateType> ParseStates(const std::vector<std::string>& names) const;

  engine::Signal<> _animationSendAnimEvent;
  engine::Ref<engine::NavMeshAgent> _navAgent;
  engine::Ref<BotController> _controller;
  engine::Ref<engine::Animator> _anim;
  engine::Ref<engine::CapsuleCollider> _capsule;
  engine::Ref<CastIndicator> _castIndicatorRed;
  std::unique_ptr<cannibal_tank::StatesBuilder> _builder;
  std::unique_ptr<new_ai::StateMachineController> _fsmController;
  IGroupedMob* _groupedMob = nullptr;
  bool _isDeadOnStart = false;
  bool _playerDiscovered = false;
  bool _refused = false;
  float _movingSpeed = 0;
  float _moveSpeedMultiplier = 1;
  float _timer = 0;
  std::string _statesVariantId;
  std::string _spawnBehaviourId;
  // Keeps the body's and the group's handlers from outliving this tank.
  std::shared_ptr<CannibalTankAI*> _self;
};

}  // namespace cairn
