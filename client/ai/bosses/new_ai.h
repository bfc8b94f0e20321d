#pragma once
// The contract of the newer boss framework: a boss keeps a priority list of state types, each
// with a state object and a condition made by its states builder; the state controller
// (state_machine_controller.h) enters the first listed state whose condition holds whenever a
// state asks it to (MoveToNextState). The states reach the boss through new_ai::IBot, and the
// cast states tell the controller when their skill actually fired (ICastable), so cooldowns
// count from the hit rather than from the wind-up.
//
//   class SlamState final : public new_ai::AIGroundAttackState<SlamConfig> { ... Cast(); ... };
//   std::shared_ptr<new_ai::BossState> CreateState(new_ai::AIStateType type) override;
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "client/ai/fsm/finite_state_machine.h"
#include "engine/math/vector.h"
#include "engine/scene/signal.h"

namespace cairn {

class BotController;
class CastIndicator;
class IObjectSoundController;
class ITemporaryEffectHandler;
namespace engine {
class Animator;
class CapsuleCollider;
class NavMeshAgent;
}  // namespace engine

namespace new_ai {

// The bot AI's state ids 0 to 27 under the same names and numbers (it has no Gas).
enum class AIStateType : int32_t {
  Idle = 0,
  Patrol = 1,
  MeleeAttack = 2,
  Evade = 3,
  ShamanMagicAttack = 4,
  ShamanRage = 5,
  ShamanFallback = 6,
  Dead = 7,
  TigerJump = 8,
  CastBleeding = 9,
  CastCleave = 10,
  ThrowBomb = 11,
  RunAround = 12,
  GoToPoint = 13,
  Stun = 14,
  GiantPunch = 15,
  BattelCry = 16,
  TailPrick = 17,
  CastSpikes = 18,
  Bite = 19,
  ChargeAndBite = 20,
  TailStrike = 21,
  SpiderRangeAttack = 22,
  WebShotSpider = 23,
  EvadeFromPlayer = 24,
  BowmanCloseCombat = 25,
  CastRage = 26,
  GroundAttack = 27,
};

// The type of that exact name (case matters), none for any other text.
std::optional<AIStateType> ParseAIStateType(std::string_view name);
// The type's name; its number for a value outside the list.
std::string AIStateTypeName(AIStateType type);

// What every state's settings carry.
struct AIStateConfig {
  float CooldownTime = 0;  // seconds between casts, for the conditions that throttle their state
  float MoveSpeedCoefficient = 2.0f;
  int32_t AreaMask = 0;  // an area index
  // The navigation mask of the area: 1 shifted by the index mod 32.
  int32_t NavAreaMask() const { return static_cast<int32_t>(1u << (static_cast<uint32_t>(AreaMask) & 31u)); }
};

class IBot;

class IAIStateCondition {
 public:
  virtual ~IAIStateCondition() = default;
  virtual bool Check(IBot& bot) = 0;
};

class IAIStatesController {
 public:
  virtual ~IAIStatesController() = default;
  virtual AIStateType CurrentStateType() const = 0;
  // Enters the first listed state whose condition holds; false when none does.
  virtual bool MoveToNextState() = 0;
  // Entries into the state; 0 for a type not listed.
  virtual int GetStateCastCount(AIStateType type) const = 0;
  // Seconds of the boss's clock since the state's last entry or completed cast; 0 for a type
  // not listed.
  virtual float GetTimeFromLastCast(AIStateType type) const = 0;
};

// A state whose skill fires some time after it is entered.
class ICastable {
 public:
  using Listener = std::function<void(AIStateType)>;
  using Connection = engine::Signal<AIStateType>::Connection;
  virtual ~ICastable() = default;
  virtual Connection AddCastedListener(Listener listener) = 0;
  virtual void RemoveCastedListener(Connection connection) = 0;
};

using BossState = FSM::FSMState<IBot, AIStateType>;

class IStatesBuilder {
 public:
  virtual ~IStatesBuilder() = default;
  // None when the builder has no state of that type.
  virtual std::shared_ptr<BossState> CreateState(AIStateType type) = 0;
  // None when the state has no condition (the scan never picks it).
  virtual std::shared_ptr<IAIStateCondition> CreateCondition(AIStateType type) = 0;
};

// The boss as its states and conditions read and steer it.
class IBot {
 public:
  using Connection = engine::Signal<>::Connection;
  virtual ~IBot() = default;
  // The boss's clip events (SendAnimEvent).
  virtual Connection AddAnimationSendAnimEvent(std::function<void()> listener) = 0;
  virtual void RemoveAnimationSendAnimEvent(Connection connection) = 0;
  virtual bool IsInAttackState() const = 0;
  virtual bool PlayerDiscovered() const = 0;
  virtual void SetPlayerDiscovered(bool discovered) = 0;
  virtual bool IsDeadOnStart() const = 0;
  virtual BotController& Controller() const = 0;
  virtual engine::CapsuleCollider* Capsule() const = 0;
  virtual engine::NavMeshAgent* NavAgent() const = 0;
  virtual engine::Animator* Anim() const = 0;
  virtual IObjectSoundController* SoundController() const = 0;
  virtual ITemporaryEffectHandler* EffectHandler() const = 0;
  virtual IAIStatesController& StatesController() = 0;
  // The boss's position minus the player's (not normalised).
  virtual engine::Vector3 GetDirectionFromPlayer() const = 0;
  virtual engine::Vector3 PlayerChestPosition() const = 0;
  virtual void ResetMoveSpeed() = 0;
  virtual void SetSpeedWithMultiplier(float multiplier) = 0;
  virtual void RotateByPath() = 0;
  virtual void RotateTo(engine::Vector3 target) = 0;
  virtual CastIndicator& CastIndicatorRed() = 0;
  // (forward, sideways) of the agent's velocity in the boss's frame, each in [-1, 1].
  virtual engine::Vector2 GetAnimationMoveInput() const = 0;
  virtual bool IsAttackLayerStopped() const = 0;
  virtual void SetAttack(bool isAttack) = 0;
};

template <class T>
class AIState : public BossState {
 public:
  explicit AIState(T config) : _stateConfig(std::move(config)) {}
  const T& Config() const { return _stateConfig; }

 protected:
  T _stateConfig;
};

template <class T>
class AIStateCondition : public IAIStateCondition {
 public:
  explicit AIStateCondition(T config) : _stateConfig(std::move(config)) {}

 protected:
  T _stateConfig;
};

template <class T>
class AIIdleState : public AIState<T> {
 public:
  using AIState<T>::AIState;
  AIStateType StateID() const override { return AIStateType::Idle; }
  void Enter() override { this->_entity->SetSpeedWithMultiplier(this->_stateConfig.MoveSpeedCoefficient); }
  void Execute() override { this->_entity->StatesController().MoveToNextState(); }
  void Exit() override { this->_entity->ResetMoveSpeed(); }
};

template <class T>
class AIMeleeAttackState : public AIState<T> {
 public:
  using AIState<T>::AIState;
  AIStateType StateID() const override { return AIStateType::MeleeAttack; }
};

// Final: no state follows it.
template <class T>
class AIDeadState : public AIState<T> {
 public:
  using AIState<T>::AIState;
  AIStateType StateID() const override { return AIStateType::Dead; }
  bool ProceedTransition(BossState*) override { return false; }
};

// A state of type Type that tells its listeners when its skill fired (Cast).
template <class T, AIStateType Type>
class AICastableState : public AIState<T>, public ICastable {
 public:
  using AIState<T>::AIState;
  AIStateType StateID() const override { return Type; }
  Connection AddCastedListener(Listener listener) override { return _casted.Add(std::move(listener)); }
  void RemoveCastedListener(Connection connection) override { _casted.Remove(connection); }

 protected:
  void Cast() { _casted.Raise(Type); }

 private:
  engine::Signal<AIStateType> _casted;
};

template <class T>
using AICastRageState = AICastableState<T, AIStateType::CastRage>;
template <class T>
using AIGroundAttackState = AICastableState<T, AIStateType::GroundAttack>;

}  // namespace new_ai
}  // namespace cairn
