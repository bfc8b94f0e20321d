/*
 * Turns game events into phrase pool ids and hands them to the PhrasesShower on the same game
 * object, which calls back to ask whether a pool may be said and to report that one was shown.
 * Awake wires those two callbacks, reads the starting stat values and sorts the definitions'
 * triggers by type, and OnEnable and OnDisable then attach and detach the handlers. A handler
 * names a fixed pool, looks its id up through ProcessTrigger, or compares a stat with its
 * thresholds through ProcessStatChange. The three ways meet in TryEnqueuePhrase. The last seen
 * stat values and free stack count are kept between events, so that a crossing speaks and a
 * lasting state does not.
 */
#include "client/ui/phrases/player_phrases_shower.h"

#include <algorithm>
#include <stdexcept>

#include "client/character/combat/ai_in_battle_tracker.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/character_components.h"
#include "client/character/components/world_object_contracts.h"
#include "client/events/use_attack_events.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/items/other_storage_ui.h"
#include "client/ui/phrases/phrases_shower.h"
#include "client/world/leave/pets_enclosure_controller.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/hunger_and_thirst_module_cmd.h"
#include "logic/commands/members/phrases_module_cmd.h"
#include "logic/commands/members/player_health_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/player_stamina_module_cmd.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/equipment_events.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "logic/locations/location_objects_module.h"
#include "logic/progression/phrases_module.h"
#include "logic/progression/quest_items_module.h"
#include "logic/progression/quest_module.h"
#include "logic/survival/player_health_module.h"
#include "logic/survival/stamina_and_stat_ticks.h"
#include "logic/survival/stats.h"

namespace cairn::ui {

namespace {

using auto_harvest_ui_events::AutoHarvestDisableEvent;
using auto_harvest_ui_events::AutoHarvestEnabledEvent;
using auto_harvest_ui_events::DisableReason;

}  // namespace

// Runs in two parts: the shower's callbacks are wired first and need no game logic, then the
// baselines and triggers are read. Without the facade or the definitions the second part is
// skipped, which leaves the trigger map and the threshold lists empty, so only the fixed pools can
// still be enqueued.
void PlayerPhrasesShower::Awake() {
  engine::GameObject& object = GetGameObject();
  _aiInBattleTracker = object.GetComponent<AIInBattleTracker>();
  if (_aiInBattleTracker.Get() == nullptr) _aiInBattleTracker = &object.AddComponent<AIInBattleTracker>();
  _phrasesShower = object.GetComponent<PhrasesShower>();
  // The callbacks hold a Ref instead of a bare this and test it on each call, because the shower
  // may still call them when this component is gone. A missing player then counts as a refusal.
  const engine::Ref<PlayerPhrasesShower> self(this);
  if (PhrasesShower* shower = _phrasesShower.Get()) {
    shower->SetCheckCanShow([self](const PhrasesShower::PhraseState& state) {
      PlayerPhrasesShower* player = self.Get();
      return player != nullptr && state.Pool != nullptr &&
             player->CanSay(state.Pool->Id, state.Pool->CanShowInBattle, state.Pool->IsSingleUse,
                            static_cast<int32_t>(state.Pool->ShowMode));
    });
    shower->OnShowPhraseFromPool.Add([self](const std::string& poolId) {
      if (PlayerPhrasesShower* player = self.Get()) player->OnShown(poolId);
    });
  }
  Commands* cmd = hud::Facade(GetWorld());
  const IDefinitions* definitions = hud::Definitions(GetWorld());
  if (cmd == nullptr || definitions == nullptr) return;
  // Baselines for the first events. Left at their zero defaults, no stat would count as having
  // been above a threshold, and the first fall or the first full inventory would pass in silence.
  _lastFreeStacksInInventory = MemberOf<PlayerInventoryModuleCmd>(*cmd)->GetFreeStacksCount();
  _lastNormalizedHunger = MemberOf<HungerAndThirstModuleCmd>(*cmd)->GetNormalizedHunger();
  _lastNormalizedThirst = MemberOf<HungerAndThirstModuleCmd>(*cmd)->GetNormalizedThirst();
  _lastNormalizedHealth = MemberOf<PlayerHealthModuleCmd>(*cmd)->GetNormalizedHealth();
  _lastNormalizedStamina = MemberOf<PlayerStaminaModuleCmd>(*cmd)->GetNormalizedStamina();
  for (const PlayerPhrasesTrigger* trigger : AllOrNone<PlayerPhrasesTrigger>(*definitions)) {
    // The map keeps plain pointers into the definitions, so these must outlive this component.
    // Pools within one type keep the order of the definitions.
    _triggers[trigger->TriggerType].push_back(trigger);
    // A stat trigger borrows the general fields: its first item id is the name of the stat, and
    // its counter is a percentage.
    if (trigger->TriggerType != TriggerType::StatChanged) continue;
    // The definitions' check refuses a stat trigger without a stat.
    const std::optional<Stats> stat =
        trigger->ItemIds.empty() ? std::nullopt : EnumFromName<Stats>(trigger->ItemIds.front());
    if (!stat) throw std::logic_error("the stat trigger of \"" + trigger->PhrasePoolId + "\" names no stat");
    // Normalized stats are fractions, so a counter of 30 becomes a threshold of 0.3. The float
    // divisor matters, as an integer division would turn 30 into 0.
    const Threshold threshold{static_cast<float>(trigger->Counter) / 100.0f, trigger->PhrasePoolId};
    switch (*stat) {
      case Stats::Hunger: _hungerThresholds.push_back(threshold); break;
      case Stats::Thirst: _thirstThresholds.push_back(threshold); break;
      case Stats::Health: _healthThresholds.push_back(threshold); break;
      case Stats::Stamina: _staminaThresholds.push_back(threshold); break;
      // Other stats have no threshold list, so their triggers are accepted but never compared with
      // a value.
      default: break;
    }
  }
  // ProcessStatChange stops at the first threshold that holds the new value, so the lists must
  // ascend for that to be the lowest one. The sort is stable: of two equal thresholds, the one
  // defined first is the one that speaks.
  for (std::vector<Threshold>* list : {&_hungerThresholds, &_thirstThresholds, &_healthThresholds, &_staminaThresholds}) {
    std::stable_sort(list->begin(), list->end(),
                     [](const Threshold& a, const Threshold& b) { return a.ThresholdValue < b.ThresholdValue; });
  }
}

// The shower's question before it says a pool. The checks run from battle to show mode to what the
// logic knows of the pool, and one refusal is enough. Without a facade the answer is no, since
// neither the seen mark nor the requirement can be read.
bool PlayerPhrasesShower::CanSay(const std::string& poolId, bool canShowInBattle, bool isSingleUse, int32_t showMode) {
  const AIInBattleTracker* tracker = _aiInBattleTracker.Get();
  if (!canShowInBattle && tracker != nullptr && tracker->IsAnyInBattle()) return false;
  Commands* cmd = hud::Facade(GetWorld());
  if (cmd == nullptr) return false;
  switch (static_cast<ShowMode>(showMode)) {
    case ShowMode::All:
    // Both modes take the same path here; whether the pool's own condition is met is left to
    // IsRequirementCorrect. The seen mark counts only for single-use pools, although OnShown sets
    // it for the others too.
    case ShowMode::TutorialCompleted: {
      auto& phrases = MemberOf<PhrasesModuleCmd>(*cmd);
      if (isSingleUse && phrases->IsPhraseSeen(poolId)) return false;
      return phrases->IsRequirementCorrect(poolId);
    }
    case ShowMode::TutorialNotCompleted:
      return false;
  }
  // Reached only by a number outside the enum, since the mode arrives as a plain integer and each
  // named case returns.
  GetWorld().Log().LogError("the phrase pool \"" + poolId + "\" has an unknown show mode " + std::to_string(showMode));
  return false;
}

// The mark is set when a phrase is shown, not when its pool is enqueued, so a pool that was
// refused or dropped keeps its chance. Testing first avoids sending the same command again for
// pools that repeat.
void PlayerPhrasesShower::OnShown(const std::string& poolId) {
  Commands* cmd = hud::Facade(GetWorld());
  if (cmd == nullptr) return;
  auto& phrases = MemberOf<PhrasesModuleCmd>(*cmd);
  if (!phrases->IsPhraseSeen(poolId)) phrases.SetPhraseSeen(poolId);
}

// The single way from the handlers to the shower. Without a shower on the object the request is
// dropped silently, so callers need no check of their own.
void PlayerPhrasesShower::TryEnqueuePhrase(const std::string& phrasePoolId) {
  if (PhrasesShower* shower = _phrasesShower.Get()) shower->TryEnqueuePhrase(phrasePoolId);
}

// Each matching trigger is enqueued, not just the first. With one trigger listing "a" and "b" and
// another listing nothing, the id "b" enqueues both pools and the id "c" only the second. A type
// without triggers does nothing.
void PlayerPhrasesShower::ProcessTrigger(TriggerType triggerType, const std::string& itemId) {
  const auto found = _triggers.find(triggerType);
  if (found == _triggers.end()) return;
  for (const PlayerPhrasesTrigger* trigger : found->second) {
    const auto& ids = trigger->ItemIds;
    if (ids.empty() || std::find(ids.begin(), ids.end(), itemId) != ids.end()) TryEnqueuePhrase(trigger->PhrasePoolId);
  }
}

void PlayerPhrasesShower::ProcessStatChange(const std::vector<Threshold>& thresholds, float oldValue, float newValue) {
  for (const Threshold& threshold : thresholds) {
    if (!threshold.IsThreshold(newValue)) continue;
    if (oldValue > threshold.ThresholdValue) TryEnqueuePhrase(threshold.PhrasePoolId);
    // Returns even when nothing was said. From 0.25 to 0.2 the value was already under 0.3, so
    // that threshold stays quiet; going on would only test higher ones.
    return;
  }
}

// ---- subscriptions ----

template <bool Subscribe>
void PlayerPhrasesShower::Listen() {
  // One list serves both directions, so a handler added here is subscribed and unsubscribed alike.
  // Two separate lists could drift apart and leave a handler attached to a disabled component.
  InGameEventManager* events = hud::Events(GetWorld());
  if (events == nullptr) return;
  const auto bind = [&](auto handler) {
    // Chosen at compile time by the template argument: OnEnable uses the true form, OnDisable the
    // false one.
    if constexpr (Subscribe) {
      events->SubscribeTo(handler);
    } else {
      events->UnSubscribeTo(handler);
    }
  };
  bind(BindEventHandler<&PlayerPhrasesShower::OnHungerChange>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnThirstChange>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnStaminaChanged>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnHealthChanged>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnStorageChanged>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnQuestItemFound>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnMotoHighSpeed>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnMotoObstacle>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnMotoNoFuel>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnMotoNoFuelGetIn>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnMoveWithNoCharge>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnNoPetsProvision>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnRemoveBuff>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnCrowdingOutBuff>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnAutoHarvestDisable>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnAutoHarvestEnabled>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnHaveNoTool>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnFullSatiety>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnNoResourcesToCollect>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnSomethingBroken>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnLootItem>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnLootItems>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnUseAttackSwitch>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnCrossLocation>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnCollectLocationResource>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnQuestUpdated>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnInteractResource>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnFailInteractResource>(this));
  bind(BindEventHandler<&PlayerPhrasesShower::OnSwitchLever>(this));
}

void PlayerPhrasesShower::OnEnable() {
  // The event manager is tested here as well as in Listen, because Listen returns quietly without
  // it and the flag would then claim subscriptions that were not made. As it stays false, the next
  // enabling tries again.
  if (_subscribed || hud::Events(GetWorld()) == nullptr) return;
  Listen<true>();
  _subscribed = true;
}

void PlayerPhrasesShower::OnDisable() {
  if (!_subscribed) return;
  _subscribed = false;
  Listen<false>();
}

// ---- handlers ----

void PlayerPhrasesShower::OnHungerChange(const HungerAndThirstModule::HungerChangeEvent& e) {
  // The event's own pair decides whether this is a fall, while the crossing is measured from the
  // value this component last saw.
  if (e.NormalizedHunger < e.OldNormalizedHunger) ProcessStatChange(_hungerThresholds, _lastNormalizedHunger, e.NormalizedHunger);
  // Stored on rises too: after recovering from 0.2 to 0.5, the next drop below 0.3 counts as a new
  // crossing and speaks again. The three stat handlers below follow the same pattern.
  _lastNormalizedHunger = e.NormalizedHunger;
}

void PlayerPhrasesShower::OnThirstChange(const HungerAndThirstModule::ThirstChangeEvent& e) {
  if (e.NormalizedThirst < e.OldNormalizedThirst) ProcessStatChange(_thirstThresholds, _lastNormalizedThirst, e.NormalizedThirst);
  _lastNormalizedThirst = e.NormalizedThirst;
}

void PlayerPhrasesShower::OnStaminaChanged(const PlayerStatsStaminaChangedEvent& e) {
  if (e.NormalizedStamina < e.OldNormalizedStamina) {
    ProcessStatChange(_staminaThresholds, _lastNormalizedStamina, e.NormalizedStamina);
  }
  _lastNormalizedStamina = e.NormalizedStamina;
}

void PlayerPhrasesShower::OnHealthChanged(const PlayerStatsHealthChangedEvent& e) {
  if (e.NormalizedHealth < e.OldNormalizedHealth) ProcessStatChange(_healthThresholds, _lastNormalizedHealth, e.NormalizedHealth);
  _lastNormalizedHealth = e.NormalizedHealth;
}

void PlayerPhrasesShower::OnStorageChanged(const PlayerStorageChangedEvent&) {
  Commands* cmd = hud::Facade(GetWorld());
  if (cmd == nullptr) return;
  const int32_t free = MemberOf<PlayerInventoryModuleCmd>(*cmd)->GetFreeStacksCount();
  // Speaks on the change to full only. Free stacks going 1, 0, 0 give one phrase; once a stack is
  // freed, filling it speaks again.
  if (free == 0 && _lastFreeStacksInInventory > 0) TryEnqueuePhrase("inventory_full_phrase_pool");
  _lastFreeStacksInInventory = free;
}

void PlayerPhrasesShower::OnQuestItemFound(const quest_item_events::QuestItemFound& e) {
  // The pool id is built from the item id, so an item "lamp" asks for "lamp_found_phrase_pool".
  // Renaming a quest item means renaming its pool.
  TryEnqueuePhrase(e.ItemId + "_found_phrase_pool");
}

void PlayerPhrasesShower::OnMotoHighSpeed(const MotoCantGetOutHighSpeed&) { TryEnqueuePhrase("moto_try_get_out_high_speed"); }
void PlayerPhrasesShower::OnMotoObstacle(const MotoCantGetOutObstacle&) { TryEnqueuePhrase("moto_try_get_out_obstacle"); }
void PlayerPhrasesShower::OnMotoNoFuel(const MotoNoFuelEvent&) { TryEnqueuePhrase("moto_no_fuel_pool"); }
void PlayerPhrasesShower::OnMotoNoFuelGetIn(const MotoNoFuelGetInEvent&) { TryEnqueuePhrase("moto_no_fuel_get_in_pool"); }
void PlayerPhrasesShower::OnMoveWithNoCharge(const TryMoveWithNoCharge&) { TryEnqueuePhrase("moto_no_fuel_try_move_pool"); }

void PlayerPhrasesShower::OnNoPetsProvision(const NoPetsProvisionEvent& e) {
  // Tested first, because either single test would also match when both are lacking and name just
  // one of them. With neither flag set nothing is said.
  if (e.NoFood && e.NoWater) {
    TryEnqueuePhrase("no_pets_provision_pool");
  } else if (e.NoFood) {
    TryEnqueuePhrase("no_pets_food_pool");
  } else if (e.NoWater) {
    TryEnqueuePhrase("no_pets_water_pool");
  }
}

void PlayerPhrasesShower::OnRemoveBuff(const RemoveBuffWithConsumableEvent&) { TryEnqueuePhrase("remove_effect_pool"); }
void PlayerPhrasesShower::OnCrowdingOutBuff(const CrowdingOutBuffEvent&) { TryEnqueuePhrase("crowding_out_effects_pool"); }

void PlayerPhrasesShower::OnAutoHarvestDisable(const AutoHarvestDisableEvent& e) {
  switch (e.Reason) {
    case DisableReason::LocationEmpty: TryEnqueuePhrase("auto_harvest_all_collected_phrase_pool"); return;
    case DisableReason::FullInventory: TryEnqueuePhrase("auto_harvest_inventory_full_phrase_pool"); return;
    case DisableReason::NoTool: TryEnqueuePhrase("auto_harvest_no_tool_phrase_pool"); return;
    // These reasons stay silent on purpose and are listed so that they do not fall through to the
    // error below.
    case DisableReason::BtnClick:
    case DisableReason::Death:
    case DisableReason::ResetOnLocationEnter:
    case DisableReason::SwitchWeaponButtonClick: return;
  }
  GetWorld().Log().LogError("auto-harvest was switched off for an unknown reason " +
                            std::to_string(static_cast<int32_t>(e.Reason)));
}

void PlayerPhrasesShower::OnAutoHarvestEnabled(const AutoHarvestEnabledEvent&) { TryEnqueuePhrase("autoplay_mode_on_phrase_pool"); }

// Only pickaxes and axes have pools; other tool types say nothing. NeedBetter picks the pool for a
// tool that is too weak over the one for a tool that is absent.
void PlayerPhrasesShower::OnHaveNoTool(const HaveNoToolEvent& e) {
  if (e.ToolType == ToolTypes::Pickaxe) {
    TryEnqueuePhrase(e.NeedBetter ? "need_better_pickaxe_phrase_pool" : "have_no_pickaxe_phrase_pool");
  } else if (e.ToolType == ToolTypes::Axe) {
    TryEnqueuePhrase(e.NeedBetter ? "need_better_axe_phrase_pool" : "have_no_axe_phrase_pool");
  }
}

void PlayerPhrasesShower::OnFullSatiety(const TryUseConsumableWhenFullSatiety&) {
  TryEnqueuePhrase("use_consumable_cooldown_phrase_pool");
}

void PlayerPhrasesShower::OnNoResourcesToCollect(const NoResourcesToCollectEvent&) {
  TryEnqueuePhrase("all_resources_collected_phrase_pool");
}

void PlayerPhrasesShower::OnSomethingBroken(const SomethingBrokenEvent& e) {
  const auto slot = static_cast<int32_t>(e.EquipType);
  // Compares slots by number, so the armor slots must stay contiguous in EquipType, from Helm to
  // Boots. A slot inserted between them counts as armor.
  if (slot >= static_cast<int32_t>(EquipType::Helm) && slot <= static_cast<int32_t>(EquipType::Boots)) {
    TryEnqueuePhrase("armor_broken_phrase_pool");
  } else if (e.EquipType == EquipType::MainWeapon || e.EquipType == EquipType::OffhandWeapon) {
    Commands* cmd = hud::Facade(GetWorld());
    // Tools and weapons share the hand slots, so the slot cannot tell them apart and the logic is
    // asked by item id. Without a facade the item is spoken of as a weapon.
    const bool tool = cmd != nullptr && MemberOf<EquipmentModuleCmd>(*cmd)->IsTool(e.ID);
    TryEnqueuePhrase(tool ? "tool_broken_phrase_pool" : "weapon_broken_phrase_pool");
  }
}

void PlayerPhrasesShower::OnLootItem(const OnLootItemEvent& e) {
  if (e.SourceType != SourceType::None) ProcessTrigger(TriggerType::LootItem, e.ItemId);
}

// Unlike OnLootItem, which looks up triggers per item, a batch says at most one fixed pool, chosen
// by whether its best piece is a weapon or armor.
void PlayerPhrasesShower::OnLootItems(const OnLootItemsEvent& e) {
  if (e.SourceType == SourceType::None) return;
  const IDefinitions* definitions = hud::Definitions(GetWorld());
  if (definitions == nullptr) return;
  // The best of the looted gear by its gear score, the first of equals.
  const GameItemDef* best = nullptr;
  int32_t bestScore = 0;
  for (const std::string& id : e.LootItems) {
    // Both pointers start null for each id, since the choice of best below reads weapon to learn
    // which lookup succeeded. Ids that are neither weapon nor armor are skipped.
    const Weapon* weapon = nullptr;
    const ArmorDef* armor = nullptr;
    int32_t score = 0;
    if (definitions->TryGetValue(id, weapon)) score = weapon->GetGearScore();
    else if (definitions->TryGetValue(id, armor)) score = armor->GetGearScore();
    else continue;
    // The null test lets the first piece in whatever its score, even 0. After that only a strictly
    // higher score wins: with 5, 9, 9 the second piece is kept.
    if (best == nullptr || score > bestScore) {
      best = weapon != nullptr ? static_cast<const GameItemDef*>(weapon) : armor;
      bestScore = score;
    }
  }
  if (best == nullptr) return;
  TryEnqueuePhrase(dynamic_cast<const Weapon*>(best) != nullptr ? "take_weapon_from_other_storage_phrase_pool"
                                                                : "take_armor_from_other_storage_phrase_pool");
}

void PlayerPhrasesShower::OnUseAttackSwitch(const UseAttackButtonStateSwitchEvent& e) {
  AimingTarget* target = e.AimingTarget;
  if (target == nullptr) return;
  // The kind of target selects both the trigger type and the id it is matched by: the usable's id
  // or the mob's config id. A target that yields no such object is passed over without a log.
  switch (target->GetTargetType()) {
    case AimingTarget::TargetType::Usable:
      if (User::IUsable* usable = target->GetUsable()) ProcessTrigger(TriggerType::AimingTarget, usable->GetUsableID());
      return;
    case AimingTarget::TargetType::Enemy:
      if (IMob* mob = target->AsIMob()) ProcessTrigger(TriggerType::AimingEnemy, mob->ConfigId());
      return;
  }
  GetWorld().Log().LogError("an aiming target of an unknown type " + std::to_string(static_cast<int>(target->GetTargetType())));
}

void PlayerPhrasesShower::OnCrossLocation(const CrossLocationTriggerEvent& e) {
  ProcessTrigger(TriggerType::CrossLocationTrigger, e.TriggerId);
}

void PlayerPhrasesShower::OnCollectLocationResource(const CollectLocationResourceEvent& e) {
  ProcessTrigger(TriggerType::CollectLocationResource, e.Id);
}

void PlayerPhrasesShower::OnQuestUpdated(const ParameterQuestUpdatedEvent& e) {
  // The event also reports flags being cleared; only a flag that becomes true is worth a remark.
  if (!e.StateValue) return;
  if (e.QuestParameterType == QuestParameterType::IsCompleted) ProcessTrigger(TriggerType::CompleteQuest, e.QuestID);
  if (e.QuestParameterType == QuestParameterType::IsTaken) ProcessTrigger(TriggerType::TakeQuest, e.QuestID);
}

void PlayerPhrasesShower::OnInteractResource(const InteractResourceEvent& e) { ProcessTrigger(TriggerType::InteractWith, e.ResourceId); }

void PlayerPhrasesShower::OnFailInteractResource(const FailInteractResourceEvent& e) {
  ProcessTrigger(TriggerType::FailInteractWith, e.ResourceId);
}

void PlayerPhrasesShower::OnSwitchLever(const SwitchLocationLeverEvent& e) { ProcessTrigger(TriggerType::LeverArmChanged, e.ArmId); }

}  // namespace cairn::ui
