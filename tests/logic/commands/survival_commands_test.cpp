// The facade members of the survival and buff modules on the double executor: energy, needs,
// stamina, stat ticks and buffs change through commands on both cores, which agree after each
// one; the bots' calls and the reads go to the facade's core only and record no command.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/executors/double_logic_command_executor.h"
#include "core/logic/modules_changes_tracker.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/buffs_module_cmd.h"
#include "logic/commands/members/energy_module_cmd.h"
#include "logic/commands/members/hunger_and_thirst_module_cmd.h"
#include "logic/commands/members/player_stamina_module_cmd.h"
#include "logic/commands/members/stats_tick_module_cmd.h"
#include "logic/commands/members/temporary_stats_resolver_cmd.h"
#include "logic/commands/members/tick_modules_aggregator_cmd.h"
#include "logic/survival/survival_core.h"  // in tests/
#include "tests/logic/commands/owned_facade.h"

namespace cairn::survival_test {
namespace {

// Runs the survival and buff commands on two cores and records each reported failure as text. The
// commands go through the facade to the executor, which applies them to both cores, while s holds
// the core that the facade reads. The tests change the state through commands, move the timer by
// hand and call CoresAgree between the steps. A direct call on a module of s skips the executor
// and so reaches one core only.
struct DoubleSurvivalGame {
  // The comma expression sets the failure callback before the facade is built, so a failure during
  // that building is recorded too.
  DoubleSurvivalGame()
      : exec(*s.c.Core, *s.c.Timer, std::nullopt, {.CompareSerializedStates = true, .Log = nullptr}),
        commandsOwner((KeepFailures(), *s.c.Core), exec),
        commands(*commandsOwner) {}

  // Both the modules' hashes and the full serialized states have to match.
  bool CoresAgree() const {
    return exec.FirstCore().Get<IModulesChangesTracker>()->ModulesHash() ==
               exec.SecondCore().Get<IModulesChangesTracker>()->ModulesHash() &&
           exec.FirstCore().SerializedState() == exec.SecondCore().SerializedState();
  }
  void Later(int64_t ms) { s.c.Timer->Now += ms; }

  // Members are built in the order of their declaration, and this order matters: exec needs the
  // core and timer of s, the callback needs exec and failures, and commands refers to what
  // commandsOwner holds. With failures declared after commandsOwner, the callback could write to a
  // list that does not exist yet.
  SurvivalCore s;
  LocalDoubleLogicCommandExecutor exec;
  std::vector<std::string> failures;
  testsupport::OwnedFacade commandsOwner;
  Commands& commands;

 private:
  void KeepFailures() {
    // The callback keeps this, so the game has to stay at its address as long as the executor may
    // report.
    exec.SetOnFail(CommandExecutorBase::FailAction::Callback(
        [this](ExecutionFailReason reason) { failures.push_back(reason.ToString()); }));
  }
};

TEST(SurvivalCommands, EveryChangeRunsOnBothCoresThroughLogicTime) {
  DoubleSurvivalGame g;
  auto& energy = MemberOf<EnergyModuleCmd>(g.commands);
  EXPECT_TRUE(energy.SpendEnergy(4));
  EXPECT_TRUE(g.CoresAgree());
  g.Later(60'000);
  EXPECT_EQ(energy->GetCurrentEnergy(), 7u);
  energy.AddEnergy(1);
  energy.AddEnergyByAd();
  energy.CheckAndRefreshAdRecoveryPoints();
  EXPECT_TRUE(energy.TryRecoverToMaximum());
  EXPECT_TRUE(g.CoresAgree());

  auto& stats = MemberOf<TemporaryStatsResolverCmd>(g.commands);
  // The values read below follow from a start of 100 each: 100 - 35 leaves 65 hunger, and 80 of
  // 100 stamina is 0.8.
  stats.ChangeTemporaryStat(Stats::Hunger, -35);
  stats.ChangeTemporaryStat(Stats::Stamina, -20);
  EXPECT_EQ(MemberOf<HungerAndThirstModuleCmd>(g.commands)->GetStateData().Hunger, 65);
  EXPECT_FLOAT_EQ(MemberOf<PlayerStaminaModuleCmd>(g.commands)->GetNormalizedStamina(), 0.8f);
  const auto onIsland = [](TickMode m) { return m != TickMode::OnlyGlobalMap; };
  // Ticking takes two steps: NeedTick picks the ids that are due, and Tick is then given exactly
  // those. This one tick lowers hunger from 65 to 60.
  const List<int32_t> due = MemberOf<TickModulesAggregatorCmd>(g.commands).NeedTick(onIsland, [] { return true; });
  MemberOf<TickModulesAggregatorCmd>(g.commands).Tick(due);
  EXPECT_EQ(MemberOf<HungerAndThirstModuleCmd>(g.commands)->GetStateData().Hunger, 60);
  EXPECT_TRUE(g.CoresAgree());

  auto& buffs = MemberOf<BuffsModuleCmd>(g.commands);
  EXPECT_TRUE(buffs.AddBuffForPlayer(WithIdItemHashName("poison")));
  EXPECT_TRUE(buffs.AddBuffForPlayer(WithIdItemHashName("evasion")));
  ASSERT_TRUE(buffs->NeedTick());
  buffs.Tick();
  EXPECT_TRUE(buffs.AddBuffForPlayer(WithIdItemHashName("shield")));  // pushes poison out
  EXPECT_FALSE(buffs.AddBuffForPlayer(WithIdItemHashName("poison")));
  // Still there to be removed: the shield pushed out the poison but not the evasion.
  EXPECT_TRUE(buffs.RemoveBuffForPlayer(WithIdItemHashName("evasion")));
  EXPECT_TRUE(g.CoresAgree());

  // This has to stay the last step, because the cores differ from here on.
  g.s.Get<StatsTickModule>().ProcessConsumableUse(*SharedSurvivalDefs()->Get<Consumables>("herb"));
  EXPECT_FALSE(g.CoresAgree()) << "queued outside a command: on one core only";
  EXPECT_TRUE(g.failures.empty()) << g.failures.front();
}

TEST(SurvivalCommands, BotCallsAndReadsRecordNoCommand) {
  DoubleSurvivalGame g;
  auto& buffs = MemberOf<BuffsModuleCmd>(g.commands);
  EXPECT_TRUE(buffs.AddBuffForPlayer(WithIdItemHashName("evasion")));
  ASSERT_TRUE(g.CoresAgree());
  const auto& history = g.s.c.Core->Get<CommandsHistoryModule>()->Data();
  // Copied by value, since history refers to the live data and would otherwise be compared with
  // itself.
  const int8_t before = history.LastCommandId;
  const int32_t bot = buffs.CreateContainerForBot();
  EXPECT_TRUE(buffs.AddBuffForBot(WithIdItemHashName("poison"), bot));
  buffs.TickBot();
  buffs.RemoveBuffForBot(WithIdItemHashName("poison"), bot);
  buffs.RemoveContainerForBot(bot);
  // The one buff is the player's evasion, so the bot's poison never entered the player's list.
  EXPECT_EQ(buffs->GetActiveBuffs().Read().size(), 1u);
  EXPECT_FALSE(MemberOf<StatsTickModuleCmd>(g.commands)->NeedTick());
  EXPECT_EQ(history.LastCommandId, before);
  EXPECT_TRUE(g.CoresAgree());
}

}  // namespace
}  // namespace cairn::survival_test
