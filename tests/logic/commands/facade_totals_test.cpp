// The whole facade: the 109 members the game's facade is to have, in the order of their
// modules' type hashes, with the commands and direct calls of each. The members present are
// checked against the table (name, order, command count); the ones still to be built are named
// below, so the list of what is missing is plain to see.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/executors/local_command_executor.h"
#include "core/hash_helper.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "logic/commands/commands.h"
#include "tests/logic/commands/game_core.h"

namespace cairn::exectest {
namespace {

// Holds the facade's expected shape as a table and tests it from two sides. The first test checks
// the table against itself: its size, its sums, its two ends and the falling order of its name
// hashes. The second builds a core with the game's modules, puts a facade on it and compares the
// facade's members with the table by name and place, and their command counts with the kit's
// module infos. The three sets after the table hold the permitted differences, so a change to the
// facade has to be matched by a change here.
struct Member {
  std::string_view Module;  // the module's full type name
  // Compared with the number of command infos that the kit's hash maps list for the module.
  int Commands;
  // Enters only the sum in the first test; the second test does not compare it with the facade.
  int DirectCalls;
};

// Every member of the whole facade, first to last.
constexpr Member kMembers[] = {
    {"CommonModules.StatisticModule", 2, 2},
    {"CommonModules.ItemsTradeModule", 4, 3},
    {"CommonModules.ResourcesSpendModule", 0, 1},
    {"CommonModules.BannersModule", 0, 1},
    {"CommonModules.NoTemporaryStatsResolver", 0, 0},
    {"CommonModules.PlayerAttackModule", 4, 7},
    {"CommonModules.RevivalTraderModule", 3, 7},
    {"CommonModules.SpecialOfferTriggersModule", 1, 0},
    {"CommonModules.LocationResourcesModule", 0, 1},
    {"CommonModules.ItemsInitModule", 0, 0},
    {"CommonModules.CollectableItemsModule", 0, 1},
    {"CommonModules.QuestModule", 7, 24},
    {"CommonModules.TutorialQuestModule", 0, 1},
    {"CommonModules.PlayerDamageReceiveModule", 2, 0},
    {"CommonModules.ItemsUsingModule", 3, 2},
    {"CommonModules.MoneyModule", 2, 1},
    {"CommonModules.RecipesModule", 1, 16},
    {"CommonModules.NotControlledDropProvider", 0, 0},
    {"CommonModules.MotorcycleModule", 26, 9},
    {"CommonModules.LocationObjectsModule", 14, 30},
    {"CommonModules.WeeklyQuestsModule", 1, 3},
    {"CommonModules.PlayerHealthModule", 0, 2},
    {"CommonModules.PlayerStatModule", 0, 3},
    {"CommonModules.IslandObjectsInteractionResolverModule", 2, 0},
    {"CommonModules.StoragesSortingModule", 1, 0},
    {"CommonModules.GlobalMapRegionModule", 2, 1},
    {"CommonModules.StatBonusModule", 0, 1},
    {"CommonModules.ResourcesTraderModule", 7, 11},
    {"CommonModules.DropModule", 1, 2},
    {"CommonModules.ShopRotationModule", 1, 1},
    {"CommonModules.ExpBoostModule", 6, 6},
    {"CommonModules.UniqueTradeModule", 0, 1},
    {"CommonModules.IslandMapsModule", 0, 1},
    {"CommonModules.TickModulesAggregator", 1, 1},
    {"CommonModules.PlayerStaminaModule", 0, 1},
    {"CommonModules.DefaultStatsModule", 0, 1},
    {"SharedLogic.CommandsHistoryModule", 0, 1},
    {"CommonModules.PremiumRewardsModule.PremiumRewardsModule", 0, 0},
    {"CommonModules.BuildingModule", 11, 40},
    {"CommonModules.MissingItemsCheckModule", 1, 2},
    {"CommonModules.WipeCheckModule", 0, 0},
    {"CommonModules.ExternalOfferModule", 4, 3},
    {"CommonModules.DailyQuestsModule", 7, 22},
    {"CommonModules.StoragesNamesModule", 1, 3},
    {"CommonModules.RewardForOnlineModule", 2, 7},
    {"CommonModules.MailStorageModule", 7, 10},
    {"CommonModules.StatsTickModule", 1, 1},
    {"CommonModules.DailyRewardsModule", 1, 12},
    {"CommonModules.TemporaryStatsResolver", 1, 0},
    {"CommonModules.AfterAttackProcessModule", 0, 0},
    {"CommonModules.PlayerInventoryModule", 1, 14},
    {"CommonModules.DamagePostProcessorModule", 0, 0},
    {"CommonModules.DecorAbilitiesModuleBuffHandler", 0, 0},
    {"CommonModules.TimeOfDayModule", 0, 2},
    {"CommonModules.LootBoxModuleSystem", 2, 0},
    {"CommonModules.SystemNewsModule", 2, 4},
    {"CommonModules.PetsAbilitiesModifiersModule", 0, 0},
    {"CommonModules.LoaderTipsModule", 1, 0},
    {"CommonModules.BuffsModule", 3, 9},
    {"CommonModules.StoragesModule", 15, 12},
    {"CommonModules.RateUsModule", 5, 9},
    {"CommonModules.DropModuleHelper", 0, 0},
    {"CommonModules.HistoryDataProviderModule", 0, 1},
    {"CommonModules.TriggerCheckModule", 0, 0},
    {"CommonModules.ControlledDropProvider", 0, 0},
    {"CommonModules.InHandCraftModule", 1, 2},
    {"CommonModules.ItemsAbilitiesHandler", 0, 0},
    {"CommonModules.LevelUpModule", 1, 2},
    {"CommonModules.PetsModule", 12, 14},
    {"CommonModules.PermanentBuffsContainer", 0, 0},
    {"CommonModules.ItemsCooldownModule", 1, 1},
    {"CommonModules.AttackPreProcessModule", 0, 0},
    {"CommonModules.QuestTraderModule", 4, 10},
    {"CommonModules.RecipeCategoriesModule", 1, 8},
    {"CommonModules.HungerAndThirstModule", 0, 5},
    {"CommonModules.LocationsGeneratorModule", 10, 40},
    {"CommonModules.PeriodBuffContainer", 0, 0},
    {"CommonModules.SpawnTriggerModule", 4, 7},
    {"CommonModules.RewardCollectModule", 0, 1},
    {"CommonModules.FakeInteractionModule", 1, 0},
    {"CommonModules.EnergyModule", 5, 14},
    {"CommonModules.AchievementModule", 2, 1},
    {"CommonModules.AddMobModule", 1, 0},
    {"CommonModules.ShopModule", 6, 14},
    {"CommonModules.AdsNpcModule", 2, 2},
    {"CommonModules.FirstPurchaseRewardModule", 2, 3},
    {"CommonModules.DeathTradeInvitationModule", 2, 3},
    {"CommonModules.PhrasesModule", 1, 2},
    {"CommonModules.SessionStartSystemModule", 1, 0},
    {"CommonModules.ItemsAbilitiesModule", 0, 1},
    {"CommonModules.PremiumModule", 2, 4},
    {"CommonModules.WorkBenchesModule", 9, 7},
    {"CommonModules.DiaryModule", 3, 17},
    {"CommonModules.Modules.FalseRandomModule", 0, 1},
    {"CommonModules.ExperienceModule", 1, 7},
    {"CommonModules.GlobalMapTravelModule", 3, 18},
    {"CommonModules.CustomizationModule", 5, 12},
    {"CommonModules.QuestItemsModule", 0, 1},
    {"CommonModules.EquipmentModule", 16, 33},
    {"CommonModules.DialogueModule", 0, 1},
    {"CommonModules.DamagePreProcessorModule", 0, 0},
    {"CommonModules.BrokenFactoriesModule", 0, 6},
    {"CommonModules.AttackPostProcessModule", 0, 0},
    {"CommonModules.DecorAbilitiesModule", 0, 1},
    {"SharedLogic.Core.Modules.DefinitionsChangesHandlerModule", 0, 0},
    {"CommonModules.PlayerPermanentBuffsStatsTrackerModule", 0, 0},
    {"CommonModules.SpecialOfferModule", 7, 22},
    {"CommonModules.DeathModule", 2, 4},
    {"CommonModules.MotorBikeTradeFixerModule", 0, 0},
};

// Members of the table that the facade does not have yet. Each leaves this list when its module
// is built; the list is empty when the facade is whole.
const std::set<std::string_view> kNotBuiltYet = {};

// Commands of members that are built in part, and how many of them are still to come.
const std::map<std::string_view, int> kCommandsNotBuiltYet = {};

// Direct calls of the table that are not made on purpose: the storage names' session start
// changed saved state outside any command, so it runs as a session-start handler instead.
const std::set<std::string_view> kDirectCallsLeftOut = {"StoragesNamesModuleCmd.HandleSessionStart"};

// A new row must be put at the place its hash gives it, and the size and sums below must be raised
// with it. The expected totals are written out as numbers, so an accidental edit to a row shows up
// even if the order still holds.
TEST(FacadeTotals, TheTableHoldsTheWholeFacadeInTypeHashOrder) {
  int commands = 0;
  int directCalls = 0;
  int empty = 0;
  for (const Member& m : kMembers) {
    commands += m.Commands;
    directCalls += m.DirectCalls;
    // The condition counts as 1 or 0: NoTemporaryStatsResolver with 0 and 0 adds one, while
    // ResourcesSpendModule with 0 and 1 adds nothing.
    empty += m.Commands == 0 && m.DirectCalls == 0;
  }
  EXPECT_EQ(std::size(kMembers), 109u);
  EXPECT_EQ(commands, 261);
  EXPECT_EQ(directCalls, 557);
  // The call left out is still counted in its module's row, so it is taken off here: 557 - 1 =
  // 556. Another entry in that set lowers this number and leaves the sum above as it is.
  EXPECT_EQ(directCalls - static_cast<int>(kDirectCallsLeftOut.size()), 556) << "the direct calls built";
  EXPECT_EQ(empty, 21) << "members that wrap no method";
  EXPECT_EQ(kMembers[0].Module, "CommonModules.StatisticModule");
  EXPECT_EQ(kMembers[std::size(kMembers) - 1].Module, "CommonModules.MotorBikeTradeFixerModule");
  // Starts at 1 because each row is compared with the one before it. The hashes must fall strictly
  // from row to row, so a module listed twice in succession fails as surely as one in the wrong
  // place. The hash is taken from the name, so correcting a name can also mean moving its row.
  for (size_t i = 1; i < std::size(kMembers); ++i) {
    EXPECT_GT(HashHelper::ComputeTypeHash(kMembers[i - 1].Module), HashHelper::ComputeTypeHash(kMembers[i].Module))
        << kMembers[i].Module << " stands after " << kMembers[i - 1].Module;
  }
}

// Nothing is executed here: the executor is there because a facade needs one. The kit stands
// first, since the core is made from it and the executor uses its timer; locals are destroyed in
// reverse order, so the facade goes before the things it was built on.
TEST(FacadeTotals, ThePresentMembersAreTheTablesInItsOrderWithItsCommands) {
  testsupport::CoreKit kit(GameCodeLibrary());
  auto core = GameCore(kit);
  LocalCommandExecutor exec(*core, *kit.Timer, std::nullopt);
  Commands facade(*core, exec);

  std::vector<std::string_view> expected;
  // Keeps the table's order and skips the names declared as not built; with that set empty, the
  // expectation is the full table of 109 names.
  for (const Member& m : kMembers) {
    if (!kNotBuiltYet.contains(m.Module)) expected.push_back(m.Module);
  }
  std::vector<std::string_view> present;
  for (const auto& member : facade.Members()) present.push_back(member.ModuleName);
  // Comparing vectors checks order, number and repeats in one step, so two members that changed
  // places fail although both are present.
  EXPECT_EQ(present, expected) << "the members built, in the table's order";

  std::vector<std::string_view> stillMissing;
  // The second walk sorts each row into built or missing and checks the command count of the built
  // ones, so that a failure names the module concerned.
  for (const Member& m : kMembers) {
    const bool built = std::find(present.begin(), present.end(), m.Module) != present.end();
    if (!built) stillMissing.push_back(m.Module);
    // Catches an entry left on the list after its member was built. The vector comparison above
    // fails in that case too, as expected lacks the name, but this message says what to change.
    if (built && kNotBuiltYet.contains(m.Module)) ADD_FAILURE() << m.Module << " is built: take it off kNotBuiltYet";
    // A missing member has no commands to count; it is already noted in stillMissing and is judged
    // after the loop.
    if (!built) continue;
    // The infos are searched by full type name, the same key the table uses, so their own order
    // has no influence.
    const auto module = std::find_if(kit.HashMaps->ModulesInfo.begin(), kit.HashMaps->ModulesInfo.end(),
                                     [&](const SharedModuleTypeInfo& info) { return info.ModuleType.FullName == m.Module; });
    // Has to be an ASSERT, because the lines below read through the iterator and the end iterator
    // must not be dereferenced. It leaves the test at once, so later rows and the final comparison
    // are then not reached.
    ASSERT_NE(module, kit.HashMaps->ModulesInfo.end()) << m.Module;
    const auto partly = kCommandsNotBuiltYet.find(m.Module);
    // A partly built member is expected to have the table's count less what is still to come: a
    // row with 5 commands and an entry of 2 would expect 3. A module without an entry must match
    // its row in full, as StoragesModule does with 15. The size is cast so that signed numbers are
    // compared.
    EXPECT_EQ(static_cast<int>(module->ModuleCommandInfos.size()),
              m.Commands - (partly == kCommandsNotBuiltYet.end() ? 0 : partly->second))
        << m.Module;
  }
  // Compared as sets, since only membership matters here. It fails both ways: for a member that is
  // missing without being listed, and for one that is listed but present.
  EXPECT_EQ(std::set<std::string_view>(stillMissing.begin(), stillMissing.end()), kNotBuiltYet);
}

}  // namespace
}  // namespace cairn::exectest
