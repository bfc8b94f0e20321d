// The session script's roads of the end of the day, the diary, the news, adverts, the daily
// quests, a death away from home and the quest trader.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/boot/headless_roads.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/ads_npc_module_cmd.h"
#include "logic/commands/members/collectable_items_module_cmd.h"
#include "logic/commands/members/customization_module_cmd.h"
#include "logic/commands/members/daily_quests_module_cmd.h"
#include "logic/commands/members/daily_rewards_module_cmd.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/death_trade_invitation_module_cmd.h"
#include "logic/commands/members/dialogue_module_cmd.h"
#include "logic/commands/members/diary_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/player_health_module_cmd.h"
#include "logic/commands/members/quest_items_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/quest_trader_module_cmd.h"
#include "logic/commands/members/revival_trader_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/system_news_module_cmd.h"

namespace cairn::headless_roads {
namespace {

// --- the end of the day: the looks, a death and its offer -------------------------------------

StepPlan ChooseTattoo() {
  PlannedCommand command;
  command.Text = CommandText("CustomizationModule.SetCustomization", {{"type", "Tattoo"}, Text("id", "tattoo_wave")});
  command.Send = [](Commands& cmd) {
    MemberOf<CustomizationModuleCmd>(cmd).SetCustomization(CustomizationType::Tattoo, "tattoo_wave");
    const auto& looks = MemberOf<CustomizationModuleCmd>(cmd);
    return "skin " + looks->GetCustomization(CustomizationType::SkinColor) + ", hair " +
           looks->GetCustomization(CustomizationType::Hair) + (looks->IsHairVisible() ? " (shown)" : " (hidden)") +
           ", tattoo " + looks->GetCustomization(CustomizationType::Tattoo) + "; the castaway has " +
           std::to_string(MemberOf<DialogueModuleCmd>(cmd)->GetChain("castaway").Dialogues.size()) + " lines";
  };
  return {std::move(command), {}};
}

StepPlan Starve(const Commands& c) {
  const float health = MemberOf<PlayerHealthModuleCmd>(c)->GetHealth();
  if (health <= 0) return Skip("the player is dead already");
  PlannedCommand command;
  command.Text = CommandText("PlayerDamageReceiveModule.ProceedCrystalDamage",
                             {{"damage", Amount(health)}, {"damageSourceNameKey", Quoted("HUNGER")}});
  command.Send = [health](Commands& cmd) {
    MemberOf<PlayerDamageReceiveModuleCmd>(cmd).ProceedCrystalDamage(health, "HUNGER");
    return HealthText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan RegisterStarvation(const Commands& c) {
  if (MemberOf<PlayerHealthModuleCmd>(c)->GetHealth() > 0) return Skip("the player lives");
  PlannedCommand command;
  command.Text = CommandText("DeathModule.RegisterDeath", {{"deathCauseKey", Quoted("HUNGER")}, {"position", "(0, 0, 0)"}});
  command.Send = [](Commands& cmd) {
    MemberOf<DeathModuleCmd>(cmd).RegisterDeath("HUNGER", SharedVector3{});
    const DeathWindow* window = MemberOf<DeathTradeInvitationModuleCmd>(cmd)->GetAvailableWindow();
    return std::string(MemberOf<DeathModuleCmd>(cmd)->GetState().Storage != 0 ? "a corpse lies" : "no corpse") + "; " +
           HealthText(cmd) + "; on " + MemberOf<GlobalMapTravelModuleCmd>(cmd)->GetToTravel() + "; offer " +
           (window != nullptr ? window->DeathWindowId : std::string("none"));
  };
  return {std::move(command), {}};
}

StepPlan TakeDeathGift(const Commands& c) {
  const DeathWindow* window = MemberOf<DeathTradeInvitationModuleCmd>(c)->GetAvailableWindow();
  if (window == nullptr) return Skip("no offer after the death");
  PlannedCommand command;
  command.Text = CommandText("DeathTradeInvitationModule.TakeGifts", {Text("windowId", window->DeathWindowId)});
  command.Send = [id = window->DeathWindowId](Commands& cmd) {
    MemberOf<DeathTradeInvitationModuleCmd>(cmd).TakeGifts(id);
    return MailCount(cmd);
  };
  return {std::move(command), {}};
}

// The diary's road: the first chapter with rewards waiting pays them (its quest is the bundled
// one of gathering wood, which the session's own gathering completes).
StepPlan TakeDiaryChapterReward(const Commands& c) {
  for (const DiaryChapter* chapter : MemberOf<DiaryModuleCmd>(c)->GetActiveChapters()) {
    if (!MemberOf<DiaryModuleCmd>(c)->HasAvailableRewards(chapter->Id)) continue;
    const std::string id = chapter->Id;
    PlannedCommand command;
    command.Text = CommandText("DiaryModule.TakeAvailableRewards", {Text("id", id)});
    command.Send = [id](Commands& cmd) {
      MemberOf<DiaryModuleCmd>(cmd).TakeAvailableRewards(id);
      return "chapter " + id + " paid; " + MailCount(cmd);
    };
    return {std::move(command), {}};
  }
  return Skip("no diary chapter has rewards waiting");
}

// --- the news --------------------------------------------------------------------------------

// Opens the newest unread news item, as the news window does once the game is a day old.
StepPlan ReadNewestNews(const Commands& c) {
  const auto& news = MemberOf<SystemNewsModuleCmd>(c);
  if (!news->HasAnyNewsToShow()) return Skip("no news to show (the game is a day old before any)");
  for (const SystemNews* item : news->GetActiveSortedNews()) {
    if (news->IsRead(item->Id)) continue;
    PlannedCommand command;
    command.Text = CommandText("SystemNewsModule.Read", {Text("newsID", item->Id)});
    command.Send = [id = item->Id](Commands& cmd) {
      MemberOf<SystemNewsModuleCmd>(cmd).Read(id);
      return std::string(MemberOf<SystemNewsModuleCmd>(cmd)->HasAnyNewsToShow() ? "more news to read"
                                                                                : "all news read");
    };
    return {std::move(command), {}};
  }
  return Skip("every news item is read");
}

// --- the advert NPC and a collectable -------------------------------------------------------------

std::string WatchesText(const Commands& c) {
  return std::to_string(MemberOf<AdsNpcModuleCmd>(c)->GetAvailableWatches()) + " watches left, " +
         std::to_string(MemberOf<MoneyModuleCmd>(c)->GetMoneyAmount()) + " coins, " + MailCount(c);
}

StepPlan OpenAdvertNpc() {
  PlannedCommand command;
  command.Text = CommandText("AdsNpcModule.ProcessDidavuOpen", {});
  command.Send = [](Commands& cmd) {
    MemberOf<AdsNpcModuleCmd>(cmd).ProcessDidavuOpen();
    return WatchesText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan WatchAdvert(const Commands& c) {
  if (!MemberOf<AdsNpcModuleCmd>(c)->CanWatch()) return Skip("the advert NPC sleeps");
  PlannedCommand command;
  command.Text = CommandText("AdsNpcModule.ProceedAdsWatched", {});
  command.Send = [](Commands& cmd) {
    MemberOf<AdsNpcModuleCmd>(cmd).ProceedAdsWatched();
    return WatchesText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan PickUpCollectable(const Commands& c, std::string configId) {
  const std::optional<int32_t> point = PointOf(c, configId);
  if (!point) return Skip("no " + configId + " to pick up");
  PlannedCommand command;
  command.Text = CommandText("LocationObjectsModule.ProcessIslandSpawnableInteraction",
                             {Text("island", RoadScene), Text("location", RoadIsland), Number("point", *point),
                              Text("weapon", ""), {"byKick", "false"}});
  command.Send = [point = *point, configId](Commands& cmd) {
    MemberOf<LocationObjectsModuleCmd>(cmd).ProcessIslandSpawnableInteraction(RoadScene, RoadIsland, point, "", false);
    return std::to_string(MemberOf<CollectableItemsModuleCmd>(cmd)->GetCount(configId)) + " " + configId + " collected";
  };
  return {std::move(command), {}};
}

// --- the daily road ------------------------------------------------------------------------------

std::string MarathonText(const Commands& c) {
  const auto& daily = MemberOf<DailyQuestsModuleCmd>(c);
  return "marathon " + std::to_string(daily->GetCurrentMarathonPoints()) + "/" +
         std::to_string(daily->GetMaxDailyMarathonProgress()) + ", " + std::to_string(daily->GetActiveQuests().size()) +
         " active";
}

StepPlan RenewDailyQuests(const Commands& c) {
  if (!MemberOf<DailyQuestsModuleCmd>(c)->NeedRenew()) return Skip("the daily quests are fresh: " + MarathonText(c));
  PlannedCommand command;
  command.Text = CommandText("DailyQuestsModule.Validate", {});
  command.Send = [](Commands& cmd) {
    MemberOf<DailyQuestsModuleCmd>(cmd).Validate();
    return MarathonText(cmd);
  };
  return {std::move(command), {}};
}

// The first active daily quest that is done and not yet claimed.
const QuestConfig* ClaimableDailyQuest(const Commands& c) {
  for (const QuestConfig* quest : MemberOf<DailyQuestsModuleCmd>(c)->GetActiveQuests())
    if (MemberOf<QuestModuleCmd>(c)->CanCollectReward(quest->Id)) return quest;
  return nullptr;
}

StepPlan ClaimDailyQuest(const Commands& c) {
  const QuestConfig* quest = ClaimableDailyQuest(c);
  if (quest == nullptr) return Skip("no daily quest is done: " + MarathonText(c));
  const std::string id = quest->Id;
  PlannedCommand command;
  command.Text = CommandText("DailyQuestsModule.CompleteQuest", {Text("questId", id)});
  command.Send = [id](Commands& cmd) {
    MemberOf<DailyQuestsModuleCmd>(cmd).CompleteQuest(id);
    return MarathonText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan TakeMarathonReward(const Commands& c) {
  const auto& daily = MemberOf<DailyQuestsModuleCmd>(c);
  bool due = false;
  for (const auto& entry : daily->GetDailyQuestsRewards())
    if (entry.Key <= daily->GetCurrentMarathonPoints() && daily->CanTakeReward(entry.Key)) due = true;
  if (!due) return Skip("no marathon threshold is due: " + MarathonText(c));
  PlannedCommand command;
  command.Text = CommandText("DailyQuestsModule.TryTakeRewards", {});
  command.Send = [](Commands& cmd) {
    MemberOf<DailyQuestsModuleCmd>(cmd).TryTakeRewards();
    return "threshold " + std::to_string(MemberOf<DailyQuestsModuleCmd>(cmd)->GetLastTakenRewardPoints()) + " taken; " +
           MailCount(cmd);
  };
  return {std::move(command), {}};
}

StepPlan TakeDailyReward(const Commands& c) {
  const auto& rewards = MemberOf<DailyRewardsModuleCmd>(c);
  if (!rewards->CanGetReward()) {
    return Skip("day " + std::to_string(rewards->GetLastRewardDay()) + " was taken; the next in " +
                std::to_string(static_cast<int64_t>(rewards->GetTimeToRenew()) / 1000) + " s");
  }
  PlannedCommand command;
  command.Text = CommandText("DailyRewardsModule.ApplyRewardForCurrentDay", {});
  const int32_t day = rewards->GetNextRewardDay();
  command.Send = [day](Commands& cmd) {
    MemberOf<DailyRewardsModuleCmd>(cmd).ApplyRewardForCurrentDay();
    return "day " + std::to_string(day) + " taken; " + MailCount(cmd);
  };
  return {std::move(command), {}};
}

// --- a death away from home and the revival trader's buy-back ------------------------------------

// What the death took and where the buy-back put it: the ids worn when the player died (they go
// back on first), and the mails the buy-back sent, from First on (taking one moves the later ones
// up).
struct RevivalRecord {
  std::vector<std::string> Worn;
  size_t First = 0;
  size_t Count = 0;
};

// A take for each slot of a full inventory and for each of the three things the session wears;
// those left over skip.
constexpr int RevivalMailTakes = 13;
const std::string KillingEnemyKey = std::string(FightEnemy) + "_key";

std::string RevivalText(const Commands& c) {
  const auto& trader = MemberOf<RevivalTraderModuleCmd>(c);
  if (!trader->CanTakeAnyItem()) return "the ferryman offers nothing";
  return "the ferryman offers " + Plural(trader->GetItems().size(), "stack", "stacks") + " back" +
         (trader->CanFreeUse() ? " for free" : " for " + std::to_string(trader->GetCoinsUsePrice()) + " coins");
}

std::string WornText(const Commands& c) {
  return EquipmentSlotText(c, EquipType::MainWeapon, "main hand") + ", " + EquipmentSlotText(c, EquipType::Helm, "helm") +
         ", " + EquipmentSlotText(c, EquipType::Plate, "plate");
}

// The crab's bite of the player's whole health, on the island.
StepPlan TakeKillingBite(const Commands& c) {
  if (MemberOf<LocationsGeneratorModuleCmd>(c)->GetCurrentLocationId() != RoadIsland)
    return Skip("the player is not on the island");
  const float health = MemberOf<PlayerHealthModuleCmd>(c)->GetHealth();
  if (health <= 0) return Skip("the player is dead already");
  Damage bite;
  bite.PhysicalDamage = health;
  bite.ItemType = ItemType::None;
  bite.Source = KillingEnemyKey;
  PlannedCommand command;
  command.Text = CommandText("PlayerDamageReceiveModule.ProceedDamage",
                             {{"damageResult", Quoted(FightEnemy) + "'s bite of " + Amount(health)}, {"isBuff", "false"}});
  command.Send = [bite](Commands& cmd) {
    MemberOf<PlayerDamageReceiveModuleCmd>(cmd).ProceedDamage(bite, false);
    return HealthText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan RegisterDeathOnIsland(const Commands& c, std::shared_ptr<RevivalRecord> record) {
  if (MemberOf<PlayerHealthModuleCmd>(c)->GetHealth() > 0) return Skip("the player lives");
  std::vector<std::string> worn;
  for (const GameItemsStack& stack : MemberOf<StoragesModuleCmd>(c)->GetAllElements(StoragesModule::EquipmentId))
    if (const auto id = stack.ItemId(); !stack.IsEmpty() && id) worn.emplace_back(*id);
  PlannedCommand command;
  command.Text = CommandText("DeathModule.RegisterDeath",
                             {{"deathCauseKey", Quoted(KillingEnemyKey)}, {"position", "(4, 0, 1)"}});
  command.Send = [record = std::move(record), worn = std::move(worn)](Commands& cmd) {
    MemberOf<DeathModuleCmd>(cmd).RegisterDeath(KillingEnemyKey, SharedVector3{4, 0, 1});
    record->Worn = worn;
    const int32_t corpse = MemberOf<DeathModuleCmd>(cmd)->GetState().Storage;
    return (corpse != 0 ? "the corpse holds " + Plural(MemberOf<StoragesModuleCmd>(cmd)->GetStorageItems(corpse).size(),
                                                       "stack", "stacks")
                        : std::string("no corpse")) +
           "; " + HealthText(cmd) + "; " + RevivalText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan MeetTheFerryman(const Commands& c) {
  if (!MemberOf<RevivalTraderModuleCmd>(c)->NeedShowFirstDialogue()) return Skip("the ferryman knows the player");
  PlannedCommand command;
  command.Text = CommandText("RevivalTraderModule.ProcessShowFirstDialogue", {});
  command.Send = [](Commands& cmd) {
    MemberOf<RevivalTraderModuleCmd>(cmd).ProcessShowFirstDialogue();
    return RevivalText(cmd);
  };
  return {std::move(command), {}};
}

// The coins a paid buy-back costs, so the road leaves the purse as it found it.
StepPlan EarnBuyBackCoins(const Commands& c) {
  const auto& trader = MemberOf<RevivalTraderModuleCmd>(c);
  if (!trader->CanTakeAnyItem()) return Skip("nothing to buy back");
  if (trader->CanFreeUse()) return Skip("the buy-back is free");
  const auto price = static_cast<int32_t>(trader->GetCoinsUsePrice());
  PlannedCommand command;
  command.Text = CommandText("MoneyModule.AddMoney", {Number("amount", price)});
  command.Send = [price](Commands& cmd) {
    MemberOf<MoneyModuleCmd>(cmd).AddMoney(static_cast<uint32_t>(price));
    return CoinsText(cmd);
  };
  return {std::move(command), {}};
}

// The buy-back, noting which mails it sent.
StepPlan BuyBackAndNoteTheMails(const Commands& c, std::shared_ptr<RevivalRecord> record) {
  StepPlan plan = BuyBackFromRevivalTrader(c);
  if (!plan.Command) return plan;
  plan.Command->Send = [send = std::move(plan.Command->Send), record = std::move(record)](Commands& cmd) {
    const size_t before = MemberOf<MailStorageModuleCmd>(cmd)->GetAllItems().size();
    std::string text = send(cmd);
    const size_t after = MemberOf<MailStorageModuleCmd>(cmd)->GetAllItems().size();
    record->First = before;
    record->Count = after > before ? after - before : 0;
    return text;
  };
  return plan;
}

// The next mail of the buy-back to take: what was worn first (the mail puts a weapon into an empty
// hand and clothes into empty slots), then the rest oldest first, so the inventory's stacks come
// back in their order.
int32_t NextRevivalMail(const Commands& c, const RevivalRecord& record) {
  const List<MailObject>& mails = MemberOf<MailStorageModuleCmd>(c)->GetAllItems();
  int32_t oldest = -1;
  for (size_t i = record.First; i < std::min(mails.size(), record.First + record.Count); ++i) {
    if (mails[i].Items.empty()) continue;
    for (const std::string& worn : record.Worn)
      if (mails[i].Items.front().Key == GameItemHashName(worn)) return static_cast<int32_t>(i);
    if (oldest == -1) oldest = static_cast<int32_t>(i);
  }
  return oldest;
}

StepPlan TakeRevivalMail(const Commands& c, std::shared_ptr<RevivalRecord> record) {
  const int32_t index = NextRevivalMail(c, *record);
  if (index < 0) return Skip("no mail of the buy-back is left");
  if (!MemberOf<MailStorageModuleCmd>(c)->CanTakeMailItem(index)) return Skip("the mail finds no place");
  const MailItem item = MemberOf<MailStorageModuleCmd>(c)->GetAllItems()[static_cast<size_t>(index)].Items.front();
  const GameItemDef* def = FacadeBase(c).Core().GetRequiredService<IDefinitions>()->Get<GameItemDef>(item.Key.Value);
  const std::string id = def != nullptr ? def->Id : "item " + std::to_string(item.Key.Value);
  PlannedCommand command;
  command.Text = CommandText("MailStorageModule.TakeMailItem", {Number("objIndex", index)});
  command.Send = [index, id, record = std::move(record)](Commands& cmd) {
    const size_t before = MemberOf<MailStorageModuleCmd>(cmd)->GetAllItems().size();
    MemberOf<MailStorageModuleCmd>(cmd).TakeMailItem(index);
    if (MemberOf<MailStorageModuleCmd>(cmd)->GetAllItems().size() < before) --record->Count;  // taken whole
    if (const auto worn = std::find(record->Worn.begin(), record->Worn.end(), id); worn != record->Worn.end())
      record->Worn.erase(worn);
    return id + " back; " + WornText(cmd) + "; " + MailCount(cmd);
  };
  return {std::move(command), {}};
}

// --- the quest trader: a quest item traded ------------------------------------------------------

const std::string TradeIsland = "lagoon_isle";
const std::string TradeScene = "lagoon_isle_scene";
const std::string TraderQuest = "trader_lagoon_pearl";
const std::string TradedItem = "lagoon_pearl";
constexpr const char* TradeReward = "sea_glass";

const QuestTraderModule& TraderOf(const Commands& c) { return MemberOf<QuestTraderModuleCmd>(c).Get(); }

std::string TraderText(const Commands& c) {
  return "trader " + std::string(EnumName(TraderOf(c).GetQuestTraderState()).value_or("?"));
}

bool RestsOn(const Commands& c, const std::string& location) {
  return MemberOf<GlobalMapTravelModuleCmd>(c)->IsOnLocationIgnoreSubLocations(location);
}

// A quest item is found once in a game: once the trader has it, later runs have nothing to trade.
StepPlan SailForTheTrader(const Commands& c) {
  if (MemberOf<QuestItemsModuleCmd>(c)->ItemFound(TradedItem))
    return Skip("the trader has the " + TradedItem + " already");
  return Travel(c, HomeLocation, TradeIsland, 1, TravelType::Walk);
}

bool OnLagoon(const Commands& c) {
  return MemberOf<LocationsGeneratorModuleCmd>(c)->GetCurrentLocationId() == TradeIsland;
}

StepPlan GoAshoreOnTheLagoon(const Commands& c) {
  if (!RestsOn(c, TradeIsland)) return Skip("the player rests elsewhere than " + TradeIsland);
  if (OnLagoon(c)) return Skip("ashore already");
  return EnterIsland(TradeIsland);
}

StepPlan GenerateLagoon(const Commands& c) {
  if (!OnLagoon(c)) return Skip("not on " + TradeIsland);
  if (MemberOf<LocationObjectsModuleCmd>(c)->GetIslandInfo(TradeScene) != nullptr) return Skip("generated already");
  return GenerateIsland(TradeIsland, TradeScene);
}

// The client stands the trader on the first of the island's trader spots.
StepPlan PlaceTrader(const Commands& c) {
  if (!TraderOf(c).IsTraderOnLocation()) return Skip("no trader on the island");
  const std::vector<const LocationMapPointDef*> spots = TraderOf(c).GetAvailableTraderSpawnPoints();
  if (spots.empty()) return Skip("the island has no trader spot");
  const SharedVector3 at = spots.front()->SpawnPosition;
  PlannedCommand command;
  command.Text = CommandText("QuestTraderModule.SetTraderPosition",
                             {{"position", "(" + Amount(at.X) + ", " + Amount(at.Y) + ", " + Amount(at.Z) + ")"}});
  command.Send = [at](Commands& cmd) {
    MemberOf<QuestTraderModuleCmd>(cmd).SetTraderPosition(Nullable<SharedVector3>(at));
    return TraderText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan TakeTradersQuest(const Commands& c) {
  if (TraderOf(c).GetQuestTraderState() != QuestTraderModule::CheckQuestTraderResult::CanTakeQuest)
    return Skip(TraderText(c));
  PlannedCommand command;
  command.Text = CommandText("QuestTraderModule.TryTakeQuest", {});
  command.Send = [](Commands& cmd) {
    const bool given = MemberOf<QuestTraderModuleCmd>(cmd).TryTakeQuest();
    return (given ? "given " + TraderOf(cmd).GetTakenQuestId().value_or("?") : std::string("none given")) + "; " +
           TraderText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan KillEelForTheTrader(const Commands& c) {
  if (TraderOf(c).GetQuestTraderState() != QuestTraderModule::CheckQuestTraderResult::QuestTaken)
    return Skip(TraderText(c));
  return KillMob(c, "eel", TradeScene);
}

// The client's trader figure counts the talk when the player uses it with a quest to pass.
StepPlan HandOverToTheTrader(const Commands& c) {
  if (TraderOf(c).GetQuestTraderState() != QuestTraderModule::CheckQuestTraderResult::CanPassQuest)
    return Skip(TraderText(c));
  PlannedCommand command;
  command.Text = CommandText("StatisticModule.StoreStatitic",
                             {{"type", "Interact"}, Text("itemId", "quest_trader"), Number("count", 1)});
  command.Send = [](Commands& cmd) {
    MemberOf<StatisticModuleCmd>(cmd).StoreStatitic(ActionType::Interact, "quest_trader", 1);
    return "the talk is " + QuestProgress(cmd, TraderOf(cmd).GetTalkToQuestTraderQuestId());
  };
  return {std::move(command), {}};
}

StepPlan CollectTraderReward(const Commands& c, const std::string& quest) {
  if (quest.empty() || MemberOf<QuestModuleCmd>(c)->GetQuestByID(quest) == nullptr)
    return Skip("the game has no such quest");
  if (!MemberOf<QuestModuleCmd>(c)->CanCollectReward(quest)) return Skip(quest + " is " + QuestProgress(c, quest));
  PlannedCommand command;
  command.Text = CommandText("QuestModule.CollectReward", {Text("questId", quest), {"collectAllToMail", "false"}});
  command.Send = [quest](Commands& cmd) {
    MemberOf<QuestModuleCmd>(cmd).CollectReward(quest, false);
    return QuestProgress(cmd, quest) + "; " + TraderText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan LeaveLagoon(const Commands& c) {
  if (!OnLagoon(c)) return Skip("not on " + TradeIsland);
  return LeaveIsland(TradeIsland);
}

StepPlan ClearLagoon(const Commands& c) {
  if (MemberOf<LocationObjectsModuleCmd>(c)->GetIslandInfo(TradeScene) == nullptr)
    return Skip("no objects on " + TradeIsland);
  return ResetIsland(TradeScene);
}

// The way home is the chain's last quest: walking in at home completes it.
StepPlan WalkInAtHome(const Commands& c) {
  const std::string& home = TraderOf(c).GetTravelToHomeQuestTraderQuestId();
  if (home.empty() || !MemberOf<QuestModuleCmd>(c)->IsQuestActive(home)) return Skip("no way home to go");
  return GoHome(c);
}

}  // namespace

// The last thing of the day: a tattoo chosen, death by hunger at home (no corpse: home keeps no
// loot), the stats refilled, and the starvation offer's coconuts taken from the mail and used up.
void AppendEndOfDay(std::vector<ScriptStep>& script) {
  const std::vector<ScriptStep> road = {
      {"choose a tattoo", [](const Commands&) { return ChooseTattoo(); }},
      {"starve", [](const Commands& c) { return Starve(c); }},
      {"register the death", [](const Commands& c) { return RegisterStarvation(c); }},
      {"take the gift offered after the death", [](const Commands& c) { return TakeDeathGift(c); }},
      {"take the gift's coconuts from the mail", [](const Commands& c) { return TakeMailWith(c, "coconut"); }},
      {"use up the gift's coconuts", [](const Commands& c) { return UseUpBeyond(c, "coconut", 0); }},
  };
  for (const ScriptStep& step : road) script.push_back(step);
}

void AppendDiary(std::vector<ScriptStep>& script) {
  script.push_back({"take a diary chapter's reward", [](const Commands& c) { return TakeDiaryChapterReward(c); }});
}

std::vector<ScriptStep> NewsRoad() {
  return {{"read the newest news", [](const Commands& c) { return ReadNewestNews(c); }}};
}

// Last in the session: the advert NPC opened and one advert watched for its drop, and the sea
// star picked up on the driftwood isle, generated for it and cleared again after.
void AppendAdvertsAndCollectables(std::vector<ScriptStep>& script) {
  const std::vector<ScriptStep> road = {
      {"open the advert NPC", [](const Commands&) { return OpenAdvertNpc(); }},
      {"watch an advert at the NPC", [](const Commands& c) { return WatchAdvert(c); }},
      {"generate the island for its sea star", [](const Commands&) { return GenerateIsland(); }},
      {"pick up a sea star", [](const Commands& c) { return PickUpCollectable(c, "sea_star"); }},
      {"reset the island again", [](const Commands&) { return ResetIsland(); }},
  };
  for (const ScriptStep& step : road) script.push_back(step);
}

// Renews the daily quests when due, claims a done daily quest, takes a marathon threshold and
// the day's login reward; a run on the next day of logic time takes the next day.
std::vector<ScriptStep> DailyRoad() {
  return {
      {"renew the daily quests", [](const Commands& c) { return RenewDailyQuests(c); }},
      {"claim a done daily quest", [](const Commands& c) { return ClaimDailyQuest(c); }},
      {"take a marathon threshold", [](const Commands& c) { return TakeMarathonReward(c); }},
      {"take the day's login reward", [](const Commands& c) { return TakeDailyReward(c); }},
  };
}

// Last in the session: back on the island, the crab's bite kills the player, whose death lays
// the corpse with all they carried and wore; the ferryman (met once) buys it all back, free the
// first time and for coins earned for it after that; every mail it sent is taken, the worn ones
// first so the axe and the clothes go back on, and the player comes home over the global map.
void AppendRevival(std::vector<ScriptStep>& script) {
  auto record = std::make_shared<RevivalRecord>();
  script.push_back({"go back to the driftwood isle", [](const Commands&) { return EnterIsland(); }});
  script.push_back({"take the crab's killing bite", [](const Commands& c) { return TakeKillingBite(c); }});
  script.push_back({"register the death on the island",
                    [record](const Commands& c) { return RegisterDeathOnIsland(c, record); }});
  script.push_back({"meet the ferryman", [](const Commands& c) { return MeetTheFerryman(c); }});
  script.push_back({"earn the coins for the buy-back", [](const Commands& c) { return EarnBuyBackCoins(c); }});
  script.push_back({"buy back what the death took",
                    [record](const Commands& c) { return BuyBackAndNoteTheMails(c, record); }});
  for (int i = 1; i <= RevivalMailTakes; ++i) {
    script.push_back({"take back what the ferryman mailed (" + std::to_string(i) + ")",
                      [record](const Commands& c) { return TakeRevivalMail(c, record); }});
  }
  script.push_back({"leave the island after the death", [](const Commands& c) {
                      if (MemberOf<LocationsGeneratorModuleCmd>(c)->GetCurrentLocationId() != RoadIsland)
                        return Skip("the player is not on the island");
                      return LeaveIsland();
                    }});
  script.push_back({"go onto the global map after the death", [](const Commands&) { return LeaveForTheGlobalMap(); }});
  script.push_back({"come home after the death", [](const Commands& c) { return GoHome(c); }});
}

// Sails to the lagoon, where the trader shows up on the first arrival; stands it on its spot and
// takes its quest, kills the eel whose pearl (a quest item) completes it, hands the pearl over
// (the talk back at the trader), collects both rewards, leaves and clears the lagoon, sails home,
// walks in for the chain's last quest and collects it, and uses up the sea glass it paid. The
// pearl drops once in a game, so later runs skip the road.
void AppendQuestItemTrade(std::vector<ScriptStep>& script) {
  const std::vector<ScriptStep> road = {
      {"sail to the lagoon's trader", [](const Commands& c) { return SailForTheTrader(c); }},
      {"land on the lagoon", [](const Commands& c) { return EndTrip(c); }},
      {"go ashore on the lagoon", [](const Commands& c) { return GoAshoreOnTheLagoon(c); }},
      {"generate the lagoon", [](const Commands& c) { return GenerateLagoon(c); }},
      {"stand the trader on its spot", [](const Commands& c) { return PlaceTrader(c); }},
      {"take the trader's quest", [](const Commands& c) { return TakeTradersQuest(c); }},
      {"kill the eel for its pearl", [](const Commands& c) { return KillEelForTheTrader(c); }},
      {"hand the pearl to the trader", [](const Commands& c) { return HandOverToTheTrader(c); }},
      {"collect the pearl's reward", [](const Commands& c) { return CollectTraderReward(c, TraderQuest); }},
      {"collect the talk's reward",
       [](const Commands& c) { return CollectTraderReward(c, TraderOf(c).GetTalkToQuestTraderQuestId()); }},
      {"leave the lagoon", [](const Commands& c) { return LeaveLagoon(c); }},
      {"clear the lagoon", [](const Commands& c) { return ClearLagoon(c); }},
      {"sail home from the lagoon", [](const Commands& c) { return Travel(c, TradeIsland, HomeLocation, 1, TravelType::Walk); }},
      {"land at home from the lagoon", [](const Commands& c) { return EndTrip(c); }},
      {"walk in at home", [](const Commands& c) { return WalkInAtHome(c); }},
      {"collect the way home's reward",
       [](const Commands& c) { return CollectTraderReward(c, TraderOf(c).GetTravelToHomeQuestTraderQuestId()); }},
      {"use up the sea glass", [](const Commands& c) { return UseUpBeyond(c, TradeReward, 0); }},
  };
  for (const ScriptStep& step : road) script.push_back(step);
}

}  // namespace cairn::headless_roads
