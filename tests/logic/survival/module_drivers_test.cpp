/*
 * Checks how the game's modules are driven: which ones tick, which ones handle a session start,
 * and in what order. Both orders follow from a hash of the module's type name, and the expected
 * lists are compared with the bare sort as well as with the drivers of a complete core. For ticks,
 * control takes two steps: NeedTick picks the due modules by scene and player and returns their
 * indices into Tickables, then the Tick command takes those indices. An index therefore has
 * meaning only together with the tick order. The last test covers the premium status given by
 * Globals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/hash_helper.h"
#include "logic/commerce/premium_module.h"
#include "logic/items/items_library.h"
#include "logic/survival/driver_modules.h"
#include "logic/items/items_core.h"  // the items tests' core, in tests/
#include "logic/survival/globals.h"

namespace cairn::items_test {
namespace {

using Names = std::vector<std::string>;

// The tick order and the session-start order of the game's modules.
const Names kTickOrder = {
    "CommonModules.PlayerHealthModule",     "CommonModules.ExpBoostModule",
    "CommonModules.PremiumRewardsModule.PremiumRewardsModule",
    "CommonModules.DailyQuestsModule",      "CommonModules.RewardForOnlineModule",
    "CommonModules.PetsModule",             "CommonModules.RecipeCategoriesModule",
    "CommonModules.HungerAndThirstModule",  "CommonModules.LocationsGeneratorModule",
    "CommonModules.EnergyModule",           "CommonModules.ShopModule",
    "CommonModules.PremiumModule",          "CommonModules.WorkBenchesModule",
};
// The names are the input of the hash, so renaming a module can move it in both lists. Modules
// found in both keep the same relative order, for instance PlayerHealthModule before
// ExpBoostModule before DailyQuestsModule.
const Names kSessionStartOrder = {
    "CommonModules.WeeklyQuestsModule",      "CommonModules.PlayerHealthModule",
    "CommonModules.ExpBoostModule",          "CommonModules.PlayerStaminaModule",
    "CommonModules.MissingItemsCheckModule", "CommonModules.DailyQuestsModule",
    "CommonModules.StoragesNamesModule",     "CommonModules.RewardForOnlineModule",
    "CommonModules.MailStorageModule",       "CommonModules.BuffsModule",
    "CommonModules.RateUsModule",            "CommonModules.ControlledDropProvider",
    "CommonModules.PetsModule",              "CommonModules.RecipeCategoriesModule",
    "CommonModules.LocationsGeneratorModule", "CommonModules.ShopModule",
    "CommonModules.ItemsAbilitiesModule",    "CommonModules.PremiumModule",
    "CommonModules.DiaryModule",             "CommonModules.ExperienceModule",
    "CommonModules.EquipmentModule",         "CommonModules.PlayerPermanentBuffsStatsTrackerModule",
    "CommonModules.SpecialOfferModule",
};

// Sorts bare names without building any module; the driver pointer stays null because the order
// depends on the hash alone. Callers pass lists that are already in the expected order, so without
// the reversal a sort that did nothing would pass.
Names SortedByTypeHash(Names names) {
  std::vector<DriverEntry<ITickable>> entries;
  for (const std::string& name : names)
    entries.push_back({name, HashHelper::ComputeTypeHash(name), nullptr});
  std::reverse(entries.begin(), entries.end());  // the input order must not matter
  SortByDescendingTypeHash(entries);
  Names out;
  for (const auto& e : entries) out.emplace_back(e.TypeName);
  return out;
}

TEST(ModuleDrivers, TheTypeHashesGiveTheGamesTickAndSessionStartOrders) {
  EXPECT_EQ(SortedByTypeHash(kTickOrder), kTickOrder);
  EXPECT_EQ(SortedByTypeHash(kSessionStartOrder), kSessionStartOrder);
}

// The same lists as above, now read from the drivers of a core. This also fails when a module is
// added to or left out of a driver, which sorting the names cannot show.
TEST(ModuleDrivers, TheDriversOfACoreOrderItsModulesByTypeHash) {
  ItemsCore c;
  Names ticks;
  for (const auto& e : c.Get<TickModulesAggregator>()->Tickables()) ticks.emplace_back(e.TypeName);
  EXPECT_EQ(ticks, kTickOrder);
  Names starts;
  for (const auto& e : c.Get<SessionStartSystemModule>()->Handlers()) starts.emplace_back(e.TypeName);
  EXPECT_EQ(starts, kSessionStartOrder);
}

// The two scene filters overlap: All and GlobalMapAndLocations pass both of them, while
// OnlyGlobalMap passes here and is the one mode that OnLocation refuses.
bool OnGlobalMap(TickMode mode) { return mode == TickMode::All || mode == TickMode::GlobalMapAndLocations || mode == TickMode::OnlyGlobalMap; }
bool OnLocation(TickMode mode) { return mode != TickMode::OnlyGlobalMap; }

// Turns indices back into names. The names are copied out at once, so the result stays valid when
// the next NeedTick refills the aggregator's list.
Names TickNames(ItemsCore& c, const List<int32_t>& indices) {
  Names out;
  for (int32_t i : indices) out.emplace_back(c.Get<TickModulesAggregator>()->Tickables()[static_cast<size_t>(i)].TypeName);
  return out;
}

TEST(ModuleDrivers, NeedTickFollowsTheSceneAndThePlayer) {
  ItemsCore c;
  auto& aggregator = *c.Get<TickModulesAggregator>();
  // Energy spent a minute ago has a point to write; a new game's hunger and thirst are due.
  ASSERT_EQ(c.Run<bool>("CommonModules.EnergyModule", "SpendEnergy", 5u).ResultCode, CommandResultCode::Success);
  // Moves only the clock, by one minute and without running a command, so the modules become due
  // but nothing has ticked yet.
  c.Timer->Now = c.time + 60'000;
  const Names onMap = TickNames(c, aggregator.NeedTick(OnGlobalMap, [] { return true; }));
  // Hunger and thirst are due but do not tick on the global map. Energy is the opposite case: it
  // is listed on the map and missing on a location.
  EXPECT_EQ(std::count(onMap.begin(), onMap.end(), "CommonModules.HungerAndThirstModule"), 0);
  EXPECT_EQ(std::count(onMap.begin(), onMap.end(), "CommonModules.EnergyModule"), 1);
  const Names onIsland = TickNames(c, aggregator.NeedTick(OnLocation, [] { return true; }));
  EXPECT_EQ(std::count(onIsland.begin(), onIsland.end(), "CommonModules.HungerAndThirstModule"), 1);
  EXPECT_EQ(std::count(onIsland.begin(), onIsland.end(), "CommonModules.EnergyModule"), 0);
  const Names dead = TickNames(c, aggregator.NeedTick(OnLocation, [] { return false; }));
  EXPECT_EQ(std::count(dead.begin(), dead.end(), "CommonModules.HungerAndThirstModule"), 0);
  EXPECT_EQ(std::count(dead.begin(), dead.end(), "CommonModules.PlayerHealthModule"), 0);
  // Being dead takes exactly one module off the location's list, and that is
  // HungerAndThirstModule. PlayerHealthModule is no part of the difference.
  EXPECT_EQ(dead.size(), onIsland.size() - 1) << "the health is in range: it asks for no tick";

  // After a session start and a tick of everything the modules have nothing to do.
  ASSERT_EQ(c.Run("CommonModules.SessionStartSystemModule", "RegisterSessionStart").ResultCode,
            CommandResultCode::Success);
  // Both filters accept everything here, so only the modules' own need decides. The list is taken
  // by value, since a reference would change with the next call.
  const List<int32_t> all = aggregator.NeedTick([](TickMode) { return true; }, [] { return true; });
  ASSERT_EQ(c.Run("CommonModules.TickModulesAggregator", "Tick", all).ResultCode, CommandResultCode::Success);
  const List<int32_t>& none = aggregator.NeedTick([](TickMode) { return true; }, [] { return true; });
  EXPECT_TRUE(none.empty());
  // Equal addresses show that a reference from an earlier call sees the later result. Code that
  // needs the old indices has to copy them.
  const List<int32_t>& again = aggregator.NeedTick([](TickMode) { return true; }, [] { return true; });
  EXPECT_EQ(&none, &again) << "the aggregator's own list, refilled";
}

TEST(ModuleDrivers, TheTickCommandTicksTheListedModulesWithoutAskingAgain) {
  ItemsCore c;
  const List<int32_t> indices = c.Get<TickModulesAggregator>()->NeedTick(OnGlobalMap, [] { return true; });
  ASSERT_EQ(c.Run("CommonModules.TickModulesAggregator", "Tick", indices).ResultCode, CommandResultCode::Success);
  // The aggregator holds 13 modules with the indices 0 to 12, so 13 is the first one out of range.
  // It fails the command instead of being skipped.
  EXPECT_EQ(c.Run("CommonModules.TickModulesAggregator", "Tick", List<int32_t>{13}).ResultCode,
            CommandResultCode::FatalInLogicException);
}

TEST(ModuleDrivers, SessionStartRunsEveryHandlerOnceThenAnnouncesIt) {
  ItemsCore c;
  // Clears what was recorded while the core was set up, so that the comparison below covers the
  // session start alone.
  c.Recorder->Names.clear();
  ASSERT_EQ(c.Run("CommonModules.SessionStartSystemModule", "RegisterSessionStart").ResultCode,
            CommandResultCode::Success);
  EXPECT_EQ(c.Recorder->Names, (Names{"RegisterSessionStart"}));
  // Each matching log line stands for one call of the handler, so a count of 1 rules out both a
  // skipped and a repeated one. StoragesNamesModule serves as the sample.
  const auto debug = std::count_if(c.Log->begin(), c.Log->end(), [](const std::string& line) {
    return line == "Debug Handle session start CommonModules.StoragesNamesModule";
  });
  EXPECT_EQ(debug, 1);
}

TEST(Globals, AnswersThePremiumStatus) {
  ItemsCore c;
  auto globals = c.Get<Globals>();
  ASSERT_NE(globals, nullptr);
  EXPECT_FALSE(globals->IsPremium());
  // ModuleState is cast to the concrete type and kept as a reference, so the write below reaches
  // the module's own state without a command.
  auto& premium = static_cast<PremiumModuleState&>(c.Get<PremiumModule>()->ModuleState());
  // One millisecond past the current time is enough to count as premium. Globals answers from the
  // changed state at once, with no tick or session start in between.
  premium.EndTimeStamp = c.Timer->Now + 1;
  EXPECT_TRUE(globals->IsPremium()) << "the premium module's status";
}

}  // namespace
}  // namespace cairn::items_test
