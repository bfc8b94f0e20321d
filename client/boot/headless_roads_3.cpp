// The session script's roads of quests, travel, the shop, using things and achievements.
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
#include "logic/commands/members/achievement_module_cmd.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/in_hand_craft_module_cmd.h"
#include "logic/commands/members/items_using_module_cmd.h"
#include "logic/commands/members/loot_box_module_system_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/commands/members/premium_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/resources_spend_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commands/members/shop_rotation_module_cmd.h"
#include "logic/commands/members/spawn_trigger_module_cmd.h"
#include "logic/commands/members/special_offer_module_cmd.h"
#include "logic/commands/members/special_offer_triggers_module_cmd.h"
#include "logic/commands/members/tick_modules_aggregator_cmd.h"
#include "logic/commands/members/time_of_day_module_cmd.h"
#include "logic/progression/premium_rewards_module.h"

namespace cairn::headless_roads {
namespace {

// --- the quest road ----------------------------------------------------------------------------

const std::string HuntQuest = "quest_crab_hunt";

// A quest run before renews it, so that every run of the session hunts again.
StepPlan RenewHuntQuest(const Commands& c) {
  // Planning reads the game through a const Commands and changes nothing; the change happens when
  // Send runs. The quest's existence is tested first, so the later questions are asked about a
  // quest the game knows.
  if (MemberOf<QuestModuleCmd>(c)->GetQuestByID(HuntQuest) == nullptr) return Skip("the game has no crab hunt");
  // On a game that has not taken the hunt there is nothing to renew, so this step is skipped and
  // the take step that follows does the work alone.
  if (!MemberOf<QuestModuleCmd>(c)->GetQuestState(QuestParameterType::IsTaken, HuntQuest)) return Skip("never taken");
  // Text spells the call out and Send makes it. The two are written separately, so an argument
  // changed in one has to be changed in the other as well.
  PlannedCommand command;
  command.Text = CommandText("QuestModule.RenewQuest", {Text("questId", HuntQuest)});
  // HuntQuest has static storage, so the lambda uses it without capturing it. The returned text is
  // read after the call and so tells the state the command left behind, not the one seen while
  // planning.
  command.Send = [](Commands& cmd) {
    MemberOf<QuestModuleCmd>(cmd).RenewQuest(HuntQuest);
    return QuestProgress(cmd, HuntQuest);
  };
  // A plan that carries a command leaves its second part empty; the steps with nothing to send
  // return through Skip with a reason instead.
  return {std::move(command), {}};
}

// Tests that the quest exists and nothing more. A hunt that is already taken or finished is still
// sent to TakeQuest, and the QuestProgress text shows what came of it.
StepPlan TakeHuntQuest(const Commands& c) {
  if (MemberOf<QuestModuleCmd>(c)->GetQuestByID(HuntQuest) == nullptr) return Skip("the game has no crab hunt");
  PlannedCommand command;
  command.Text = CommandText("QuestModule.TakeQuest", {Text("questID", HuntQuest)});
  command.Send = [](Commands& cmd) {
    MemberOf<QuestModuleCmd>(cmd).TakeQuest(HuntQuest);
    return QuestProgress(cmd, HuntQuest);
  };
  return {std::move(command), {}};
}

// The reward is asked for when CanCollectReward agrees. Otherwise the skip reason carries the
// hunt's present state, for example "the crab hunt is in progress, 50%", which shows whether the
// stone or the crab is still lacking.
StepPlan CollectHuntReward(const Commands& c) {
  if (MemberOf<QuestModuleCmd>(c)->GetQuestByID(HuntQuest) == nullptr) return Skip("the game has no crab hunt");
  if (!MemberOf<QuestModuleCmd>(c)->CanCollectReward(HuntQuest))
    return Skip("the crab hunt is " + QuestProgress(c, HuntQuest));
  PlannedCommand command;
  // The literal "false" mirrors the second argument of CollectReward below; both have to change
  // together.
  command.Text = CommandText("QuestModule.CollectReward", {Text("questId", HuntQuest), {"collectAllToMail", "false"}});
  command.Send = [](Commands& cmd) {
    MemberOf<QuestModuleCmd>(cmd).CollectReward(HuntQuest, false);
    return QuestProgress(cmd, HuntQuest);
  };
  return {std::move(command), {}};
}

// A step that looks without acting: it sends no command and uses the skip reason to carry the
// progress text. A skip from here is therefore the normal outcome and does not mean that something
// failed.
StepPlan ShowHuntProgress(const Commands& c, std::string what) {
  return Skip(what + ": the crab hunt is " + QuestProgress(c, HuntQuest));
}

// --- the travel road ----------------------------------------------------------------------------

constexpr const char* BikeFuel = "fuel_can";

// Gives the two ends of the current trip and the game's clock. Minutes are padded to two digits
// and hours are not, so 7 hours and 5 minutes read "7:05". With no trip under way the two ends are
// the same place, which is what EndTrip tests.
std::string TravelText(const Commands& c) {
  const auto& travel = MemberOf<GlobalMapTravelModuleCmd>(c);
  const TimeOfDayModuleState& clock = MemberOf<TimeOfDayModuleCmd>(c)->GetTime();
  std::string minutes = std::to_string(clock.Minutes);
  if (minutes.size() < 2) minutes = "0" + minutes;
  return travel->GetFromTravel() + " > " + travel->GetToTravel() + ", " + std::to_string(clock.Hours) + ":" + minutes;
}

// Creates the motorcycle once; on a later run over the same game the step is skipped, and the fuel
// and charge steps work with the one already owned.
StepPlan OwnMotorcycle(const Commands& c) {
  if (MemberOf<MotorcycleModuleCmd>(c)->PlayerHasMotorcycle()) return Skip("the motorcycle is the player's already");
  PlannedCommand command;
  command.Text = CommandText("MotorcycleModule.CreatePlayerMotorcycle", {});
  command.Send = [](Commands& cmd) {
    MemberOf<MotorcycleModuleCmd>(cmd).CreatePlayerMotorcycle();
    // The id is fetched after the creation, since at planning time the player had no motorcycle
    // whose id could have been captured.
    return std::string("charge ") + std::to_string(MemberOf<MotorcycleModuleCmd>(cmd)->GetChargeValue(
                                        MemberOf<MotorcycleModuleCmd>(cmd)->GetPlayerMotorcycleID()));
  };
  return {std::move(command), {}};
}

// Moves fuel from the first inventory slot that holds it to the motorcycle. Both the fuel and the
// motorcycle must exist before a command is planned, and the motorcycle's id is asked for after
// that has been established.
StepPlan FuelMotorcycle(const Commands& c) {
  const std::vector<int32_t> slots = SlotsOf(c, BikeFuel);
  if (slots.empty()) return Skip("the inventory holds no fuel");
  if (!MemberOf<MotorcycleModuleCmd>(c)->PlayerHasMotorcycle()) return Skip("the player has no motorcycle");
  const WithIdItemHashName bike = MemberOf<MotorcycleModuleCmd>(c)->GetPlayerMotorcycleID();
  const int32_t slot = slots.front();
  PlannedCommand command;
  command.Text = CommandText("MotorcycleModule.TryMoveInventoryElementToFuelStorageFirstFreeSlot",
                             {StorageArgument(Inventory), Number("slot", slot), Number("motorcycle", bike.Value)});
  // The slot and the motorcycle are captured as chosen during planning, so the call uses the same
  // values as Text. The slot number is not looked up again, so the inventory must not be
  // rearranged between planning and sending.
  command.Send = [slot, bike](Commands& cmd) {
    // A false result is an expected outcome and is reported as a full fuel storage; the script
    // goes on with the charge step either way.
    return std::string(
        MemberOf<MotorcycleModuleCmd>(cmd).TryMoveInventoryElementToFuelStorageFirstFreeSlot(Inventory, slot, bike)
            ? "in the fuel slot"
            : "no free fuel slot");
  };
  return {std::move(command), {}};
}

// Does not look for fuel beforehand: TryChargeWithUnitFuel decides, and its result becomes
// "charged" or "not charged". The charge value follows in both cases, so a refused attempt still
// shows how much is left for the rides.
StepPlan ChargeMotorcycle(const Commands& c) {
  if (!MemberOf<MotorcycleModuleCmd>(c)->PlayerHasMotorcycle()) return Skip("the player has no motorcycle");
  const WithIdItemHashName bike = MemberOf<MotorcycleModuleCmd>(c)->GetPlayerMotorcycleID();
  PlannedCommand command;
  command.Text = CommandText("MotorcycleModule.TryChargeWithUnitFuel", {Number("motorcycle", bike.Value)});
  command.Send = [bike](Commands& cmd) {
    const bool charged = MemberOf<MotorcycleModuleCmd>(cmd).TryChargeWithUnitFuel(bike);
    return std::string(charged ? "charged" : "not charged") + ", charge " +
           std::to_string(MemberOf<MotorcycleModuleCmd>(cmd)->GetChargeValue(bike));
  };
  return {std::move(command), {}};
}

const std::string RoadTrigger = "driftwood_crabs";

StepPlan FireSpawnTrigger(const Commands& c) {
  const auto& spawn = MemberOf<SpawnTriggerModuleCmd>(c);
  // CanTrigger alone is enough to go ahead. If it refuses, the trigger may still fire when both
  // the count and the cooldown allow it. With CanTrigger false, count true and cooldown false the
  // step is skipped; with CanTrigger false and the other two true it fires.
  if (!spawn->CanTrigger(RoadTrigger) &&
      !(spawn->CanProcessTriggerByCount(RoadTrigger) && spawn->CanProcessTriggerByCd(RoadTrigger)))
    return Skip("the trigger may not fire again yet");
  PlannedCommand command;
  command.Text = CommandText("SpawnTriggerModule.Trigger", {Text("trigger", RoadTrigger)});
  command.Send = [](Commands& cmd) {
    MemberOf<SpawnTriggerModuleCmd>(cmd).Trigger(RoadTrigger);
    // Read after the firing, so the index is that of the wave SendWave is about to ask for.
    return "next wave " + std::to_string(MemberOf<SpawnTriggerModuleCmd>(cmd)->GetNextWaveIndex(RoadTrigger));
  };
  return {std::move(command), {}};
}

// The dictionary is kept in a local because Find gives a pointer to a value inside it, which has
// to stay alive while it is read. A missing "crab" entry counts as none and reads "0 crabs about".
std::string RemainingCrabs(const Commands& c) {
  const Dictionary<std::string, int32_t> left = MemberOf<SpawnTriggerModuleCmd>(c)->GetRemainingEnemies(RoadIsland);
  const int32_t* crabs = left.Find("crab");
  return std::to_string(crabs != nullptr ? *crabs : 0) + " crabs about";
}

StepPlan SendWave(const Commands& c) {
  const auto& spawn = MemberOf<SpawnTriggerModuleCmd>(c);
  // Whether a wave is due depends on the trigger's state, so this step belongs after
  // FireSpawnTrigger; with no wave due it is skipped and no enemies are added.
  if (!spawn->CanSpawnNextWave(RoadTrigger)) return Skip("no wave is due");
  PlannedCommand command;
  command.Text = CommandText("SpawnTriggerModule.SpawnEnemies", {Text("trigger", RoadTrigger), Text("wave", "crab_wave")});
  command.Send = [](Commands& cmd) {
    MemberOf<SpawnTriggerModuleCmd>(cmd).SpawnEnemies(RoadTrigger, "crab_wave");
    return RemainingCrabs(cmd);
  };
  return {std::move(command), {}};
}

// Reports a death to the spawn module directly, without playing a fight. It is skipped both when
// the dictionary has no crab entry and when the entry has fallen to zero, so a death is not
// reported for a crab that is not there.
StepPlan KillWaveCrab(const Commands& c) {
  const Dictionary<std::string, int32_t> left = MemberOf<SpawnTriggerModuleCmd>(c)->GetRemainingEnemies(RoadIsland);
  const int32_t* crabs = left.Find("crab");
  if (crabs == nullptr || *crabs < 1) return Skip("no crab of a wave is about");
  PlannedCommand command;
  command.Text = CommandText("SpawnTriggerModule.EnemyDied", {Text("location", RoadIsland), Text("enemy", "crab")});
  command.Send = [](Commands& cmd) {
    MemberOf<SpawnTriggerModuleCmd>(cmd).EnemyDied(RoadIsland, "crab");
    return RemainingCrabs(cmd);
  };
  return {std::move(command), {}};
}

// Gets the motorcycle and charges it with a can of fuel, rafts to the island, where its spawn
// trigger sends a wave of crabs and one of them dies, runs home, then rides there and back; each
// trip moves the clock by its base minutes.
// Runs while the energy pays for it, else walks: a refused run would leave the player on the
// island, away from the motorcycle, for every later run.
StepPlan RunOrWalk(const Commands& c, const std::string& from, const std::string& to, uint32_t seconds) {
  const auto& travel = MemberOf<GlobalMapTravelModuleCmd>(c);
  // The energy is tested against the seconds of the run. For the trip home that is 300: with
  // enough energy the player runs 300 base seconds, and without it walks a trip of 1 base second,
  // so both branches lead to the same place.
  if (travel->IsNotEnoughEnergy(seconds)) return Travel(c, from, to, 1, TravelType::Walk);
  return Travel(c, from, to, seconds, TravelType::Run);
}

// The shop's road: the shop screen opens (conditions and rotations checked), two store purchases
// arrive through the purchase path (a week of premium and a pouch of 20 coins), a driftwood crate
// is bought with those 20 coins (so the balance of many runs stays as the older steps leave it),
// an island is entered, which starts the starter offer, and the offer window sees it and takes it
// (free) while it runs.
constexpr const char* ShopCrate = "shop_driftwood_crate";
// The two store names are products handed to ProcessPurchase, while the crate and the offer entry
// are shop entries handed to PurchaseForInternal. The two kinds of id are not interchangeable.
constexpr const char* StoreCoins = "cairn.coins.small";
constexpr const char* StorePremium = "cairn.premium.week";
constexpr const char* OfferTrigger = "trigger_enter_island";
constexpr const char* OfferEntry = "shop_starter_offer";
// The offer's own id, used to ask whether it is running; OfferEntry is the shop entry through
// which it is bought. TakeRunningOffer needs both.
constexpr const char* StarterOffer = "starter_offer";

// Needs no look at the game first, so it takes no Commands and plans its command unconditionally.
StepPlan OpenShop() {
  PlannedCommand command;
  command.Text = CommandText("ShopModule.RefreshElementsActive", {});
  command.Send = [](Commands& cmd) {
    // One step makes two calls: the active entries are refreshed, then the rotations are updated.
    // CanShowItem is asked after both, so the text tells whether the crate is on sale under the
    // updated rotation.
    MemberOf<ShopModuleCmd>(cmd).RefreshElementsActive();
    MemberOf<ShopRotationModuleCmd>(cmd).UpdateRotations();
    return std::string("crate ") +
           (MemberOf<ShopRotationModuleCmd>(cmd)->CanShowItem(ShopCrate) ? "on sale" : "rotated out");
  };
  return {std::move(command), {}};
}

// Buys one shop entry if it is available at planning time. Availability does not settle the
// purchase: PurchaseForInternal may still refuse, and then the text begins with "refused". Coins
// and mail are reported in both cases, so the price and the place of the goods can be followed.
StepPlan BuyInShop(const Commands& c, const char* entry) {
  if (!MemberOf<ShopModuleCmd>(c)->IsAvailable(entry)) return Skip(std::string(entry) + " is not available now");
  PlannedCommand command;
  command.Text = CommandText("ShopModule.PurchaseForInternal", {Text("id", entry)});
  // The capture copies the pointer, not the characters, so the entry must outlive the plan. The
  // callers pass string constants, which last as long as the program; a pointer from a temporary
  // string would dangle here.
  command.Send = [entry](Commands& cmd) {
    const bool granted = MemberOf<ShopModuleCmd>(cmd).PurchaseForInternal(entry);
    return std::string(granted ? "granted" : "refused") + "; " + CoinsText(cmd) + "; " + MailCount(cmd);
  };
  return {std::move(command), {}};
}

StepPlan ReceiveStorePurchase(const Commands& c, const char* product) {
  // A purchase is applied at the time it is handed in, never before the game's last command; a
  // clock far behind that (a minute or more) would grant it in the game's past.
  const int64_t last = FacadeBase(c).Core().GetRequiredService<CommandsHistoryModule>()->Data().LastCommandTimeStamp;
  // Times are in milliseconds. With the last command at 1,000,000, a clock at 930,000 gives
  // 990,000 and the step is skipped, while a clock at 950,000 gives 1,010,000 and goes on. A lag
  // of exactly 60,000 still goes on, because the comparison is strict.
  const int64_t now = FacadeBase(c).Core().GetRequiredService<SharedLogicTime>()->GetTimeStamp();
  if (now + 60'000 < last) return Skip("the clock is behind the game's last command");
  PlannedCommand command;
  // The purchase goes through the facade rather than a command module, so its text is written by
  // hand instead of being built by CommandText.
  command.Text = "purchase " + Quoted(product);
  // The time handed in is the later of the two. In the example with the clock at 950,000 the
  // purchase is applied at 1,000,000, so a small lag does not put it before the last command. The
  // value is fixed while planning and is not read again on sending.
  command.Send = [product, at = std::max(now, last)](Commands& cmd) {
    const bool granted = FacadeBase(cmd).ProcessPurchase(product, at);
    return std::string(granted ? "granted" : "not granted") + "; premium " +
           (MemberOf<PremiumModuleCmd>(cmd)->IsActive() ? "active" : "inactive") + "; " + CoinsText(cmd);
  };
  return {std::move(command), {}};
}

// Adds the offer's own condition to a normal shop purchase. Both must hold: the offer has to be
// running, and BuyInShop then checks that the entry is available.
StepPlan TakeRunningOffer(const Commands& c) {
  if (!MemberOf<SpecialOfferModuleCmd>(c)->IsOfferActive(StarterOffer)) return Skip("the offer is not running");
  return BuyInShop(c, OfferEntry);
}

// Fires without a check beforehand. SeeOffer and TakeRunningOffer look at what this trigger
// starts, so it has to be sent before they are planned; the count in the result tells whether an
// offer is running at all.
StepPlan FireOfferTrigger() {
  PlannedCommand command;
  command.Text = CommandText("SpecialOfferTriggersModule.ProcessTrigger", {Text("triggerId", OfferTrigger)});
  command.Send = [](Commands& cmd) {
    MemberOf<SpecialOfferTriggersModuleCmd>(cmd).ProcessTrigger(OfferTrigger);
    return std::to_string(MemberOf<SpecialOfferModuleCmd>(cmd)->GetActiveOffersCount()) + " offers running";
  };
  return {std::move(command), {}};
}

StepPlan SeeOffer(const Commands& c) {
  // Takes the first active offer for entering a location that has not been shown yet, which need
  // not be the starter offer. Once the offers have been shown there is none left to return, and
  // the step is skipped.
  const SpecialOfferConfig* offer =
      MemberOf<SpecialOfferModuleCmd>(c)->GetFirstNotShowedActiveOffer(SpecialOfferTriggers::EnterToLocation);
  if (offer == nullptr) return Skip("no offer to show");
  // The id is copied into a string of its own, so Send does not depend on the config pointer found
  // while planning.
  const std::string id = offer->Id;
  PlannedCommand command;
  command.Text = CommandText("SpecialOfferModule.FirstShowOffer", {Text("offerId", id)});
  command.Send = [id](Commands& cmd) {
    MemberOf<SpecialOfferModuleCmd>(cmd).FirstShowOffer(id);
    return id + " shown, " + std::to_string(MemberOf<SpecialOfferModuleCmd>(cmd)->GetShowTimeLeft(id)) + " s left";
  };
  return {std::move(command), {}};
}

// --- using things ------------------------------------------------------------------------------

std::string FastSlotText(const Commands& c) {
  // Both tests come before the id is dereferenced: a stack that is empty, or one without an id,
  // reads "empty". A single coconut reads "quick slot: coconut 1".
  const GameItemsStack& stack = MemberOf<EquipmentModuleCmd>(c)->GetEquip(EquipType::Fastslot);
  const auto id = stack.ItemId();
  return "quick slot: " + (stack.IsEmpty() || !id ? std::string("empty") : std::string(*id) + " " + std::to_string(stack.Count));
}

StepPlan PutInQuickSlot(const Commands& c, std::string_view item) {
  const std::vector<int32_t> slots = SlotsOf(c, item);
  if (slots.empty()) return Skip("no " + std::string(item) + " in the inventory");
  // The first matching slot is enough. Its number is captured and the item's name is not, since
  // item is a view whose characters may be gone by the time Send runs.
  const int32_t slot = slots.front();
  PlannedCommand command;
  command.Text = CommandText("EquipmentModule.EquipFirstCompatibleFastUsageSlot",
                             {StorageArgument(Inventory), Number("slotIndex", slot)});
  command.Send = [slot](Commands& cmd) {
    MemberOf<EquipmentModuleCmd>(cmd).EquipFirstCompatibleFastUsageSlot(Inventory, slot);
    return FastSlotText(cmd);
  };
  return {std::move(command), {}};
}

// Uses one thing from the quick slot, then reports what is left there together with the shells in
// the inventory, so that both effects of eating a coconut show in one line.
StepPlan UseQuickSlot(const Commands& c) {
  if (MemberOf<EquipmentModuleCmd>(c)->IsEmpty(EquipType::Fastslot)) return Skip("the quick slot is empty");
  PlannedCommand command;
  command.Text = CommandText("ItemsUsingModule.UseFastUsageSlot", {{"type", "Fastslot"}});
  command.Send = [](Commands& cmd) {
    MemberOf<ItemsUsingModuleCmd>(cmd).UseFastUsageSlot(EquipType::Fastslot);
    return FastSlotText(cmd) + "; shells: " + std::to_string(InventoryOf(cmd).Count("shell"));
  };
  return {std::move(command), {}};
}

StepPlan EmptyQuickSlot(const Commands& c) {
  if (MemberOf<EquipmentModuleCmd>(c)->IsEmpty(EquipType::Fastslot)) return Skip("the quick slot is empty");
  // The swap needs a free inventory slot as its other side, so that the quick slot gives up its
  // stack and gets nothing back. A negative index means that the inventory is full, and then the
  // stack stays where it is.
  const int32_t to = InventoryOf(c).GetFreeStackIndex();
  if (to < 0) return Skip("no free inventory slot");
  PlannedCommand command;
  command.Text = CommandText("EquipmentModule.SwapFastUsageSlot",
                             {{"type", "Fastslot"}, StorageArgument(Inventory), Number("slotIndex", to)});
  command.Send = [to](Commands& cmd) {
    MemberOf<EquipmentModuleCmd>(cmd).SwapFastUsageSlot(EquipType::Fastslot, Inventory, to);
    return FastSlotText(cmd);
  };
  return {std::move(command), {}};
}

constexpr const char* BoxItem = "driftwood_box";

// The index of the newest mail holding the item, or -1.
int32_t NewestMailWith(const Commands& c, std::string_view item) {
  // Newer mails stand at the end of the list, so the search runs backwards and stops at the first
  // match.
  const List<MailObject>& mails = MemberOf<MailStorageModuleCmd>(c)->GetAllItems();
  // The index is unsigned, so it is compared before it is lowered: three mails are visited as 2,
  // 1, 0, and an empty list ends the loop at once without an index being used.
  for (size_t i = mails.size(); i-- > 0;)
    for (const MailItem& pair : mails[i].Items)
      if (pair.Key == GameItemHashName(std::string(item))) return static_cast<int32_t>(i);
  // Callers must test for a negative index before using it; both OpenBoxFromMail and TakeMailWith
  // turn it into a skip.
  return -1;
}

// The mail is addressed by its position, found while planning. Mail that is added or removed
// before Send runs could make that position mean another mail, so the plan is meant to be sent
// straight away.
StepPlan OpenBoxFromMail(const Commands& c) {
  const int32_t index = NewestMailWith(c, BoxItem);
  if (index < 0) return Skip("no box in the mail");
  PlannedCommand command;
  command.Text = CommandText("LootBoxModuleSystem.OpenFromMail", {Number("index", index)});
  command.Send = [index](Commands& cmd) {
    const auto found = MemberOf<LootBoxModuleSystemCmd>(cmd).OpenFromMail(index);
    // Opening may yield nothing, so the result is tested before it is read. With finds, the pairs
    // are strung together, for example "found rope x2", followed by the mail count.
    if (!found) return std::string("no box opened");
    std::string text = "found";
    for (const auto& [id, count] : *found) text += " " + id + " x" + std::to_string(count);
    return text + "; " + MailCount(cmd);
  };
  return {std::move(command), {}};
}

// Plans the craft without checking the recipe or the stock; Craft decides, and its result opens
// the text. The strings are taken by value and copied into the lambda, so the plan does not rely
// on the caller's strings.
StepPlan CraftFromPlayerStorages(std::string recipe, std::string resource) {
  PlannedCommand command;
  command.Text = CommandText("InHandCraftModule.Craft", {{"recipeId", Quoted(recipe)}});
  command.Send = [recipe, resource](Commands& cmd) {
    // The count is taken inside Send, right before and right after the craft, so the difference is
    // what this craft did to the resource and not what an earlier step did.
    const int32_t before = MemberOf<ResourcesSpendModuleCmd>(cmd)->GetCountInPlayerStorages(resource);
    const bool crafted = MemberOf<InHandCraftModuleCmd>(cmd).Craft(recipe);
    const int32_t after = MemberOf<ResourcesSpendModuleCmd>(cmd)->GetCountInPlayerStorages(resource);
    return std::string(crafted ? "crafted" : "not crafted") + "; " + resource + " in the player's storages " +
           std::to_string(before) + " -> " + std::to_string(after);
  };
  return {std::move(command), {}};
}

// Eats a coconut from a quick slot (its shell lands in the inventory), opens a driftwood box
// from the mail and takes what it gave, and crafts a rope paid from the player's storages; then
// uses all of it up, so that many runs never fill the inventory.
// The achievements' road: the first kill of the island road reached the first stage of the
// hunter's achievement through its tracker, and its reward is collected to the mail; then the
// premium rewards that fell due are taken, as the tick pays them once a period has passed
// while premium runs.
constexpr const char* RoadAchievement = "achievement_hunter";

StepPlan CollectAchievementStage(const Commands& c) {
  std::shared_ptr<AchievementDataStateWrapper> wrapper;
  // TryGetValue fills the wrapper when the achievement exists; it is dereferenced below after this
  // test has passed.
  if (!MemberOf<AchievementModuleCmd>(c)->GetData().TryGetValue(RoadAchievement, wrapper)) {
    return Skip("the game has no hunter's achievement");
  }
  // CanGetAnyReward fills in the stage whose reward is waiting. The starting -1 is a placeholder
  // that does not reach the command, because a refusal returns first.
  int32_t stage = -1;
  if (!wrapper->CanGetAnyReward(stage)) {
    return Skip("no stage of the hunter's achievement is waiting: " + std::to_string(wrapper->GetRewardTakenCount()) +
                " of " + std::to_string(wrapper->TotalStages()) + " collected");
  }
  PlannedCommand command;
  command.Text = CommandText("AchievementModule.GetReward", {Text("achievement", RoadAchievement), Number("stage", stage)});
  command.Send = [stage](Commands& cmd) {
    MemberOf<AchievementModuleCmd>(cmd).GetReward(RoadAchievement, stage);
    // Stages are counted from zero in the command and from one in the text: stage 0 is sent as 0
    // and reported as "stage 1 collected".
    return "stage " + std::to_string(stage + 1) + " collected; " + MailCount(cmd);
  };
  return {std::move(command), {}};
}

StepPlan TakePremiumRewards(const Commands& c) {
  // Tick takes positions in the list of tickable modules, not names, so the premium rewards module
  // is searched for by its type name and its position is used.
  const auto& tickables = MemberOf<TickModulesAggregatorCmd>(c)->Tickables();
  for (size_t i = 0; i < tickables.size(); ++i) {
    if (tickables[i].TypeName != PremiumRewardsModule::CairnTypeName) continue;
    // Asked before planning, so that the module is not ticked when nothing is due. The search ends
    // here too, since the module has been found.
    if (!tickables[i].Target->NeedTick()) return Skip("no premium reward is due");
    // A list of one position, so that this command ticks the premium rewards and no other module.
    // If the module stands at position 4, the list is {4}.
    const List<int32_t> due = {static_cast<int32_t>(i)};
    PlannedCommand command;
    command.Text = CommandText("TickModulesAggregator.Tick", {{"toTick", "PremiumRewardsModule"}});
    command.Send = [due](Commands& cmd) {
      MemberOf<TickModulesAggregatorCmd>(cmd).Tick(due);
      return MailCount(cmd);
    };
    return {std::move(command), {}};
  }
  // Reached when the whole list was searched without a match, which is a different case from a
  // module that is present with nothing due.
  return Skip("the game has no premium rewards");
}

}  // namespace

std::string QuestProgress(const Commands& c, const std::string& id) {
  const QuestModule& quests = MemberOf<QuestModuleCmd>(c).Get();
  // The states are tested from the latest to the earliest, because a later one can hold together
  // with an earlier one: a rewarded quest may still count as completed or taken. Testing IsTaken
  // first would hide the other two.
  if (quests.GetQuestState(QuestParameterType::IsRewardTaken, id)) return "rewarded";
  if (quests.GetQuestState(QuestParameterType::IsCompleted, id)) return "completed";
  if (!quests.GetQuestState(QuestParameterType::IsTaken, id)) return "not taken";
  const QuestConfig* quest = quests.GetQuestByID(id);
  // The share is cut to a whole number, not rounded: 0.666 reads 66%. So a hunt close to its end
  // can show 99% without being complete. A taken quest whose config is missing reads "unknown".
  return quest == nullptr ? std::string("unknown")
                          : "in progress, " + std::to_string(static_cast<int>(quests.GetNormalizedProgress(*quest) * 100)) + "%";
}

// Takes the crab hunt, gathers its stone and kills a crab on the driftwood isle for it (both
// counted by the statistics), collects its reward once, then leaves and clears the island and
// uses up the stone.
std::vector<ScriptStep> QuestRoad() {
  // Each step wraps its planner in a lambda, so a plan is made from the game as it stands when the
  // step is called, not when this list is built. The order matters: the reward is collected after
  // the stone and the crab, and the two looks between them show what each one added.
  return {
      {"renew the crab hunt", [](const Commands& c) { return RenewHuntQuest(c); }},
      {"take the crab hunt", [](const Commands& c) { return TakeHuntQuest(c); }},
      {"gather stone for the hunt", [](const Commands&) { return Gather("stone", 3); }},
      {"look at the hunt", [](const Commands& c) { return ShowHuntProgress(c, "after the stone"); }},
      {"go to the driftwood isle to hunt", [](const Commands&) { return EnterIsland(); }},
      {"generate the island for the hunt", [](const Commands&) { return GenerateIsland(); }},
      {"kill a crab for the hunt", [](const Commands& c) { return KillMob(c); }},
      {"look at the hunt again", [](const Commands& c) { return ShowHuntProgress(c, "after the crab"); }},
      {"collect the hunt's reward", [](const Commands& c) { return CollectHuntReward(c); }},
      {"leave the island after the hunt", [](const Commands&) { return LeaveIsland(); }},
      {"go onto the global map after the hunt", [](const Commands&) { return LeaveForTheGlobalMap(); }},
      {"reset the island after the hunt", [](const Commands&) { return ResetIsland(); }},
      {"use up spare stone after the hunt", [](const Commands& c) { return UseUpBeyond(c, "stone", StoneStock); }},
  };
}

const std::string HomeLocation = "home_location";

// A trip of seconds base seconds from one place to the other; the bundled coefficients make each
// one short enough to end at once.
StepPlan Travel(const Commands& c, const std::string& from, const std::string& to, uint32_t seconds, TravelType type) {
  const auto& travel = MemberOf<GlobalMapTravelModuleCmd>(c);
  // The player must rest at the starting place, though a sublocation of it will do. If an earlier
  // trip was refused, the trips that start from its goal are skipped here instead of being started
  // from the wrong place.
  if (!travel->IsOnLocationIgnoreSubLocations(from)) return Skip("the player rests elsewhere than " + from);
  PlannedCommand command;
  // The type is written by its name, and the result of EnumName is dereferenced without a test, so
  // the type passed in must be a named TravelType value.
  command.Text = CommandText("GlobalMapTravelModule.StartTravelTo",
                             {Text("location", to), Number("seconds", static_cast<int32_t>(seconds)),
                              {"type", std::string(*EnumName(type))}});
  // The destination is copied into the lambda, because the parameter is a reference that need not
  // outlive this call. A refused start is reported with the same travel text, which then shows
  // where the player still is.
  command.Send = [to, seconds, type](Commands& cmd) {
    const bool started = MemberOf<GlobalMapTravelModuleCmd>(cmd).StartTravelTo(to, seconds, type);
    return std::string(started ? "started, " : "refused, ") + TravelText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan EndTrip(const Commands& c) {
  const auto& travel = MemberOf<GlobalMapTravelModuleCmd>(c);
  // Equal ends mean that the player is at rest. This happens when the trip before was skipped or
  // refused, and the landing step is then skipped with it.
  if (travel->GetFromTravel() == travel->GetToTravel()) return Skip("no trip to end");
  PlannedCommand command;
  command.Text = CommandText("GlobalMapTravelModule.EndTravel", {});
  command.Send = [](Commands& cmd) {
    MemberOf<GlobalMapTravelModuleCmd>(cmd).EndTravel();
    return "on " + TravelText(cmd);
  };
  return {std::move(command), {}};
}

// Each trip is followed by its landing, since the next one demands a player at rest at its start.
// Fuel and charge come before the rides, and the wave is handled while the player is on the
// island. The last landing is at home, where the first trip of another run has to begin.
std::vector<ScriptStep> TravelRoad() {
  return {
      {"own the motorcycle", [](const Commands& c) { return OwnMotorcycle(c); }},
      {"gather fuel", [](const Commands&) { return Gather(BikeFuel, 1); }},
      {"put the fuel in the motorcycle", [](const Commands& c) { return FuelMotorcycle(c); }},
      {"charge the motorcycle", [](const Commands& c) { return ChargeMotorcycle(c); }},
      {"use up spare fuel", [](const Commands& c) { return UseUpBeyond(c, BikeFuel, 0); }},
      {"raft to the island", [](const Commands& c) { return Travel(c, HomeLocation, RoadIsland, 1, TravelType::Walk); }},
      {"land on the island", [](const Commands& c) { return EndTrip(c); }},
      {"fire the island's spawn trigger", [](const Commands& c) { return FireSpawnTrigger(c); }},
      {"a wave of crabs comes", [](const Commands& c) { return SendWave(c); }},
      {"a crab of the wave dies", [](const Commands& c) { return KillWaveCrab(c); }},
      {"run home", [](const Commands& c) { return RunOrWalk(c, RoadIsland, HomeLocation, 300); }},
      {"land at home", [](const Commands& c) { return EndTrip(c); }},
      {"ride to the island",
       [](const Commands& c) { return Travel(c, HomeLocation, RoadIsland, 600, TravelType::Transport); }},
      {"land on the island by motorcycle", [](const Commands& c) { return EndTrip(c); }},
      {"ride home", [](const Commands& c) { return Travel(c, RoadIsland, HomeLocation, 600, TravelType::Transport); }},
      {"land at home by motorcycle", [](const Commands& c) { return EndTrip(c); }},
  };
}

// Reads the balance at the moment of the call. The shop steps call it inside Send, after the
// purchase, so it shows the balance with the price or the granted coins already counted.
std::string CoinsText(const Commands& c) {
  return std::to_string(MemberOf<MoneyModuleCmd>(c)->GetMoneyAmount()) + " coins";
}

// storePurchases: false for a game on a game server, which learns of the store's purchases from the
// store itself; granted here only, they would part the client's game from the server's.
std::vector<ScriptStep> ShopRoad(bool storePurchases) {
  // The flag is captured by value and the steps below hold copies of this lambda, so they stay
  // valid after the function returns. With the flag false both store steps remain in the script
  // and are skipped with a reason, which keeps the list of steps the same for both kinds of game.
  auto store = [storePurchases](const Commands& c, const char* product) {
    return storePurchases ? ReceiveStorePurchase(c, product) : Skip("the game server grants the store's purchases");
  };
  // The coins arrive before the crate that is paid with them, and the trigger comes before the
  // offer is looked at and taken.
  return {
      {"open the shop", [](const Commands&) { return OpenShop(); }},
      {"receive a week of premium from the store", [store](const Commands& c) { return store(c, StorePremium); }},
      {"receive a pouch of coins from the store", [store](const Commands& c) { return store(c, StoreCoins); }},
      {"buy a driftwood crate with coins", [](const Commands& c) { return BuyInShop(c, ShopCrate); }},
      {"enter an island: the offers' trigger", [](const Commands&) { return FireOfferTrigger(); }},
      {"see the special offer", [](const Commands& c) { return SeeOffer(c); }},
      {"take the special offer", [](const Commands& c) { return TakeRunningOffer(c); }},
  };
}

// Takes the newest mail holding the item (the box's finds and what was sent again go there).
StepPlan TakeMailWith(const Commands& c, std::string item) {
  const int32_t index = NewestMailWith(c, item);
  if (index < 0) return Skip("no " + item + " in the mail");
  // Asked beforehand, so that a mail whose contents have no room is left in place and the step is
  // skipped.
  if (!MemberOf<MailStorageModuleCmd>(c)->CanTakeMailItem(index)) return Skip("the mail finds no place");
  PlannedCommand command;
  command.Text = CommandText("MailStorageModule.TakeMailItem", {Number("objIndex", index)});
  command.Send = [index](Commands& cmd) {
    MemberOf<MailStorageModuleCmd>(cmd).TakeMailItem(index);
    return MailCount(cmd);
  };
  return {std::move(command), {}};
}

// The two steps do not build on each other: either may be skipped without changing what the other
// one tests.
std::vector<ScriptStep> AchievementRoad() {
  return {
      {"collect the hunter's achievement stage", [](const Commands& c) { return CollectAchievementStage(c); }},
      {"take the premium rewards due", [](const Commands& c) { return TakePremiumRewards(c); }},
  };
}

// Adds its steps behind those already in the script and leaves the earlier ones as they are.
void AppendItemUse(std::vector<ScriptStep>& script) {
  // The coconuts leave the quick slot before the spare ones are used up, and the box arrives by
  // mail before it is opened. The ropes are used up last, so that one step covers both the rope
  // from the box and the crafted one.
  const std::vector<ScriptStep> road = {
      {"gather coconuts", [](const Commands&) { return Gather("coconut", 2); }},
      {"put the coconuts in a quick slot", [](const Commands& c) { return PutInQuickSlot(c, "coconut"); }},
      {"eat a coconut from the quick slot", [](const Commands& c) { return UseQuickSlot(c); }},
      {"take the coconuts out of the quick slot", [](const Commands& c) { return EmptyQuickSlot(c); }},
      {"use up spare coconuts", [](const Commands& c) { return UseUpBeyond(c, "coconut", 0); }},
      {"use up spare shells", [](const Commands& c) { return UseUpBeyond(c, "shell", 0); }},
      {"receive a driftwood box by mail", [](const Commands&) { return ReceiveByMail(BoxItem); }},
      {"open the driftwood box from the mail", [](const Commands& c) { return OpenBoxFromMail(c); }},
      {"take the box's rope from the mail", [](const Commands& c) { return TakeMailWith(c, "rope"); }},
      {"gather fiber to pay with", [](const Commands&) { return Gather("fiber", 3); }},
      {"craft a rope paid from the player's storages",
       [](const Commands&) { return CraftFromPlayerStorages("rope_craft", "fiber"); }},
      {"use up spare ropes", [](const Commands& c) { return UseUpBeyond(c, "rope", 0); }},
  };
  // The steps are copied one by one in their written order, since the road is const and cannot be
  // moved from.
  for (const ScriptStep& step : road) script.push_back(step);
}

}  // namespace cairn::headless_roads
