/*
 * Resolves an NPC's hits and throws when its model's animation events fire, not when the AI states
 * ask for them. The start calls record a source and set a check or queue a projectile, and a
 * filled indicator joins a queue of its own. An attack event then tests the check and hits the
 * target, while a throw event turns the oldest queued projectile into a pushed game event. The
 * attack kinds share one source, one target and one roll state, so starting one kind can change
 * what another works with. Events reach the handler only between Activate and Deactivate.
 */
#include "client/ai/npc/attack_handler.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "client/ai/npc/ai_timer.h"
#include "client/ai/npc/area_indicator.h"
#include "client/ai/npc/visual_events.h"
#include "client/ai/projectiles/projectile_damage_processor.h"
#include "client/character/combat/damageable.h"
#include "client/character/components/pet_controller.h"
#include "client/character/effects/temporary_effects.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/sound_events.h"
#include "core/random/shared_logic_random.h"
#include "engine/engine_log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/survival/armor_info.h"
#include "platform/errors/error_text.h"

namespace cairn {

namespace {

// Held once per world, so its handlers draw from one sequence: a roll for one NPC changes what the
// next NPC rolls.
struct AttackHandlerStatics {
  SharedLogicRandom Random;  // seeded from the tick count, once per world
};

}  // namespace

SharedLogicRandom& AttackHandler::SharedRandom(engine::World& world) {
  return world.Statics().Get<AttackHandlerStatics>().Random;
}

// The attack numbers begin as the body's own. Nothing is subscribed here; events start to arrive
// with Activate.
AttackHandler::AttackHandler(ITemporaryEffectHandler* effectHandler, IAITimer& timer, IVisualEventsHandler& eventHandler,
                             IBotController& botController)
    : AttackActionProceed([] {}),
      _self(std::make_shared<AttackHandler*>(this)),
      _effectHandler(effectHandler),
      _timer(&timer),
      _eventHandler(&eventHandler),
      _botController(&botController),
      _random(&SharedRandom(botController.Transform().GetWorld())) {
  if (!_eventHandler) throw std::invalid_argument("AttackHandler: the model's event handler is not a live scene component");
  _randomDamage = DamageRandomObject::Random(*_random);
  UnsetAttackInfo();
}

// The shared handle is nulled first: a step that a running event still holds then finds null and
// does nothing, even when an earlier step of the same event destroyed the handler.
AttackHandler::~AttackHandler() {
  *_self = nullptr;
  Unsubscribe();
}

void AttackHandler::Unsubscribe() {
  // The model can go before this handler does. The ids are then simply forgotten, and clearing
  // them makes a second call harmless.
  if (IVisualEventsHandler* events = _eventHandler.Get()) {
    for (const int id : _attackEventIds) events->RemoveAttackEvent(id);
    for (const int id : _throwEventIds) events->RemoveThrowEvent(id);
  }
  _attackEventIds.clear();
  _throwEventIds.clear();
}

engine::World& AttackHandler::World() const { return _botController->Transform().GetWorld(); }

template <class E>
void AttackHandler::Push(const E& e) const {
  // Without a game core, or before it has its game events, the event is dropped, not kept for
  // later.
  GameCore* core = GameCore::Instance(World());
  if (core != nullptr && core->HasGameEvents()) core->GameEvents().PushEvent(e);
}

void AttackHandler::Guarded(const char* step, const std::function<void()>& action) {
  try {
    action();
  } catch (...) {
    World().Log().LogError(std::string("AttackHandler: ") + step + " of \"" + _botController->Transform().GetGameObject().Name() +
                           "\" failed and was dropped: " + ErrorText(std::current_exception()));
  }
}

// The order is the point: on one attack event the counter, then the hit, then the one-shot hook.
void AttackHandler::Activate() {
  // A second subscription would count every attack twice and hit twice, so a repeated call must
  // stop here.
  if (IsActivated()) return;
  AIComponent::Activate();
  IVisualEventsHandler* events = _eventHandler.Get();
  if (events == nullptr) return;
  // Each step reaches the handler through its handle: one event's earlier step may end it.
  const auto step = [self = _self](const char* name, void (AttackHandler::*run)()) {
    return [self, name, run] {
      if (AttackHandler* h = *self) h->Guarded(name, [h, run] { (h->*run)(); });
    };
  };
  _attackEventIds = {events->AddAttackEvent(step("the attack count", &AttackHandler::CountAttack)),
                     events->AddAttackEvent(step("an attack event", &AttackHandler::TryProcessAttack)),
                     events->AddAttackEvent(step("the one-shot hook", &AttackHandler::NotifySource))};
  // The steps are guarded one by one, so a throw that fails is logged and the one-shot hook still
  // runs after it.
  _throwEventIds = {events->AddThrowEvent(step("a throw event", &AttackHandler::TryLaunchProjectile)),
                    events->AddThrowEvent(step("the one-shot hook", &AttackHandler::NotifySource))};
}

void AttackHandler::Deactivate() {
  if (!IsActivated()) return;
  AIComponent::Deactivate();
  // Leaves the events before the queues are emptied, so no animation event can work on a
  // half-cleared attack.
  Unsubscribe();
  _nowInAttack = false;
  _prepareAttack = false;
  FinishAreaAttack();
  FinishProjectileAttack();
}

void AttackHandler::SetAttackInfo(AttackInfo attackInfo) {
  // Overwrites any source name the caller filled in.
  attackInfo.AttackSourceNameKey = _botController->GetNameKey();
  _attackInfo = std::move(attackInfo);
}

void AttackHandler::UnsetAttackInfo() { _attackInfo = _botController->GetAttackInfo(); }

// The bonuses go into a copy made on each call. Applied to the stored numbers, they would pile up
// with every hit.
AttackInfo AttackHandler::GetCurrentAttackInfo() const {
  AttackInfo info = _attackInfo;
  if (_effectHandler != nullptr) _effectHandler->GetAttackWithEffects(info);
  return info;
}

// Uses the rate with effect bonuses: an ApS of 2 gives 0.5 seconds per attack, and a bonus raising
// it to 4 gives 0.25.
float AttackHandler::GetSimpleAttackDuration() const { return 1.0f / GetCurrentAttackInfo().ApS; }

void AttackHandler::SetEffectParameters(AttackEffectParameters parameters) {
  _effectParameters = std::move(parameters);
  _useEffects = true;
}

void AttackHandler::SetTarget(engine::GameObject* target) {
  // The same target again costs no component lookup, which suits a call made every frame. In turn,
  // a receiver added to that target later is not noticed until the target changes.
  if (_target == target) return;
  _target = target;
  _targetDamageable = target != nullptr ? target->GetComponent<IDamageable>() : nullptr;
  _targetEffectHandler = target != nullptr ? target->GetComponent<ITemporaryEffectHandler>() : nullptr;
}

engine::GameObject* AttackHandler::Target() const { return _target.Get(); }

void AttackHandler::EnterBattle() {
  if (_inBattle) return;
  _inBattle = true;
  Push(StartAttack{this});
}

void AttackHandler::ExitBattle() {
  if (!_inBattle) return;
  _inBattle = false;
  Push(FinishAttack{this});
}

float AttackHandler::TimeFromAttackStart() const {
  // A negative start time means no attack yet. The start is set once and not moved by later
  // attacks: with the first at 12 and the clock at 20 this gives 8, however many came between.
  return _startAttackTime < 0.0f ? 0.0f : _timer->CurrentTime() - _startAttackTime;
}

// Repeating the call each frame changes nothing further. It takes the check over even from an area
// attack, whereas StartAreaAttack gives way to a running loop.
void AttackHandler::StartLoopAttack(engine::GameObject* source) {
  CheckFirstAttack();
  _currentSource = source;
  _currentCondition = AttackCheckCondition::Simple;
  _nowInLoopAttack = true;
  CheckNowInAttack();
}

// Clears just the loop flag. Source and check stay, so an attack event from a swing already begun
// still hits.
void AttackHandler::PauseLoopAttack() {
  if (_currentCondition != AttackCheckCondition::Simple) return;
  _nowInLoopAttack = false;
  CheckNowInAttack();
}

void AttackHandler::FinishLoopAttack() {
  _currentSource = nullptr;
  _currentCondition = AttackCheckCondition::None;
  _nowInLoopAttack = false;
  CheckNowInAttack();
}

void AttackHandler::StartAreaAttack(engine::GameObject* source) {
  CheckFirstAttack();
  _currentSource = source;
  // A running melee loop keeps its check: the area then never hurts.
  if (_currentCondition == AttackCheckCondition::None) _currentCondition = AttackCheckCondition::Area;
  _prepareAttack = true;
}

// An indicator that fills under another check is finished at once and never tested. Otherwise it
// waits in the queue for the blow's attack event, and the queue keeps NowInAttack true until then.
void AttackHandler::ProcessAreaAttack(IAreaIndicator& indicator) {
  _prepareAttack = false;
  if (_currentCondition != AttackCheckCondition::Area) {
    indicator.Finish();
    return;
  }
  _indicatorsToRemove.push_back(&indicator);
  CheckNowInAttack();
}

void AttackHandler::FinishAreaAttack() {
  _prepareAttack = false;
  // Taken out first: an indicator's finish may come back here.
  const std::vector<IAreaIndicator*> queued = std::exchange(_indicatorsToRemove, {});
  for (IAreaIndicator* indicator : queued) indicator->Finish();
  // Resets the check only if it is the area's own, so a melee loop that took over keeps hitting.
  if (_currentCondition == AttackCheckCondition::Area) _currentCondition = AttackCheckCondition::None;
  // With the queue emptied the attack may be over: a stale flag would have the visuals enter the
  // attack's action again and again.
  CheckNowInAttack();
}

// Leaves the check alone, since throws do not need one. An attack event during a pure projectile
// attack is therefore counted but hurts nobody.
void AttackHandler::StartProjectileAttack(const ProjectileInfo& projectileInfo, engine::GameObject* source) {
  CheckFirstAttack();
  _currentSource = source;
  _projectilesToRun.push_back(projectileInfo);
  CheckNowInAttack();
}

// A show throw is no attack: it neither starts the attack clock, nor sets a source, nor makes
// NowInAttack true.
void AttackHandler::StartFakeProjectile(const ProjectileInfo& projectileInfo) { _fakeProjectiles.push_back(projectileInfo); }

void AttackHandler::FinishProjectileAttack() {
  _projectilesToRun.clear();
  CheckNowInAttack();
}

void AttackHandler::ProcessAttack() {
  TryApplyDamage();
  TryApplyEffect();
}

void AttackHandler::CheckFirstAttack() {
  if (_startAttackTime < 0.0f) _startAttackTime = _timer->CurrentTime();
}

// Must follow every change to the loop flag or to either queue. With the loop paused and one
// projectile queued the result is still true; once that projectile is thrown it becomes false.
void AttackHandler::CheckNowInAttack() {
  _nowInAttack = _nowInLoopAttack || !_projectilesToRun.empty() || !_indicatorsToRemove.empty();
}

void AttackHandler::TryProcessAttack() {
  if (!CheckAttackEvent()) return;
  // The hit may end this handler (its receiver's reaction): then there is no effect to roll.
  const auto self = _self;
  TryApplyDamage();
  if (*self == nullptr) return;
  TryApplyEffect();
}

// The melee loop checks no distance: the states keep it running only while the player is in range.
bool AttackHandler::CheckAttackEvent() {
  switch (_currentCondition) {
    case AttackCheckCondition::Simple:
      return static_cast<bool>(_target);
    case AttackCheckCondition::Area:
      return GetAreaAttackResult();
    case AttackCheckCondition::None:
      break;
  }
  return false;
}

// Each event uses up one indicator, hit or miss, and even without a target: of two queued, the
// second waits for the next event. The point is tested before Finish, which gives the marking
// back, and the entry is erased before it, because a finish may call back into this handler.
bool AttackHandler::GetAreaAttackResult() {
  bool result = false;
  if (!_indicatorsToRemove.empty()) {
    IAreaIndicator* oldest = _indicatorsToRemove.front();
    if (const engine::GameObject* target = _target.Get()) result = oldest->IsPositionInArea(target->GetTransform().Position());
    _indicatorsToRemove.erase(_indicatorsToRemove.begin());
    oldest->Finish();
  }
  CheckNowInAttack();
  return result;
}

void AttackHandler::NotifySource() {
  // Taken out before it runs, so a hook may set the next one.
  const std::function<void()> hook = std::exchange(AttackActionProceed, [] {});
  // The member is public and may have been assigned an empty function, which would throw when
  // called.
  if (hook) hook();
}

void AttackHandler::TryApplyDamage() {
  IDamageable* target = _targetDamageable.Get();
  if (!_useDamage || target == nullptr) return;
  // Bonuses and armor are read at the moment of the blow, so an effect that ended during the swing
  // no longer counts.
  const AttackInfo attack = GetCurrentAttackInfo();
  const ArmorInfo armor = target->GetArmorInfo();
  const Damage damage = DamageCalculator::ProceedDamage(attack, armor, *_random, _randomDamage);
  engine::GameObject* source = _currentSource.Get();
  // Stays the last step, because the receiver's reaction may destroy this handler. A source that
  // is gone is passed as null and the hit still lands.
  target->Damage(damage, source != nullptr ? &source->GetTransform() : nullptr);
}

// The roll carries the attack-chance increment and counter of this NPC's roll state.
void AttackHandler::TryApplyEffect() {
  ITemporaryEffectHandler* target = _targetEffectHandler.Get();
  if (!_useEffects || target == nullptr || _effectParameters.Effects.empty()) return;
  // Returns before the roll, so a zero chance draws no random number and leaves the increment and
  // counter as they were.
  if (_effectParameters.Chance == 0.0f) return;
  if (!DamageCalculator::ProceedPseudoProbability(*_random, _effectParameters.Chance,
                                                  _randomDamage.CurrAttackChanceIncrement,
                                                  _randomDamage.AttackChanceTimesIncrement)) {
    return;
  }
  // One successful roll grants the whole list: for three ids of which one is empty, two effects
  // are added.
  for (const std::string& id : _effectParameters.Effects) {
    if (!id.empty()) target->AddEffect(id);
  }
}

void AttackHandler::TryLaunchProjectile() {
  // Applies to show throws too. If either object is missing the queues stay untouched, and the
  // projectile waits for a later throw event.
  if (!_target || !_currentSource) return;
  LaunchProjectile();
  CheckNowInAttack();
}

void AttackHandler::LaunchProjectile() {
  const engine::Transform& source = _currentSource->GetTransform();
  if (!_fakeProjectiles.empty()) {
    // A show throw: straight ahead, harmless, not counted.
    const ProjectileInfo fake = _fakeProjectiles.front();
    // The entry was copied first, since erasing destroys the one in the queue.
    _fakeProjectiles.erase(_fakeProjectiles.begin());
    const engine::Vector3 from = source.Position();
    // From (2, 0, 3) facing (0, 0, 1) the throw ends at (2, 0, 18). The null processor is what
    // makes it harmless.
    Push(RunProjectileEvent{fake.Type, fake.Speed, from, from + source.Forward() * FAKE_PROJECTILE_DIST, nullptr,
                            fake.SpawnOffset});
    return;
  }
  if (_projectilesToRun.empty()) return;
  // Out of the queue before the request: a request the pool refuses is dropped, not retried.
  const ProjectileInfo projectile = _projectilesToRun.front();
  _projectilesToRun.erase(_projectilesToRun.begin());
  // The numbers are fixed at the throw, bonuses included, so effects gained or lost during the
  // flight do not alter them. The range is then replaced by the projectile's own hit radius.
  AttackInfo attack = GetCurrentAttackInfo();
  attack.Range = projectile.Range;
  attack.IsRemoteAttack = true;
  engine::Transform& target = _target->GetTransform();
  // A copy of the roll state: the projectile's rolls do not move this NPC's.
  auto processor = std::make_shared<ProjectileDamageProcessor>(&_currentSource->GetTransform(), &target, std::move(attack),
                                                               *_random, _randomDamage);
  Push(RunProjectileEvent{projectile.Type, projectile.Speed, source.Position(), target.Position(), std::move(processor),
                          projectile.SpawnOffset});
  // Real throws are counted here, melee and area blows by CountAttack on the attack event.
  ++_attackCount;
}

}  // namespace cairn
