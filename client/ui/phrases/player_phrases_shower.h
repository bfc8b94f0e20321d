#pragma once
// The player character's remarks: beside the shower over its head, PlayerPhrasesShower says the
// pools of what happens (stats falling below thresholds, a full inventory, broken gear, missing
// tools, motorcycle and pet troubles, loot, quests and the definitions' triggers). It filters
// the pools the player may say (not during a fight unless the pool allows it; a single-use pool
// once per save; pools meant for before the tutorial's end never) and marks a pool seen in the
// logic, by command, the first time one of its phrases is shown.
//
// Stat thresholds: only the lowest threshold crossed speaks, and only when the old value was
// above it; rises never speak. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "logic/progression/action_types.h"
#include "logic/survival/hunger_and_thirst_module.h"

namespace cairn {
class AIInBattleTracker;
class Commands;
class PlayerPhrasesTrigger;
struct CrowdingOutBuffEvent;
struct FailInteractResourceEvent;
struct HaveNoToolEvent;
struct InteractResourceEvent;
struct MotoCantGetOutHighSpeed;
struct MotoCantGetOutObstacle;
struct MotoNoFuelEvent;
struct MotoNoFuelGetInEvent;
struct NoPetsProvisionEvent;
struct NoResourcesToCollectEvent;
struct CrossLocationTriggerEvent;
struct OnLootItemEvent;
struct OnLootItemsEvent;
struct UseAttackButtonStateSwitchEvent;
struct ParameterQuestUpdatedEvent;
struct PlayerStatsHealthChangedEvent;
struct PlayerStatsStaminaChangedEvent;
struct PlayerStorageChangedEvent;
struct RemoveBuffWithConsumableEvent;
struct SomethingBrokenEvent;
struct SwitchLocationLeverEvent;
struct CollectLocationResourceEvent;
struct TryMoveWithNoCharge;
struct TryUseConsumableWhenFullSatiety;
namespace auto_harvest_ui_events {
struct AutoHarvestDisableEvent;
struct AutoHarvestEnabledEvent;
}  // namespace auto_harvest_ui_events
namespace quest_item_events {
struct QuestItemFound;
}
}  // namespace cairn

namespace cairn::ui {

class PhrasesShower;

class PlayerPhrasesShower final : public engine::Behaviour {
 public:
  struct Threshold {
    float ThresholdValue = 0.0f;  // a fraction: Counter / 100
    std::string PhrasePoolId;
    bool IsThreshold(float value) const { return value <= ThresholdValue; }
  };

  PlayerPhrasesShower() = default;
  PlayerPhrasesShower(const PlayerPhrasesShower& original) : engine::Behaviour(original) {}

  void TryEnqueuePhrase(const std::string& phrasePoolId);
  // Says the pools of the triggers of that type whose items hold the id or are empty.
  void ProcessTrigger(TriggerType triggerType, const std::string& itemId);
  void ProcessStatChange(const std::vector<Threshold>& thresholds, float oldValue, float newValue);
  const std::vector<Threshold>& ThirstThresholds() const { return _thirstThresholds; }

  void OnHungerChange(const HungerAndThirstModule::HungerChangeEvent& e);
  void OnThirstChange(const HungerAndThirstModule::ThirstChangeEvent& e);
  void OnStaminaChanged(const PlayerStatsStaminaChangedEvent& e);
  void OnHealthChanged(const PlayerStatsHealthChangedEvent& e);
  void OnStorageChanged(const PlayerStorageChangedEvent& e);
  void OnQuestItemFound(const quest_item_events::QuestItemFound& e);
  void OnMotoHighSpeed(const MotoCantGetOutHighSpeed&);
  void OnMotoObstacle(const MotoCantGetOutObstacle&);
  void OnMotoNoFuel(const MotoNoFuelEvent&);
  void OnMotoNoFuelGetIn(const MotoNoFuelGetInEvent&);
  void OnMoveWithNoCharge(const TryMoveWithNoCharge&);
  void OnNoPetsProvision(const NoPetsProvisionEvent& e);
  void OnRemoveBuff(const RemoveBuffWithConsumableEvent&);
  void OnCrowdingOutBuff(const CrowdingOutBuffEvent&);
  void OnAutoHarvestDisable(const auto_harvest_ui_events::AutoHarvestDisableEvent& e);
  void OnAutoHarvestEnabled(const auto_harvest_ui_events::AutoHarvestEnabledEvent&);
  void OnHaveNoTool(const HaveNoToolEvent& e);
  void OnFullSatiety(const TryUseConsumableWhenFullSatiety&);
  void OnNoResourcesToCollect(const NoResourcesToCollectEvent&);
  void OnSomethingBroken(const SomethingBrokenEvent& e);
  void OnLootItem(const OnLootItemEvent& e);
  void OnLootItems(const OnLootItemsEvent& e);
  void OnUseAttackSwitch(const UseAttackButtonStateSwitchEvent& e);
  void OnCrossLocation(const CrossLocationTriggerEvent& e);
  void OnCollectLocationResource(const CollectLocationResourceEvent& e);
  void OnQuestUpdated(const ParameterQuestUpdatedEvent& e);
  void OnInteractResource(const InteractResourceEvent& e);
  void OnFailInteractResource(const FailInteractResourceEvent& e);
  void OnSwitchLever(const SwitchLocationLeverEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <bool Subscribe>
  void Listen();
  bool CanSay(const std::string& poolId, bool canShowInBattle, bool isSingleUse, int32_t showMode);
  void OnShown(const std::string& poolId);

  engine::Ref<PhrasesShower> _phrasesShower;
  engine::Ref<AIInBattleTracker> _aiInBattleTracker;
  std::map<TriggerType, std::vector<const PlayerPhrasesTrigger*>> _triggers;
  std::vector<Threshold> _healthThresholds;
  std::vector<Threshold> _staminaThresholds;
  std::vector<Threshold> _thirstThresholds;
  std::vector<Threshold> _hungerThresholds;
  float _lastNormalizedHunger = 0.0f;
  float _lastNormalizedThirst = 0.0f;
  float _lastNormalizedHealth = 0.0f;
  float _lastNormalizedStamina = 0.0f;
  int32_t _lastFreeStacksInInventory = 0;
  bool _subscribed = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

}  // namespace cairn::ui
