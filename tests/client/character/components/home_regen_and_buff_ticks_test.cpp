// Home regeneration and buff ticking on a local game: the heal of each step (never past the
// maximum, in whole points, only on the home scene, never at full health), a decoration whose
// data is not regeneration data logged without ending the event's delivery, and the buffs'
// ticks on game scenes only, the bots' not on the global map.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/boot/singleton_component.h"
#include "client/character/components/home_regen_manager.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_names.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/executors/action.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/buffs_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/player_health_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/survival/buffs_module.h"
#include "logic/survival/decor_abilities_module.h"
#include "logic/survival/period_buff_container.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

// Hears the events after the components under test.
struct Heard {
  // Counts deliveries and keeps nothing of the event, whose set is a local of the test that pushed
  // it.
  void OnAbilities(const DecorAbilitiesChangedEvent&) { ++abilities; }
  // One entry per tick, holding the container's id, so a test can count the player's and a bot's
  // ticks apart.
  void OnTick(const PeriodBuffTick& e) { ticks.push_back(e.ContainerId); }
  const Lifetime& GetLifetime() const { return lifetime; }
  int abilities = 0;
  std::vector<int32_t> ticks;
  // Declared last, so it is destroyed before the count and the list that the handlers write to.
  Lifetime lifetime;
};

// Builds a home regeneration definition whose type and data match. The tests put raw pointers to
// it into ability sets, so the returned pointer must be held for as long as the set is in use.
std::shared_ptr<DecorAbilitiesDef> Regeneration(const char* id, float hpChange, float tickPerSecond) {
  auto def = std::make_shared<DecorAbilitiesDef>();
  def->Id = id;
  def->EffectType = DecorAbilities::RegenerationHomeType;
  auto data = std::make_shared<RegenerationDecorData>();
  data->HpChange = hpChange;
  data->TickPerSecond = tickPerSecond;
  def->Data = data;
  return def;
}

class HomeRegenTest : public engine::test::EngineTest {
 protected:
  // Counts each command the game starts. A heal is a command, so the tests detect a step by this
  // count even when it changes no health.
  HomeRegenTest() {
    // Empty scenes: only their names count here.
    for (std::string_view name : {SceneNames::StartScene, SceneNames::HomeScene, SceneNames::GlobalMapScene, std::string_view("Location_Isle")}) {
      world.RegisterScene(std::string(name), [](engine::World&) {});
    }
    FacadeBase(game.Facade()).OnCommandStart() += Action<>([this] { ++commands; });
  }
  // The load shows in the current scene's name only after a frame, hence the step before the
  // check. A failed assertion here returns from this helper and not from the calling test.
  void Enter(const std::string& scene) {
    world.LoadScene(scene);
    Step();
    ASSERT_EQ(SceneNames::Of(world).CurrentSceneName(), scene);
  }
  Commands& Cmd() { return game.Facade(); }
  float Health() { return MemberOf<PlayerHealthModuleCmd>(Cmd())->GetHealth(); }
  float MaxHealth() { return MemberOf<PlayerStatModuleCmd>(Cmd())->GetStatValue(Stats::MaxHealth); }
  // Reaches the wanted health through damage equal to the difference. The difference may be
  // negative: going from 57 to 99.5 deals -42.5, which raises the health. This is a command as
  // well, so the tests read the command count after calling it.
  void SetHealth(float health) { MemberOf<PlayerDamageReceiveModuleCmd>(Cmd()).ProceedCrystalDamage(Health() - health, "test"); }

  testsupport::LocalGame game{world};
  int commands = 0;
};

TEST_F(HomeRegenTest, EachStepOnTheHomeSceneHealsWholePointsNeverPastTheMaximum) {
  Enter(std::string(SceneNames::HomeScene));
  HomeRegenManager& regen = SingletonComponents::Create<HomeRegenManager>(world);
  // 7.5 is deliberately not a whole number: a full step must give 7 points. The step is due after
  // 2 seconds.
  const auto ability = Regeneration("test_regen", 7.5f, 2.0f);
  regen.ProcessAbilities({ability.get()});
  ASSERT_TRUE(regen.Data().has_value());
  const float max = MaxHealth();
  // With a maximum of at least 60, the second case misses at least 10 points, so its heal is
  // limited by the 7.5 of the ability and not by the maximum.
  ASSERT_GE(max, 60.0f);
  // The heal is the smaller of 7.5 and the missing health, cut to whole points: 5 missing gives 5,
  // 10 or more gives 7.5 and so 7, and 0.5 gives 0.
  const struct {
    float missing;
    float healed;
  } cases[] = {{5, 5}, {max - 50, 7}, {0.5f, 0.0f}};  // less than a point missing: truncated to nothing
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    SetHealth(max - c.missing);
    const float before = Health();
    // Read after the health is set, so that the damage command is not taken for the heal.
    const int commandsBefore = commands;
    ASSERT_TRUE(RunUntil([&] { return commands > commandsBefore; }, 180));
    // In the last case the command still runs and heals nothing, which is why the wait above
    // watches the commands and not the health.
    EXPECT_FLOAT_EQ(Health() - before, c.healed);
    EXPECT_FLOAT_EQ(regen.Timer(), 0.0f) << "the step starts again";
  }
  // Still half a point short: the next step comes after TickPerSecond, not before.
  const int afterLast = commands;
  // The timer restarted at 0 with the last step. At 1.9 seconds the next one is not yet due; at
  // 2.2 exactly one has run, and the one after it would need about 4.
  RunFor(1.9f);
  EXPECT_EQ(commands, afterLast);
  RunFor(0.3f);
  EXPECT_EQ(commands, afterLast + 1);
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(HomeRegenTest, AtFullHealthNothingRunsAndTheTimerKeepsGrowingAwayFromHomeToo) {
  Enter("Location_Isle");
  HomeRegenManager& regen = SingletonComponents::Create<HomeRegenManager>(world);
  const auto ability = Regeneration("test_regen", 7.5f, 2.0f);
  regen.ProcessAbilities({ability.get()});
  SetHealth(MaxHealth() - 20);
  const int before = commands;
  RunFor(3.0f);
  EXPECT_EQ(commands, before) << "no heal away from home";
  // The timer runs past the 2 seconds of a step without being reset or held there, so a heal is
  // already due when the player comes home.
  EXPECT_GT(regen.Timer(), 2.9f);

  // The first frame on the home scene (the load's own frame ran on the island) heals at once.
  Enter(std::string(SceneNames::HomeScene));
  EXPECT_EQ(commands, before);
  Step();
  EXPECT_EQ(commands, before + 1);
  // 20 points were missing and the step gives 7, which leaves 13.
  EXPECT_FLOAT_EQ(Health(), MaxHealth() - 13);

  SetHealth(MaxHealth());
  const int full = commands;
  // Five seconds is more than two whole steps, so a heal sent at full health would show in the
  // count.
  RunFor(5.0f);
  EXPECT_EQ(commands, full) << "nothing to heal";
  EXPECT_GT(regen.Timer(), 4.9f);
  // The timer is already past 2 seconds, so one frame is enough; the heal is cut from 7.5 to the 1
  // point missing.
  SetHealth(MaxHealth() - 1);
  Step();
  EXPECT_FLOAT_EQ(Health(), MaxHealth()) << "healed on the frame the player is hurt";
}

TEST_F(HomeRegenTest, AbilitiesFollowTheEventTheLastRegenerationWinsAndBadDataIsLoggedWithoutEndingDelivery) {
  // Created, and given a frame, before the listener below subscribes, so that the listener's count
  // shows whether delivery went on past this component.
  HomeRegenManager& regen = SingletonComponents::Create<HomeRegenManager>(world);
  Step();
  Heard heard;
  InGameEventManager& events = game.Root().GameEvents();
  events.SubscribeTo(BindEventHandler<&Heard::OnAbilities>(&heard));

  const auto first = Regeneration("regen_a", 2, 5);
  const auto second = Regeneration("regen_b", 9, 1);
  // Both entries are home regeneration. The values expected below, 9 and 1, are those of the entry
  // listed last, with nothing added up or mixed.
  DecorAbilitySet set{first.get(), second.get()};
  events.PushEvent(DecorAbilitiesChangedEvent{&set});
  ASSERT_TRUE(regen.Data().has_value());
  EXPECT_FLOAT_EQ(regen.Data()->HpChange, 9);
  EXPECT_FLOAT_EQ(regen.Data()->TickPerSecond, 1);

  // The effect type promises regeneration while the data is of another kind, so the mismatch shows
  // only when the data itself is looked at.
  auto bad = std::make_shared<DecorAbilitiesDef>();
  bad->Id = "regen_with_hunger_data";
  bad->EffectType = DecorAbilities::RegenerationHomeType;
  bad->Data = std::make_shared<HungerAndThirstModifierData>();
  DecorAbilitySet badSet{bad.get()};
  events.PushEvent(DecorAbilitiesChangedEvent{&badSet});
  // The 9 and 1 of the earlier event are dropped as well: bad data does not leave the previous
  // regeneration running.
  EXPECT_FALSE(regen.Data().has_value());
  EXPECT_EQ(heard.abilities, 2) << "the next handler still hears the event";
  const std::vector<std::string> errors = TakeErrors();
  // Must stop the test on failure, because the next line reads the first error.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("regen_with_hunger_data"), std::string::npos) << errors[0];

  DecorAbilitySet none;
  events.PushEvent(DecorAbilitiesChangedEvent{&none});
  EXPECT_FALSE(regen.Data().has_value());
}

TEST_F(HomeRegenTest, BuffsTickOnGameScenesAndTheBotsNotOnTheGlobalMap) {
  SingletonComponents::Create<BuffsTickController>(world);
  Heard heard;
  game.Root().GameEvents().SubscribeTo(BindEventHandler<&Heard::OnTick>(&heard));
  const int32_t bot = MemberOf<BuffsModuleCmd>(Cmd()).CreateContainerForBot();
  // Asserted, because without a buff on both containers the checks for no ticks below would hold
  // for the wrong reason.
  ASSERT_TRUE(MemberOf<BuffsModuleCmd>(Cmd()).AddBuffForPlayer(WithIdItemHashName("poison")));
  ASSERT_TRUE(MemberOf<BuffsModuleCmd>(Cmd()).AddBuffForBot(WithIdItemHashName("poison"), bot));
  const auto ticked = [&](int32_t container) { return std::count(heard.ticks.begin(), heard.ticks.end(), container); };

  Enter(std::string(SceneNames::StartScene));
  RunFor(2.5f);
  EXPECT_TRUE(heard.ticks.empty()) << "no ticks off the game scenes";

  Enter(std::string(SceneNames::GlobalMapScene));
  // Waiting for the player's tick first proves that ticking is running here, so the bot's zero
  // means its container was passed over.
  ASSERT_TRUE(RunUntil([&] { return ticked(BuffsModule::PlayerContainerID) > 0; }, 60));
  EXPECT_EQ(ticked(bot), 0) << "the bots' buffs wait off the global map";

  Enter("Location_Isle");
  // The bot's count was still 0 on the global map, so the tick that ends this wait comes from
  // after that check.
  ASSERT_TRUE(RunUntil([&] { return ticked(bot) > 0; }, 60));
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

}  // namespace
}  // namespace cairn
