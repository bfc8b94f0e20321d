/*
 * Carries an enemy from its definition to its death. Setup resolves the definitions, fills health,
 * stats and the attack weapon, then hands these to the attacker, mover and AI, so it has to run
 * before Update drives anything. Each hit enters through Damage, which lowers the health, applies
 * buffs, tells listeners and the event manager, and at zero health goes through Die and the slice
 * roll. A won roll starts a countdown that Update finishes over later frames. The remaining
 * methods answer queries about stats and senses from the definition, the current health and the
 * player found at that moment.
 */
#include "client/ai/body/bot_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "client/core/core_reach.h"
#include "client/ai/body/bot_events.h"
#include "client/ai/body/character_visibility.h"
#include "client/ai/body/enemy_armor.h"
#include "client/ai/senses/bot_senses.h"
#include "client/character/combat/combat_indicate_shower_target.h"
#include "client/character/combat/combat_indication_events.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "client/character/effects/effects_controller.h"
#include "client/character/player_controller.h"
#include "client/character/rendering/scene_utilities.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/sound_events.h"
#include "core/defs/definitions.h"
#include "engine/animation/animator.h"
#include "engine/math/engine_random.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_combiner.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/items/equipment_module.h"

namespace cairn {
namespace {

using SoundType = SoundSettingsObject::SoundType;

// Throws when the core is missing or not initialized. Setup calls this before it changes a field,
// so a body set up too early keeps its old state.
const Definitions& DefinitionsOf(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !core->IsInitialized()) throw std::logic_error("BotController: the game core is not ready");
  return *core->GetDefinitions();
}

// Does nothing when the world has no event manager, so callers need no check of their own.
template <class E>
void Push(engine::World& world, const E& e) {
  if (InGameEventManager* events = reach::Events(world)) events->PushEvent(e);
}

// The enemy's hit as the weapon and the attack info both carry it (the same field names).
template <class Hit>
void CopyEnemyHit(const EnemyConfig& c, Hit& h) {
  // A field added here must exist in both Weapon and AttackInfo, or one of the two instantiations
  // stops compiling. The percent and accuracy values are cast because both targets take them as
  // floats.
  h.PhysD = c.PhysD;
  h.ElemD = c.ElemD;
  h.PierceD = c.PierceD;
  h.PoisonD = c.PoisonD;
  h.BleedingD = c.BleedingD;
  h.PhysPabs = c.PhysPabs;
  h.ElemPabs = c.ElemPabs;
  h.PiercePabs = c.PiercePabs;
  h.PoisonPabs = c.PoisonPabs;
  h.BleedingPabs = c.BleedingPabs;
  h.PhysPpct = static_cast<float>(c.PhysPpct);
  h.ElemPpct = static_cast<float>(c.ElemPpct);
  h.PiercePpct = static_cast<float>(c.PiercePpct);
  h.PoisonPpct = static_cast<float>(c.PoisonPpct);
  h.BleedingPpct = static_cast<float>(c.BleedingPpct);
  h.Accuracy = static_cast<float>(c.Accuracy);
  h.CritChance = c.CritChance;
  h.CritMult = c.CritMult;
  h.ApS = c.ApS;
}

}  // namespace

// A copy takes over the two template values and nothing else: health, references, listeners and
// the set-up flag start at their defaults, so a cloned enemy needs its own Setup. The effect
// points are not copied either; Start collects them from the clone's own children.
BotController::BotController(const BotController& original)
    : engine::Behaviour(original), _weaponType(original._weaponType), _bloodType(original._bloodType) {}

void BotController::Setup(const std::string& id, const std::string& overrideSpawnBehaviourId) {
  engine::GameObject& object = GetGameObject();
  const Definitions& definitions = DefinitionsOf(GetWorld());
  // Every lookup comes first, so an unknown id leaves the body exactly as it was.
  const MobSpawnBehaviorVariants* variant =
      overrideSpawnBehaviourId.empty() ? nullptr : definitions.Get<MobSpawnBehaviorVariants>(overrideSpawnBehaviourId);
  const EnemyConfig* config = definitions.Get<EnemyConfig>(id);
  // Get can also answer null, which is turned into the same exception type here. The optional
  // variant and states ids skip their lookup when empty and stay null.
  if (config == nullptr) throw DefinitionNotFoundError("the definition \"" + id + "\" is no enemy");
  const BotStatesVariant* states =
      config->StatesVariant.empty() ? nullptr : definitions.Get<BotStatesVariant>(config->StatesVariant);

  _spawnBehaviourVariant = variant;
  // The one component that is added when missing; the others looked up here may stay empty, and
  // their users test for that.
  _combatIndicateShowerTarget = object.GetComponent<CombatIndicateShowerTarget>();
  if (!_combatIndicateShowerTarget) _combatIndicateShowerTarget = &object.AddComponent<CombatIndicateShowerTarget>();
  _botId = id;
  _aimingTarget = object.GetComponent<AimingTarget>();
  _temporaryEffectsHandler = object.GetComponent<BotTemporaryEffectHandler>();
  // The object sounds component is added by the enemy's template; a body without one stays silent.
  _soundController = object.GetComponent<IObjectSoundController>();
  // Must be set before the attacker's Init below, since GetAttackInfo and GetNameKey both read it
  // and would otherwise answer with almost empty values.
  _enemyConfig = config;
  _stats.emplace(config);
  // Overwrites whatever OverrideHearingRadius set before, so an override has to follow Setup.
  _hearingRadius = config->HearingRadius;

  Weapon& w = _weapon;
  // Starts from a fresh weapon so that a second Setup with another id leaves nothing of the first
  // enemy behind in fields not assigned below.
  w = Weapon{};
  w.Id = id;
  w.Rarity = RarityType::norarity;
  w.StackSize = 0;
  w.ItemType = _weaponType;
  CopyEnemyHit(*config, w);
  w.Durability = std::numeric_limits<int32_t>::max();
  w.Range = 0;
  w.Angle = 30;
  w.VisualPreset = Weapon::WeaponVisualPreset::Standard;
  w.OverrideReachDistance = 8;
  w.ProjectileSpeed = 10;
  w.ProjectileFlyDistance = 50;
  w.ProjectileOffset = SharedVector3{0.0f, 0.75f, 0.0f};
  w.RarityId = "no_rarity";

  // Starts at full health; a definition with 0 HP gives a maximum of 0, a case HealthShare guards
  // against dividing by.
  _maxHealth = _health = static_cast<float>(config->HP);

  engine::Animator* animator = object.GetComponentInChildren<engine::Animator>(true);
  _attacker = object.GetComponent<IBotAttacker>();
  if (_attacker) {
    // Receives the _weapon member by reference, so the weapon has to be filled completely before
    // this call. The animator may be null here; the attacker deals with that itself.
    _attacker->Init(animator, _weapon, GetAttackInfo(), _temporaryEffectsHandler.Get(), GetNameKey(), GetTransform());
  }
  _mover = object.GetComponent<IBotMover>();
  // The mover gets the definition's plain speed; GetMoveSpeed is the one that adds the effects.
  if (_mover) _mover->Init(GetTransform(), animator, Move{7.0f, 60.0f, config->MoveSpeed});

  // The lists are passed as pointers into the definitions, null where the enemy names no variant.
  if (auto* aiStates = object.GetComponent<IAIStates>()) {
    aiStates->Setup(variant != nullptr ? &variant->AvailableStates : nullptr, states != nullptr ? &states->States : nullptr);
  }
  _ai = object.GetComponent<IBot>();
  if (_ai) {
    _ai->OverrideStates(config->StatesVariant);
    _ai->OverrideSpawnBehavior(overrideSpawnBehaviourId);
  }
  // Set last, so Update drives nothing if any step above threw during a first set-up.
  _setuped = true;
}

void BotController::ListenToDamage(std::function<void(float)> listener) {
  // Wraps the present callback in a new one, which keeps the joining order: after A, then B, then
  // C, the outermost call runs A and B through previous and then C. A plain assignment to
  // OnReceiveDamage afterwards would drop the whole chain.
  OnReceiveDamage = [previous = std::move(OnReceiveDamage), listener = std::move(listener)](float damage) {
    if (previous) previous(damage);
    listener(damage);
  };
}

void BotController::Start() {
  engine::GameObject& object = GetGameObject();
  // Searches only when no part is set yet. RollSlice refuses to slice while this is empty, so a
  // kill before Start cuts nothing.
  if (!_dissembledElements) _dissembledElements = object.GetComponentInChildren<IDismemberedElement>(true);
  for (effects::VfxPointOverride* point : object.GetComponentsInChildren<effects::VfxPointOverride>(true)) {
    // Two points for one type are the template's fault: the first stays, and the body still
    // comes alive. A marker without its point stands where it is.
    engine::Transform* at = point->Point.Get() != nullptr ? point->Point.Get() : &point->GetTransform();
    if (!_effectTypeOverrides.emplace(point->EffectType, at).second) {
      GetWorld().Log().LogError("BotController: \"" + object.Name() + "\" has two effect points for the effect type " +
                                std::to_string(static_cast<int>(point->EffectType)) + "; the first is kept");
    }
  }
  _visibility = GetComponent<CharacterVisibility>();
}

void BotController::SetVisible(bool isVisible) {
  if (CharacterVisibility* visibility = _visibility.Get()) visibility->SetVisible(isVisible, false);
}

void BotController::OnEnable() {
  // The collider follows the component's enabled state, so a disabled body no longer takes part in
  // collisions.
  if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(true);
}

void BotController::OnDisable() {
  if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
}

void BotController::Update() {
  // Counts down from the 3 set by RollSlice: the first Update leaves 2 and does nothing, the
  // second leaves 1 and undoes the combined mesh, the third leaves 0 and slices. This has to stay
  // above the death check below, because a body being sliced is already dead.
  if (_sliceFramesLeft > 0 && --_sliceFramesLeft < 2) {
    if (_sliceFramesLeft == 1) {
      if (auto* combiner = GetComponent<engine::SkinnedMeshCombiner>()) combiner->UndoCombineMeshes();
    } else if (auto* element = _dissembledElements.Get()) {
      element->Slice();
    }
  }
  // Without an AI neither the attacker nor the mover is driven, even if both are present.
  if (!_setuped || _isDead || !_ai) return;
  if (_attacker) _attacker->OnUpdate();
  if (_mover) _mover->OnUpdate(GetWorld().Time().DeltaTime());
}

// Marks the body dead quietly: OnDie is not raised, the AI is not told, no sound plays and the
// health keeps its value. The from-start flag is only ever raised here, so a later call with false
// does not clear it.
void BotController::SetDeadState(bool fromStart) {
  _inStun = false;
  _isDead = true;
  if (fromStart) _isDeadFromStart = true;
  if (auto* handler = _temporaryEffectsHandler.Get()) handler->Unregister();
}

void BotController::SetStun(bool inStun) {
  _inStun = inStun;
  // Only entering the stun is reported to the AI; on leaving, just the flag changes and can be
  // read through InStun.
  if (inStun && _ai) _ai->SetStunState();
}

void BotController::ForceDeath() {
  _health = 0;
  _inStun = false;
  _isDead = true;
  if (auto* handler = _temporaryEffectsHandler.Get()) handler->Unregister();
  // The flags are set first, so a listener that asks IsDead gets true. Compared with Die, the
  // source is blank, the item type is None and no death sound plays.
  if (OnDie) OnDie(std::string(), ItemType::None);
  if (_ai) _ai->SetDeadState(true);
  PlayerController::IsTriggetActive(GetWorld()) = true;
}

bool BotController::Damage(const AttackInfo&, engine::Transform*) {
  GetWorld().Log().LogError("BotNot attack with attackStat");
  return false;
}

bool BotController::Damage(const cairn::Damage& damage, engine::Transform*) {
  // Keeps a dead body from losing health or dying a second time through further hits.
  if (_isDead) return false;
  engine::World& world = GetWorld();
  const float total =
      damage.PhysicalDamage + damage.ElementalDamage + damage.PierceDamage + damage.PoisonDamage + damage.BleedingDamage;
  // Runs before the health changes and works from the unclamped total.
  ShowDamageEffect(damage, total);

  // The clamp limits the health, not the reported total: with 30 health left, a hit of 50 leaves
  // 0, while listeners and BotDamageEvent still hear 50.
  _health = std::clamp(_health - total, 0.0f, _maxHealth);
  Push(world, BotHealthChangedEvent{_aimingTarget.Get(), _botId, _health, _maxHealth});

  if (damage.Buffs.has_value()) {
    const Definitions& definitions = DefinitionsOf(world);
    auto* handler = GetComponent<ITemporaryEffectHandler>();
    for (int32_t hash : *damage.Buffs) {
      std::optional<std::string_view> buffId;
      // A hash without a known string is skipped and the rest are still applied. This happens
      // before Die, which unregisters the effect handler.
      if (handler != nullptr && definitions.TryGetStringFromHash(hash, buffId) && buffId.has_value()) {
        handler->AddEffect(std::string(*buffId));
      }
    }
  }

  // On a killing hit listeners run before Die, so they see a health of 0 while IsDead still
  // answers false.
  if (OnReceiveDamage) OnReceiveDamage(total);
  PlaySound(static_cast<int32_t>(SoundType::GetDamage));
  Push(world, BotDamageEvent{_aimingTarget.Get(), _botId, _health, _maxHealth, total, BotType::Aggressive});

  bool withSlice = false;
  if (_health <= 0) {
    Die(damage);
    // Rolled only on a kill, and before the event below, which carries the result.
    withSlice = RollSlice();
  }
  Push(world, BotDamageReceiveEvent{damage, _combatIndicateShowerTarget.Get(), withSlice});

  // A miss has gone through the health, damage and receive events by now; it only lacks OnHitEvent
  // and the true result.
  if (damage.IsMiss) return false;
  Push(world, OnHitEvent{damage.ItemType, GetTransform().Position()});
  return true;
}

void BotController::Die(const cairn::Damage& damage) {
  _inStun = false;
  _isDead = true;
  // The handler is unregistered before OnDie and the AI hear of the death, so both meet a body
  // whose flags are final.
  if (auto* handler = _temporaryEffectsHandler.Get()) handler->Unregister();
  if (OnDie) OnDie(damage.Source, damage.ItemType);
  if (_ai) _ai->SetDeadState(true);
  PlaySound(static_cast<int32_t>(SoundType::Death));
}

bool BotController::RollSlice() {
  engine::World& world = GetWorld();
  // Drawn before any check, so every kill through Damage consumes one random value whether or not
  // slicing is possible.
  const float roll = world.Random().Value();
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !core->IsInitialized()) return false;
  Commands& commands = core->SharedLogicCommands();
  const Weapon* weapon = MemberOf<EquipmentModuleCmd>(commands)->GetCurrentWeapon();
  // The chance belongs to the weapon now equipped, not to the hit. With a chance of 0.2, a roll of
  // 0.15 goes on and 0.25 stops; an equal roll goes on.
  if (weapon == nullptr || roll > weapon->ChanceToChop) return false;
  if (MemberOf<EquipmentModuleCmd>(commands)->GetCurrentEquippedWeaponMode() == EquippedWeaponMode::Unarmed)
    return false;
  // Both are needed by the countdown in Update: the combiner to undo the merged mesh, the element
  // to be cut.
  if (GetComponent<engine::SkinnedMeshCombiner>() == nullptr || !_dissembledElements) return false;
  // Waits a frame, undoes the combining, waits another, then cuts.
  _sliceFramesLeft = 3;
  return true;
}

void BotController::ShowDamageEffect(const cairn::Damage& damage, float total) {
  if (damage.IsMiss || _bloodType == BloodType::None) return;
  PlayerController* player = PlayerController::Instance(GetWorld());
  const engine::Vector3 playerEuler = player != nullptr ? player->GetTransform().EulerAngles() : engine::Vector3{};
  const engine::Vector3 at = GetTransform().Position();
  if (total > 0) {
    // The random vector has a length of at most 1, so each angle moves by no more than 45 from the
    // player's.
    const engine::Vector3 jitter = GetWorld().Random().InsideUnitSphere() * 45.0f;
    PushSpawnEffect(GetBloodEffectType(_bloodType), at, playerEuler + jitter);
  }
  // Independent of the blood above: a critical hit with a total of 0 still shows its own effect.
  if (damage.IsCritical) {
    PushSpawnEffect(GetCritialHitEffectType(_bloodType), at + engine::Vector3::Up(), playerEuler);
  }
}

void BotController::PushSpawnEffect(EffectType type, engine::Vector3 fallback, engine::Vector3 rotation) {
  const auto found = _effectTypeOverrides.find(type);
  // A type without a point and a point whose transform is gone both end in the fallback. Where a
  // point is found, it replaces the fallback entirely, including the upward shift given to
  // critical hits.
  const engine::Transform* point = found != _effectTypeOverrides.end() ? found->second.Get() : nullptr;
  const engine::Vector3 at = point != nullptr ? point->Position() : fallback;
  Push(GetWorld(), EffectsController::SpawnEffectEvent(type, at, rotation));
}

void BotController::PlaySound(int32_t soundType) {
  if (auto* sounds = _soundController.Get()) sounds->PlaySound(soundType);
}

BotTemporaryEffectHandler* BotController::EffectHandler() const {
  BotTemporaryEffectHandler* handler = _temporaryEffectsHandler.Get();
  if (handler == nullptr) NoteMissingHandler();
  return handler;
}

void BotController::NoteMissingHandler() const {
  // Mutable, because const getters such as GetMoveSpeed reach this. They may run often, and the
  // flag keeps the log to one entry per body.
  if (_missingHandlerNoted) return;
  _missingHandlerNoted = true;
  GetWorld().Log().LogError("BotController: the enemy \"" + GetGameObject().Name() + "\" (" + _botId +
                            ") has no temporary-effect handler; its armour and speed carry no bonuses");
}

ArmorInfo BotController::GetArmorInfo() {
  if (_enemyConfig == nullptr) return {};
  ArmorInfo armor = EnemyArmor(*_enemyConfig);
  // The handler changes the local copy, so the shared definition stays untouched and bonuses do
  // not pile up between calls.
  if (BotTemporaryEffectHandler* handler = EffectHandler()) handler->GetArmorWithEffects(armor);
  return armor;
}

float BotController::GetMoveSpeed() const {
  const float speed = _enemyConfig != nullptr ? _enemyConfig->MoveSpeed : 0.0f;
  BotTemporaryEffectHandler* handler = EffectHandler();
  return handler != nullptr ? handler->GetStatValueWithEffects(Stats::Movespeed, speed) : speed;
}

AttackInfo BotController::GetAttackInfo() const {
  AttackInfo a;
  a.ItemType = _weaponType;
  // Before Setup only the item type is filled in.
  if (_enemyConfig == nullptr) return a;
  const EnemyConfig& c = *_enemyConfig;
  CopyEnemyHit(c, a);
  a.Range = c.Range;
  a.Durability = 0;
  a.AttackSourceNameKey = GetNameKey();
  a.EquipD = c.EquipDamage;
  a.IgnoreEvasion = false;
  a.IsRemoteAttack = false;
  return a;
}

std::string BotController::GetNameKey() const { return _enemyConfig != nullptr ? _enemyConfig->GetNameKey() : std::string(); }

std::optional<float> BotController::DisableDistance() const {
  // An empty answer means that no spawn behaviour override was given to Setup, which differs from
  // a distance of 0.
  if (_spawnBehaviourVariant == nullptr) return std::nullopt;
  return _spawnBehaviourVariant->DisableDistance;
}

std::optional<float> BotController::PatrolDistance() const {
  if (_spawnBehaviourVariant == nullptr) return std::nullopt;
  return _spawnBehaviourVariant->PatrolDistance;
}

bool BotController::IsInHearZone(engine::Vector3 target) const {
  // Uses the body's own radius, which can be overridden, whereas IsInVision reads its angle and
  // radius straight from the definition.
  return BotSenses::IsInHearZone(GetTransform().Position(), target, _hearingRadius);
}

bool BotController::IsInVision(engine::Vector3 target) const {
  if (_enemyConfig == nullptr) return false;
  const engine::Transform& body = GetTransform();
  return BotSenses::IsInVision(body.Position(), body.Forward(), target, _enemyConfig->VisionAnge, _enemyConfig->VisionRadius);
}

float BotController::GetPlayerDist() const {
  PlayerController* player = PlayerController::Instance(GetWorld());
  if (player == nullptr) return std::numeric_limits<float>::max();
  return engine::Vector3::Distance(GetTransform().Position(), player->GetTransform().Position());
}

// The border counts: with a range of 2, a distance of exactly 2 is in range. Without a player the
// distance is the largest float, which fails for any smaller range.
bool BotController::IsPlayerInRange() const { return _enemyConfig != nullptr && GetPlayerDist() <= _enemyConfig->Range; }

bool BotController::IsPlayerHearing() const {
  PlayerController* player = PlayerController::Instance(GetWorld());
  if (player == nullptr) return false;
  return BotSenses::Hears(*this, player->GetTransform().Position());
}

bool BotController::IsPlayerVisible() const {
  PlayerController* player = PlayerController::Instance(GetWorld());
  if (player == nullptr) return false;
  return BotSenses::Sees(*this, player->GetTransform().Position());
}

bool BotController::IsPlayerAlive() const {
  const PlayerController* player = PlayerController::Instance(GetWorld());
  return player != nullptr && !player->IsDead();
}

// Health and maximum health are the body's own; the rest are definition values without temporary
// effects. Stats without a case throw, Movespeed among them, for which GetMoveSpeed exists.
float BotController::GetStatValue(Stats stat) const {
  if (_enemyConfig == nullptr) throw std::logic_error("BotController: not set up");
  const EnemyConfig& c = *_enemyConfig;
  switch (stat) {
    case Stats::Health: return _health;
    case Stats::MaxHealth: return _maxHealth;
    case Stats::AttackSpeed: return c.ApS;
    case Stats::PhysicalDamage: return c.PhysD;
    case Stats::PoisonDamage: return c.PoisonD;
    case Stats::BleedingDamage: return c.BleedingD;
    case Stats::CritDamageDefence: return c.CritDamageDefence;
    case Stats::Evasion: return static_cast<float>(c.Evasion);
    case Stats::PhysicalDefence: return static_cast<float>(c.PhysArm);
    case Stats::ElementalDefence: return static_cast<float>(c.ElemArm);
    case Stats::PierceDefence: return static_cast<float>(c.PierceArm);
    case Stats::PoisonDefence: return static_cast<float>(c.PoisonArm);
    case Stats::BleedingDefence: return static_cast<float>(c.BleedingArm);
    default: throw std::logic_error("BotController: the stat " + std::to_string(static_cast<int>(stat)) + " is not implemented");
  }
}

const std::map<Stats, float>& BotController::GetStatsValues() {
  if (_statsCache.empty()) {
    // Has to match the cases of GetStatValue: a stat listed here without a case there makes the
    // refresh below throw.
    for (Stats stat : {Stats::Health, Stats::MaxHealth, Stats::AttackSpeed, Stats::PhysicalDamage, Stats::PoisonDamage,
                       Stats::BleedingDamage, Stats::CritDamageDefence, Stats::Evasion, Stats::PhysicalDefence,
                       Stats::ElementalDefence, Stats::PierceDefence, Stats::PoisonDefence, Stats::BleedingDefence}) {
      _statsCache[stat] = 0.0f;
    }
  }
  // Rewrites the member map in place, so the returned reference shows new values after the next
  // call; copy it to compare two moments.
  for (auto& [stat, value] : _statsCache) value = GetStatValue(stat);
  return _statsCache;
}

std::string BotController::GetSimpleAttackEffect() const {
  return _enemyConfig != nullptr ? _enemyConfig->MeleeAttackDebaff : std::string();
}

float BotController::GetSimpleAttackEffectChance() const {
  return _enemyConfig != nullptr ? _enemyConfig->MeleeAttackDebaffChance : 0.0f;
}

BotController::EffectType BotController::GetBloodEffectType(BloodType type) {
  // BloodType::None would also give ordinary blood here; ShowDamageEffect returns earlier for that
  // type.
  return type == BloodType::Insectoid ? EffectType::InsectoidBlood : EffectType::Blood;
}

BotController::EffectType BotController::GetCritialHitEffectType(BloodType type) {
  return type == BloodType::Insectoid ? EffectType::InsectoidCritialHit : EffectType::CritialHit;
}

bool BotController::AnyOtherBotInRadius(float radius) const {
  const AimingTarget* own = _aimingTarget.Get();
  const engine::Vector3 at = GetTransform().Position();
  bool found = false;
  AimingTargets::Of(GetWorld()).Enemy.ForEach([&](AimingTarget& target) {
    // ForEach is not stopped by a match, so the flag makes the remaining visits cheap. The body
    // leaves itself out by comparing with the aiming target found in Setup.
    if (found || &target == own || target.GetTargetType() != AimingTarget::TargetType::Enemy) return;
    const auto* other = target.GetComponent<BotController>();
    // Targets without a BotController and dead enemies do not count, however near they are.
    if (other == nullptr || other->IsDead()) return;
    if (engine::Vector3::Distance(at, target.GetTransform().Position()) <= radius) found = true;
  });
  return found;
}

AimingTarget* BotController::GetAimingTarget() const { return _aimingTarget.Get(); }

void BotController::SendEvent() {
  if (_attacker) _attacker->AttackCurrent();
}

void BotController::AnimationEffect_Sound(const std::string& soundType) {
  if (auto* sounds = _soundController.Get()) sounds->PlaySoundByName(soundType);
}

}  // namespace cairn
