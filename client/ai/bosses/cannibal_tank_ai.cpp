/*
 * Drives the tank enemy with a state machine that is built in Start and advanced in LateUpdate.
 * The override methods edit the state list first, because StartController checks that list and
 * builds the controller from it. State changes come back through CheckAttackState, which reports
 * the start and end of fights and passes aggression to the mob's group; damage and the group's
 * aggression in turn mark the player as discovered. When the set-up throws, no controller remains,
 * and that absence is what the other methods test to leave the tank passive.
 */
#include "client/ai/bosses/cannibal_tank_ai.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "client/core/core_reach.h"
#include "client/ai/body/bot_attacker_mover.h"
#include "client/ai/body/bot_body_hooks.h"
#include "client/ai/body/bot_controller.h"
#include "client/ai/bosses/boss_support.h"
#include "client/ai/bosses/state_machine_controller.h"
#include "client/ai/npc/cast_marking_templates.h"
#include "client/ai/npc/mob_data_handler.h"
#include "client/ai/senses/nav_mesh_utils.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/cast_indicators.h"
#include "client/character/effects/temporary_effects.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/sound_events.h"
#include "core/defs/definitions.h"
#include "engine/animation/animator.h"
#include "engine/math/quaternion.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/render/renderer.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/locations/island_object_defs.h"

namespace cairn {
namespace {

using new_ai::AIStateType;

// These three states count as one fight: going from MeleeAttack to CastRage neither ends nor
// restarts it for CheckAttackState.
bool IsAttackType(AIStateType type) {
  return type == AIStateType::MeleeAttack || type == AIStateType::CastRage || type == AIStateType::GroundAttack;
}

}  // namespace

CannibalTankAI::CannibalTankAI() = default;

// Only the configured values are copied. The copy makes its own _self in Awake and its own
// controller in Start; a shared _self would lead its listeners to the original tank.
CannibalTankAI::CannibalTankAI(const CannibalTankAI& original)
    : engine::Behaviour(original), _statesConfig(original._statesConfig), _statesPriority(original._statesPriority) {}

CannibalTankAI::~CannibalTankAI() {
  // Listeners hold _self weakly. Emptying the pointer also covers a listener that has locked it at
  // this moment, and the test covers a tank whose Awake never ran.
  if (_self) *_self = nullptr;
}

// ---- set-up ----

std::vector<AIStateType> CannibalTankAI::ParseStates(const std::vector<std::string>& names) const {
  std::vector<AIStateType> states;
  for (const std::string& name : names) {
    // An unknown name is logged and left out, and the remaining states keep their order.
    if (const std::optional<AIStateType> state = new_ai::ParseAIStateType(name)) {
      states.push_back(*state);
    } else {
      GetWorld().Log().LogError("Can't parse state " + name);
    }
  }
  return states;
}

void CannibalTankAI::OverrideStates(const std::string& statesVariantId) {
  if (statesVariantId.empty()) return;
  // Stored before the lookup, so that the refusal message can name an id that was not found.
  _statesVariantId = statesVariantId;
  const BotStatesVariant* variant = FindBossStatesVariant(GetWorld(), statesVariantId);
  if (variant == nullptr) return;
  const std::vector<AIStateType> named = ParseStates(variant->States);
  // The tank's own order wins over the variant's. With {Idle, MeleeAttack, Dead} and a variant of
  // {Dead, CastRage, MeleeAttack}, this loop appends CastRage and the erase below drops Idle,
  // giving {MeleeAttack, Dead, CastRage}. If no name of the variant could be parsed, the list ends
  // up empty and Start refuses it.
  for (AIStateType state : named) {
    if (std::find(_statesPriority.begin(), _statesPriority.end(), state) == _statesPriority.end()) {
      _statesPriority.push_back(state);
    }
  }
  std::erase_if(_statesPriority,
                [&](AIStateType state) { return std::find(named.begin(), named.end(), state) == named.end(); });
}

void CannibalTankAI::OverrideSpawnBehavior(const std::string& spawnBehaviorVariantId) {
  if (spawnBehaviorVariantId.empty()) return;
  _spawnBehaviourId = spawnBehaviorVariantId;
  const MobSpawnBehaviorVariants* variant = FindBossSpawnBehaviour(GetWorld(), spawnBehaviorVariantId);
  if (variant == nullptr) return;
  const std::vector<AIStateType> available = ParseStates(variant->AvailableStates);
  // Idle is the only state a spawn behaviour can take away; its other names neither add to the
  // list nor reorder it.
  if (std::find(available.begin(), available.end(), AIStateType::Idle) == available.end()) {
    std::erase(_statesPriority, AIStateType::Idle);
  }
}

void CannibalTankAI::Awake() {
  // Must exist before StartController, whose listeners capture it.
  _self = std::make_shared<CannibalTankAI*>(this);
  _navAgent = GetComponent<engine::NavMeshAgent>();
  // The agent stays off until the set-up has passed its checks, so a refused tank does not move by
  // navigation.
  if (engine::NavMeshAgent* agent = _navAgent.Get()) agent->SetEnabled(false);
}

void CannibalTankAI::Start() {
  try {
    StartController();
  } catch (const std::exception& e) {
    // A throw can come after the controller was built and the agent enabled, so both are undone
    // here. LateUpdate then returns at once for this tank.
    _fsmController.reset();
    _refused = true;
    if (engine::NavMeshAgent* agent = _navAgent.Get()) agent->SetEnabled(false);
    GetWorld().Log().LogError(
        BossRefusalMessage("cannibal tank", GetConfigId(), _statesVariantId, _spawnBehaviourId, e.what()));
  }
}

void CannibalTankAI::StartController() {
  _controller = GetComponent<BotController>();
  BotController* body = _controller.Get();
  // Checked first because the rest of the set-up reads the body's config and its dead state.
  if (body == nullptr || !body->IsSetUp()) throw std::logic_error("the enemy's body is not set up");
  _anim = GetComponentInChildren<engine::Animator>(true);
  _capsule = GetComponent<engine::CapsuleCollider>();
  // Needed for any tank: a way to attack, and the state that ForceChangeState enters on death.
  const std::string missing = MissingBossStates(_statesPriority, {AIStateType::MeleeAttack, AIStateType::Dead},
                                                new_ai::AIStateTypeName);
  if (!missing.empty()) throw std::invalid_argument(missing);
  // Without Idle the controller starts in the last listed state: a living tank would lie dead,
  // out of reach of every blow.
  const bool withIdle = std::find(_statesPriority.begin(), _statesPriority.end(), AIStateType::Idle) != _statesPriority.end();
  // A body that is already dead may start in Dead. Calling back() on the list is valid here
  // because an empty list has already failed the check for missing states.
  if (!withIdle && _statesPriority.back() == AIStateType::Dead && !body->IsDead()) {
    throw std::invalid_argument("without Idle it would start in its last state, Dead");
  }

  // Kept as a member because the controller receives the builder by reference.
  _builder = std::make_unique<cannibal_tank::StatesBuilder>(_statesConfig);
  _fsmController = std::make_unique<new_ai::StateMachineController>(*this, _statesPriority, *_builder);
  {
    std::weak_ptr<CannibalTankAI*> weak = _self;
    // The listener goes through the weak pointer instead of capturing this, so a call that arrives
    // after the tank's destruction does nothing.
    _fsmController->StateChanged.Add([weak](AIStateType from, AIStateType to) {
      if (auto self = weak.lock(); self && *self != nullptr) (*self)->CheckAttackState(from, to);
    });
  }
  // The group is optional: without a data handler or a grouped mob, _groupedMob stays null and
  // HandleGroupAggression does nothing.
  if (auto* mobData = GetComponent<IMobDataHandler>()) {
    _groupedMob = mobData->GroupedMob();
    if (_groupedMob != nullptr) {
      if (auto* changed = _groupedMob->AggressionChanged()) {
        std::weak_ptr<CannibalTankAI*> weak = _self;
        changed->Add([weak](IGroupedMob* mob, bool state) {
          if (auto self = weak.lock(); self && *self != nullptr) (*self)->CheckStartAttackWithGroup(mob, state);
        });
      }
    }
  }
  {
    std::weak_ptr<CannibalTankAI*> weak = _self;
    // Any damage reveals the player, whatever its amount.
    body->ListenToDamage([weak](float) {
      if (auto self = weak.lock(); self && *self != nullptr) (*self)->_playerDiscovered = true;
    });
  }
  if (engine::NavMeshAgent* agent = _navAgent.Get()) {
    // The tank turns itself in RotateByPath and RotateTo; rotation by the agent would compete with
    // them.
    agent->SetUpdateRotation(false);
    const EnemyConfig* config = body->GetEnemyConfig();
    agent->SetSpeed(config != nullptr ? config->MoveSpeed : 0.0f);
    // Enabled last, once the rotation mode and the speed are set.
    agent->SetEnabled(true);
  }
  _isDeadOnStart = body->IsDead();
  // Comes at the end, when the listeners, the group and the agent are in place for the state
  // change.
  if (_isDeadOnStart) _fsmController->ForceChangeState(AIStateType::Dead);
}

// ---- per frame ----

void CannibalTankAI::LateUpdate() {
  if (!_fsmController) return;
  // The base speed is read anew each frame, so the multiplier does not build up: a base of 4 with
  // a multiplier of 1.5 gives 6 in every frame, not 6 and then 9.
  ResetMoveSpeed();
  _movingSpeed *= _moveSpeedMultiplier;
  engine::NavMeshAgent* agent = _navAgent.Get();
  if (agent != nullptr) agent->SetSpeed(_movingSpeed);
  if (auto* mover = GetComponent<BotMover>()) mover->Mover.UpdateMoveSpeedAddition(agent != nullptr ? agent->Speed() : _movingSpeed);
  // Counts only the time since the controller began to run; UpdateState gets this running total,
  // not the frame's step.
  _timer += GetWorld().Time().DeltaTime();
  // The states run after the speed was handed to the agent, so a multiplier they set reaches the
  // agent in the next frame.
  _fsmController->UpdateState(_timer);
}

// ---- fights and the group ----

void CannibalTankAI::CheckAttackState(AIStateType oldState, AIStateType newState) {
  const bool wasAttack = IsAttackType(oldState);
  const bool isAttack = IsAttackType(newState);
  InGameEventManager* events = reach::Events(GetWorld());
  // Leaving a fight pushes the stop event. Entering one takes the second branch and pushes the
  // start event; a change between two peaceful states takes it too, but has no effect. A change
  // within a fight takes the last branch, which only clears the group's need.
  if (wasAttack && !isAttack) {
    if (events != nullptr) events->PushEvent(bot_ai_events::BotStopAttackEvent{this});
    HandleGroupAggression(false, true);
  } else if (!wasAttack) {
    if (isAttack && events != nullptr) events->PushEvent(bot_ai_events::BotStartAttackEvent{this});
    HandleGroupAggression(isAttack, false);
  } else {
    HandleGroupAggression(true, true);
  }
}

void CannibalTankAI::HandleGroupAggression(bool newAttack, bool lastAttack) {
  if (_groupedMob == nullptr) return;
  // The group is roused only when a fight begins and no need is pending already. NeedAggression
  // has to be asked before the reset at the end of this method.
  if (newAttack && !lastAttack) {
    if (!_groupedMob->NeedAggression()) _groupedMob->SetAggressionState(true);
  } else if (!newAttack && lastAttack) {
    _groupedMob->SetAggressionState(false);
  }
  if (newAttack) _groupedMob->ResetAggressionNeed();
}

void CannibalTankAI::CheckStartAttackWithGroup(IGroupedMob* mob, bool state) {
  // Calls about another mob and the end of aggression are ignored. The player is only marked as
  // discovered here; no state is forced.
  if (mob == nullptr || mob != _groupedMob || !state) return;
  if (!IsInAttackState()) _playerDiscovered = true;
}

// ---- IBot ----

void CannibalTankAI::SetDeadState(bool isDead) {
  // Works in one direction: false does not bring the tank back, and before Start or after a
  // refusal there is no controller to change.
  if (isDead && _fsmController) _fsmController->ForceChangeState(AIStateType::Dead);
}

std::string CannibalTankAI::GetState() const {
  // Empty before Start and for a refused tank.
  if (!_fsmController) return {};
  return new_ai::AIStateTypeName(_fsmController->CurrentStateType());
}

AimingTarget* CannibalTankAI::GetAimingTarget() const {
  const BotController* body = GetBotController();
  return body != nullptr ? body->GetAimingTarget() : nullptr;
}

BotController* CannibalTankAI::GetBotController() const {
  // The component lookup serves calls made before StartController has stored the body, such as a
  // request for the config id.
  return _controller ? _controller.Get() : GetComponent<BotController>();
}

std::string CannibalTankAI::GetConfigId() const {
  const BotController* body = GetBotController();
  return body != nullptr ? body->GetEnemyID() : std::string();
}

// ---- new_ai::IBot ----

new_ai::IBot::Connection CannibalTankAI::AddAnimationSendAnimEvent(std::function<void()> listener) {
  return _animationSendAnimEvent.Add(std::move(listener));
}

void CannibalTankAI::RemoveAnimationSendAnimEvent(Connection connection) { _animationSendAnimEvent.Remove(connection); }

bool CannibalTankAI::IsInAttackState() const {
  return _fsmController != nullptr && IsAttackType(_fsmController->CurrentStateType());
}

// For callers that cannot work without a body: it throws where GetBotController returns null.
BotController& CannibalTankAI::Controller() const {
  BotController* body = GetBotController();
  if (body == nullptr) throw std::logic_error("the cannibal tank has no enemy body");
  return *body;
}

engine::CapsuleCollider* CannibalTankAI::Capsule() const { return _capsule.Get(); }
engine::NavMeshAgent* CannibalTankAI::NavAgent() const { return _navAgent.Get(); }
engine::Animator* CannibalTankAI::Anim() const { return _anim.Get(); }
IObjectSoundController* CannibalTankAI::SoundController() const { return GetComponent<IObjectSoundController>(); }
ITemporaryEffectHandler* CannibalTankAI::EffectHandler() const { return GetComponent<ITemporaryEffectHandler>(); }

new_ai::IAIStatesController& CannibalTankAI::StatesController() {
  // Throws before Start has built the controller and after a refusal.
  if (!_fsmController) throw std::logic_error("the cannibal tank has not started");
  return *_fsmController;
}

engine::Vector3 CannibalTankAI::PlayerChestPosition() const {
  engine::Transform* chest = BossPlayerChest(GetWorld());
  // Without a player the tank's own position is returned. GetDirectionFromPlayer then gives a zero
  // vector, and RotateTo with this position leaves the facing unchanged.
  return chest != nullptr ? chest->Position() : GetTransform().Position();
}

// Points from the player towards the tank, that is, the way to retreat.
engine::Vector3 CannibalTankAI::GetDirectionFromPlayer() const { return GetTransform().Position() - PlayerChestPosition(); }

void CannibalTankAI::ResetMoveSpeed() { _movingSpeed = Controller().GetMoveSpeed(); }

void CannibalTankAI::SetSpeedWithMultiplier(float multiplier) {
  // The multiplier is stored because LateUpdate recomputes the speed each frame; it stays in force
  // until another call replaces it.
  _moveSpeedMultiplier = multiplier;
  _movingSpeed = Controller().GetMoveSpeed() * multiplier;
}

void CannibalTankAI::RotateByPath() {
  const engine::NavMeshAgent* agent = _navAgent.Get();
  if (agent == nullptr) return;
  const float dt = GetWorld().Time().DeltaTime();
  engine::Vector3 direction;
  // The fraction grows with the frame time: a frame of 0.02 s gives 0.016 here and a turn of 0.16
  // below. The clamps keep a long frame from overshooting; the turn reaches its full 1 at 0.125 s.
  NavMeshUtils::PathLerp(GetWorld(), agent->Path(), std::clamp(dt * 8.0f / 10.0f, 0.0f, 1.0f), direction);
  // A path without corners gives no direction: the tank keeps its facing.
  if (direction.SqrMagnitude() <= 1e-10f) return;
  engine::Transform& self = GetTransform();
  self.SetRotation(engine::Quaternion::Lerp(self.Rotation(), engine::Quaternion::LookRotation(direction),
                                            std::min(dt * 8.0f, 1.0f)));
}

void CannibalTankAI::RotateTo(engine::Vector3 target) {
  engine::Transform& self = GetTransform();
  // A target at the tank's own position, within about 0.00001 units, gives no direction to look
  // in.
  if ((target - self.Position()).SqrMagnitude() <= 1e-10f) return;
  self.LookAt(target, self.Up());
}

CastIndicator& CannibalTankAI::CastIndicatorRed() {
  // One marking is made on first use and then reused; if it has been destroyed, the reference
  // reads empty and a new one is made.
  if (CastIndicator* made = _castIndicatorRed.Get()) return *made;
  CastIndicator& indicator = InstantiateCastMarking(GetWorld(), GetTransform(), kRedCastMarking);
  _castIndicatorRed = &indicator;
  return indicator;
}

engine::Vector2 CannibalTankAI::GetAnimationMoveInput() const {
  const engine::NavMeshAgent* agent = _navAgent.Get();
  if (agent == nullptr) return {};
  const engine::Vector3 local = GetTransform().InverseTransformDirection(agent->Velocity());
  // The forward part comes first and the sideways part second. Moving straight ahead at 3 gives
  // {1, 0}; drifting sideways at 0.4 gives {0, 0.4}.
  return {std::clamp(local.z, -1.0f, 1.0f), std::clamp(local.x, -1.0f, 1.0f)};
}

bool CannibalTankAI::IsAttackLayerStopped() const {
  const engine::Animator* anim = _anim.Get();
  // The layer count is checked before layer 1 is read. The tag has to match the spelling used in
  // the animator controller.
  return anim != nullptr && anim->LayerCount() > 1 && anim->GetCurrentAnimatorStateInfo(1).IsTag("Stoped");
}

void CannibalTankAI::SetAttack(bool isAttack) {
  // The target is looked up on each call, so a new player body is picked up; without a player the
  // attacker gets null.
  if (auto* attacker = GetComponent<BotAttacker>()) attacker->Attacker.SetInputs(isAttack, BossPlayerDamageable(GetWorld()));
}

}  // namespace cairn
