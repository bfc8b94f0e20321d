/*
 * Carries buffs between the logic and the characters in both directions. AddEffect and
 * RemoveEffect send commands to the buffs module, and its events come back to handlers that filter
 * them by container id. An enemy's handler rebuilds a table of stat bonuses from each change event
 * and applies it when an attack, armour or a stat is asked for; of permanent buffs the player's
 * handler passes on just stun and knock-down. Period ticks on both sides get their strength from
 * ImpactOf, take a sign (harm positive, healing negative) and end as damage.
 */
#include "client/character/effects/temporary_effects.h"

#include <algorithm>
#include <exception>

#include "client/core/core_reach.h"
#include "client/character/combat/combat_indication_events.h"
#include "client/character/player_controller.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_names.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/buffs_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/player_health_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/items/equipment_defs.h"
#include "logic/survival/armor_info.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/buffs_module.h"
#include "logic/survival/damage_calculator.h"
#include "logic/survival/death_events.h"
#include "logic/survival/period_buff_container.h"
#include "logic/survival/permanent_buffs.h"

namespace cairn {

namespace {

std::string IdOf(const Buff& buff) { return buff.Id; }

// A buff's strength for its stacks, or nothing (logged) for an impact type other than Abs and Pct.
bool ImpactOf(engine::World& world, const char* who, const Buff& buff, int32_t count, float& amount, bool& pct) {
  // Stacks add up linearly: an ImpactValue of 0.1 at a count of 3 gives 0.3, which means 30% for
  // Pct and a flat 0.3 for Abs.
  amount = buff.ImpactValue * static_cast<float>(count);
  switch (buff.ImpactType) {
    case ImpactType::Abs: pct = false; return true;
    case ImpactType::Pct: pct = true; return true;
  }
  world.Log().LogError(std::string(who) + ": the buff \"" + IdOf(buff) + "\" has the impact type " +
                       std::to_string(static_cast<int>(buff.ImpactType)) + ", neither Abs nor Pct");
  return false;
}

float Applied(float value, const AbsPctModificator& bonus) { return value * (1.0f + bonus.Pct) + bonus.Abs; }

}  // namespace

// ---- the enemy's handler ----

void BotTemporaryEffectHandler::Awake() {
  engine::World& world = GetWorld();
  InGameEventManager* events = reach::Events(world);
  // The container is not made here but in TryRegister, so a listener that reads the container id
  // at this point can get -1.
  if (events != nullptr) events->PushEvent(RegisterStatusEffectHandlerEvent{this});
  _bot = GetComponent<IBuffedBot>();
  // Zero entries leave a value unchanged. These are the stats that OnPermanentBuffsChanged can
  // fill.
  for (Stats stat : {Stats::PhysicalDamage, Stats::Evasion, Stats::PhysicalResist, Stats::PhysicalDefence, Stats::AttackSpeed,
                     Stats::Accuracy, Stats::Movespeed}) {
    _bonuses[stat] = {};
  }
  if (events == nullptr) {
    world.Log().LogError("BotTemporaryEffectHandler: no game core to hear the enemy's buffs from");
    return;
  }
  events->SubscribeTo(BindEventHandler<&BotTemporaryEffectHandler::OnPermanentBuffsChanged>(this));
  events->SubscribeTo(BindEventHandler<&BotTemporaryEffectHandler::OnPeriodBuffTick>(this));
}

Commands* BotTemporaryEffectHandler::Facade() const {
  Commands* facade = reach::Facade(GetWorld());
  if (facade == nullptr) GetWorld().Log().LogError("BotTemporaryEffectHandler: the game core is not initialised");
  return facade;
}

IBuffedBot* BotTemporaryEffectHandler::Bot() {
  // Found when it wakes; a controller added after the handler is found on first use.
  if (_bot.Get() == nullptr) _bot = GetComponent<IBuffedBot>();
  return _bot.Get();
}

// The flag is set after the container is made, so a missing facade leaves the next call free to
// try again. Once it is set, no second container is requested, even after Unregister has put the
// id back to -1.
void BotTemporaryEffectHandler::TryRegister() {
  if (_firstTimeRegistered) return;
  Commands* facade = Facade();
  if (facade == nullptr) return;
  _containerId = MemberOf<BuffsModuleCmd>(*facade).CreateContainerForBot();
  _firstTimeRegistered = true;
}

void BotTemporaryEffectHandler::AddEffect(const std::string& id) {
  TryRegister();
  if (_containerId == -1) return;
  Commands* facade = Facade();
  if (facade == nullptr) return;
  bool added = false;
  // The AI, traps and hits call this from anywhere, handlers of the bridge among them: an id the
  // definitions lack is the content's fault, logged, never thrown on.
  try {
    added = MemberOf<BuffsModuleCmd>(*facade).AddBuffForBot(WithIdItemHashName(id), _containerId);
  } catch (const std::exception& e) {
    GetWorld().Log().LogError("BotTemporaryEffectHandler: the buff \"" + id + "\" cannot be added: " + e.what());
    return;
  }
  if (!added) return;
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->PushEvent(BotTemporaryEffectAddEvent{GetComponent<ICombatIndicateTarget>(), id});
  }
}

void BotTemporaryEffectHandler::RemoveEffect(const std::string& id) {
  // No TryRegister here: without a container there is nothing to remove, and asking for one would
  // use up the single request.
  if (!IsRegistered()) return;
  Commands* facade = Facade();
  if (facade == nullptr) return;
  try {
    MemberOf<BuffsModuleCmd>(*facade).RemoveBuffForBot(WithIdItemHashName(id), _containerId);
  } catch (const std::exception& e) {
    GetWorld().Log().LogError("BotTemporaryEffectHandler: the buff \"" + id + "\" cannot be removed: " + e.what());
  }
}

void BotTemporaryEffectHandler::Unregister() {
  // A handler that never got a container, or was already unregistered, pushes no event.
  if (_containerId < 0) return;
  if (InGameEventManager* events = reach::Events(GetWorld())) events->PushEvent(UnregisterStatusEffectHandlerEvent{this});
  // From here IsRegistered is false, so ticks and change events are ignored, and attack and armour
  // values pass through unaltered.
  _containerId = -1;
}

std::vector<ActiveBuff> BotTemporaryEffectHandler::GetActiveEffects() const {
  if (!IsRegistered()) return {};
  Commands* facade = Facade();
  if (facade == nullptr) return {};
  return MemberOf<BuffsModuleCmd>(*facade)->GetActiveBuffsBot(_containerId).Read();
}

AbsPctModificator BotTemporaryEffectHandler::Bonus(Stats stat) const {
  const auto found = _bonuses.find(stat);
  return found != _bonuses.end() ? found->second : AbsPctModificator{};
}

// Bonuses of the same kind are summed, not compounded: two Pct buffs of 0.1 give 0.2, so a value
// of 100 becomes 120 and not 121.
void BotTemporaryEffectHandler::AddBonus(Stats stat, bool pct, float amount) {
  AbsPctModificator& bonus = _bonuses[stat];
  (pct ? bonus.Pct : bonus.Abs) += amount;
}

// The event holds the current list, so the bonuses and the stun are cleared and rebuilt from it
// each time. A buff that has ended needs no handling of its own: it is simply absent from Current.
// Changes for other containers are skipped before anything is cleared.
void BotTemporaryEffectHandler::OnPermanentBuffsChanged(const PermanentBuffsBotChangedEvent& e) {
  if (!IsRegistered() || e.ContainerId != _containerId) return;
  for (auto& [stat, bonus] : _bonuses) bonus = {};
  IBuffedBot* bot = Bot();
  // Cleared before the loop, so the stun ends unless a Stun buff is still in the list; while one
  // lasts, the controller gets false and then true on each change.
  if (bot != nullptr) bot->SetStun(false);
  engine::World& world = GetWorld();
  for (const PermanentBuffCount& entry : e.Current.Read()) {
    if (entry.Buff == nullptr) continue;
    float amount = 0.0f;
    bool pct = false;
    if (!ImpactOf(world, "BotTemporaryEffectHandler", *entry.Buff, entry.Count, amount, pct)) continue;
    switch (entry.Buff->EffectType) {
      case PermanentBuffType::PhysDamageType: AddBonus(Stats::PhysicalDamage, pct, amount); break;
      case PermanentBuffType::EvasionType: AddBonus(Stats::Evasion, pct, amount); break;
      case PermanentBuffType::PhysDamageResistType:
        // Resist multiplies the damage taken: a resist buff lowers it; a flat one is armour.
        if (pct) {
          // Kept in Abs with the sign reversed, since GetArmorWithEffects adds it straight to
          // PhysicalResist: a 0.2 buff turns a resist of 1.0 into 0.8.
          _bonuses[Stats::PhysicalResist].Abs -= amount;
        } else {
          _bonuses[Stats::PhysicalDefence].Abs += amount;
        }
        break;
      case PermanentBuffType::AttackSpeedType: AddBonus(Stats::AttackSpeed, pct, amount); break;
      case PermanentBuffType::AccuracyType: AddBonus(Stats::Accuracy, pct, amount); break;
      case PermanentBuffType::Stun:
        if (bot != nullptr) bot->SetStun(true);
        break;
      // Listed so that a knock-down buff on an enemy is passed over quietly instead of being
      // logged as unknown.
      case PermanentBuffType::StunKnockDown: break;
      case PermanentBuffType::MoveSlow: AddBonus(Stats::Movespeed, pct, amount); break;
      default:
        world.Log().LogError("BotTemporaryEffectHandler: the buff \"" + IdOf(*entry.Buff) + "\" has the permanent type " +
                             std::to_string(static_cast<int>(entry.Buff->EffectType)) + ", which enemies do not know");
        break;
    }
  }
}

void BotTemporaryEffectHandler::OnPeriodBuffTick(const PeriodBuffTick& e) {
  if (!IsRegistered() || e.ContainerId != _containerId || e.Buff == nullptr) return;
  float amount = 0.0f;
  bool pct = false;
  if (!ImpactOf(GetWorld(), "BotTemporaryEffectHandler", *e.Buff, e.Count, amount, pct)) return;
  // Healing is negative damage: regeneration of 5 at 2 stacks becomes -10.
  if (e.Buff->EffectType == PeriodBuffType::RegenerationType) amount = -amount;
  IBuffedBot* bot = Bot();
  if (bot == nullptr) return;
  // A percentage is taken of maximum health, not current health: 0.02 at 3 stacks on a maximum of
  // 200 gives 12.
  if (pct) amount *= bot->MaxHealth();
  cairn::Damage damage;
  damage.PhysicalDamage = amount;
  bot->Damage(damage, &GetTransform());
}

float BotTemporaryEffectHandler::GetStatValueWithEffects(Stats stat, float value) const {
  const auto found = _bonuses.find(stat);
  return found != _bonuses.end() ? Applied(value, found->second) : value;
}

void BotTemporaryEffectHandler::GetAttackWithEffects(AttackInfo& attack) {
  if (!IsRegistered()) return;
  attack.PhysD = Applied(attack.PhysD, Bonus(Stats::PhysicalDamage));
  attack.ApS = Applied(attack.ApS, Bonus(Stats::AttackSpeed));
  attack.Accuracy = Applied(attack.Accuracy, Bonus(Stats::Accuracy));
}

void BotTemporaryEffectHandler::GetArmorWithEffects(ArmorInfo& armor) const {
  if (!IsRegistered()) return;
  armor.Evasion = Applied(armor.Evasion, Bonus(Stats::Evasion));
  // This stat and the resist below are flat additions, so their Pct part is not read;
  // OnPermanentBuffsChanged writes just their Abs.
  armor.PhysArm += Bonus(Stats::PhysicalDefence).Abs;
  armor.PhysicalResist += Bonus(Stats::PhysicalResist).Abs;
}

// ---- the player's handler ----

void PlayerTemporaryEffectsHandler::Start() {
  engine::World& world = GetWorld();
  InGameEventManager* events = reach::Events(world);
  _player = GetComponent<PlayerController>();
  if (events == nullptr) {
    world.Log().LogError("PlayerTemporaryEffectsHandler: no game core to hear the player's buffs from");
    return;
  }
  events->PushEvent(RegisterPlayerStatusEffectHandlerEvent{this});
  events->PushEvent(RegisterStatusEffectHandlerEvent{this});
  events->SubscribeTo(BindEventHandler<&PlayerTemporaryEffectsHandler::OnBuffAdd>(this));
  events->SubscribeTo(BindEventHandler<&PlayerTemporaryEffectsHandler::OnBuffRemove>(this));
  events->SubscribeTo(BindEventHandler<&PlayerTemporaryEffectsHandler::OnDeathRegistration>(this));
  events->SubscribeTo(BindEventHandler<&PlayerTemporaryEffectsHandler::OnPeriodBuffTick>(this));
  // Set last: an AddEffect or RemoveEffect made before this point is dropped. Without an event
  // manager it stays false, and period ticks are not heard either.
  _isActive = true;
}

Commands* PlayerTemporaryEffectsHandler::Facade() const {
  Commands* facade = reach::Facade(GetWorld());
  if (facade == nullptr) GetWorld().Log().LogError("PlayerTemporaryEffectsHandler: the game core is not initialised");
  return facade;
}

// Start is the one place that sets the flag, so after death AddEffect, RemoveEffect and period
// ticks do nothing. OnBuffChange does not look at it and still passes stun and knock-down changes
// on.
void PlayerTemporaryEffectsHandler::OnDeathRegistration(const OnDeathRegistrationEvent&) { _isActive = false; }

void PlayerTemporaryEffectsHandler::OnBuffAdd(const BuffAddEvent& e) { OnBuffChange(e.BuffId, e.ContainerID, true); }

void PlayerTemporaryEffectsHandler::OnBuffRemove(const BuffRemoveEvent& e) { OnBuffChange(e.BuffId, e.ContainerID, false); }

// Serves both events, with on telling an added buff from a removed one. The event carries a hash,
// so the effect type is looked up in the definitions; a hash that yields no PermanentBuff is
// ignored.
void PlayerTemporaryEffectsHandler::OnBuffChange(int32_t buffHash, int32_t containerId, bool on) {
  if (containerId != kContainerId) return;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->IsInitialized()) return;
  const PermanentBuff* buff = core->GetDefinitions()->Get<PermanentBuff>(buffHash);
  if (buff == nullptr) return;
  if (buff->EffectType == PermanentBuffType::StunKnockDown) UpdateInKnockDown(on);
  if (buff->EffectType == PermanentBuffType::Stun) UpdateInStun(on);
}

void PlayerTemporaryEffectsHandler::UpdateInStun(bool inStun) {
  if (PlayerController* player = _player.Get()) player->SetStun(inStun);
}

void PlayerTemporaryEffectsHandler::UpdateInKnockDown(bool inKnockDown) {
  if (PlayerController* player = _player.Get()) player->SetKnockDown(inKnockDown);
}

void PlayerTemporaryEffectsHandler::AddEffect(const std::string& id) {
  if (!_isActive) return;
  if (Commands* facade = Facade()) MemberOf<BuffsModuleCmd>(*facade).AddBuffForPlayer(WithIdItemHashName(id));
}

void PlayerTemporaryEffectsHandler::RemoveEffect(const std::string& id) {
  if (!_isActive) return;
  if (Commands* facade = Facade()) MemberOf<BuffsModuleCmd>(*facade).RemoveBuffForPlayer(WithIdItemHashName(id));
}

std::vector<ActiveBuff> PlayerTemporaryEffectsHandler::GetActiveEffects() const {
  Commands* facade = Facade();
  return facade != nullptr ? MemberOf<BuffsModuleCmd>(*facade)->GetActiveBuffs().Read() : std::vector<ActiveBuff>{};
}

void PlayerTemporaryEffectsHandler::GetAttackWithEffects(AttackInfo&) {
  GetWorld().Log().LogError("effects are calculated inside player stats module");
}

void PlayerTemporaryEffectsHandler::OnPeriodBuffTick(const PeriodBuffTick& e) {
  if (!_isActive || e.ContainerId != kContainerId || e.Buff == nullptr) return;
  engine::World& world = GetWorld();
  Commands* facade = Facade();
  if (facade == nullptr) return;
  float amount = 0.0f;
  bool pct = false;
  if (!ImpactOf(world, "PlayerTemporaryEffectsHandler", *e.Buff, e.Count, amount, pct)) return;
  // The buff names the stat its percentage refers to, unlike on an enemy, where it is maximum
  // health: 0.05 at 2 stacks of a stat of 200 gives 20.
  if (pct) amount *= MemberOf<PlayerStatModuleCmd>(*facade)->GetStatValue(e.Buff->PctOfStat);
  float damage = e.Buff->EffectType == PeriodBuffType::RegenerationType ? -amount : amount;
  // With 4 health on the global map a tick of 10 is cut to 3, leaving 1; with 0.4 health the limit
  // is 0. Healing is negative, lies below that limit and passes unchanged.
  const float health = MemberOf<PlayerHealthModuleCmd>(*facade)->GetHealth();
  // A tick on the map never kills; below 1 health it takes nothing rather than healing.
  if (SceneNames::Of(world).IsOnGlobalMap()) damage = std::min(damage, std::max(0.0f, health - 1.0f));
  // Health minus the maximum is the missing health as a negative number: at 95 of 100 a heal of
  // -10 becomes -5, and at full health it becomes 0.
  if (damage < 0.0f) damage = std::max(damage, health - MemberOf<PlayerHealthModuleCmd>(*facade)->MaxHealthValue());
  MemberOf<PlayerDamageReceiveModuleCmd>(*facade).ProceedCrystalDamage(damage, IdOf(*e.Buff) + "_key");
}

// ---- the developer's tool ----

void BuffsTester::Awake() { handler_ = GetComponent<ITemporaryEffectHandler>(); }

// Without a handler found at Awake the call does nothing; one added to the object later is not
// picked up.
void BuffsTester::SetEffect(const std::string& effectId) {
  if (ITemporaryEffectHandler* handler = handler_.Get()) handler->AddEffect(effectId);
}

void BuffsTester::RemoveEffect(const std::string& effectId) {
  if (ITemporaryEffectHandler* handler = handler_.Get()) handler->RemoveEffect(effectId);
}

}  // namespace cairn
