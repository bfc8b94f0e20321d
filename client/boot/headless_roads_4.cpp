// The session script's roads of pets and their care, and the traders.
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
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/items_using_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/commands/members/resources_trader_module_cmd.h"
#include "logic/commands/members/revival_trader_module_cmd.h"
#include "logic/commands/members/reward_for_online_module_cmd.h"

namespace cairn::headless_roads {
namespace {

// Turns pet, trader and online-reward actions into step plans. A builder reads the game through a
// const Commands, skips with a reason where its precondition fails, and otherwise fills a
// PlannedCommand with a text and a Send closure that makes the call and reports the state after
// it. Slots, pet ids and prices are found while planning and captured by value, so they must still
// hold when Send runs. The road functions at the end put the builders in order; steps hand nothing
// to each other directly but find what earlier ones left in the game state, so that order matters.
constexpr const char* Enclosure = "pet_enclosure_lvl_1";
// The free-cell check, the command text and the build call share this cell, so what is checked is
// what gets built on.
constexpr int32_t EnclosureCellX = 10;
constexpr int32_t EnclosureCellY = 8;

// Called inside Send after the command, so the counts show its outcome: with two pets in four
// slots it ends "2 of 4 main slots taken".
std::string PetsText(const Commands& cmd) {
  const PetsStoragesController& storages = MemberOf<PetsModuleCmd>(cmd)->GetPetsStoragesInfoProvider();
  const PetsStorage& main = *storages.GetStorage(PetStorageType::Main);
  return "enclosure grade " + std::to_string(MemberOf<PetsModuleCmd>(cmd)->GetCurrentEnclosureLevel()) + ", " +
         std::to_string(main.GetFilledCount()) + " of " + std::to_string(main.Capacity) + " main slots taken";
}

// Skips once an enclosure is active, so a later run over the same game does not build a second
// one. The kit that AppendPets gathers beforehand goes by the same id as the config built here.
StepPlan BuildEnclosure(const Commands& c) {
  if (MemberOf<PetsModuleCmd>(c)->EnclosureIsActive()) return Skip("the enclosure stands");
  if (!MemberOf<BuildingModuleCmd>(c)->IsSectorEmpty(HomeRegion, EnclosureCellX, EnclosureCellY, 2))
    return Skip("the cells are taken");
  PlannedCommand command;
  // The text repeats by hand the arguments that Send passes. Nothing ties the two together, here
  // or in the other builders, so a changed argument has to be changed in both.
  command.Text = CommandText("BuildingModule.SpendAndApplyOnFoundationBuild",
                             {{"region", Quoted(HomeRegion)}, {"config", Quoted(Enclosure)}, Number("rotation", 0),
                              Number("x", EnclosureCellX), Number("y", EnclosureCellY)});
  command.Send = [](Commands& cmd) {
    const int32_t placed = MemberOf<BuildingModuleCmd>(cmd).SpendAndApplyOnFoundationBuild(
        HomeRegion, Enclosure, 0, EnclosureCellX, EnclosureCellY);
    // A negative result means the build was refused; zero and above is handed to ContainerText as
    // the id of what was placed.
    return placed < 0 ? std::string("refused") : ContainerText(cmd, placed) + "; " + PetsText(cmd);
  };
  return {std::move(command), {}};
}

// Serves both the cub and the grown lion. A refusal comes back as text and not as a skip, since it
// is known once the command has run.
StepPlan TakeInPet(const Commands& c, std::string item) {
  const int32_t slot = InventoryOf(c).GetIndexOf(item);
  if (slot < 0) return Skip("no " + item + " held");
  PlannedCommand command;
  // The slot is an index into the inventory, so the storage number 0 beside it has to stand for
  // that same storage.
  command.Text = CommandText("ItemsUsingModule.UseItem", {Number("storage", 0), Number("slot", slot)});
  command.Send = [slot](Commands& cmd) {
    const bool used = MemberOf<ItemsUsingModuleCmd>(cmd).UseItem(0, slot);
    // An empty location id is reported as the global map. Both pet roads go home before this step,
    // and the report shows whether that worked.
    const std::string where =
        MemberOf<LocationsGeneratorModuleCmd>(cmd)->GetCurrentLocationId().value_or("the global map");
    return std::string(used ? "a new pet" : "refused") + " on " + where + "; " + PetsText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan SwapFirstPets(const Commands& c) {
  const PetsStorage& main = *MemberOf<PetsModuleCmd>(c)->GetPetsStoragesInfoProvider().GetStorage(PetStorageType::Main);
  // The swap names slots 0 and 1, so two slots must exist: a capacity of 1 skips, 2 goes ahead.
  // Whether the slots hold pets is not checked.
  if (main.Capacity < 2) return Skip("no enclosure slots");
  PlannedCommand command;
  command.Text = CommandText("PetsModule.SwapPetsElements", {Number("storageFrom", 0), Number("indexFrom", 0),
                                                             Number("storageTo", 0), Number("indexTo", 1)});
  command.Send = [](Commands& cmd) {
    // The arguments run from-storage, from-index, to-storage, to-index, so this trades slots 0 and
    // 1 within one storage.
    MemberOf<PetsModuleCmd>(cmd).SwapPetsElements(0, 0, 0, 1);
    return PetsText(cmd);
  };
  return {std::move(command), {}};
}

// Checks for the enclosure alone, not for a pet in slot 0 or for provision, because the road sends
// this command to see how the game answers it.
StepPlan GuardFirstPet(const Commands& c) {
  if (!MemberOf<PetsModuleCmd>(c)->EnclosureIsActive()) return Skip("no enclosure");
  PlannedCommand command;
  command.Text = CommandText("PetsModule.TryTransferPetElement",
                             {Number("storageFrom", 0), Number("indexFrom", 0), Number("storageTo", 1)});
  command.Send = [](Commands& cmd) {
    MemberOf<PetsModuleCmd>(cmd).TryTransferPetElement(0, 0, 1);
    // The transfer's outcome is judged by counting the guard storage afterwards. The count takes
    // in pets that stood there before, so 1 need not mean that this transfer succeeded.
    const int32_t guarding =
        MemberOf<PetsModuleCmd>(cmd)->GetPetsStoragesInfoProvider().GetStorage(PetStorageType::Guard)->GetFilledCount();
    return std::to_string(guarding) + " on guard (without food and water none may go)";
  };
  return {std::move(command), {}};
}

// Gives the supplies that feeding and watering report, which are separate figures from the item
// stacks in the provision slots that StockProvision reports.
std::string ProvisionText(const Commands& cmd) {
  const PetsProvisionController& p = MemberOf<PetsModuleCmd>(cmd)->GetProvisionInfoProvider();
  return "food " + std::to_string(p.GetSupply(PetsProvisionType::Food)) + " of " +
         std::to_string(p.GetCapacity(PetsProvisionType::Food)) + ", water " +
         std::to_string(p.GetSupply(PetsProvisionType::Water)) + " of " +
         std::to_string(p.GetCapacity(PetsProvisionType::Water));
}

// The first baby of the main storage (every baby grows until it is raised); 0 when there is none.
int32_t GrowingPet(const Commands& c) {
  // Searches the main storage alone, in slot order: a baby on guard is not found, and of babies in
  // slots 1 and 3 the one in slot 1 is returned. The coin, buy-out and raise steps each search
  // anew, so they mean the same pet only while the slots stay as they are between them.
  const PetsStorage& main = *MemberOf<PetsModuleCmd>(c)->GetPetsStoragesInfoProvider().GetStorage(PetStorageType::Main);
  for (const PetStorageElement& element : *main.Elements)
    if (const PetState* pet = MemberOf<PetsModuleCmd>(c)->GetPetState(element.PetId); pet != nullptr && !pet->IsAdult())
      return element.PetId;
  // Callers test for 0 to skip, which relies on 0 not being the id of a real pet.
  return 0;
}

// Only into an empty provision slot, so what the pets leave never piles up in the inventory.
StepPlan GatherProvision(const Commands& c, std::string item, int32_t slot) {
  const PetsProvisionStorageController& provision = MemberOf<PetsModuleCmd>(c)->GetProvisionStorageInfoProvider();
  // Slot 0 is food and any other number is water. The getters return a pair of slot index and
  // stack, and the stack may be null.
  const GameItemsStack* held = (slot == 0 ? provision.GetFoodStack() : provision.GetWaterStack()).second;
  // One piece left is enough to count as stocked; a null stack and an empty one both count as
  // free.
  if (held != nullptr && !held->IsEmpty()) return Skip("provision slot " + std::to_string(slot) + " is stocked");
  return Gather(std::move(item), 3);
}

// Looks for the item in the inventory and not at the provision slot, so a held stack is sent even
// when the slot is stocked. If GatherProvision skipped and none is held, this skips too.
StepPlan StockProvision(const Commands& c, std::string item, int32_t slot) {
  const int32_t from = InventoryOf(c).GetIndexOf(item);
  if (from < 0) return Skip("no " + item + " held");
  PlannedCommand command;
  command.Text = CommandText("PetsModule.SetItemForProvision",
                             {Number("stackIndex", slot), StorageArgument(Inventory), Number("fromStackIndex", from)});
  command.Send = [slot, from](Commands& cmd) {
    MemberOf<PetsModuleCmd>(cmd).SetItemForProvision(slot, Inventory, from);
    // Read back after the call, so the report gives what the slot really holds and not what was
    // sent; a null stack counts as 0.
    const auto [index, stack] = slot == 0
                                    ? MemberOf<PetsModuleCmd>(cmd)->GetProvisionStorageInfoProvider().GetFoodStack()
                                    : MemberOf<PetsModuleCmd>(cmd)->GetProvisionStorageInfoProvider().GetWaterStack();
    return "provision slot " + std::to_string(index) + " holds " + std::to_string(stack == nullptr ? 0 : stack->Count);
  };
  return {std::move(command), {}};
}

// Needs no Commands while planning, as nothing is checked: the command is sent even when there is
// nothing to give, and the supplies in the report show the effect.
StepPlan FeedOrWater(bool food) {
  PlannedCommand command;
  command.Text = CommandText(food ? "PetsModule.FeedPets" : "PetsModule.WaterPets", {});
  command.Send = [food](Commands& cmd) {
    // The same flag picks the command text above, so the text and the call cannot disagree.
    if (food)
      MemberOf<PetsModuleCmd>(cmd).FeedPets();
    else
      MemberOf<PetsModuleCmd>(cmd).WaterPets();
    return ProvisionText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan SpeedUpGrowth(const Commands& c) {
  const int32_t pet = GrowingPet(c);
  if (pet == 0) return Skip("no pet grows");
  PlannedCommand command;
  command.Text = CommandText("PetsModule.SpeedUpPetGrowth", {Number("petId", pet)});
  command.Send = [pet](Commands& cmd) {
    // Asked before the buy-out, so the report names the price that applied when the command was
    // sent.
    const int32_t cost = MemberOf<PetsModuleCmd>(cmd)->GetGrowthInfoProvider().GetGrowthSpeedUpCost(pet);
    MemberOf<PetsModuleCmd>(cmd).SpeedUpPetGrowth(pet);
    // Success is judged by whether the pet can now be raised. A pet whose growth was already over
    // therefore reads as grown too.
    const bool done = MemberOf<PetsModuleCmd>(cmd)->GetGrowthInfoProvider().CanRaisePetStage(pet);
    return std::string(done ? "grown for " : "not paid: ") + std::to_string(cost) + " coins; " + CoinsText(cmd);
  };
  return {std::move(command), {}};
}

// The coins a growth's buy-out costs, so the road leaves the purse as it found it.
StepPlan EarnGrowthCoins(const Commands& c) {
  const int32_t pet = GrowingPet(c);
  if (pet == 0) return Skip("no pet grows");
  // The price is fixed while planning, but SpeedUpGrowth asks for it again when it sends. The
  // purse comes out even only if the price is the same both times.
  const int32_t cost = MemberOf<PetsModuleCmd>(c)->GetGrowthInfoProvider().GetGrowthSpeedUpCost(pet);
  // Also guards the cast to uint32_t in Send, where a cost of -1 would become 4294967295 coins.
  if (cost <= 0) return Skip("the growth costs nothing");
  PlannedCommand command;
  command.Text = CommandText("MoneyModule.AddMoney", {Number("amount", cost)});
  command.Send = [cost](Commands& cmd) {
    MemberOf<MoneyModuleCmd>(cmd).AddMoney(static_cast<uint32_t>(cost));
    return CoinsText(cmd);
  };
  return {std::move(command), {}};
}

// Lets every pet go, so each session starts the road with an empty enclosure.
StepPlan ReleaseFirstPet(const Commands& c) {
  // Walks every storage type listed, so pets on guard are found as well, unlike in GrowingPet.
  const PetsStoragesController& storages = MemberOf<PetsModuleCmd>(c)->GetPetsStoragesInfoProvider();
  int32_t pet = 0;
  for (PetStorageType type : PetsStoragesController::GetStorageTypes())
    for (const PetStorageElement& element : *storages.GetStorage(type)->Elements)
      if (pet == 0 && !element.IsEmpty()) pet = element.PetId;
  if (pet == 0) return Skip("no pet left");
  PlannedCommand command;
  command.Text = CommandText("PetsModule.RemovePet", {Number("petId", pet)});
  command.Send = [pet](Commands& cmd) {
    MemberOf<PetsModuleCmd>(cmd).RemovePet(pet);
    return PetsText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan RaiseGrownPet(const Commands& c) {
  const int32_t pet = GrowingPet(c);
  // Whether the growth is over is the command's to tell: its time may run ahead of the clock.
  if (pet == 0) return Skip("no pet grows");
  PlannedCommand command;
  command.Text = CommandText("PetsModule.RaisePetStage", {Number("petId", pet)});
  command.Send = [pet](Commands& cmd) {
    MemberOf<PetsModuleCmd>(cmd).RaisePetStage(pet);
    // Looked up again after the command so that the new stage shows. A null state reads as a baby
    // of level 0.
    const PetState* state = MemberOf<PetsModuleCmd>(cmd)->GetPetState(pet);
    return std::string(state != nullptr && state->IsAdult() ? "an adult" : "still a baby") + " of level " +
           std::to_string(state == nullptr ? 0 : state->Level);
  };
  return {std::move(command), {}};
}

// Looks for a pet that can bring an ability to the guard, where GuardFirstPet takes whatever is in
// slot 0.
StepPlan GuardAnAdult(const Commands& c) {
  const PetsStorage& main = *MemberOf<PetsModuleCmd>(c)->GetPetsStoragesInfoProvider().GetStorage(PetStorageType::Main);
  int32_t index = -1;
  // The test on index ends the loop at the first match, so the lowest fitting slot wins.
  for (int32_t i = 0; i < static_cast<int32_t>(main.Elements->size()) && index < 0; ++i) {
    const PetState* pet = MemberOf<PetsModuleCmd>(c)->GetPetState((*main.Elements)[static_cast<size_t>(i)].PetId);
    // The null tests come first because a slot may have no pet state and a pet may have no ability
    // list.
    if (pet != nullptr && pet->IsAdult() && pet->Abilities && !pet->Abilities->empty()) index = i;
  }
  if (index < 0) return Skip("no adult with an ability in the main storage");
  PlannedCommand command;
  // The transfer goes by slot and not by pet id, so the slot found here must still hold the same
  // pet when the command is sent.
  command.Text = CommandText("PetsModule.TryTransferPetElement",
                             {Number("storageFrom", 0), Number("indexFrom", index), Number("storageTo", 1)});
  command.Send = [index](Commands& cmd) {
    MemberOf<PetsModuleCmd>(cmd).TryTransferPetElement(0, index, 1);
    const int32_t guarding =
        MemberOf<PetsModuleCmd>(cmd)->GetPetsStoragesInfoProvider().GetStorage(PetStorageType::Guard)->GetFilledCount();
    // Counts the active abilities of all pets, not just those of the one sent.
    const size_t active = MemberOf<PetsModuleCmd>(cmd)->GetAbilitiesInfoProvider().GetActivePetsAbilities().size();
    return std::to_string(guarding) + " on guard, " + std::to_string(active) + " abilities active";
  };
  return {std::move(command), {}};
}

// Handles one pet per call; further pets with unseen abilities wait for another run of the step.
StepPlan SeeAbilities(const Commands& c) {
  const PetState* pet = MemberOf<PetsModuleCmd>(c)->GetAbilitiesInfoProvider().GetPetWithUnseenAbilities();
  if (pet == nullptr) return Skip("no ability unseen");
  // The id is copied out so that Send can look the pet up afresh instead of keeping a pointer into
  // the module's state.
  const int32_t id = pet->PetId;
  PlannedCommand command;
  command.Text = CommandText("PetsModule.MarkPetAbilitiesAsSeen", {Number("petId", id)});
  command.Send = [id](Commands& cmd) {
    const size_t count = MemberOf<PetsModuleCmd>(cmd)->GetPetState(id)->Abilities->size();
    MemberOf<PetsModuleCmd>(cmd).MarkPetAbilitiesAsSeen(id);
    return "pet " + std::to_string(id) + " shows " + std::to_string(count) + " abilities";
  };
  return {std::move(command), {}};
}

// --- the traders and the rewards for online time ------------------------------------------

constexpr const char* BeachTrader = "beach_trader";
// Both online-time steps pass this same value, so a reward reported as waiting is judged by the
// time it is later taken with. Their command texts spell out 600 by hand and must change with it.
constexpr float OnlineSeconds = 600.0f;

// Has to come before the other trader steps: AffordableGood finds nothing while the trader's state
// is inactive, and this refresh is what may bring a trader.
StepPlan TalkToResourcesTrader() {
  PlannedCommand command;
  command.Text = CommandText("ResourcesTraderModule.TryRefreshTrader", {{"traderType", Quoted(BeachTrader)}});
  command.Send = [](Commands& cmd) {
    MemberOf<ResourcesTraderModuleCmd>(cmd).TryRefreshTrader(BeachTrader);
    const ResourcesTraderTypeState& state = MemberOf<ResourcesTraderModuleCmd>(cmd)->GetTraderTypeState(BeachTrader);
    return std::string(state.IsActive() ? "a trader is there" : "no trader") + "; reputation " +
           std::to_string(MemberOf<ResourcesTraderModuleCmd>(cmd)->GetCurrentReputationPoints(BeachTrader));
  };
  return {std::move(command), {}};
}

// The cheapest good not bought yet that the reputation allows; null when none.
const ResourcesTraderResourcesTraderGoodsState* AffordableGood(const Commands& c, std::string& goodsId) {
  // The price is not weighed against what the player holds; reputation is the sole limit. goodsId
  // is written only when a good is found, so callers test the returned pointer first.
  const ResourcesTraderTypeState& state = MemberOf<ResourcesTraderModuleCmd>(c)->GetTraderTypeState(BeachTrader);
  if (!state.IsActive()) return nullptr;
  const ResourcesTraderResourcesTraderGoodsState* best = nullptr;
  for (const ResourcesTradersGoods* goods : MemberOf<ResourcesTraderModuleCmd>(c)->GetGoods(state.TraderId)) {
    // The list holds the trader's goods definitions, while the state holds what is on offer. A
    // good missing from the state is passed over like a purchased one.
    const auto* good = state.Goods.Find(WithIdItemHashName(goods->Id));
    if (good == nullptr || good->IsPurchased) continue;
    // A required stage equal to the current level is allowed: at level 1, stage 1 passes and stage
    // 2 does not.
    if (goods->ReputationStageRequired > MemberOf<ResourcesTraderModuleCmd>(c)->GetReputationLevel(state.TraderType))
      continue;
    // The strict comparison keeps the earlier good on a tie: of prices 5, 3 and 3 the second is
    // chosen.
    if (best == nullptr || good->Price < best->Price) {
      best = good;
      goodsId = goods->Id;
    }
  }
  return best;
}

StepPlan OfferFiberToTrader(const Commands& c) {
  std::string goodsId;
  // The good is used just as a test here, so that no fiber is offered when there is nothing to
  // buy.
  if (AffordableGood(c, goodsId) == nullptr) return Skip("nothing to buy from the trader");
  const std::vector<int32_t> slots = SlotsOf(c, "fiber");
  if (slots.empty()) return Skip("no fiber in the inventory");
  // One stack is offered, the first found; fiber lying in further slots stays in the inventory.
  const int32_t slot = slots.front();
  PlannedCommand command;
  command.Text = CommandText("ResourcesTraderModule.SwapFromStorage",
                             {StorageArgument(Inventory), Number("stackStorage", slot),
                              {"traderType", Quoted(BeachTrader)}, Number("elementIndex", 0)});
  command.Send = [slot](Commands& cmd) {
    // The fiber goes to element 0 of the trader's offer. This call takes the trader type as a
    // hashed id, where the others here take the plain string.
    MemberOf<ResourcesTraderModuleCmd>(cmd).SwapFromStorage(Inventory, slot, WithIdItemHashName(BeachTrader), 0);
    const auto& state = MemberOf<ResourcesTraderModuleCmd>(cmd)->GetTraderTypeState(BeachTrader);
    return "offered value " + std::to_string(MemberOf<ResourcesTraderModuleCmd>(cmd)->GetOfferedValue(state));
  };
  return {std::move(command), {}};
}

StepPlan BuyFromResourcesTrader(const Commands& c) {
  std::string goodsId;
  // Chooses the good anew instead of taking it over from the offer step. The choice is the same as
  // long as prices, purchases and reputation have not changed in between.
  if (AffordableGood(c, goodsId) == nullptr) return Skip("nothing to buy from the trader");
  PlannedCommand command;
  command.Text = CommandText("ResourcesTraderModule.ProcessPurchase",
                             {{"traderType", Quoted(BeachTrader)}, {"goodsId", Quoted(goodsId)},
                              Number("goodsNumber", 0), StorageArgument(Inventory)});
  command.Send = [goodsId](Commands& cmd) {
    // The call names the good but no payment, which is why the fiber has to be offered first.
    const bool bought = MemberOf<ResourcesTraderModuleCmd>(cmd).ProcessPurchase(BeachTrader, goodsId, 0, Inventory);
    return std::string(bought ? "bought " : "not bought ") + goodsId + "; reputation " +
           std::to_string(MemberOf<ResourcesTraderModuleCmd>(cmd)->GetCurrentReputationPoints(BeachTrader));
  };
  return {std::move(command), {}};
}

StepPlan StoreOnlineTime() {
  PlannedCommand command;
  command.Text = CommandText("RewardForOnlineModule.SaveOnlineTime", {{"onlineTime", "600"}});
  command.Send = [](Commands& cmd) {
    MemberOf<RewardForOnlineModuleCmd>(cmd).SaveOnlineTime(OnlineSeconds);
    // Asks about the time just stored, with the same question that CollectOnlineRewards uses to
    // decide whether to skip.
    return std::string(MemberOf<RewardForOnlineModuleCmd>(cmd)->HasAnyNotTakenAvailableReward(OnlineSeconds)
                           ? "a reward is waiting"
                           : "no reward waiting");
  };
  return {std::move(command), {}};
}

StepPlan CollectOnlineRewards(const Commands& c) {
  if (!MemberOf<RewardForOnlineModuleCmd>(c)->HasAnyNotTakenAvailableReward(OnlineSeconds))
    return Skip("no reward for online time unlocked");
  PlannedCommand command;
  command.Text = CommandText("RewardForOnlineModule.TryTakeRewards", {{"onlineTime", "600"}});
  command.Send = [](Commands& cmd) {
    MemberOf<RewardForOnlineModuleCmd>(cmd).TryTakeRewards(OnlineSeconds);
    return MailCount(cmd);
  };
  return {std::move(command), {}};
}

}  // namespace

// Used by the pet roads here, and by the revival and quest trader roads for their way back.
StepPlan GoHome(const Commands& c) {
  const std::string home = MemberOf<LocationsGeneratorModuleCmd>(c)->GetHomeLocationDef().Id;
  // On the global map the location id is empty, and an empty optional never equals a string, so
  // the step goes ahead from there.
  if (MemberOf<LocationsGeneratorModuleCmd>(c)->GetCurrentLocationId() == home) return Skip("at home already");
  PlannedCommand command;
  command.Text = CommandText("LocationsGeneratorModule.EnterLocation", {Text("location", home)});
  command.Send = [home](Commands& cmd) {
    MemberOf<LocationsGeneratorModuleCmd>(cmd).EnterLocation(home);
    return "on " + MemberOf<LocationsGeneratorModuleCmd>(cmd)->GetCurrentLocationId().value_or("no location");
  };
  return {std::move(command), {}};
}

// Builds the pet enclosure once, goes home and takes in a lion cub caught on an island (refused once the main
// storage is full, and the cub is let go), swaps the first two slots and tries to send a pet on
// guard, which the enclosure without provision refuses.
void AppendPets(std::vector<ScriptStep>& script) {
  // The lambdas capture nothing and plan when their step is run, not when the list is built, so
  // each sees the state the steps before it left. A cub that was refused is still in the
  // inventory, and the step after it uses it up.
  const std::vector<ScriptStep> road = {
      {"gather the enclosure's kit",
       [](const Commands& c) {
         // The kit is gathered only while no enclosure stands, otherwise each run would leave an
         // unused one behind.
         return MemberOf<PetsModuleCmd>(c)->EnclosureIsActive() ? Skip("the enclosure stands") : Gather(Enclosure, 1);
       }},
      {"build the pet enclosure", [](const Commands& c) { return BuildEnclosure(c); }},
      {"catch a lion cub", [](const Commands&) { return Gather("lion_cub", 1); }},
      {"go home to the enclosure", [](const Commands& c) { return GoHome(c); }},
      {"take the lion cub into the enclosure", [](const Commands& c) { return TakeInPet(c, "lion_cub"); }},
      {"let spare lion cubs go", [](const Commands& c) { return UseUpBeyond(c, "lion_cub", 0); }},
      {"swap the first two pets", [](const Commands& c) { return SwapFirstPets(c); }},
      {"send the first pet on guard", [](const Commands& c) { return GuardFirstPet(c); }},
  };
  for (const ScriptStep& step : road) script.push_back(step);
}

// Looks after the pets: stocks and fills the enclosure's food and water, buys out the cub's
// growth and raises it, takes in a grown lion that comes with an ability, sends it on guard,
// looks at its abilities and lets both pets go.
void AppendPetsCare(std::vector<ScriptStep>& script) {
  // The order carries the road: provision is gathered, stocked, then given out; coins are earned
  // before the buy-out, and the cub is raised after it. The grown lion comes later, as it needs no
  // growth, and the two releases come last so that the guard and ability steps still have a pet.
  const std::vector<ScriptStep> road = {
      {"go home to the pets", [](const Commands& c) { return GoHome(c); }},
      {"gather meat for the pets", [](const Commands& c) { return GatherProvision(c, "food_meat_fried", 0); }},
      {"gather water for the pets", [](const Commands& c) { return GatherProvision(c, "food_water", 1); }},
      {"put the meat in the food slot", [](const Commands& c) { return StockProvision(c, "food_meat_fried", 0); }},
      {"put the water in the water slot", [](const Commands& c) { return StockProvision(c, "food_water", 1); }},
      {"feed the pets", [](const Commands&) { return FeedOrWater(true); }},
      {"water the pets", [](const Commands&) { return FeedOrWater(false); }},
      {"earn the coins for the cub's growth", [](const Commands& c) { return EarnGrowthCoins(c); }},
      {"buy out the cub's growth", [](const Commands& c) { return SpeedUpGrowth(c); }},
      {"raise the grown cub", [](const Commands& c) { return RaiseGrownPet(c); }},
      {"catch a grown lion", [](const Commands&) { return Gather("lion_adult", 1); }},
      {"take the grown lion into the enclosure", [](const Commands& c) { return TakeInPet(c, "lion_adult"); }},
      {"send a lion with an ability on guard", [](const Commands& c) { return GuardAnAdult(c); }},
      {"look at the new abilities", [](const Commands& c) { return SeeAbilities(c); }},
      {"let the first pet go", [](const Commands& c) { return ReleaseFirstPet(c); }},
      {"let the second pet go", [](const Commands& c) { return ReleaseFirstPet(c); }},
  };
  for (const ScriptStep& step : road) script.push_back(step);
}

// BuyBackAndNoteTheMails wraps the Send built here and counts the mails before and after it, so
// the whole purchase has to happen inside that closure.
StepPlan BuyBackFromRevivalTrader(const Commands& c) {
  if (!MemberOf<RevivalTraderModuleCmd>(c)->CanTakeAnyItem()) return Skip("no death to buy back from");
  PlannedCommand command;
  command.Text = CommandText("RevivalTraderModule.ProcessUse", {});
  command.Send = [](Commands& cmd) {
    // The price and the free use are read before ProcessUse, because using the trader can spend
    // the free turn: read afterwards, a first buy-back that cost nothing could be reported with a
    // price.
    const uint32_t price = MemberOf<RevivalTraderModuleCmd>(cmd)->GetCoinsUsePrice();
    const bool free = MemberOf<RevivalTraderModuleCmd>(cmd)->CanFreeUse();
    const bool used = MemberOf<RevivalTraderModuleCmd>(cmd).ProcessUse();
    return std::string(used ? "bought back" : "too few coins") + (free ? " for free" : " for " + std::to_string(price)) +
           "; " + MailCount(cmd);
  };
  return {std::move(command), {}};
}

// Trades fiber with the resources trader and collects the rewards for online time (the revival
// trader's buy-back follows a death away from home, at the session's end).
std::vector<ScriptStep> TradersRoad() {
  // The talk comes first so that a trader can be there, then fiber is gathered, offered and spent.
  // The three use-up steps bring rope, shells and fiber down to zero, so goods and leftover
  // payment do not pile up from run to run.
  return {
      {"talk to the resources trader", [](const Commands&) { return TalkToResourcesTrader(); }},
      {"gather fiber to pay the trader", [](const Commands&) { return Gather("fiber", 16); }},
      {"offer fiber to the trader", [](const Commands& c) { return OfferFiberToTrader(c); }},
      {"buy from the resources trader", [](const Commands& c) { return BuyFromResourcesTrader(c); }},
      {"use up spare ropes", [](const Commands& c) { return UseUpBeyond(c, "rope", 0); }},
      {"use up spare shells", [](const Commands& c) { return UseUpBeyond(c, "shell", 0); }},
      {"use up spare fiber", [](const Commands& c) { return UseUpBeyond(c, "fiber", 0); }},
      {"store the online time", [](const Commands&) { return StoreOnlineTime(); }},
      {"collect the rewards for online time", [](const Commands& c) { return CollectOnlineRewards(c); }},
  };
}

}  // namespace cairn::headless_roads
