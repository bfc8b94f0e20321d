#pragma once
// The daily quests and the daily marathon. Once a day, on a grid anchored at 01:00 UTC, every
// daily quest is renewed and at most one quest is drawn for each slot of 1, 2 and 3 marathon
// points. Claiming a completed daily quest pays the quest (through the quest module) and adds
// its points to the marathon, up to the daily maximum; marathon rewards stand at thresholds on
// a common and a premium track, the variant chosen by the player's level. The 3-point slot locks
// after every renewal and every 3-point claim until an advert is watched or premium releases it.
// The quest module keeps every quest's flags; this module decides which daily quests are taken.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/random/shared_logic_random.h"
#include "core/records/record.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/progression/quest_defs.h"
#include "logic/survival/experience_access.h"
#include "logic/survival/module_drivers.h"

namespace cairn {

class Globals;
class ItemsInitModule;
class ExpBoostModule;
class MoneyModule;
class QuestModule;
class PremiumConstants;
struct PremiumActivateEvent;
struct QuestCompletedEvent;

struct DailyQuestsModuleState final : ModuleState<DailyQuestsModuleState> {
  SharedLogicTimeStamp StartMarathonTimeStamp;  // anchor of the renew grid; 0 before the first renewal
  uint32_t CurrentMarathonPoints = 0;           // since the last renewal, never above the maximum
  uint32_t CurrentQuestResetPoints = 0;         // resets left until the next renewal
  uint32_t LastPointsTakeReward = 0;            // common-track threshold last taken; 0 none
  SharedLogicTimeStamp LastRenewTimestamp;      // the last renewal on the grid
  bool NeedShopQuestAds = false;                // the 3-point slot is locked
  uint32_t LastPremiumPointsTakeReward = 0;     // premium-track threshold last taken; 0 none

  // The saved keys are out of declaration order, and positions 0 and 5 to 8 hold nothing.
  CAIRN_RECORD(DailyQuestsModuleState, "CommonModules.DailyQuestsModuleState", Class, (9, StartMarathonTimeStamp),
               (1, CurrentMarathonPoints), (2, CurrentQuestResetPoints), (3, LastPointsTakeReward),
               (4, LastRenewTimestamp), (10, NeedShopQuestAds), (11, LastPremiumPointsTakeReward));
};

struct SetDailyMarathonPointsEvent {
  bool IsPremium = false;
  uint32_t PointsGet = 0;
  std::string QuestID;
  uint32_t PointsAll = 0;
  CAIRN_EVENT(SetDailyMarathonPointsEvent, "CommonModules");
};
struct DailyQuestMarathonRewardAchievedEvent {
  const cairn::DailyQuestsReward* DailyQuestsReward = nullptr;
  CAIRN_EVENT(DailyQuestMarathonRewardAchievedEvent, "CommonModules");
};
struct DailyQuestMarathonRewardTakeEvent {
  const cairn::DailyQuestsReward* DailyQuestsReward = nullptr;
  CAIRN_EVENT(DailyQuestMarathonRewardTakeEvent, "CommonModules");
};
struct ResetDailyQuestEvent {
  const cairn::QuestConfig* QuestConfig = nullptr;
  CAIRN_EVENT(ResetDailyQuestEvent, "CommonModules");
};

// Whether the 3-point slot shows an advert block or a premium block instead of a quest.
class AdditionalQuestBlockChecker {
 public:
  static constexpr uint32_t MarathonPointsForShowing = 3;

  AdditionalQuestBlockChecker(DailyQuestsModuleState& state, const Globals& globals, const PremiumConstants& constants)
      : _state(&state), _globals(&globals), _constants(&constants) {}

  static bool IsSuitableQuest(const QuestConfig& quest) { return quest.MarathonProgressPoints == MarathonPointsForShowing; }
  bool ReleasedByPremium() const;
  bool NeedToShowWithoutPremium() const;
  bool NeedToShowWithPremium() const;
  bool NeedToShow() const { return NeedToShowWithoutPremium() || NeedToShowWithPremium(); }
  void MarkAsNeedWatchedAds() { _state->NeedShopQuestAds = true; }
  void ClearAdsMark() { _state->NeedShopQuestAds = false; }

 private:
  DailyQuestsModuleState* _state;
  const Globals* _globals;
  const PremiumConstants* _constants;
};

class DailyQuestsModule final : public SerializableModuleBase<DailyQuestsModuleState>,
                                public ISessionStartHandler,
                                public ITickable {
 public:
  static constexpr int64_t kDay = 86'400'000;  // ms
  static constexpr int64_t kHour = 3'600'000;
  static constexpr const char* kMailSource = "DailyQuestMarathon";

  using RewardsByPoint = Dictionary<uint32_t, List<const DailyQuestsReward*>>;

  CAIRN_MODULE(DailyQuestsModule, "CommonModules.DailyQuestsModule");
  using CairnInterfaces = di::Interfaces<ISessionStartHandler, ITickable>;
  using CairnInject = di::Inject<std::shared_ptr<DailyQuestsModuleState>, EventManager&, SharedLogicTime&,
                                 const IDefinitions&, SharedLogicRandom&, Globals&, ItemsInitModule&, ExpBoostModule&,
                                 di::LazyDependency<IExperienceModule>, MoneyModule&,
                                 QuestModule&, Logger<DailyQuestsModule>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(ClearAdsMark), CAIRN_COMMAND(CompleteQuest), CAIRN_COMMAND(ResetSkipPoints),
                 CAIRN_COMMAND(Validate), CAIRN_COMMAND(TryTakeRewards), CAIRN_COMMAND(TryResetQuest),
                 CAIRN_COMMAND(FullReset));

  DailyQuestsModule(std::shared_ptr<DailyQuestsModuleState> state, EventManager& events, SharedLogicTime& time,
                    const IDefinitions& definitions, SharedLogicRandom& random, Globals& globals,
                    ItemsInitModule& itemsInit, ExpBoostModule& boosts,
                    di::LazyDependency<IExperienceModule> experience, MoneyModule& money,
                    QuestModule& quests, Logger<DailyQuestsModule> logger);

  // Commands.
  // Claims a completed, unclaimed daily quest: its own reward and its marathon points. Any
  // other quest is left alone; an id without a quest fails the command.
  void CompleteQuest(const std::string& questId);
  // Takes at most one due marathon reward, the lowest threshold in key order first.
  void TryTakeRewards();
  // Spends a reset point to replace an active daily quest by another of its points. An id that
  // is no active daily quest changes nothing: a reset must not clear a finished quest's flags.
  void TryResetQuest(const std::string& questId);
  void ClearAdsMark();
  // Renews when due, else checks the 3-point slot.
  void Validate();
  void FullReset() { State().LastRenewTimestamp = 0; }
  void ResetSkipPoints() { State().CurrentQuestResetPoints = GetInitialResetPoints(); }

  // Direct reads.
  std::vector<const DailyQuestsReward*> GetRewards() const;
  const RewardsByPoint& GetDailyQuestsRewards() const { return _rewardsByPoint; }
  uint32_t GetCurrentMarathonPoints() const { return State().CurrentMarathonPoints; }
  uint32_t GetMaxDailyMarathonProgress() const;
  float GetMarathonProgress() const;
  float GetDailyMaxPointsRatio() const;
  bool IsMaxMarathonPoints() const { return State().CurrentMarathonPoints >= GetMaxDailyMarathonProgress(); }
  // A threshold without rewards throws KeyNotFoundError.
  bool CanTakeReward(uint32_t progressPoints) const;
  bool HasLock(uint32_t points) const;
  bool CanBeShown(uint32_t points) const;
  uint32_t GetLastTakenRewardPoints() const { return State().LastPointsTakeReward; }
  int32_t GetMarathonRemainingTime() const;
  bool NeedRenew() const;
  uint32_t GetCurrentResetPoints() const { return State().CurrentQuestResetPoints; }
  bool CanResetQuest(const std::string& questId) const {
    return State().CurrentQuestResetPoints != 0 && !questId.empty();
  }
  // The active daily quests by points (stable). A new list on every call.
  std::vector<const QuestConfig*> GetActiveQuests() const;
  bool AnyQuestActive() const;
  uint32_t GetMaxQuestsCount() const { return Constants().DailyMaxQuests; }
  bool IsMarathonActive() const;
  bool CheckNeedToShowAdsBlock() const { return _questBlockChecker.NeedToShowWithoutPremium(); }
  bool CheckNeedToShowPremiumBlock() const { return _questBlockChecker.NeedToShowWithPremium(); }
  bool IsPremiumQuest(const std::string& questId) const;

  // The last renewal plus one day; the weekly quests read it too.
  SharedLogicTimeStamp GetRenewTime() const { return State().LastRenewTimestamp.Value + kDay; }
  // The latest 01:00 UTC strictly before the time: the grid's anchor at the first renewal.
  static SharedLogicTimeStamp GridAnchor(SharedLogicTimeStamp now);

  // ISessionStartHandler, ITickable.
  void HandleSessionStart() override { Validate(); }
  cairn::TickMode TickMode() const override { return cairn::TickMode::All; }
  bool NeedFroPlayerAliveOnScene() const override { return false; }
  bool NeedTick() const override { return NeedRenew(); }
  void Tick() override { Validate(); }

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  const QuestConstants& Constants() const;
  bool CanTake(const DailyQuestsReward& reward) const;
  bool IsCorrectPlayerLvl() const;
  int32_t Level() const;
  uint32_t GetInitialResetPoints() const;
  bool IsActive(const QuestConfig& quest) const;
  const QuestConfig* DailyQuest(const std::string& questId) const;
  void RefreshQuests(const QuestConfig* resetQuest, bool afterRemoveMark);
  void CheckBlockQuest();
  const DailyQuestsReward* GetRewardToTake(const List<const DailyQuestsReward*>& rewards) const;
  void TakeReward(const DailyQuestsReward& questsReward);

  void OnQuestCompleted(const QuestCompletedEvent& e);
  void OnPremiumActivate(const PremiumActivateEvent& e);
  void OnPremiumDeactivate(const PremiumDeactivateEvent& e);

  EventManager* events_;
  SharedLogicTime* time_;
  const IDefinitions* definitions_;
  SharedLogicRandom* random_;
  Globals* globals_;
  ItemsInitModule* itemsInit_;
  ExpBoostModule* boosts_;
  di::LazyDependency<IExperienceModule> experience_;
  MoneyModule* money_;
  QuestModule* quests_;
  Logger<DailyQuestsModule> logger_;
  std::vector<uint32_t> NeededPointsInQuests{1, 2, 3};
  RewardsByPoint _rewardsByPoint;
  std::vector<const QuestConfig*> _quests;
  AdditionalQuestBlockChecker _questBlockChecker;
  Lifetime lifetime_;  // last: it ends before the other members go
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(DailyQuestsModuleState);

}  // namespace cairn
