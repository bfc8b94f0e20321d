/*
 * Runs one enemy's AI: a list of state names becomes state objects in a finite state machine,
 * which is updated once a frame. The overrides belong before Start, because StartMachine reads the
 * list once. From then on changes pass through ChangeState, which informs the event manager and
 * the mob's group before the machine moves. CheckNextState chooses a skill by comparing the bot's
 * own clock with each listed state's last stamp, while damage, group and player-death callbacks
 * push changes from outside. A failed start or a death without a Dead state leaves the AI inert.
 */
#include "client/ai/bot/bot_ai.h"

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <utility>

#include "client/core/core_reach.h"
#include "client/ai/body/bot_attacker_mover.h"
#include "client/ai/body/bot_controller.h"
#include "client/ai/bot/bot_base_states.h"
#include "client/ai/bot/bot_beast_states.h"
#include "client/ai/bot/bot_combat_states.h"
#include "client/ai/bot/bot_shaman_states.h"
#include "client/ai/bot/evade_from_player_state.h"
#include "client/ai/bot/spider_states.h"
#include "client/ai/npc/cast_marking_templates.h"
#include "client/ai/npc/mob_data_handler.h"
#include "client/character/combat/damageable.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/cast_indicators.h"
#include "client/character/effects/temporary_effects.h"
#include "client/character/player_controller.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/sound_events.h"
#include "core/defs/definitions.h"
#include "engine/animation/animator.h"
#include "engine/app/application.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/locations/island_object_defs.h"
#include "logic/survival/player_health_module.h"

namespace cairn {
namespace {

using S = BotAllStates;

// The player every bot of a world reads: found by its tag, looked up again once it is gone.
struct BotAiPlayerHandle {
  engine::Ref<engine::Transform> Chest;
};

// Null until the game core is initialised; the overrides then log their variant as missing, just
// as for an unknown id.
const Definitions* DefinitionsOf(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  return core != nullptr && core->IsInitialized() ? core->GetDefinitions().get() : nullptr;
}

// Each parsable name in order; the others logged and skipped.
std::vector<S> ParseStates(engine::World& world, const std::vector<std::string>& names) {
  std::vector<S> states;
  for (const std::string& name : names) {
    if (const std::optional<S> state = ParseBotState(name)) {
      states.push_back(*state);
    } else {
      world.Log().LogError("can not parse state " + name);
    }
  }
  return states;
}

// Lets StatesConfig return a reference even for a bot without settings. Such a bot reads the
// defaults, whose cooldown of 0 makes a state with a record ready at once.
const AIStatesAsset& EmptyAsset() {
  static const AIStatesAsset asset;
  return asset;
}

}  // namespace

// Copies the configured values and leaves the runtime ones at their defaults: the machine, the
// _self handle, the clock and the subscription flag belong to one bot, and the copy makes its own
// in Awake and Start.
BotAi::BotAi(const BotAi& original)
    : engine::Behaviour(original),
      _isTwoHandedWeaponBot(original._isTwoHandedWeaponBot),
      _statesConfig(original._statesConfig),
      _botStates(original._botStates),
      _botType(original._botType),
      _speedMultiplier(original._speedMultiplier),
      DisableDistance(original.DisableDistance) {}

BotAi::~BotAi() {
  // The callbacks hold a weak handle to _self. Clearing the pointer also stops one that has
  // already locked the handle while the bot is being destroyed.
  if (_self) *_self = nullptr;
}

engine::World& BotAi::World() const { return GetWorld(); }

const AIStatesAsset& BotAi::StatesConfig() const { return _statesConfig ? *_statesConfig : EmptyAsset(); }

// ---- set-up ----

void BotAi::OverrideStates(const std::string& statesVariantId) {
  // An empty id keeps the configured list. Any other id replaces it, so this has to run before
  // OverrideSpawnBehavior, which prunes the list, and before Start, which builds from it.
  if (statesVariantId.empty()) return;
  _statesVariantId = statesVariantId;
  const Definitions* definitions = DefinitionsOf(World());
  const BotStatesVariant* variant = definitions != nullptr ? definitions->Get<BotStatesVariant>(statesVariantId) : nullptr;
  // Cleared before the variant is checked, so an unknown id leaves no states and StartMachine
  // later refuses the bot instead of running it on the old list.
  _botStates.clear();
  if (variant == nullptr) {
    World().Log().LogError("the bot states variant \"" + statesVariantId + "\" does not exist");
    return;
  }
  for (S state : ParseStates(World(), variant->States)) _botStates.push_back({state});
}

void BotAi::OverrideSpawnBehavior(const std::string& spawnBehaviorVariantId) {
  if (spawnBehaviorVariantId.empty()) return;
  _spawnBehaviourId = spawnBehaviorVariantId;
  const Definitions* definitions = DefinitionsOf(World());
  const MobSpawnBehaviorVariants* variant =
      definitions != nullptr ? definitions->Get<MobSpawnBehaviorVariants>(spawnBehaviorVariantId) : nullptr;
  // An unknown id returns before the distances or the list are touched.
  if (variant == nullptr) {
    World().Log().LogError("the spawn behaviour \"" + spawnBehaviorVariantId + "\" does not exist");
    return;
  }
  _patrolDistance = variant->PatrolDistance;
  DisableDistance = variant->DisableDistance;
  const std::vector<S> allowed = ParseStates(World(), variant->AvailableStates);
  const std::set<S> allowedSet(allowed.begin(), allowed.end());
  const auto* mobData = GetComponent<IMobDataHandler>();
  const bool hasPatrolData = mobData != nullptr && mobData->Patrol() != nullptr;
  // Walks from the back, so erasing an entry does not shift those still to be visited.
  for (std::size_t i = _botStates.size(); i-- > 0;) {
    const S state = _botStates[i].State;
    if (allowedSet.contains(state)) continue;
    // Only these three can be pruned; another state that the variant does not allow stays listed.
    // With {Idle, Patrol, MeleeAttack} and only Patrol allowed, Idle goes, MeleeAttack stays, and
    // the bot starts in Patrol as its first entry. Patrol also survives a variant without it when
    // the mob has patrol data.
    if (state == S::Idle || state == S::Evade || (state == S::Patrol && !hasPatrolData)) {
      _botStates.erase(_botStates.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void BotAi::Awake() {
  // Made here because the callbacks registered in StartMachine take weak handles to it.
  _self = std::make_shared<BotAi*>(this);
  _navAgent = GetComponent<engine::NavMeshAgent>();
  // The agent stays off until StartMachine has built the whole machine.
  if (auto* agent = _navAgent.Get()) agent->SetEnabled(false);
}

void BotAi::OnEnable() { SubscribePlayerDeath(true); }
void BotAi::OnDisable() { SubscribePlayerDeath(false); }

void BotAi::SubscribePlayerDeath(bool subscribe) {
  // The flag keeps repeated calls from subscribing twice. When there is no event manager yet the
  // flag stays unchanged, so the later call from Start tries again.
  if (subscribe == _playerDeathSubscribed) return;
  InGameEventManager* events = reach::Events(World());
  if (events == nullptr) return;
  if (subscribe) {
    events->SubscribeTo(BindEventHandler<&BotAi::OnPlayerDie>(this));
  } else {
    events->UnSubscribeTo(BindEventHandler<&BotAi::OnPlayerDie>(this));
  }
  _playerDeathSubscribed = subscribe;
}

void BotAi::Start() {
  // The event bridge may have come after this bot was enabled.
  if (IsActiveAndEnabled()) SubscribePlayerDeath(true);
  try {
    StartMachine();
  } catch (const std::exception& e) {
    // The failure may come from entering the first state, when the members are already filled, so
    // they are emptied here. Without a machine LateUpdate does nothing, and _refused makes
    // ChangeState ignore requests.
    _machine.reset();
    _statesInfos.clear();
    _refused = true;
    World().Log().LogError("the bot AI of \"" + GetConfigId() + "\" cannot start (states variant \"" + _statesVariantId +
                           "\", spawn behaviour \"" + _spawnBehaviourId + "\"): " + e.what());
  }
}

void BotAi::StartMachine() {
  engine::Transform& self = GetTransform();
  _spawnPoint = self.Position();
  StartForward = self.Forward();
  if (auto* mobData = GetComponent<IMobDataHandler>()) {
    _groupedMob = mobData->GroupedMob();
    if (_groupedMob != nullptr) {
      if (auto* changed = _groupedMob->AggressionChanged()) {
        // The listener is not removed when the bot goes, so it holds a weak handle and does
        // nothing once the bot is destroyed.
        std::weak_ptr<BotAi*> weak = _self;
        changed->Add([weak](IGroupedMob* mob, bool state) {
          if (auto self = weak.lock(); self && *self != nullptr) (*self)->CheckStartAttackWithGroup(mob, state);
        });
      }
    }
    _patrolProcessor = mobData->Patrol();
  }
  _botController = GetComponent<cairn::BotController>();
  cairn::BotController* body = _botController.Get();
  // The body must be set up before this component starts. The throw is caught in Start, which logs
  // it and refuses the AI.
  if (body == nullptr || !body->IsSetUp()) throw std::logic_error("the enemy's body is not set up");
  {
    std::weak_ptr<BotAi*> weak = _self;
    body->ListenToDamage([weak](float) {
      if (auto self = weak.lock(); self && *self != nullptr) (*self)->OnReceiveDamage();
    });
  }
  _selfTrans = &self;
  _anim = GetComponentInChildren<engine::Animator>(true);
  _rigidbody = GetComponentInChildren<engine::Rigidbody>(true);
  _capsuleCollider = GetComponent<engine::CapsuleCollider>();
  // The parameter is looked up first because not each enemy's animator need have it.
  if (auto* anim = _anim.Get(); anim != nullptr && anim->HasParameter(engine::Animator::StringToHash("IsTwoHanded"))) {
    anim->SetBool("IsTwoHanded", _isTwoHandedWeaponBot);
  }
  if (auto* agent = _navAgent.Get()) {
    agent->SetUpdateRotation(false);
    agent->SetSpeed(body->GetMoveSpeed());
  }

  if (_botStates.empty()) throw std::invalid_argument("it lists no state");
  if (_isDead && !StateExist(S::Dead)) throw std::invalid_argument("it is dead from the start and lists no Dead state");
  // Machine and infos are built in locals, so a MakeState that throws leaves the members untouched
  // and the agent disabled. One state without a class is enough to refuse the whole bot.
  auto machine = std::make_unique<FSM::FiniteStateMachine<BotAi, AllStates>>(this);
  std::vector<CurrentStateInfo> infos;
  for (const BotAIStates& entry : _botStates) {
    infos.push_back({entry.State, 0.0f});
    machine->RegisterState(MakeState(entry.State));
  }
  _statesInfos = std::move(infos);
  _machine = std::move(machine);
  // Enabled before the first state is entered, so that state can already use the agent.
  if (auto* agent = _navAgent.Get()) agent->SetEnabled(true);

  // Idle wins wherever it stands in the list; {Patrol, MeleeAttack} starts in Patrol.
  const S initial = StateExist(S::Idle) ? S::Idle : _botStates.front().State;
  IsDeadOnStart = _isDead;
  // Goes to the machine directly, so the first state announces no fight and does not touch the
  // group, even if it is an attack state.
  _machine->ChangeState(_isDead ? S::Dead : initial);
  // Read back from the machine, not taken from the request, since the state just entered may have
  // moved on to another.
  _currentState = _machine->GetCurrentState()->StateID();
  _isCurrentStateAttack = IsAttackState(_currentState);
}

// Each call makes a new object, so bots share no state objects. A newly supported state needs a
// case here; to be chosen by the skill scan it also needs one in CheckNextState and a settings
// record.
std::shared_ptr<BotAi::State> BotAi::MakeState(AllStates state) const {
  switch (state) {
    case S::Idle: return std::make_shared<BotWaitState>();
    case S::Patrol: return std::make_shared<BotPatrolState>();
    case S::MeleeAttack: return std::make_shared<BotMeleeAttackState>();
    case S::Evade: return std::make_shared<BotRunbackState>();
    case S::Stun: return std::make_shared<BotStunState>();
    case S::Dead: return std::make_shared<BotDeadState>();
    case S::BowmanCloseCombat: return std::make_shared<BowmanCloseCombatState>();
    case S::WebShotSpider: return std::make_shared<WebShotSpider>();
    case S::Gas: return std::make_shared<BotGasState>();
    case S::EvadeFromPlayer: return std::make_shared<EvadeFromPlayerBotState>();
    case S::GoToPoint: return std::make_shared<MoveToPointState>();
    case S::SpiderRangeAttack: return std::make_shared<SpiderRangeAttack>();
    case S::ShamanMagicAttack: return std::make_shared<MagicAttackState>();
    case S::ThrowBomb: return std::make_shared<ThrowBombState>();
    case S::ShamanRage: return std::make_shared<RageMagicState>();
    case S::ShamanFallback: return std::make_shared<FallbackState>();
    case S::RunAround: return std::make_shared<RunAroundState>();
    case S::BattelCry: return std::make_shared<BattelCryEffectState>();
    case S::CastSpikes: return std::make_shared<SetTheSpikes>();
    case S::CastCleave: return std::make_shared<CastCleaveState>();
    case S::TailStrike: return std::make_shared<CastTailStrike>();
    case S::GiantPunch: return std::make_shared<CastGiantPunchState>();
    case S::TailPrick: return std::make_shared<CastTailPrickState>();
    case S::CastBleeding: return std::make_shared<CastBleedingState>();
    case S::TigerJump: return std::make_shared<TigerJumpState>();
    case S::ChargeAndBite: return std::make_shared<CastChargeAndBite>();
    case S::Bite: return std::make_shared<CastBite>();
    // Both names parse, so a variant can list them, but the bot is then refused at start with this
    // message.
    case S::CastRage:
    case S::GroundAttack: throw std::out_of_range("the state " + BotStateName(state) + " has no class");
    default: break;
  }
  // The skill states of the other enemy kinds are not part of this game yet.
  throw std::out_of_range("the state " + BotStateName(state) + " is not available");
}

// ---- per frame ----

void BotAi::LateUpdate() {
  if (!_machine || _halted) return;
  // The machine runs before the clock advances, so its cooldown checks see the time summed up to
  // the previous frame. The speed below is worked out afterwards and therefore fits a state
  // entered in this update.
  _machine->Update();
  _timer += World().Time().DeltaTime();
  const bool safe = _currentState == S::Idle || _currentState == S::Patrol || _currentState == S::Stun;
  const float speed = AgentSpeed();
  (void)safe;
  if (auto* agent = _navAgent.Get()) agent->SetSpeed(speed);
  if (SimpleMover* mover = Mover()) mover->UpdateMoveSpeedAddition(speed);
  if (auto* anim = _anim.Get()) anim->SetFloat("State", safe ? 0.0f : 1.0f);
}

// With a body speed of 3, a state that has taken over the speed with a multiplier of 1.5 gives
// 4.5. Otherwise Idle, Patrol and Stun give 3 and the other states 6. This grouping differs from
// IsAttackState, where Stun counts as an attack state.
float BotAi::AgentSpeed() const {
  const bool safe = _currentState == S::Idle || _currentState == S::Patrol || _currentState == S::Stun;
  if (_isSpeedByState) return _speedMultiplier * _botController->GetMoveSpeed();
  return GetMoveSpeed(safe);
}

float BotAi::GetMoveSpeed(bool isInSafeState) const {
  const float speed = _botController->GetMoveSpeed();
  return isInSafeState ? speed : speed * 2.0f;
}

// ---- state control ----

bool BotAi::StateExist(AllStates state) const {
  for (const BotAIStates& entry : _botStates) {
    if (entry.State == state) return true;
  }
  return false;
}

// Anything not excluded here counts as fighting, including Evade, Stun and GoToPoint.
// EvadeFromPlayer depends on the bot's current type, so the answer for it can change while the bot
// stays in that state.
bool BotAi::IsAttackState(AllStates state) const {
  if (state == S::Idle || state == S::Patrol || state == S::Dead) return false;
  if (state == S::EvadeFromPlayer) return _botType == BotType::Aggressive;
  return true;
}

void BotAi::ChangeState(AllStates newState) {
  // A refused or ended AI runs nothing, not even its fight events.
  if (_refused || _halted || !StateExist(newState)) return;
  const bool newAttack = IsAttackState(newState);
  // The stored flag tells how the old state counted when it was entered. A bot hit in
  // EvadeFromPlayer turns Aggressive before it changes state, so asking IsAttackState again would
  // already call the old state an attack and the start event would be lost.
  if (InGameEventManager* events = reach::Events(World())) {
    if (!newAttack && _isCurrentStateAttack) events->PushEvent(bot_ai_events::BotStopAttackEvent{this});
    if (newAttack && !_isCurrentStateAttack) events->PushEvent(bot_ai_events::BotStartAttackEvent{this});
  }
  const S old = _currentState;
  _previuosState = old;
  _currentState = newState;
  _isCurrentStateAttack = newAttack;
  HandleGroupAggression(newAttack, IsAttackState(old));
  // Comes last, so the entered state sees the new fields, and a further change made while entering
  // is not overwritten afterwards. Before Start there is no machine: the fields are recorded, but
  // StartMachine chooses its first state by itself.
  if (_machine) _machine->ChangeState(newState);
}

// True means that the state is listed, not that it was entered: a refused or halted AI ignores the
// change and still gets true.
bool BotAi::TryChangeState(AllStates state) {
  if (!StateExist(state)) return false;
  ChangeState(state);
  return true;
}

// Goes through the whole list and lets a later match replace an earlier one, so the last
// qualifying state wins, unlike the boss controller's scan, where the first does. If ThrowBomb and
// then TigerJump qualify, TigerJump is returned and both are stamped. Idle is the answer when
// nothing qualifies.
BotAllStates BotAi::CheckNextState() {
  S result = S::Idle;
  const AIStatesAsset& config = StatesConfig();
  const cairn::BotController& body = *_botController;
  for (CurrentStateInfo& info : _statesInfos) {
    const AIStatesAsset::AiState* record = config.RecordOf(info.StateType);
    // A cooldown of 5 stamped at 12 is ready again from 17 on, that moment included. Stamps start
    // at 0, so the same skill is first ready 5 seconds into the bot's clock.
    const bool ready = record != nullptr && info.LastCastTime + record->CooldownTime <= _timer;
    // Measured only where a case asks for it, after the cooldown has passed. Without a player it
    // is the largest float, which fails an ordinary upper range limit.
    const auto distance = [&] { return GetPlayerDist(); };
    bool qualifies = false;
    bool stamps = false;
    switch (info.StateType) {
      case S::ShamanRage:
        qualifies = ready && body.AnyOtherBotInRadius(config.ShamanRageStateConfig.ActivationRange);
        stamps = true;
        break;
      case S::ShamanFallback:
        qualifies = ready && distance() <= config.ShamanFallbackStateConfig.ActivationRange;
        stamps = true;
        break;
      case S::TigerJump: {
        const auto& jump = config.TigerJumpStateConfig;
        qualifies = ready && jump.AttackRangeMin <= distance() && distance() <= jump.AttackRangeMax;
        stamps = true;
        break;
      }
      case S::CastBleeding:
      case S::ThrowBomb:
      case S::WebShotSpider:
        qualifies = ready;
        stamps = true;
        break;
      case S::CastCleave:
      case S::GiantPunch:
      case S::BattelCry:
      case S::TailPrick:
      // Not stamped here: these stay ready on each scan until SetLastCastTime or SetAllCooldowns
      // stamps them.
      case S::TailStrike: qualifies = ready; break;
      case S::Stun:
        // Stun overrides whatever has qualified so far and ends the scan, without regard to a
        // cooldown.
        if (body.InStun()) return S::Stun;
        break;
      case S::CastSpikes: {
        const auto& spikes = config.CastSpikesStateConfig;
        // The roll has to exceed Chance, so a higher value makes the skill rarer: 0.3 lets about
        // 70% of the rolls pass. It is drawn last, only when the cooldown and the health limit
        // already allow the skill, and again on each such scan.
        qualifies = ready && body.GetHealthPercent() <= spikes.HPThreshold &&
                    World().Random().Value() > spikes.Chance;
        break;
      }
      case S::ChargeAndBite: {
        const auto& charge = config.CastChargeAndBiteStateConfig;
        qualifies = ready && charge.AttackRangeMin <= distance() && distance() <= charge.AttackRangeMax &&
                    World().Random().Value() > charge.Chance;
        break;
      }
      case S::BowmanCloseCombat: {
        const EnemyConfig* enemy = body.GetEnemyConfig();
        // Leaves out the state the bot is already in, so that a scan made from it can move on. The
        // range comes from the enemy's own config, and without one the state never qualifies.
        qualifies = _currentState != S::BowmanCloseCombat && ready && enemy != nullptr && distance() <= enemy->Range;
        stamps = true;
        break;
      }
      default: break;
    }
    if (qualifies) {
      result = info.StateType;
      if (stamps) info.LastCastTime = _timer;
    }
  }
  return result;
}

// Takes the first listed state that fits the bot's type, so the list order decides between, say,
// MeleeAttack and RunAround. A bot that is not Aggressive flees instead, and one with no fitting
// state stays where it is.
void BotAi::ChangeToBattleState() {
  for (const BotAIStates& entry : _botStates) {
    const S s = entry.State;
    const bool fits = _botType == BotType::Aggressive
                          ? (s == S::MeleeAttack || s == S::ShamanMagicAttack || s == S::RunAround || s == S::SpiderRangeAttack)
                          : s == S::EvadeFromPlayer;
    if (fits) {
      ChangeState(s);
      return;
    }
  }
}

void BotAi::SetAllCooldowns() {
  // Starts each cooldown anew from now; a state with a cooldown of 0 remains ready.
  for (CurrentStateInfo& info : _statesInfos) info.LastCastTime = _timer;
}

void BotAi::SetLastCastTime(AllStates state) {
  for (CurrentStateInfo& info : _statesInfos) {
    if (info.StateType == state) {
      info.LastCastTime = _timer;
      return;
    }
  }
  // A state that calls this for itself is listed by definition, so the throw points to a wrong id
  // or a call made before the infos were built.
  throw std::out_of_range("the state " + BotStateName(state) + " is not listed");
}

void BotAi::SetStunState() {
  // A stun that arrives during a stun does not enter the state again.
  if (_currentState != S::Stun) ChangeState(S::Stun);
}

void BotAi::SetDeadState(bool isDead) {
  // Kept even before Start, where StartMachine reads it to begin in Dead.
  _isDead = isDead;
  if (isDead && _machine && !StateExist(S::Dead)) {
    // Nothing to lie dead in: the AI ends here, its fight with it, rather than chase on as a corpse.
    if (_isCurrentStateAttack) {
      // Pushed by hand because ChangeState returns early for an unlisted Dead and would leave the
      // fight open.
      if (InGameEventManager* events = reach::Events(World())) events->PushEvent(bot_ai_events::BotStopAttackEvent{this});
    }
    _isCurrentStateAttack = false;
    // From here on LateUpdate and ChangeState both return at once.
    _halted = true;
    if (auto* agent = _navAgent.Get()) agent->SetEnabled(false);
    return;
  }
  ChangeState(S::Dead);
}

std::string BotAi::GetState() const {
  // Asks the machine and not _currentState, so the text is empty before Start and after a refused
  // one.
  if (!_machine || _machine->GetCurrentState() == nullptr) return {};
  return BotStateName(_machine->GetCurrentState()->StateID());
}

AimingTarget* BotAi::GetAimingTarget() const {
  const auto* body = _botController.Get();
  return body != nullptr ? body->GetAimingTarget() : nullptr;
}

std::string BotAi::GetConfigId() const {
  // Start also needs the id to log a failure that may come before _botController is set, hence the
  // direct lookup.
  const auto* body = _botController ? _botController.Get() : GetComponent<cairn::BotController>();
  return body != nullptr ? body->GetEnemyID() : std::string();
}

void BotAi::OnReceiveDamage() {
  const BotType old = _botType;
  _botType = BotType::Aggressive;
  // A bot that was already Aggressive and is busy fighting is not interrupted. One that is idle,
  // patrolling or running back turns to battle, and so does one that this hit has just made
  // Aggressive, whatever its state.
  if (old == BotType::Aggressive && _currentState != S::Idle && _currentState != S::Patrol && _currentState != S::Evade) {
    return;
  }
  ChangeToBattleState();
}

void BotAi::OnPlayerDie(const PlayerStatsDieEvent&) {
  // Cleared first, so the state entered next already gets false from IsPlayerVisibleOrHearing. The
  // change has no effect on a bot that does not list Evade.
  IsPlayerAlive = false;
  if (!_isDead) ChangeState(S::Evade);
}

// The group's aggression is set only when the bot crosses between calm and attack states, not on a
// change from one attack state to another. A group that already needs aggression is not set again.
// The need is cleared on each change to an attack state. Bots without a group or without health
// left are skipped.
void BotAi::HandleGroupAggression(bool newAttack, bool lastAttack) {
  if (_groupedMob == nullptr || !_botController || _botController->Heath() <= 0) return;
  if (newAttack && !lastAttack) {
    if (!_groupedMob->NeedAggression()) _groupedMob->SetAggressionState(true);
  } else if (!newAttack && lastAttack) {
    _groupedMob->SetAggressionState(false);
  }
  if (newAttack) _groupedMob->ResetAggressionNeed();
}

void BotAi::CheckStartAttackWithGroup(IGroupedMob* mob, bool state) {
  if (mob != _groupedMob || mob == nullptr || !_botController || _botController->Heath() <= 0 || !state) return;
  // ChangeState stores the new state before it touches the group, so a bot that receives its own
  // announcement is already in an attack state and stops here instead of changing again.
  if (!IsAttackState(_currentState)) ChangeToBattleState();
}

void BotAi::OverrideHearingRadius(float radius) {
  if (_currentState != S::Idle) return;
  // May be called before StartMachine has stored the body, so it is looked up here.
  if (!_botController) _botController = GetComponent<cairn::BotController>();
  if (auto* body = _botController.Get()) body->OverrideHearingRadius(radius);
}

void BotAi::SetLookAt(engine::Transform* target) {
  if (_currentState != S::Idle || !_machine) return;
  // Works only while the machine really is in the waiting state; in other states the request is
  // dropped, not kept for later.
  if (auto* wait = dynamic_cast<BotWaitState*>(_machine->GetCurrentState())) wait->OverrideLookAtTarget(target);
}

bool BotAi::HasSpecialAttack() const {
  // Looks for CastCleave alone among the built infos, so the answer is false until the machine has
  // started.
  for (const CurrentStateInfo& info : _statesInfos) {
    if (info.StateType == S::CastCleave) return true;
  }
  return false;
}

// ---- the player ----

engine::Transform* BotAi::GetPlayerChestTrans() const {
  BotAiPlayerHandle& handle = World().Statics().Get<BotAiPlayerHandle>();
  // The reference tests false when it is unset or its object is gone, so a new player is picked up
  // on the next call. While there is none, each call searches by tag and returns null.
  if (!handle.Chest) {
    if (engine::GameObject* player = World().FindWithTag("Player")) handle.Chest = &player->GetTransform();
  }
  return handle.Chest.Get();
}

engine::Vector3 BotAi::GetPlayerPosition() const {
  engine::Transform* chest = GetPlayerChestTrans();
  // Without a player this is the bot's own place, which gives a zero direction. Use GetPlayerDist
  // to decide about range, since it reports the largest float in that case and not 0.
  return chest != nullptr ? chest->Position() : Position();
}

float BotAi::GetPlayerDist() const {
  engine::Transform* chest = GetPlayerChestTrans();
  if (chest == nullptr) return std::numeric_limits<float>::max();
  return engine::Vector3::Distance(Position(), chest->Position());
}

IDamageable* BotAi::GetPlayerDamageable() const {
  engine::Transform* chest = GetPlayerChestTrans();
  // Searches from the tagged object upwards, so the component may sit on a parent.
  return chest != nullptr ? chest->GetGameObject().GetComponentInParent<IDamageable>() : nullptr;
}

bool BotAi::IsPlayerMoving() const {
  PlayerController* player = PlayerController::Instance(World());
  return player != nullptr && player->IsMoving();
}

ITemporaryEffectHandler* BotAi::GetPlayerEffectsHandler() const {
  engine::Transform* chest = GetPlayerChestTrans();
  return chest != nullptr ? chest->GetGameObject().GetComponentInParent<ITemporaryEffectHandler>() : nullptr;
}

bool BotAi::IsHearingPlayer() const {
  return GetPlayerChestTrans() != nullptr && _botController && _botController->IsPlayerHearing();
}

bool BotAi::IsPlayerVisible() const {
  return GetPlayerChestTrans() != nullptr && _botController && _botController->IsPlayerVisible();
}

bool BotAi::IsPlayerVisibleOrHearing() const {
  // After OnPlayerDie this stays false even if the body can still see or hear the target.
  if (!IsPlayerAlive) return false;
  return IsPlayerVisible() || IsHearingPlayer();
}

// ---- the bot ----

bool BotAi::IsNotFullHealth() const {
  return _botController->GetStatValue(Stats::Health) < _botController->GetStatValue(Stats::MaxHealth);
}

bool BotAi::IsStun() const { return _botController && _botController->InStun(); }

engine::Vector3 BotAi::Position() const { return GetTransform().Position(); }

engine::Transform& BotAi::GetSelfTrans() const { return GetTransform(); }

engine::NavMeshAgent* BotAi::GetNavMesh() const { return _navAgent.Get(); }
engine::Animator* BotAi::GetAnim() const { return _anim.Get(); }
engine::Rigidbody* BotAi::GetRigidbody() const { return _rigidbody.Get(); }
engine::CapsuleCollider* BotAi::GetCapsuleCollider() const { return _capsuleCollider.Get(); }
cairn::BotController* BotAi::GetBotController() const { return _botController.Get(); }
// Needs the body that StartMachine stores. Code that may run earlier should use GetBotController
// and check for null.
cairn::BotController& BotAi::BotController() const { return *_botController; }

IObjectSoundController* BotAi::SoundController() const { return GetComponent<IObjectSoundController>(); }

IObjectSoundLoops* BotAi::SoundLoops() const { return GetComponent<IObjectSoundLoops>(); }

std::string BotAi::GetNameKey() const { return _botController ? _botController->GetNameKey() : std::string(); }

SimpleAttacker* BotAi::Attacker() const {
  auto* attacker = GetComponent<BotAttacker>();
  // Points into the component, so it must not be kept beyond the component's life; Mover works the
  // same way.
  return attacker != nullptr ? &attacker->Attacker : nullptr;
}

SimpleMover* BotAi::Mover() const {
  auto* mover = GetComponent<BotMover>();
  return mover != nullptr ? &mover->Mover : nullptr;
}

void BotAi::Move(float moveInput, engine::Vector3 targetPos) const {
  if (SimpleMover* mover = Mover()) mover->SetInputs(moveInput, targetPos, 0.0f);
}

void BotAi::StopMoving(engine::Vector3 targetPos) {
  // Ends the speed a state had set, so AgentSpeed goes back to the body's speed. The target
  // position still reaches the mover, with zero move input.
  _isSpeedByState = false;
  if (auto* agent = _navAgent.Get()) agent->SetIsStopped(true);
  Move(0.0f, targetPos);
}

bool BotAi::HasObstacle(engine::Vector3 direction, engine::Vector3 originOffset, engine::LayerMask layerMask) const {
  // The vector's length is also the ray's length: (0, 0, 4) looks 4 units ahead along (0, 0, 1). A
  // vector of almost no length becomes a zero direction, which avoids a division by zero.
  const float length = direction.Magnitude();
  const engine::Vector3 unit = length <= 1e-5f ? engine::Vector3{} : direction / length;
  return engine::PhysicsWorld::Of(World())
      .Raycast(Position() + originOffset, unit, length, layerMask, engine::QueryTriggerInteraction::Ignore)
      .has_value();
}

CastIndicator& BotAi::CastIndicatorOf(engine::Ref<CastIndicator>& slot, const char* templatePath) {
  // Made on first use and then kept in its slot. If the marking has been destroyed, the slot reads
  // as empty and the next call makes another.
  if (CastIndicator* made = slot.Get()) return *made;
  CastIndicator& indicator = InstantiateCastMarking(World(), GetTransform(), templatePath);
  slot = &indicator;
  return indicator;
}

void BotAi::HideCastIndicatorRed() {
  // Reads the slot directly, because CastIndicatorRed() would create a marking just to hide it.
  if (CastIndicator* indicator = _castIndicatorRed.Get()) indicator->SetActiveState(false);
}

CastIndicator& BotAi::CastIndicatorRed() { return CastIndicatorOf(_castIndicatorRed, kRedCastMarking); }
CastIndicator& BotAi::CastIndicatorGreen() { return CastIndicatorOf(_castIndicatorGreen, kGreenCastMarking); }
CastIndicator& BotAi::CastIndicatorBlue() { return CastIndicatorOf(_castIndicatorBlue, kBlueCastMarking); }

}  // namespace cairn
