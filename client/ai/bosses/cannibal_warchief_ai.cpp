/*
 * Turns a list of states with cooldown stamps into a running state machine for one boss and steers
 * which state it is in. Template values and the variant overrides must be in place before Start,
 * as StartMachine checks the list, builds the machine from it and hooks up the damage and group
 * listeners. From then on LateUpdate passes on the speed, advances the boss's clock and updates
 * the machine, whose states read the accessors at the end and ask SwitchNextState for the next
 * special. State changes after the start go through ChangeState, which keeps events, group
 * aggression, _currentState and the machine in step. A failed start leaves _machine null, and the
 * per-frame update and both listeners test for that.
 */
#include "client/ai/bosses/cannibal_warchief_ai.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "client/core/core_reach.h"
#include "client/ai/body/bot_attacker_mover.h"
#include "client/ai/body/bot_body_hooks.h"
#include "client/ai/body/bot_controller.h"
#include "client/ai/body/simple_mover.h"
#include "client/ai/bosses/boss_arena.h"
#include "client/ai/bosses/boss_support.h"
#include "client/ai/bosses/cannibal_warchief_states.h"
#include "client/ai/bot/bot_ai.h"
#include "client/ai/npc/cast_marking_templates.h"
#include "client/ai/npc/mob_data_handler.h"
#include "client/character/combat/damageable.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/cast_indicators.h"
#include "client/character/effects/temporary_effects.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/sound_events.h"
#include "client/world/mobs/add_mob.h"
#include "core/defs/definitions.h"
#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/locations/island_object_defs.h"

namespace cairn {

namespace cannibal_warchief {

// The texts here and in WarchiefStateName must stay the same: variants are parsed with this table,
// while logs, errors and GetState print the other.
std::optional<WarchiefStates> ParseWarchiefState(std::string_view name) {
  static constexpr std::pair<std::string_view, WarchiefStates> kNames[] = {
      {"Idle", WarchiefStates::Idle},           {"Attack", WarchiefStates::Attack},
      {"HeavyStrike", WarchiefStates::HeavyStrike}, {"BattleRoar", WarchiefStates::BattleRoar},
      {"BladeStorm", WarchiefStates::BladeStorm}, {"Dead", WarchiefStates::Dead}};
  for (const auto& [text, state] : kNames) {
    if (text == name) return state;
  }
  return std::nullopt;
}

std::string WarchiefStateName(WarchiefStates state) {
  switch (state) {
    case WarchiefStates::Idle: return "Idle";
    case WarchiefStates::Attack: return "Attack";
    case WarchiefStates::HeavyStrike: return "HeavyStrike";
    case WarchiefStates::BattleRoar: return "BattleRoar";
    case WarchiefStates::BladeStorm: return "BladeStorm";
    case WarchiefStates::Dead: return "Dead";
  }
  // A value outside the enum still gets a readable text: 9 gives "9", so StartMachine's error
  // reads "state 9 is not a warchief state".
  return std::to_string(static_cast<int32_t>(state));
}

}  // namespace cannibal_warchief

namespace {

using cannibal_warchief::WarchiefStates;

// _specialStates holds every state to register, Idle, Attack and Dead among them; this picks out
// those that have a cooldown and a health threshold.
bool IsSpecial(WarchiefStates state) {
  return state == WarchiefStates::HeavyStrike || state == WarchiefStates::BattleRoar || state == WarchiefStates::BladeStorm;
}

}  // namespace

CannibalWarchiefAI::CannibalWarchiefAI() = default;

// Copies the template values alone. The machine, component references, clock and _self start
// fresh, so a copy makes its own handle in Awake and the listeners of the original never reach it.
CannibalWarchiefAI::CannibalWarchiefAI(const CannibalWarchiefAI& original)
    : engine::Behaviour(original),
      _statesConfig(original._statesConfig),
      _specialStates(original._specialStates),
      _patrolDistance(original._patrolDistance) {}

CannibalWarchiefAI::~CannibalWarchiefAI() {
  // The listeners hold weak pointers to this handle. Clearing it also covers a listener that has
  // already locked the handle when the boss is destroyed: it then reads null instead of a dangling
  // pointer.
  if (_self) *_self = nullptr;
}

// The order given is the order in which SwitchNextState tries the specials. Stamps start at 0, as
// does the clock, so a special with a cooldown of 12 s first becomes due 12 s after the start,
// time spent in Idle included. A state added after StartMachine is not registered with the
// machine.
void CannibalWarchiefAI::SetSpecialStates(const std::vector<WarchiefStates>& states) {
  _specialStates.clear();
  for (WarchiefStates state : states) _specialStates.push_back({state, 0.0f});
}

// ---- set-up ----

std::vector<WarchiefStates> CannibalWarchiefAI::ParseStates(const std::vector<std::string>& names) const {
  // An unknown name is logged and dropped while the rest keep their order: "Idle", "Stun", "Dead"
  // gives Idle and Dead. If a required state is lost this way, StartMachine refuses the list.
  std::vector<WarchiefStates> states;
  for (const std::string& name : names) {
    if (const std::optional<WarchiefStates> state = cannibal_warchief::ParseWarchiefState(name)) {
      states.push_back(*state);
    } else {
      GetWorld().Log().LogError("can not parse state " + name);
    }
  }
  return states;
}

void CannibalWarchiefAI::OverrideStates(const std::string& statesVariantId) {
  if (statesVariantId.empty()) return;
  // Kept even when no such variant is found, so that the refusal message can name the id that was
  // asked for; the list then stays as it was.
  _statesVariantId = statesVariantId;
  const BotStatesVariant* variant = FindBossStatesVariant(GetWorld(), statesVariantId);
  if (variant == nullptr) return;
  SetSpecialStates(ParseStates(variant->States));
}

// Call it after OverrideStates, which replaces the whole list and would bring back an Idle removed
// here.
void CannibalWarchiefAI::OverrideSpawnBehavior(const std::string& spawnBehaviorVariantId) {
  if (spawnBehaviorVariantId.empty()) return;
  _spawnBehaviourId = spawnBehaviorVariantId;
  const MobSpawnBehaviorVariants* variant = FindBossSpawnBehaviour(GetWorld(), spawnBehaviorVariantId);
  if (variant == nullptr) return;
  _patrolDistance = variant->PatrolDistance;
  const std::vector<WarchiefStates> available = ParseStates(variant->AvailableStates);
  // Of the available states only Idle's absence has an effect; other states missing from the
  // variant stay in the list.
  if (std::find(available.begin(), available.end(), WarchiefStates::Idle) == available.end()) {
    std::erase_if(_specialStates, [](const SpecialStateConfig& entry) { return entry.SpecialWarchiefState == WarchiefStates::Idle; });
  }
}

void CannibalWarchiefAI::Awake() {
  // Made before Start, as StartMachine hands weak copies of it to the listeners.
  _self = std::make_shared<CannibalWarchiefAI*>(this);
  _navAgent = GetComponent<engine::NavMeshAgent>();
  // The agent stays off until StartMachine has checked the body, settings and list.
  if (engine::NavMeshAgent* agent = _navAgent.Get()) agent->SetEnabled(false);
}

void CannibalWarchiefAI::Start() {
  try {
    StartMachine();
  } catch (const std::exception& e) {
    // An exception may come after the listeners were added. They stay attached, but do nothing
    // once _machine is null.
    _machine.reset();
    _refused = true;
    if (engine::NavMeshAgent* agent = _navAgent.Get()) agent->SetEnabled(false);
    GetWorld().Log().LogError(
        BossRefusalMessage("cannibal warchief", GetConfigId(), _statesVariantId, _spawnBehaviourId, e.what()));
  }
}

void CannibalWarchiefAI::StartMachine() {
  BossPlayerChest(GetWorld());
  _spawnPoint = GetTransform().Position();
  _botController = GetComponent<BotController>();
  BotController* body = _botController.Get();
  if (body == nullptr || !body->IsSetUp()) throw std::logic_error("the enemy's body is not set up");
  if (!_statesConfig) throw std::logic_error("it has no settings");
  // All checks run before the agent is enabled and before any listener is added, so a list or
  // settings refused here leave nothing hooked up.
  std::vector<WarchiefStates> listed;
  for (const SpecialStateConfig& entry : _specialStates) listed.push_back(entry.SpecialWarchiefState);
  const std::string missing = MissingBossStates(listed, {WarchiefStates::Idle, WarchiefStates::Attack, WarchiefStates::Dead},
                                                cannibal_warchief::WarchiefStateName);
  if (!missing.empty()) throw std::invalid_argument(missing);
  if (const std::string shortCooldowns = ShortCooldowns(); !shortCooldowns.empty()) throw std::invalid_argument(shortCooldowns);
  _anim = GetComponentInChildren<engine::Animator>(true);
  _capsule = GetComponent<engine::CapsuleCollider>();
  if (engine::NavMeshAgent* agent = _navAgent.Get()) {
    agent->SetUpdateRotation(false);
    agent->SetEnabled(true);
  }

  // Built in a local and moved to _machine after the loop: a throw halfway leaves HasStarted
  // false, and no half-filled machine is ever updated.
  auto machine = std::make_unique<StateMachine>(this);
  for (const SpecialStateConfig& entry : _specialStates) {
    switch (entry.SpecialWarchiefState) {
      case WarchiefStates::Idle: machine->RegisterState(std::make_shared<cannibal_warchief::BossWaitState>()); break;
      case WarchiefStates::Attack: machine->RegisterState(std::make_shared<cannibal_warchief::BossAttackState>()); break;
      case WarchiefStates::HeavyStrike: machine->RegisterState(std::make_shared<cannibal_warchief::HeavyStrikeState>()); break;
      case WarchiefStates::BattleRoar: machine->RegisterState(std::make_shared<cannibal_warchief::BattleRoarState>()); break;
      case WarchiefStates::BladeStorm: machine->RegisterState(std::make_shared<cannibal_warchief::BladeStormState>()); break;
      case WarchiefStates::Dead: machine->RegisterState(std::make_shared<cannibal_warchief::BossDeadState>()); break;
      default:
        throw std::out_of_range("state " + cannibal_warchief::WarchiefStateName(entry.SpecialWarchiefState) +
                                " is not a warchief state");
    }
  }
  _machine = std::move(machine);

  if (auto* mobData = GetComponent<IMobDataHandler>()) {
    // Stays null without a mob data handler or a group; ChangeState then skips the group's
    // aggression.
    _groupedMob = mobData->GroupedMob();
    if (_groupedMob != nullptr) {
      if (auto* changed = _groupedMob->AggressionChanged()) {
        std::weak_ptr<CannibalWarchiefAI*> weak = _self;
        changed->Add([weak](IGroupedMob* mob, bool state) {
          if (auto self = weak.lock(); self && *self != nullptr) (*self)->CheckStartAttackWithGroup(mob, state);
        });
      }
    }
  }
  {
    std::weak_ptr<CannibalWarchiefAI*> weak = _self;
    // A hit starts the fight from Idle only; in an attack state or in Dead it changes nothing
    // here.
    body->ListenToDamage([weak](float) {
      if (auto self = weak.lock(); self && *self != nullptr && (*self)->_machine &&
                                   (*self)->_currentState == WarchiefStates::Idle) {
        (*self)->ChangeState(WarchiefStates::Attack);
      }
    });
  }

  // Dead either because SetDeadState(true) came before the start, when there was no machine to
  // switch, or because the body itself is dead.
  _isDeadOnStart = _isDead || body->IsDead();
  _currentState = _isDeadOnStart ? WarchiefStates::Dead : WarchiefStates::Idle;
  // Goes straight to the machine instead of through ChangeState, so entering the first state
  // pushes no start or stop event and leaves the group's aggression alone.
  _machine->ChangeState(_currentState);
  if (_isDeadOnStart) return;
  // The first call creates the marking, so it is made and hidden here, before any cast needs it.
  CastIndicatorRed().SetActiveState(false);
  _spawnPoints.clear();
  // Gathered once: a point added to the world later is not used, and a tagged object without the
  // component is skipped.
  for (engine::GameObject* object : GetWorld().FindGameObjectsWithTag("BossAdSpawnPoint")) {
    if (BossAdsSpawnPoint* point = object->GetComponent<BossAdsSpawnPoint>()) _spawnPoints.emplace_back(point);
  }
}

// ---- per frame ----

void CannibalWarchiefAI::LateUpdate() {
  if (!_machine) return;
  // States set only the multiplier; the product is written here each frame, so a body speed of 4
  // with a multiplier of 1.5 gives 6. A multiplier set during the machine's update below takes
  // effect in the next frame.
  const float speed = Controller().GetMoveSpeed() * _moveSpeedMultiplier;
  if (engine::NavMeshAgent* agent = _navAgent.Get()) agent->SetSpeed(speed);
  if (auto* mover = GetComponent<BotMover>()) mover->Mover.UpdateMoveSpeedAddition(speed);
  // Advanced before the update, so cooldown checks made by a state already count this frame. The
  // clock runs in every state, Idle and Dead included.
  _timer += GetWorld().Time().DeltaTime();
  _machine->Update();
}

// ---- states ----

void CannibalWarchiefAI::ChangeState(WarchiefStates state) {
  // Only crossing the border between attack and non-attack states is announced. Idle to Attack
  // pushes the start event, BladeStorm to Dead the stop event, and Attack to BladeStorm neither.
  // The events go out before _currentState is updated, so CurrentState() still gives the old state
  // at that moment.
  const bool newAttack = IsAttackState(state);
  const bool lastAttack = IsAttackState(_currentState);
  InGameEventManager* events = reach::Events(GetWorld());
  if (events != nullptr) {
    if (newAttack && !lastAttack) events->PushEvent(bot_ai_events::BotStartAttackEvent{this});
    if (!newAttack && lastAttack) events->PushEvent(bot_ai_events::BotStopAttackEvent{this});
  }
  if (_groupedMob != nullptr) {
    if (newAttack && !lastAttack) {
      if (!_groupedMob->NeedAggression()) _groupedMob->SetAggressionState(true);
    } else if (lastAttack && !newAttack) {
      _groupedMob->SetAggressionState(false);
    }
    // Done on every change into an attack state, also from one attack state to another.
    if (newAttack) _groupedMob->ResetAggressionNeed();
  }
  _currentState = state;
  if (_machine) _machine->ChangeState(state);
}

// Must cover every state IsSpecial accepts, as must SpecialRun and SpecialHpThreshold: a new
// special left to the default gets a cooldown and run of 0, which ShortCooldowns refuses.
float CannibalWarchiefAI::SpecialCooldown(WarchiefStates state) const {
  const CannibalWarchiefAIStates& config = StatesConfig();
  switch (state) {
    case WarchiefStates::HeavyStrike: return config.HeavyStrikeStateConfig().CooldownTime;
    case WarchiefStates::BattleRoar: return config.BattleRoarStateConfig().CooldownTime;
    case WarchiefStates::BladeStorm: return config.BladestormStateConfig().CooldownTime;
    default: return 0;
  }
}

float CannibalWarchiefAI::SpecialRun(WarchiefStates state) const {
  const CannibalWarchiefAIStates& config = StatesConfig();
  switch (state) {
    case WarchiefStates::HeavyStrike: return config.HeavyStrikeStateConfig().CastTime;
    case WarchiefStates::BattleRoar: return config.BattleRoarStateConfig().RoarPlayDelay;
    // With a wind-up of 2 s and a chase of 6 s the run is 8 s: a cooldown of 8 is refused, one of
    // 9 passes.
    case WarchiefStates::BladeStorm: return config.BladestormStateConfig().CastTime + config.BladestormStateConfig().DurationTime;
    default: return 0;
  }
}

// A special that cools down within its own run would be due again the moment it ends: such
// settings are a mistake and refused at the start. Equal times count as too short, as the
// state's timer and the boss's clock add up the same frames separately. The roar's run ends at
// its clip's buff event, which the settings do not hold; its delay is the part they do.
std::string CannibalWarchiefAI::ShortCooldowns() const {
  const auto seconds = [](float value) {
    std::ostringstream text;
    text << value;
    return text.str();
  };
  std::string found;
  std::vector<WarchiefStates> named;
  for (const SpecialStateConfig& entry : _specialStates) {
    const WarchiefStates state = entry.SpecialWarchiefState;
    if (!IsSpecial(state) || SpecialCooldown(state) > SpecialRun(state)) continue;
    // A special listed twice is reported once.
    if (std::find(named.begin(), named.end(), state) != named.end()) continue;
    named.push_back(state);
    if (!found.empty()) found += "; ";
    found += "its " + cannibal_warchief::WarchiefStateName(state) + " cools down in " + seconds(SpecialCooldown(state)) +
             " s, no longer than its run of " + seconds(SpecialRun(state)) + " s";
  }
  return found;
}

float CannibalWarchiefAI::SpecialHpThreshold(WarchiefStates state) const {
  const CannibalWarchiefAIStates& config = StatesConfig();
  switch (state) {
    case WarchiefStates::HeavyStrike: return config.HeavyStrikeStateConfig().HPThreshold;
    case WarchiefStates::BattleRoar: return config.BattleRoarStateConfig().HPThreshold;
    case WarchiefStates::BladeStorm: return config.BladestormStateConfig().HPThreshold;
    default: return 0;
  }
}

// Takes the first listed special that passes every test, so an earlier entry wins when several are
// due. With none due, a special that is ending falls back to Attack, while a boss already in
// Attack stays there and gets false.
bool CannibalWarchiefAI::SwitchNextState() {
  const float health = Controller().GetHealthRate();
  for (SpecialStateConfig& entry : _specialStates) {
    const WarchiefStates state = entry.SpecialWarchiefState;
    if (!IsSpecial(state)) continue;
    // The special that is ending is never chosen again: the machine does not re-enter the state
    // it is in, so the choice would keep it running (a roar whose buff comes after its cooldown
    // ran out would never leave to summon).
    if (state == _currentState) continue;
    // Stamped at 30 with a cooldown of 20, a special is skipped at 45 and allowed from 50 on.
    if (entry.LastCastTime + SpecialCooldown(state) > _timer) continue;
    // The roar waits until no add is queued at a spawn point and the world lists no AddMob, so
    // waves do not pile up.
    if (state == WarchiefStates::BattleRoar && (GetAddsSpawnCounter() > 0 || !AddMob::AllAddMobs(GetWorld()).empty())) continue;
    // With a threshold of 0.5, a health rate of 0.6 skips the special and exactly 0.5 allows it.
    if (health > SpecialHpThreshold(state)) continue;
    // The cooldown counts from the choice, not from the end of the special, which is why
    // ShortCooldowns compares it with the run.
    entry.LastCastTime = _timer;
    GetWorld().Log().Log("Change state to " + cannibal_warchief::WarchiefStateName(state));
    ChangeState(state);
    return true;
  }
  if (_currentState == WarchiefStates::Attack) return false;
  ChangeState(WarchiefStates::Attack);
  return true;
}

int CannibalWarchiefAI::GetAddsSpawnCounter() const {
  int queued = 0;
  for (const engine::Ref<BossAdsSpawnPoint>& point : _spawnPoints) {
    if (const BossAdsSpawnPoint* live = point.Get()) queued += live->GetSpawnCounter();
  }
  return queued;
}

void CannibalWarchiefAI::CheckStartAttackWithGroup(IGroupedMob* mob, bool state) {
  // Ignores other groups, dropped aggression and a boss whose machine is not running.
  if (mob == nullptr || mob != _groupedMob || !state || !_machine) return;
  const BotController* body = GetBotController();
  // Dead is left only when the body has health again; otherwise the group's aggression would set a
  // corpse fighting.
  if (_currentState == WarchiefStates::Idle || (_currentState == WarchiefStates::Dead && body != nullptr && body->Heath() > 0)) {
    ChangeState(WarchiefStates::Attack);
  }
}

// ---- IBot ----

void CannibalWarchiefAI::SetDeadState(bool isDead) {
  // Remembered for a call before the start: ChangeState then has no machine to switch, and
  // StartMachine reads the flag to begin in Dead.
  _isDead = isDead;
  ChangeState(WarchiefStates::Dead);
  if (isDead) {
    if (InGameEventManager* events = reach::Events(GetWorld())) events->PushEvent(OnCannibalWarchiefDie{});
  }
}

std::string CannibalWarchiefAI::GetState() const {
  // Asks the machine and not _currentState, which holds a value even before the start.
  if (!_machine || _machine->GetCurrentState() == nullptr) return {};
  return cannibal_warchief::WarchiefStateName(_machine->GetCurrentState()->StateID());
}

AimingTarget* CannibalWarchiefAI::GetAimingTarget() const {
  const BotController* body = GetBotController();
  return body != nullptr ? body->GetAimingTarget() : nullptr;
}

BotController* CannibalWarchiefAI::GetBotController() const {
  // The lookup serves callers that come before StartMachine has filled the reference, such as
  // GetConfigId.
  return _botController ? _botController.Get() : GetComponent<BotController>();
}

std::string CannibalWarchiefAI::GetConfigId() const {
  const BotController* body = GetBotController();
  return body != nullptr ? body->GetEnemyID() : std::string();
}

// ---- what the states read ----

const CannibalWarchiefAIStates& CannibalWarchiefAI::StatesConfig() const {
  if (!_statesConfig) throw std::logic_error("the cannibal warchief has no settings");
  return *_statesConfig;
}

// For code that cannot go on without the body: it throws where GetBotController returns null.
BotController& CannibalWarchiefAI::Controller() const {
  BotController* body = GetBotController();
  if (body == nullptr) throw std::logic_error("the cannibal warchief has no enemy body");
  return *body;
}

IObjectSoundController* CannibalWarchiefAI::SoundController() const { return GetComponent<IObjectSoundController>(); }
IObjectSoundLoops* CannibalWarchiefAI::SoundLoops() const { return GetComponent<IObjectSoundLoops>(); }
ITemporaryEffectHandler* CannibalWarchiefAI::EffectHandler() const { return GetComponent<ITemporaryEffectHandler>(); }

bool CannibalWarchiefAI::IsHearingPlayer() const { return Controller().IsPlayerHearing(); }
bool CannibalWarchiefAI::IsPlayerVisible() const { return Controller().IsPlayerVisible(); }

engine::Transform* CannibalWarchiefAI::GetPlayerChestTrans() const { return BossPlayerChest(GetWorld()); }

engine::Vector3 CannibalWarchiefAI::PlayerPosition() const {
  const engine::Transform* chest = GetPlayerChestTrans();
  return chest != nullptr ? chest->Position() : GetTransform().Position();
}

// Gives 0 without a player, as PlayerPosition falls back to the boss itself. A range check alone
// therefore passes; test GetPlayerChestTrans to tell the two apart.
float CannibalWarchiefAI::GetPlayerDist() const { return engine::Vector3::Distance(PlayerPosition(), GetTransform().Position()); }

IDamageable* CannibalWarchiefAI::GetPlayerDamageable() const { return BossPlayerDamageable(GetWorld()); }

ITemporaryEffectHandler* CannibalWarchiefAI::GetPlayerEffectHandler() const {
  engine::Transform* chest = GetPlayerChestTrans();
  // Searched from the chest upwards, as the handler may sit on a parent of the chest.
  return chest != nullptr ? chest->GetGameObject().GetComponentInParent<ITemporaryEffectHandler>() : nullptr;
}

std::string CannibalWarchiefAI::GetNameKey() const { return Controller().GetNameKey(); }

engine::NavMeshAgent* CannibalWarchiefAI::NavAgent() const { return _navAgent.Get(); }
engine::Animator* CannibalWarchiefAI::Anim() const { return _anim.Get(); }
engine::CapsuleCollider* CannibalWarchiefAI::Capsule() const { return _capsule.Get(); }

engine::Vector3 CannibalWarchiefAI::GetVelocity() const {
  const engine::NavMeshAgent* agent = _navAgent.Get();
  return agent != nullptr ? GetTransform().InverseTransformDirection(agent->Velocity()) : engine::Vector3{};
}

engine::Vector2 CannibalWarchiefAI::GetAnimationMoveInput() const {
  const engine::Vector3 local = GetVelocity();
  // Each axis is clamped by itself, so the direction can shift: a local velocity of z 3 and x -0.4
  // gives (1, -0.4).
  return {std::clamp(local.z, -1.0f, 1.0f), std::clamp(local.x, -1.0f, 1.0f)};
}

// Creates the marking on first use and again if the kept reference no longer yields one, so
// callers always get an object.
CastIndicator& CannibalWarchiefAI::CastIndicatorRed() {
  if (CastIndicator* made = _castIndicatorRed.Get()) return *made;
  CastIndicator& indicator = InstantiateCastMarking(GetWorld(), GetTransform(), kRedCastMarking);
  _castIndicatorRed = &indicator;
  return indicator;
}

}  // namespace cairn
