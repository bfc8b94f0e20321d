// The player's health: hits and plain amounts, the death event, healing within the maximum, the
// tick that follows a changed maximum, level-ups and the session start.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/random/argument_errors.h"
#include "logic/items/player_inventory_module.h"
#include "logic/survival/combat_test_support.h"

namespace cairn::combat_test {
namespace {

using Names = std::vector<std::string>;
constexpr const char* kReceive = "CommonModules.PlayerDamageReceiveModule";

void Crystal(CombatCore& g, float amount, const std::string& key = "HUNGER") {
  g.Ok(g.Run(kReceive, "ProceedCrystalDamage", amount, key).ResultCode);
}

TEST(PlayerHealth, ANewGameStartsAtTheFirstLevelsMaximum) {
  CombatCore g;
  EXPECT_EQ(g.Health().GetHealth(), 100.0f);
  EXPECT_EQ(g.Health().GetNormalizedHealth(), 1.0f);
  EXPECT_FALSE(g.Health().NeedTick());
}

TEST(PlayerHealth, PlainAmountsHurtAndHealWithinTheMaximum) {
  CombatCore g;
  Crystal(g, 60);
  EXPECT_EQ(g.Health().GetHealth(), 40.0f);
  g.TakeEvents();
  Crystal(g, -5, "HomeRegen");
  EXPECT_EQ(g.Health().GetHealth(), 45.0f);
  ASSERT_EQ(g.recorder->HealthChanges.size(), 2u);
  EXPECT_EQ(g.recorder->HealthChanges[1].OldNormalizedHealth, 0.4f);
  EXPECT_EQ(g.recorder->HealthChanges[1].NormalizedHealth, 0.45f);

  // Healing stops at the maximum (it used to run past it).
  Crystal(g, -500, "HomeRegen");
  EXPECT_EQ(g.Health().GetHealth(), 100.0f);
  // Amounts that are not numbers are refused and change nothing.
  Crystal(g, 30);
  g.TakeEvents();
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    Crystal(g, bad);
    EXPECT_EQ(g.Health().GetHealth(), 70.0f) << bad;
  }
  EXPECT_EQ(g.TakeEvents(), Names{});

  // Down to 0: the death event with the key; a dead player takes no more plain amounts.
  Crystal(g, 80, "THIRST");
  EXPECT_EQ(g.Health().GetHealth(), 0.0f);
  EXPECT_EQ(g.TakeEvents(), (Names{"Health 0.7 -0.1", "Die THIRST"}));
  Crystal(g, -10, "HomeRegen");
  EXPECT_EQ(g.Health().GetHealth(), 0.0f);
  EXPECT_EQ(g.TakeEvents(), Names{});
}

TEST(PlayerHealth, AHitThatKillsRaisesDeathOnceAndAMissReturnsFalse) {
  CombatCore g;
  Crystal(g, 88);
  g.TakeEvents();
  const auto killed = g.Run<bool>(kReceive, "ProceedDamage", Hit(10, 2.5f), false);
  g.Ok(killed.ResultCode);
  EXPECT_TRUE(killed.Result);
  EXPECT_EQ(g.Health().GetHealth(), 0.0f);
  EXPECT_EQ(g.TakeEvents(), (Names{"Receive", "Health 0.12 -0.005", "Die wolf_key"}));

  // A second hit on the dead player: the hit is heard, but no second death.
  const auto again = g.Run<bool>(kReceive, "ProceedDamage", Hit(5), true);
  EXPECT_TRUE(again.Result);
  EXPECT_EQ(g.Health().GetHealth(), 0.0f);
  EXPECT_EQ(g.TakeEvents(), (Names{"Receive buff", "Health 0 -0.05"}));

  CombatCore fresh;
  Damage miss;
  miss.IsMiss = true;
  const auto missed = fresh.Run<bool>(kReceive, "ProceedDamage", miss, false);
  fresh.Ok(missed.ResultCode);
  EXPECT_FALSE(missed.Result);
  EXPECT_EQ(fresh.Health().GetHealth(), 100.0f);
}

// The armour wears on a hit that lands, never on a buff's hit.
TEST(PlayerHealth, AHitThatLandsWearsTheArmour) {
  CombatCore g;
  g.c.Inventory().SetAt(0, "helm", 1, 1, 50);
  g.Ok(g.Run("CommonModules.EquipmentModule", "EquipArmor", 0, 0, EquipType::Helm).ResultCode);
  Damage hit = Hit(5);
  hit.EquipDamage = 3;
  g.Ok(g.Run<bool>(kReceive, "ProceedDamage", hit, false).ResultCode);
  EXPECT_EQ(g.c.Equipment().GetEquip(EquipType::Helm).Durability(), 47);
  g.Ok(g.Run<bool>(kReceive, "ProceedDamage", hit, true).ResultCode);
  EXPECT_EQ(g.c.Equipment().GetEquip(EquipType::Helm).Durability(), 47);
  EXPECT_EQ(g.Health().GetHealth(), 90.0f);
}

TEST(PlayerHealth, TheStatRoutingChangesHealthWithoutRaisingDeath) {
  CombatCore g;
  Crystal(g, 10);
  g.TakeEvents();
  g.Ok(g.Run("CommonModules.TemporaryStatsResolver", "ChangeTemporaryStat", Stats::Health, 50.0f).ResultCode);
  EXPECT_EQ(g.Health().GetHealth(), 100.0f);
  EXPECT_EQ(g.TakeEvents(), (Names{"Health 0.9 1", "Heal 50"}));
  g.Ok(g.Run("CommonModules.TemporaryStatsResolver", "ChangeTemporaryStat", Stats::Health, -200.0f).ResultCode);
  EXPECT_EQ(g.Health().GetHealth(), 0.0f);
  EXPECT_EQ(g.TakeEvents(), (Names{"Health 1 0"}));

  try {
    g.Health().ChangeStat(Stats::Stamina, 1);
    FAIL() << "health owns only Health";
  } catch (const ArgumentOutOfRangeError& e) {
    EXPECT_EQ(e.ParamName(), "Stamina");
  }
  EXPECT_THROW(g.Health().Value(Stats::Hunger), ArgumentOutOfRangeError);
}

TEST(PlayerHealth, TheTickFollowsAChangedMaximumWithoutScalingTheHealth) {
  CombatCore g;
  g.Values().MaxHealthBonus = 20;
  ASSERT_TRUE(g.Health().NeedTick());
  g.Health().Tick();
  ASSERT_EQ(g.recorder->HealthChanges.size(), 1u);
  EXPECT_EQ(g.recorder->HealthChanges[0].OldNormalizedHealth, 1.0f);
  EXPECT_FLOAT_EQ(g.recorder->HealthChanges[0].NormalizedHealth, 100.0f / 120.0f);
  EXPECT_EQ(g.Health().GetHealth(), 100.0f);
  EXPECT_FALSE(g.Health().NeedTick());

  g.Values().MaxHealthBonus = 50;
  g.Health().Tick();
  g.Health().ChangeHealth(50);
  EXPECT_EQ(g.Health().GetHealth(), 150.0f);
  g.Values().MaxHealthBonus = 20;  // the bonus is lost
  ASSERT_TRUE(g.Health().NeedTick());
  g.Health().Tick();
  EXPECT_EQ(g.Health().GetHealth(), 120.0f);
}

TEST(PlayerHealth, EveryLevelGainedRefillsHealth) {
  CombatCore g;
  Crystal(g, 70);
  g.TakeEvents();
  g.Ok(g.Run("CommonModules.ExperienceModule", "AddExp", 300, ExperienceModule::XPReason::Kill).ResultCode);
  // The maximum is read at the level the whole gain reached. (The health module, subscribed first,
  // hears each level-up before the recorder.)
  EXPECT_EQ(g.TakeEvents(), (Names{"XP 300", "Health 0.2 1", "Reset", "Reset", "LevelUpModuleUpdate", "LevelUp 2", "Health 1 1",
                                     "Reset", "Reset", "LevelUpModuleUpdate", "LevelUp 3"}));
  EXPECT_EQ(g.Health().GetHealth(), 150.0f);
}

TEST(PlayerHealth, SessionStartRefillsTheDeadAndRegeneratesAtHome) {
  CombatCore dead;
  Crystal(dead, 200);
  dead.TakeEvents();
  dead.Ok(dead.Run("CommonModules.SessionStartSystemModule", "RegisterSessionStart").ResultCode);
  EXPECT_EQ(dead.Health().GetHealth(), 100.0f);
  EXPECT_EQ(dead.Values().FullRegens, 0) << "a dead player is only refilled";

  struct Case {
    const char* Name;
    bool Home;
    bool Decoration;
    float Expected;
  };
  for (const Case& k : {Case{"home with a decoration", true, true, 65}, Case{"away", false, true, 50},
                        Case{"no decoration", true, false, 50}}) {
    CombatCore g;
    g.Values().Destination = k.Home ? "home_location" : "driftwood_isle";
    g.Values().RegenDecoration = k.Decoration;
    Crystal(g, 50);
    g.c.time += 15 * 60000 - 1000;  // the next command comes 15 minutes after this one
    g.c.Timer->Now += 15 * 60000;
    g.Ok(g.Run("CommonModules.SessionStartSystemModule", "RegisterSessionStart").ResultCode);
    EXPECT_EQ(g.Health().GetHealth(), k.Expected) << k.Name;
    EXPECT_EQ(g.Values().FullRegens, 1) << k.Name;
  }
}

}  // namespace
}  // namespace cairn::combat_test
