// The session script's roads of survival, crafting, the home base, the broken factory and decor.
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
#include "logic/commands/members/broken_factories_module_cmd.h"
#include "logic/commands/members/buffs_module_cmd.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/decor_abilities_module_cmd.h"
#include "logic/commands/members/energy_module_cmd.h"
#include "logic/commands/members/hunger_and_thirst_module_cmd.h"
#include "logic/commands/members/in_hand_craft_module_cmd.h"
#include "logic/commands/members/items_trade_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/commands/members/session_start_system_module_cmd.h"
#include "logic/commands/members/temporary_stats_resolver_cmd.h"
#include "logic/commands/members/tick_modules_aggregator_cmd.h"
#include "logic/commands/members/work_benches_module_cmd.h"

namespace cairn::headless_roads {
namespace {

// --- the survival road: needs, energy, stamina and buffs through logic time ---------------------

// "energy 90/100, hunger 95, thirst 100, stamina 70/100; buffs: poison x1 (5), haste x1"
std::string SurvivalSummary(const Commands& c) {
  // The values are read when this runs, so a Send function has to call it after its own command
  // for the line to show that command's effect. It changes nothing, which lets any step append it
  // to its result.
  const EnergyModule& energy = MemberOf<EnergyModuleCmd>(c).Get();
  const HungerAndThirstModule& needs = MemberOf<HungerAndThirstModuleCmd>(c).Get();
  const PlayerStatModule& stats = MemberOf<PlayerStatModuleCmd>(c).Get();
  std::ostringstream text;
  text << "energy " << energy.GetCurrentEnergy() << "/" << energy.GetMaxEnergy() << ", hunger "
       << needs.GetStateData().Hunger << ", thirst " << needs.GetStateData().Thirst << ", stamina "
       << stats.GetStatValue(Stats::Stamina) << "/" << stats.GetStatValue(Stats::MaxStamina) << "; buffs:";
  const std::vector<ActiveBuff> active = MemberOf<BuffsModuleCmd>(c)->GetActiveBuffs().Read();
  if (active.empty()) text << " none";
  // The first buff follows "buffs:" after a space and later ones after a comma, so two entries
  // read "buffs: poison x1, haste x1".
  for (size_t i = 0; i < active.size(); ++i) text << (i == 0 ? " " : ", ") << active[i].Buff->Id << " x" << active[i].Count;
  return text.str();
}

// Plans the command without asking first whether the energy is there. A shortage comes back as
// false when the command is sent and ends up in the result line, so the step is not skipped.
StepPlan SpendEnergy(uint32_t amount) {
  PlannedCommand command;
  command.Text = CommandText("EnergyModule.SpendEnergy", {{"energy", std::to_string(amount)}});
  // Send runs after this function has returned, so the amount is captured by value. The same
  // number goes into Text above, and the two must stay equal for the script's line to describe the
  // call really made.
  command.Send = [amount](Commands& cmd) {
    const bool spent = MemberOf<EnergyModuleCmd>(cmd).SpendEnergy(amount);
    return std::string(spent ? "spent" : "too little energy") + "; " + SurvivalSummary(cmd);
  };
  // The second field stays empty when there is a command to send. A step with nothing to do
  // returns Skip with a reason instead.
  return {std::move(command), {}};
}

// Planning sees the commands as const and can only look, so the check for advert points belongs
// here. The change itself waits for Send, which gets a mutable Commands.
StepPlan EnergyByAdvert(const Commands& c) {
  if (!MemberOf<EnergyModuleCmd>(c)->HasAdRecoveryPoints()) return Skip("no advert point left");
  PlannedCommand command;
  command.Text = CommandText("EnergyModule.AddEnergyByAd", {});
  command.Send = [](Commands& cmd) {
    MemberOf<EnergyModuleCmd>(cmd).AddEnergyByAd();
    return std::to_string(MemberOf<EnergyModuleCmd>(cmd)->GetAdRecoveryPoints()) + " advert points left; " +
           SurvivalSummary(cmd);
  };
  return {std::move(command), {}};
}

// The tick the client's controller sends once a second, for the scene the player is in.
StepPlan TickIn(const Commands& c, bool onIsland) {
  // Two modes pass in both scenes, and onIsland picks which of the other two joins them. With
  // onIsland true, All, GlobalMapAndLocations and OnlyLocations pass and OnlyGlobalMap does not;
  // with false, the last two change places.
  const auto scene = [onIsland](TickMode mode) {
    return mode == TickMode::All || mode == TickMode::GlobalMapAndLocations ||
           mode == (onIsland ? TickMode::OnlyLocations : TickMode::OnlyGlobalMap);
  };
  // The numbers returned are indexes into Tickables(), which is how the loop below finds the
  // names. The second predicate accepts without condition, so the scene filter is the one this
  // step narrows by.
  const List<int32_t> due = MemberOf<TickModulesAggregatorCmd>(c).NeedTick(scene, [] { return true; });
  if (due.empty()) return Skip("nothing wants a tick");
  std::string names;
  for (int32_t i : due) {
    const std::string_view name = MemberOf<TickModulesAggregatorCmd>(c)->Tickables()[static_cast<size_t>(i)].TypeName;
    // Keeps what follows the last dot, so "a.b.Hunger" gives "Hunger". A name without a dot
    // survives whole: rfind returns npos, and adding 1 to it wraps round to 0.
    names += (names.empty() ? "" : ", ") + std::string(name.substr(name.rfind('.') + 1));
  }
  PlannedCommand command;
  command.Text = CommandText("TickModulesAggregator.Tick", {{"toTick", names}});
  // The list is copied into the function and not asked for again, so exactly the modules named in
  // Text are ticked, even if others have become due by the time of sending.
  command.Send = [due](Commands& cmd) {
    MemberOf<TickModulesAggregatorCmd>(cmd).Tick(due);
    return SurvivalSummary(cmd);
  };
  return {std::move(command), {}};
}

// The sign carries the direction: the survival road passes 10 to eat and -30 to tire. The summary
// afterwards shows the stat as it then stands, which need not differ by the full amount.
StepPlan ChangeStat(Stats stat, float amount) {
  PlannedCommand command;
  // A stat without a name prints as "?". The amount is shown as a whole number, -30 for -30.0f,
  // while the call below receives the float itself.
  command.Text = CommandText("TemporaryStatsResolver.ChangeTemporaryStat",
                             {{"stat", std::string(EnumName(stat).value_or("?"))}, {"amount", std::to_string(static_cast<int>(amount))}});
  command.Send = [stat, amount](Commands& cmd) {
    MemberOf<TemporaryStatsResolverCmd>(cmd).ChangeTemporaryStat(stat, amount);
    return SurvivalSummary(cmd);
  };
  return {std::move(command), {}};
}

// Text shows the readable id, and the hashed form the module takes is built from the same string
// inside Send. A false result is an ordinary outcome here, reported as "crowded out".
StepPlan AddBuff(std::string buff) {
  PlannedCommand command;
  command.Text = CommandText("BuffsModule.AddBuffForPlayer", {{"buff", Quoted(buff)}});
  command.Send = [buff](Commands& cmd) {
    const bool added = MemberOf<BuffsModuleCmd>(cmd).AddBuffForPlayer(WithIdItemHashName(buff));
    return std::string(added ? "added" : "crowded out") + "; " + SurvivalSummary(cmd);
  };
  return {std::move(command), {}};
}

// There is no check at planning whether the buff is active. By the time the road gets here the
// buff may have run out or been pushed aside, so its absence is reported as a result and not
// treated as an error.
StepPlan RemoveBuff(std::string buff) {
  PlannedCommand command;
  command.Text = CommandText("BuffsModule.RemoveBuffForPlayer", {{"buff", Quoted(buff)}});
  command.Send = [buff](Commands& cmd) {
    const bool removed = MemberOf<BuffsModuleCmd>(cmd).RemoveBuffForPlayer(WithIdItemHashName(buff));
    return std::string(removed ? "removed" : "was not active") + "; " + SurvivalSummary(cmd);
  };
  return {std::move(command), {}};
}

// Asks the module first, so a road run again before any buff is due skips the step and sends no
// empty tick.
StepPlan TickBuffs(const Commands& c) {
  if (!MemberOf<BuffsModuleCmd>(c)->NeedTick()) return Skip("no buff is due");
  PlannedCommand command;
  command.Text = CommandText("BuffsModule.Tick", {});
  command.Send = [](Commands& cmd) {
    MemberOf<BuffsModuleCmd>(cmd).Tick();
    return SurvivalSummary(cmd);
  };
  return {std::move(command), {}};
}

// --- the crafting road ---------------------------------------------------------------------------

// The benches the road found or set up, by factory: the id GetFabriqueId gave (-1: none yet).
struct RoadBenches {
  // The -1 must stay the same value GetFabriqueId returns for a missing bench, since FindBench
  // stores that answer here as it comes and SetUpBench and RepairBench compare against -1.
  int32_t Workbench = -1;
  int32_t Oven = -1;
  int32_t Forge = -1;
};

std::string BenchText(const Commands& c, int32_t bench) {
  // An id without a bench gives a null pointer and a plain message, so a step whose bench was
  // never found still gets a readable result, such as "no bench -1".
  const WorkBenchStateWrapper* info = MemberOf<WorkBenchesModuleCmd>(c)->GetInfo(bench);
  if (info == nullptr) return "no bench " + std::to_string(bench);
  const RecipeDef* recipe = info->RecipeDef();
  // A null recipe means that nothing is being crafted. The time left is in milliseconds and is
  // rounded up to seconds: 2000 shows as 2 and 2001 as 3, so a craft with 1 ms left still reads "1
  // s to go" and not 0.
  std::string text = recipe == nullptr ? std::string("idle")
                                       : "crafting " + recipe->Id + ", " + std::to_string((info->TimeToEnd() + 999) / 1000) + " s to go";
  int32_t ready = 0;
  // Adds up the counts of all result slots into one number, whatever the items are. Empty slots
  // add 0, so their Count is never relied on.
  for (const GameItemsStack& slot : info->Results().GetAllElements()) ready += slot.IsEmpty() ? 0 : slot.Count;
  return text + "; " + std::to_string(ready) + " ready";
}

// The pointer to member says which field of RoadBenches to fill, so one function serves the
// workbench, the oven and the forge. Later steps read that field while planning, so this step's
// Send has to run before they are planned.
StepPlan FindBench(std::string factory, int32_t RoadBenches::*found, std::shared_ptr<RoadBenches> benches) {
  PlannedCommand command;
  command.Text = CommandText("WorkBenchesModule.GetFabriqueId", {{"id", Quoted(factory)}});
  // The shared pointer is captured by value, which keeps the struct alive until Send has written
  // to it. A missing bench writes -1 over whatever was there, and that is what lets the set-up
  // step go ahead.
  command.Send = [factory, found, benches](Commands& cmd) {
    (*benches).*found = MemberOf<WorkBenchesModuleCmd>(cmd).GetFabriqueId(factory);
    return (*benches).*found == -1 ? std::string("none") : "bench " + std::to_string((*benches).*found);
  };
  return {std::move(command), {}};
}

// Relies on FindBench having filled the field. Without that step the field would still hold -1,
// and each run of the road would register one more bench.
StepPlan SetUpBench(std::string factory, int32_t RoadBenches::*found, std::shared_ptr<RoadBenches> benches) {
  if ((*benches).*found != -1) return Skip(factory + " stands already");
  PlannedCommand command;
  command.Text = CommandText("WorkBenchesModule.RegisterWorkBench", {{"workBenchName", Quoted(factory)}});
  command.Send = [factory, found, benches](Commands& cmd) {
    (*benches).*found = MemberOf<WorkBenchesModuleCmd>(cmd).RegisterWorkBench(factory);
    return "bench " + std::to_string((*benches).*found);
  };
  return {std::move(command), {}};
}

// The item view is used only while planning, and Send captures plain numbers, so nothing can
// dangle. The source slot is fixed here too, so the inventory must not change between planning and
// sending.
StepPlan PutOnBench(const Commands& c, std::string_view item, int32_t bench, int32_t slot) {
  const std::vector<int32_t> slots = SlotsOf(c, item);
  if (slots.empty()) return Skip("no " + std::string(item) + " in the inventory");
  // The first matching slot is enough: the step moves one stack, and further stacks of the item
  // stay in the inventory.
  const int32_t from = slots.front();
  PlannedCommand command;
  command.Text = CommandText("WorkBenchesModule.SwapFromStorage", {StorageArgument(Inventory), Number("stackStorage", from),
                                                                   Number("workBench", bench), Number("stackWorkBench", slot)});
  command.Send = [from, bench, slot](Commands& cmd) {
    MemberOf<WorkBenchesModuleCmd>(cmd).SwapFromStorage(Inventory, from, bench, slot);
    return BenchText(cmd, bench);
  };
  return {std::move(command), {}};
}

// Looks for a free inventory slot as the target, so the swap does not push another stack onto the
// bench. A negative index means the inventory is full, and the item then stays on the bench.
StepPlan TakeBenchSlotBack(const Commands& c, int32_t bench, int32_t slot) {
  const int32_t to = InventoryOf(c).GetFreeStackIndex();
  if (to < 0) return Skip("no free inventory slot");
  PlannedCommand command;
  command.Text = CommandText("WorkBenchesModule.SwapToStorage", {StorageArgument(Inventory), Number("stackStorage", to),
                                                                 Number("workBench", bench), Number("stackWorkBench", slot)});
  command.Send = [to, bench, slot](Commands& cmd) {
    MemberOf<WorkBenchesModuleCmd>(cmd).SwapToStorage(Inventory, to, bench, slot);
    return BenchText(cmd, bench);
  };
  return {std::move(command), {}};
}

// The id is passed by value when the step is planned, so the workbench must have been found or set
// up by then. Nothing is returned by the call, and the bench text shows whether the craft is done.
StepPlan SpeedUpWithCoins(int32_t bench) {
  PlannedCommand command;
  command.Text = CommandText("WorkBenchesModule.SpeedUpByCoins", {Number("factoryId", bench)});
  command.Send = [bench](Commands& cmd) {
    MemberOf<WorkBenchesModuleCmd>(cmd).SpeedUpByCoins(bench);
    return BenchText(cmd, bench);
  };
  return {std::move(command), {}};
}

// Takes from result slot 0 alone, in Text and in the call alike. False is reported as "nothing
// taken", so an unfinished craft does not stop the road.
StepPlan TakeBenchResult(int32_t bench) {
  PlannedCommand command;
  command.Text = CommandText("WorkBenchesModule.TakeCraftResult",
                             {Number("factoryId", bench), StorageArgument(Inventory), Number("craftResultIndex", 0)});
  command.Send = [bench](Commands& cmd) {
    return std::string(MemberOf<WorkBenchesModuleCmd>(cmd).TakeCraftResult(bench, Inventory, 0) ? "taken"
                                                                                                : "nothing taken");
  };
  return {std::move(command), {}};
}

// Nothing is checked while planning. A craft that cannot be made returns false, and the step
// reports "not crafted".
StepPlan CraftInHand(std::string recipe) {
  PlannedCommand command;
  command.Text = CommandText("InHandCraftModule.Craft", {{"recipeId", Quoted(recipe)}});
  command.Send = [recipe](Commands& cmd) {
    return std::string(MemberOf<InHandCraftModuleCmd>(cmd).Craft(recipe) ? "crafted" : "not crafted");
  };
  return {std::move(command), {}};
}

// The tick the client sends: every tickable that wants one now, as on an island.
StepPlan TickNow(const Commands& c) {
  // Both predicates accept everything, so tickables of every mode count, where TickIn leaves out
  // the mode of the other scene. Text lists the bare indexes, for example "[0, 3]".
  const List<int32_t> due =
      MemberOf<TickModulesAggregatorCmd>(c).NeedTick([](TickMode) { return true; }, [] { return true; });
  if (due.empty()) return Skip("nothing wants a tick");
  std::string list;
  for (size_t i = 0; i < due.size(); ++i) list += (i == 0 ? "" : ", ") + std::to_string(due[i]);
  PlannedCommand command;
  command.Text = CommandText("TickModulesAggregator.Tick", {{"toTick", "[" + list + "]"}});
  command.Send = [due](Commands& cmd) {
    MemberOf<TickModulesAggregatorCmd>(cmd).Tick(due);
    return std::string("ticked");
  };
  return {std::move(command), {}};
}

// One step of a broken bench's repair: hands in one stack the trade still wants, or completes
// the trade once it has everything.
StepPlan RepairBench(const Commands& c, int32_t bench, const std::string& what) {
  // The test for -1 comes first, so the module is not asked about a bench that does not exist. A
  // whole bench and a missing one give the same skip, which makes the step harmless to repeat
  // after a repair.
  if (bench == -1 || !MemberOf<BrokenFactoriesModuleCmd>(c)->IsFabriqueBroken(bench))
    return Skip("no broken " + what + " stands in this game");
  const int32_t trade = MemberOf<BrokenFactoriesModuleCmd>(c)->GetTradeIdByFabrique(bench);
  PlannedCommand command;
  // Completion is tested before any item is looked for, so once everything is handed in the next
  // call of this function plans the closing command. The caller needs one step for each stack plus
  // one to complete.
  if (MemberOf<ItemsTradeModuleCmd>(c)->IsCompleted(trade)) {
    command.Text = CommandText("ItemsTradeModule.CompleteTrade", {Number("tradeIndx", trade)});
    command.Send = [trade, bench](Commands& cmd) {
      MemberOf<ItemsTradeModuleCmd>(cmd).CompleteTrade(trade);
      // The outcome is read back from the broken factories module, not from the trade, so the line
      // tells whether closing the trade really changed the bench.
      return std::string(MemberOf<BrokenFactoriesModuleCmd>(cmd)->WasFabriqueBroken(bench) ? "repaired"
                                                                                           : "still broken");
    };
    return {std::move(command), {}};
  }
  // Entries come in the trade's own order, not in the order the road's step names suggest. An
  // entry already full is passed over: with Added 5 of Needed 5 the loop goes on to the next item.
  for (const auto& [item, need] : *MemberOf<ItemsTradeModuleCmd>(c)->GetInfo(trade)) {
    if (need.Added >= need.Needed) continue;
    // Searches by hash for the first stack of the wanted item and returns at once when it finds
    // one, so a plan carries a single hand-in. If no slot has the item, the outer loop tries the
    // next one the trade lacks.
    for (int32_t slot = 0; slot < InventoryOf(c).GetMaxCapacity(); ++slot) {
      const GameItemsStack& stack = InventoryOf(c).GetAt(slot);
      if (stack.IsEmpty() || stack.ItemHash != item) continue;
      command.Text = CommandText("ItemsTradeModule.AddItemsFromStorage",
                                 {Number("tradeId", trade), StorageArgument(Inventory), Number("stackIndex", slot)});
      command.Send = [trade, slot](Commands& cmd) {
        MemberOf<ItemsTradeModuleCmd>(cmd).AddItemsFromStorage(trade, Inventory, slot);
        return std::string("handed in");
      };
      return {std::move(command), {}};
    }
  }
  // Reached when the trade is not complete and no inventory slot holds an item it still lacks, for
  // example 3 of 5 stone handed in and no more stone at hand.
  return Skip("the inventory holds nothing the repair wants");
}

// The forge is looked for but never set up by the road, so the field stays -1 in a game without
// one and the repair skips. The look-up step has to come first.
StepPlan RepairForge(const Commands& c, const std::shared_ptr<RoadBenches>& benches) {
  return RepairBench(c, benches->Forge, "forge");
}

// --- the home base road ---------------------------------------------------------------------------

const std::string ShoreRegion = "location_home_shore_region";
const std::string RoadFloor = "building_tier2_base";
// This is the item the road uses up after taking the tile back, so it must name what RoadFloor
// turns into when upgraded. If the two drift apart, the tiles taken back pile up in the inventory.
const std::string RoadFloorUpgraded = "building_tier3_base";

// The cell of the grid the road builds on and then moves to: free in the default layout.
constexpr int32_t RoadCellX = 10;
constexpr int32_t RoadCellY = 2;

// Send stores the new container's id in placed, the one value that links this step with the move,
// upgrade and take-back steps. A negative id means the build was refused, and those steps then
// skip.
StepPlan BuildFloorTile(const Commands& c, std::shared_ptr<int32_t> placed) {
  if (!MemberOf<BuildingModuleCmd>(c)->IsSectorEmpty(HomeRegion, RoadCellX, RoadCellY, 1))
    return Skip("the cell is taken");
  PlannedCommand command;
  command.Text = CommandText("BuildingModule.SpendAndApplyOnFoundationBuild",
                             {{"region", Quoted(HomeRegion)}, {"config", Quoted(RoadFloor)}, Number("rotation", 0),
                              Number("x", RoadCellX), Number("y", RoadCellY)});
  command.Send = [placed](Commands& cmd) {
    *placed =
        MemberOf<BuildingModuleCmd>(cmd).SpendAndApplyOnFoundationBuild(HomeRegion, RoadFloor, 0, RoadCellX, RoadCellY);
    return *placed < 0 ? std::string("refused") : ContainerText(cmd, *placed);
  };
  return {std::move(command), {}};
}

// The target is one cell up in y, from (10, 2) to (10, 3). The check is given the tile's own id,
// so a cell already held by this very tile does not count as taken.
StepPlan MoveFloorTile(const Commands& c, std::shared_ptr<int32_t> placed) {
  if (*placed < 0) return Skip("no floor tile was built");
  if (!MemberOf<BuildingModuleCmd>(c)->IsRegionCellEmptyOrContainsBuild(HomeRegion, RoadCellX, RoadCellY + 1, *placed))
    return Skip("the next cell is taken");
  PlannedCommand command;
  command.Text = CommandText("BuildingModule.MoveToFoundationAnchor",
                             {{"region", Quoted(HomeRegion)}, Number("x", RoadCellX), Number("y", RoadCellY + 1),
                              Number("container", *placed)});
  command.Send = [placed](Commands& cmd) {
    const bool moved =
        MemberOf<BuildingModuleCmd>(cmd).MoveToFoundationAnchor(HomeRegion, RoadCellX, RoadCellY + 1, *placed);
    return std::string(moved ? "moved; " : "not moved; ") + ContainerText(cmd, *placed);
  };
  return {std::move(command), {}};
}

// Paying and upgrading are two separate commands. This one goes out only in the CanUpgrade state,
// and UpgradeFloorTile then depends on the payment it leaves behind.
StepPlan PayForUpgrade(const Commands& c, std::shared_ptr<int32_t> placed) {
  if (*placed < 0) return Skip("no floor tile was built");
  if (MemberOf<BuildingModuleCmd>(c)->GetUpgradeState(*placed) != BuildObjectUpgradeState::CanUpgrade)
    return Skip("the floor tile cannot be upgraded now");
  PlannedCommand command;
  command.Text = CommandText("BuildingModule.SpendForUpgrade", {Number("container", *placed)});
  command.Send = [placed](Commands& cmd) {
    return std::string(MemberOf<BuildingModuleCmd>(cmd).SpendForUpgrade(*placed) ? "paid" : "not paid");
  };
  return {std::move(command), {}};
}

StepPlan UpgradeFloorTile(const Commands& c, std::shared_ptr<int32_t> placed) {
  if (*placed < 0) return Skip("no floor tile was built");
  // Asks the module whether the payment is there, not whether the earlier step ran. A payment that
  // was refused or skipped therefore stops the upgrade here.
  if (!MemberOf<BuildingModuleCmd>(c)->IsUpgradePaid(*placed)) return Skip("the floor tile's upgrade was not paid for");
  PlannedCommand command;
  command.Text = CommandText("BuildingModule.Upgrade", {Number("container", *placed)});
  command.Send = [placed](Commands& cmd) {
    MemberOf<BuildingModuleCmd>(cmd).Upgrade(*placed);
    return ContainerText(cmd, *placed);
  };
  return {std::move(command), {}};
}

// Takes a placed piece back into the inventory; after says what the result line adds.
StepPlan TakeBack(const Commands& c, std::shared_ptr<int32_t> placed, const std::string& what,
                  std::string (*after)(const Commands&)) {
  if (*placed < 0) return Skip("no " + what + " was placed");
  // Both answers are needed, since the piece has to leave the grid and also fit into the
  // inventory. If either is no, it stays where it stands.
  if (!MemberOf<BuildingModuleCmd>(c)->CanRemove(*placed) ||
      !MemberOf<BuildingModuleCmd>(c)->CanPlaceToInventory(*placed))
    return Skip("the " + what + " cannot be taken back");
  PlannedCommand command;
  command.Text = CommandText("BuildingModule.RemoveBuild",
                             {{"region", Quoted(HomeRegion)}, Number("container", *placed), {"needReward", "true"}});
  // The function pointer is plain and may be null, in which case the result line ends with the
  // container text. The id in placed is kept after the removal, so ContainerText can report that
  // container as gone.
  command.Send = [placed, after](Commands& cmd) {
    MemberOf<BuildingModuleCmd>(cmd).RemoveBuild(HomeRegion, *placed, true);
    return ContainerText(cmd, *placed) + (after == nullptr ? std::string() : "; " + after(cmd));
  };
  return {std::move(command), {}};
}

// Makes the same check as OpenShoreRegion, so no stone is gathered for a region that is already
// open and later runs do not collect stone they will not spend.
StepPlan GatherForShore(const Commands& c) {
  if (MemberOf<BuildingModuleCmd>(c)->IsRegionOpened(ShoreRegion)) return Skip("the shore region is open already");
  return Gather("stone", 2);
}

StepPlan OpenShoreRegion(const Commands& c) {
  if (MemberOf<BuildingModuleCmd>(c)->IsRegionOpened(ShoreRegion)) return Skip("the shore region is open already");
  if (!MemberOf<BuildingModuleCmd>(c)->CanOpen(ShoreRegion)) return Skip("the shore region's conditions are not met");
  PlannedCommand command;
  command.Text = CommandText("BuildingModule.OpenRegion", {{"region", Quoted(ShoreRegion)}});
  command.Send = [](Commands& cmd) {
    MemberOf<BuildingModuleCmd>(cmd).OpenRegion(ShoreRegion);
    // The region's state is read back after the command, so the line reports what the module now
    // holds.
    return std::string(MemberOf<BuildingModuleCmd>(cmd)->IsRegionOpened(ShoreRegion) ? "opened" : "still closed");
  };
  return {std::move(command), {}};
}

// --- the broken factory road ------------------------------------------------------------------

const std::string RoadBrokenFactory(BuildModuleStateController::_furnitureWellId);

// A read through the const module, with no command sent, unlike FindBench. Steps can ask again
// each time they are planned, so this road needs no shared id between them.
int32_t BrokenFactoryBench(const Commands& c) {
  return MemberOf<BuildingModuleCmd>(c)->GetFabriqueId(RoadBrokenFactory);
}

StepPlan GatherForRepair(const Commands& c, std::string item, int32_t count) {
  const int32_t bench = BrokenFactoryBench(c);
  // The same guard as in RepairBench, so items are gathered only while there is something to
  // repair. A missing well also lands in this skip.
  if (bench == -1 || !MemberOf<BrokenFactoriesModuleCmd>(c)->IsFabriqueBroken(bench)) return Skip("the well is whole");
  return Gather(std::move(item), count);
}

// --- the decor road ----------------------------------------------------------------------------

const std::string RoadDecor = "decor_lantern";
constexpr int32_t DecorCellX = 11;
// The lantern's cell (11, 2) lies beside the floor tile's cells (10, 2) and (10, 3), so a tile
// left standing by the other road does not take its place.
constexpr int32_t DecorCellY = 2;

// The signature matches the after parameter of TakeBack, which calls this once the lantern has
// been removed. With no abilities left it prints "abilities: none".
std::string AbilitiesText(const Commands& c) {
  std::string text;
  for (const DecorAbilitiesDef* ability : MemberOf<DecorAbilitiesModuleCmd>(c)->GetAllAbilities())
    text += (text.empty() ? "" : ", ") + ability->Id;
  return "abilities: " + (text.empty() ? std::string("none") : text);
}

StepPlan PlaceDecor(const Commands& c, std::shared_ptr<int32_t> placed) {
  if (!MemberOf<BuildingModuleCmd>(c)->IsSectorEmpty(HomeRegion, DecorCellX, DecorCellY, 1))
    return Skip("the cell is taken");
  PlannedCommand command;
  command.Text = CommandText("BuildingModule.SpendAndApplyOnFoundationBuild",
                             {{"region", Quoted(HomeRegion)}, {"config", Quoted(RoadDecor)}, Number("rotation", 0),
                              Number("x", DecorCellX), Number("y", DecorCellY)});
  command.Send = [placed](Commands& cmd) {
    *placed = MemberOf<BuildingModuleCmd>(cmd).SpendAndApplyOnFoundationBuild(HomeRegion, RoadDecor, 0, DecorCellX,
                                                                              DecorCellY);
    // The abilities are listed even when the build was refused, so this line can be compared with
    // the one after the lantern is taken back.
    return (*placed < 0 ? std::string("refused") : ContainerText(cmd, *placed)) + "; " + AbilitiesText(cmd);
  };
  return {std::move(command), {}};
}

}  // namespace

StepPlan StartSession() {
  PlannedCommand command;
  command.Text = CommandText("SessionStartSystemModule.RegisterSessionStart", {});
  command.Send = [](Commands& cmd) {
    MemberOf<SessionStartSystemModuleCmd>(cmd).RegisterSessionStart();
    return SurvivalSummary(cmd);
  };
  return {std::move(command), {}};
}

// A run on the global map and its energy, a walk on an island with its needs, eating, drinking and
// tiring, and buffs that come, tick, crowd each other out and go. Every step reads logic time, so
// each run continues where the last left off.
std::vector<ScriptStep> SurvivalRoad() {
  // The steps are functions, not finished plans: each looks at the commands when it is called, so
  // a tick step sees what the steps sent before it have changed.
  return {
      {"run on the global map", [](const Commands&) { return SpendEnergy(30); }},
      {"tick on the global map", [](const Commands& c) { return TickIn(c, false); }},
      {"watch an advert for energy", [](const Commands& c) { return EnergyByAdvert(c); }},
      {"tick on an island", [](const Commands& c) { return TickIn(c, true); }},
      {"eat", [](const Commands&) { return ChangeStat(Stats::Hunger, 10); }},
      {"drink", [](const Commands&) { return ChangeStat(Stats::Thirst, 15); }},
      {"tire while chopping", [](const Commands&) { return ChangeStat(Stats::Stamina, -30); }},
      {"rest at home", [](const Commands&) { return ChangeStat(Stats::Stamina, 25); }},
      {"get poisoned", [](const Commands&) { return AddBuff("poison"); }},
      {"take haste", [](const Commands&) { return AddBuff("haste"); }},
      {"feel the morning vigour", [](const Commands&) { return AddBuff("morning_vigour"); }},
      {"let the buffs tick", [](const Commands& c) { return TickBuffs(c); }},
      {"start regenerating", [](const Commands&) { return AddBuff("regeneration"); }},
      {"shake off haste", [](const Commands&) { return RemoveBuff("haste"); }},
  };
}

// Crafts a rope in hand, a plank on a workbench (sped up with coins, free for a short craft) and
// a brick in an oven that burns coal, finished by a tick; takes the results and the unburnt
// coal out and uses them up again, so that many runs never fill the inventory; and repairs a
// broken forge when the game has one.
std::vector<ScriptStep> CraftingRoad() {
  // One struct for each call of this function, shared by the steps that capture the pointer and
  // alive as long as any of them. They read an id from it when planned; reading it here would give
  // -1 for all of them.
  auto benches = std::make_shared<RoadBenches>();
  return {
      {"gather fiber for a rope", [](const Commands&) { return Gather("fiber", 3); }},
      {"craft a rope in hand", [](const Commands&) { return CraftInHand("rope_craft"); }},
      {"use up spare ropes", [](const Commands& c) { return UseUpBeyond(c, "rope", 0); }},
      {"look for the workbench", [benches](const Commands&) { return FindBench("workbench_1", &RoadBenches::Workbench, benches); }},
      {"set up a workbench", [benches](const Commands&) { return SetUpBench("workbench_1", &RoadBenches::Workbench, benches); }},
      {"gather logs", [](const Commands&) { return Gather("log", 5); }},
      {"put the logs on the workbench", [benches](const Commands& c) { return PutOnBench(c, "log", benches->Workbench, 0); }},
      {"speed the plank up with coins", [benches](const Commands&) { return SpeedUpWithCoins(benches->Workbench); }},
      {"take the plank", [benches](const Commands&) { return TakeBenchResult(benches->Workbench); }},
      {"use up spare planks", [](const Commands& c) { return UseUpBeyond(c, "plank", 0); }},
      {"look for the oven", [benches](const Commands&) { return FindBench("oven_1", &RoadBenches::Oven, benches); }},
      {"set up an oven", [benches](const Commands&) { return SetUpBench("oven_1", &RoadBenches::Oven, benches); }},
      {"gather coal", [](const Commands&) { return Gather("coal", 2); }},
      {"put the coal in the oven", [benches](const Commands& c) { return PutOnBench(c, "coal", benches->Oven, 2); }},
      {"gather clay", [](const Commands&) { return Gather("clay", 2); }},
      {"put the clay in the oven", [benches](const Commands& c) { return PutOnBench(c, "clay", benches->Oven, 0); }},
      {"tick", [](const Commands& c) { return TickNow(c); }},
      {"take the brick", [benches](const Commands&) { return TakeBenchResult(benches->Oven); }},
      {"use up spare bricks", [](const Commands& c) { return UseUpBeyond(c, "brick", 0); }},
      {"take the unburnt coal out", [benches](const Commands& c) { return TakeBenchSlotBack(c, benches->Oven, 2); }},
      {"use up spare coal", [](const Commands& c) { return UseUpBeyond(c, "coal", 0); }},
      {"look for a broken forge", [benches](const Commands&) { return FindBench("broken_forge", &RoadBenches::Forge, benches); }},
      {"repair the broken forge", [benches](const Commands& c) { return RepairForge(c, benches); }},
  };
}

// The functions above already use this name, so it needs an extern declaration before them. They
// read it only when called, not while the file's constants are being set up, so its place down
// here does no harm.
const std::string HomeRegion(BuildModuleStateController::StartRegionId);

std::string ContainerText(const Commands& c, int32_t id) {
  // The existence check must come before GetBuildContainer, because callers also pass ids of
  // containers they have just removed. Such an id gives a line like "container 7 gone".
  if (!MemberOf<BuildingModuleCmd>(c)->IsBuildContainerExists(id)) return "container " + std::to_string(id) + " gone";
  const MultitypeBuildContainer& built = MemberOf<BuildingModuleCmd>(c)->GetBuildContainer(id);
  std::string text = "container " + std::to_string(id) + ": " + built.ItemConfigID;
  // The position is optional, and without one the text stops after the config id. With one it
  // reads, for example, "container 7: building_tier2_base at (10, 2)".
  if (built.SectorVector2) {
    const Vector2Int& cell = built.SectorVector2->MainAnchor;
    text += " at (" + std::to_string(cell.X) + ", " + std::to_string(cell.Y) + ")";
  }
  return text;
}

// Builds a floor tile on a free cell of the home grid (paid with wood), moves it one cell,
// pays for its upgrade in stone and upgrades it, takes it back into the inventory and uses the
// item up again; then opens the shore region once, paying its stone.
std::vector<ScriptStep> HomeBaseRoad() {
  // Starts at -1, so if the build step is skipped or refused, the move, payment, upgrade and
  // take-back steps all skip too, and none of them touches a container the road did not build.
  auto placed = std::make_shared<int32_t>(-1);
  // The order of the stone steps matters: spare stone is used up down to StoneStock before the 2
  // for the shore region are gathered. The other way round, the stone meant for the region could
  // be used up first.
  return {
      {"gather wood for a floor tile", [](const Commands&) { return Gather("wood", 4); }},
      {"build a floor tile", [placed](const Commands& c) { return BuildFloorTile(c, placed); }},
      {"move the floor tile", [placed](const Commands& c) { return MoveFloorTile(c, placed); }},
      {"gather stone for the upgrade", [](const Commands&) { return Gather("stone", 3); }},
      {"pay for the floor tile's upgrade", [placed](const Commands& c) { return PayForUpgrade(c, placed); }},
      {"upgrade the floor tile", [placed](const Commands& c) { return UpgradeFloorTile(c, placed); }},
      {"take the floor tile back", [placed](const Commands& c) { return TakeBack(c, placed, "floor tile", nullptr); }},
      {"use up spare floor tiles", [](const Commands& c) { return UseUpBeyond(c, RoadFloorUpgraded, 0); }},
      {"use up spare stone", [](const Commands& c) { return UseUpBeyond(c, "stone", StoneStock); }},
      {"gather stone for the shore region", [](const Commands& c) { return GatherForShore(c); }},
      {"open the shore region", [](const Commands& c) { return OpenShoreRegion(c); }},
  };
}

// Repairs the broken well the default layout places on the home grid: gathers what its repair
// trade wants, hands it in stack by stack and completes the trade. A repaired well is left as
// it is, so later runs skip the road.
std::vector<ScriptStep> BrokenFactoryRoad() {
  // All three steps below share this function, and the trade's state decides what each does. With
  // 5 stone and 2 rope in one stack each, the first two calls hand them in and the third completes
  // the trade. If more stacks are needed, the third hands in another and completion waits for a
  // later run.
  const auto repair = [](const Commands& c) { return RepairBench(c, BrokenFactoryBench(c), "well"); };
  return {
      {"gather stone for the well", [](const Commands& c) { return GatherForRepair(c, "stone", 5); }},
      {"gather rope for the well", [](const Commands& c) { return GatherForRepair(c, "rope", 2); }},
      {"hand stone in for the well", repair},
      {"hand rope in for the well", repair},
      {"repair the well", repair},
  };
}

// Places a lantern on a free cell of the home grid, which gives its abilities while it stands,
// takes it back (the abilities go with it) and uses the item up again.
std::vector<ScriptStep> DecorRoad() {
  // Holds the lantern's container id for the take-back step, with -1 until the lantern stands.
  // Each call of this function starts with a fresh value, so no id carries over from an earlier
  // road.
  auto placed = std::make_shared<int32_t>(-1);
  return {
      {"gather a lantern", [](const Commands&) { return Gather(RoadDecor, 1); }},
      {"place the lantern", [placed](const Commands& c) { return PlaceDecor(c, placed); }},
      {"take the lantern back", [placed](const Commands& c) { return TakeBack(c, placed, "decor", AbilitiesText); }},
      {"use up spare lanterns", [](const Commands& c) { return UseUpBeyond(c, RoadDecor, 0); }},
  };
}

}  // namespace cairn::headless_roads
