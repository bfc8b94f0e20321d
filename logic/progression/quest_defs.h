#pragma once
// The balance records of quests and their neighbours: a quest, its completion conditions and
// take requirements, quest items dropped by mobs, the quest constants, the marathon rewards of
// daily quests, the wandering quest trader's candidate quests and the three records that tune
// push notifications.
//
// Conditions and requirements are records of their own, linked to their quest by QuestId; the
// place of a quest's conditions in the document gives each its condition index 0, 1, 2, ...
// (the key of the quest's start counters), and its requirements keep document order too.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/records/enum.h"
#include "core/records/value_types.h"
#include "logic/items/item_interfaces.h"
#include "logic/progression/action_types.h"
#include "logic/progression/config_utils.h"

namespace cairn {

// Every record of a kind, in document order; none when the document holds none.
template <class T>
std::span<const T* const> AllDefinitionsOf(const IDefinitions& definitions) {
  try {
    return definitions.GetAll<T>();
  } catch (const DefinitionNotFoundError&) {
    return {};
  }
}

enum class QuestType : int32_t { Endless = 0, Daily = 1, Weekly = 2, Task = 3, RewardForOnline = 4, Diary = 5 };
CAIRN_ENUM(QuestType, "CommonModules.QuestType", Endless, Daily, Weekly, Task, RewardForOnline, Diary)

enum class QuestCategory : int32_t { None = 0, Story = 1 };
CAIRN_ENUM(QuestCategory, "CommonModules.QuestCategory", None, Story)

// How one condition (or requirement) joins the others of its quest: every And entry must
// hold, and when there is any Or entry, at least one of them.
enum class ComparerType : int32_t { And = 0, Or = 1 };
CAIRN_ENUM(ComparerType, "CommonModules.ComparerType", And, Or)

// Item id to count, in the order the document lists them (the order rewards are paid in).
using RewardItems = Dictionary<std::string, int32_t>;

class QuestConfig final : public LocalizableBaseItemDef, public IWithIconItem {
 public:
  // Progress counts only what happens after the quest is taken; else all since the game began.
  bool FromStart = false;
  RewardItems QuestRewardItem;
  int32_t QuestRewardExp = 0;
  int32_t QuestRewardMoney = 0;
  // Paid instead of the three above to a premium player.
  RewardItems QuestRewardItemPremium;
  int32_t QuestRewardExpPremium = 0;
  int32_t QuestRewardMoneyPremium = 0;
  // The reward is collected the moment the quest completes, every item to the mail.
  bool AutoReward = false;
  cairn::QuestType QuestType = cairn::QuestType::Endless;
  bool IsMainQuest = false;  // the main quest of its kind (the main weekly quest)
  cairn::QuestCategory QuestCategory = cairn::QuestCategory::None;
  std::string OverrideIcon;
  bool IsTutorialQuest = false;  // never taken automatically
  uint32_t MarathonProgressPoints = 0;  // what a daily quest adds to the daily marathon
  bool IsQuestTraderQuest = false;      // given only by the quest trader
  // Locations on which the client marks that this quest, while active, has something to do.
  List<std::string> TipsShownOnLocations;

  // OverrideIcon when it is set, else the id with "_icon".
  std::string GetIconName() const override;

  CAIRN_DEFINITION(QuestConfig, "CommonModules.QuestConfig", (id, Id), (fromStart, FromStart),
                   (questRewardItem, QuestRewardItem), (questRewardExp, QuestRewardExp),
                   (questRewardMoney, QuestRewardMoney), (questRewardItemPremium, QuestRewardItemPremium),
                   (questRewardExpPremium, QuestRewardExpPremium), (questRewardMoneyPremium, QuestRewardMoneyPremium),
                   (autoReward, AutoReward), (questType, QuestType), (isMainQuest, IsMainQuest),
                   (isTutorialQuest, IsTutorialQuest), (questCategory, QuestCategory), (overrideIcon, OverrideIcon),
                   (marathonProgressPoints, MarathonProgressPoints), (isQuestTraderQuest, IsQuestTraderQuest),
                   (tipsShownOnLocations, TipsShownOnLocations))
};

// One completion condition of a quest.
class QuestConditionsConfig final : public IDefinition {
 public:
  std::string QuestId;
  cairn::ActionType ActionType = cairn::ActionType::None;  // what is counted
  // Ids whose counters are summed; for QuestCompleted the quests that must all be completed.
  List<std::string> ItemIds;
  int32_t Counter = 0;  // the amount needed
  std::string ConditionInfo;
  std::string OverrideConditionIcon;
  cairn::ComparerType ComparerType = cairn::ComparerType::And;

  CAIRN_DEFINITION(QuestConditionsConfig, "CommonModules.QuestConditionsConfig", (questId, QuestId),
                   (actionType, ActionType), (itemIds, ItemIds), (counter, Counter), (conditionInfo, ConditionInfo),
                   (overrideConditionIcon, OverrideConditionIcon), (comparerType, ComparerType))
};

// One requirement that must hold before a quest can be taken.
class QuestRequiresConfig final : public IDefinition {
 public:
  std::string QuestId;
  ActionType QuestRequiresType = ActionType::None;  // the kind of check
  cairn::CompareType CompareType = cairn::CompareType::None;
  std::string Requirement;  // the id the check is about
  int32_t Count = 0;        // the number compared with
  cairn::ComparerType ComparerType = cairn::ComparerType::And;

  CAIRN_DEFINITION(QuestRequiresConfig, "CommonModules.QuestRequiresConfig", (questId, QuestId),
                   (questRequiresType, QuestRequiresType), (compareType, CompareType), (requirement, Requirement),
                   (count, Count), (comparerType, ComparerType))
};

// A quest item that a mob can drop.
class QuestItemDef final : public LocalizableBaseItemDef {
 public:
  List<std::string> Mobs;  // configuration ids of the mobs that can drop it
  float Chance = 0;        // 0..1, against a roll rounded to two decimals

  CAIRN_DEFINITION(QuestItemDef, "CommonModules.QuestItemDef", (id, Id), (mobs, Mobs), (chance, Chance))
};

class QuestConstants final : public ISingleDefinition {
 public:
  uint32_t DailyQuestResetPoints = 0;
  uint32_t DailyQuestResetPointsPremium = 0;
  uint32_t DailyMarathonMinLevel = 0;
  uint32_t DailyMaxQuests = 0;
  uint32_t DailyMaxQuestsPremium = 0;
  uint32_t MaxDailyMarathonPoints = 0;
  uint32_t MaxDailyMarathonPointsPremium = 0;
  // 0: the quest that sends the player back to the quest trader; 1: the travel-home quest.
  List<std::string> QuestTraderChainQuests;
  int64_t QuestRewardLifeTime = 0;  // mail life time of quest rewards, seconds

  CAIRN_DEFINITION(QuestConstants, "CommonModules.QuestConstants", (dailyQuestResetPoints, DailyQuestResetPoints),
                   (dailyQuestResetPointsPremium, DailyQuestResetPointsPremium),
                   (dailyMarathonMinLevel, DailyMarathonMinLevel), (dailyMaxQuests, DailyMaxQuests),
                   (dailyMaxQuestsPremium, DailyMaxQuestsPremium), (maxDailyMarathonPoints, MaxDailyMarathonPoints),
                   (maxDailyMarathonPointsPremium, MaxDailyMarathonPointsPremium),
                   (questTraderChainQuests, QuestTraderChainQuests), (questRewardLifeTime, QuestRewardLifeTime))
};

// A reward step of the daily marathon.
class DailyQuestsReward final : public IDefinition {
 public:
  uint32_t MarathonProgressPoints = 0;
  bool IsPremium = false;
  RewardItems Reward;
  int64_t RewardLifetime = 0;
  uint32_t PlayerLvl = 0;

  CAIRN_DEFINITION(DailyQuestsReward, "CommonModules.DailyQuestsReward", (marathonProgressPoints, MarathonProgressPoints),
                   (isPremium, IsPremium), (reward, Reward), (rewardLifetime, RewardLifetime), (playerLvl, PlayerLvl))
};

// One candidate quest of the quest trader on one location.
class QuestTraderQuests final : public IDefinition {
 public:
  std::string QuestId;  // a quest with IsQuestTraderQuest set
  float Weight = 0;     // its weight in the trader's pick
  std::string LocationId;

  CAIRN_DEFINITION(QuestTraderQuests, "CommonModules.QuestTraderQuests", (questId, QuestId), (weight, Weight),
                   (locationId, LocationId))
};

// Per push id: its priority when two pushes fall within 2 seconds of each other (the lower
// number wins) and the seconds before it is scheduled again.
class PushPriority final : public LocalizableBaseItemDef {
 public:
  int32_t Priority = 0;
  int64_t CoolDown = 0;

  CAIRN_DEFINITION(PushPriority, "CommonModules.PushPriority", (id, Id), (priority, Priority), (coolDown, CoolDown))
};

// How often, in all and at least how many seconds apart, the pop-up asking the player to allow
// notifications is offered.
class PushNotificationsSettings final : public ISingleDefinition {
 public:
  int32_t PushesOnPopUpMaxShowCount = 0;
  int32_t PushesOnPopUpCoolDown = 0;

  CAIRN_DEFINITION(PushNotificationsSettings, "CommonModules.PushNotificationsSettings",
                   (pushesOnPopUpMaxShowCount, PushesOnPopUpMaxShowCount),
                   (pushesOnPopUpCoolDown, PushesOnPopUpCoolDown))
};

// A game moment at which the notification pop-up may be offered.
class PushesOnPopUpTrigger final : public AbstractTrigger {
 public:
  // The moment is of this trigger's type and names one of its ids; an empty id list names any.
  bool Matches(cairn::TriggerType type, std::string_view id) const;

  CAIRN_DEFINITION(PushesOnPopUpTrigger, "CommonModules.PushesOnPopUpTrigger", (triggerType, TriggerType),
                   (itemIds, ItemIds))
};

// The conditions of one quest in document order: the position of each is its condition index.
List<const QuestConditionsConfig*> GetQuestConditions(const IDefinitions& definitions, std::string_view questId);
// The requirements of one quest in document order.
List<const QuestRequiresConfig*> GetQuestRequires(const IDefinitions& definitions, std::string_view questId);

}  // namespace cairn
