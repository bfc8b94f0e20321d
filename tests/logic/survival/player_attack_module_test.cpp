// The player's attacks: the weapon records, the stat bonuses, the tag bonuses, the buff chances,
// life steal and reflection, and the draws each attack takes from the command's generator.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "core/containers/dictionary.h"
#include "logic/items/player_inventory_module.h"
#include "logic/survival/combat_test_support.h"

namespace cairn::combat_test {
namespace {

using Names = std::vector<std::string>;
constexpr const char* kAttack = "CommonModules.PlayerAttackModule";

ArmorInfo Wolf(Nullable<List<std::string>> tags = std::nullopt) {
  ArmorInfo armor;
  armor.PhysArm = 2;
  armor.PhysicalResist = 1;
  armor.ElementalResist = 1;
  armor.BleedingResist = 1;
  armor.Tags = std::move(tags);
  return armor;
}

Damage Attack(CombatCore& g, bool offHand = false, const ArmorInfo& armor = Wolf()) {
  auto r = g.Run<Damage>(kAttack, "CreateAttack", armor, offHand);
  EXPECT_EQ(r.ResultCode, CommandResultCode::Success);
  return r.Result;
}

TEST(PlayerAttack, StatBonusesApplyToTheirFieldsOnly) {
  AttackInfo record;
  record.ApS = 10, record.Accuracy = 10, record.PhysD = 10, record.ElemD = 10, record.PierceD = 10;
  record.CritMult = 10, record.CritChance = 10, record.PoisonD = 10, record.BleedingD = 10;
  record.StatsModifiers.emplace();
  for (Stats stat : {Stats::AttackSpeed, Stats::Accuracy, Stats::PhysicalDamage, Stats::ElementalDamage,
                     Stats::PierceDamage, Stats::CritDamage, Stats::CritChance, Stats::PoisonDamage,
                     Stats::BleedingDamage, Stats::Mastery})
    record.StatsModifiers->Add(stat, AbsPctModificator{1, 0.5f});
  PlayerAttackModule::ApplyModifiers(record);
  for (float field : {record.ApS, record.Accuracy, record.PhysD, record.ElemD, record.PierceD, record.CritMult,
                      record.CritChance, record.PoisonD, record.BleedingD})
    EXPECT_EQ(field, 16.0f);
  EXPECT_EQ(record.Range, 0.0f);
  EXPECT_EQ(record.StatsModifiers->Count(), 10) << "the entries stay";
}

TEST(PlayerAttack, TheBareHandInTheOffHandAttacksWithAnEmptyRecordAndDrawsNothing) {
  CombatCore g;
  const AttackInfo off = g.Attack().GetOffHandAttackInfo();
  EXPECT_EQ(off.ItemType, ItemType::All);
  EXPECT_EQ(off.GetSumDamage(), 0.0f);
  EXPECT_FALSE(off.Tags.has_value());
  EXPECT_EQ(g.Attack().GetMainHandAttackInfo().PhysD, 10.5f) << "the bare hand's own record in the main hand";

  const Damage d = Attack(g, true);
  EXPECT_FALSE(d.IsMiss) << "the full hit increment of a new game";
  EXPECT_FALSE(d.IsCritical);
  EXPECT_EQ(d.PhysicalDamage + d.ElementalDamage + d.PierceDamage + d.PoisonDamage + d.BleedingDamage, 0.0f);
  EXPECT_EQ(d.Buffs, std::optional<List<int32_t>>(List<int32_t>{})) << "an empty list, not none";
  EXPECT_EQ(g.DrawsOfLastCommand(), 0);
  const DamageRandomObject& rnd = g.Streaks();
  EXPECT_EQ(rnd.AttackChanceTimesIncrement, 1);
  EXPECT_EQ(rnd.CriticalChanceTimesIncrement, 1);
  EXPECT_EQ(rnd.CurrAttackChanceIncrement, (0.03f + 1.0f) - 1.0f) << "single precision";
  EXPECT_EQ(rnd.CurrCriticalChanceIncrement, 0.03f);
}

TEST(PlayerAttack, EveryBuffChanceTakesOneDrawAlsoAfterAMiss) {
  CombatCore g;
  g.Values().Buffs = {{7, 1.0f}, {8, 0.0f}};
  const Damage hit = Attack(g);  // the bare hand: accuracy 0.9, the minimum chance
  EXPECT_FALSE(hit.IsMiss);
  EXPECT_EQ(hit.Buffs, std::optional<List<int32_t>>(List<int32_t>{7}));
  EXPECT_EQ(g.DrawsOfLastCommand(), 2);
  const Damage miss = Attack(g);
  EXPECT_TRUE(miss.IsMiss);
  EXPECT_EQ(miss.Buffs, std::optional<List<int32_t>>(List<int32_t>{7}));
  EXPECT_EQ(g.DrawsOfLastCommand(), 2);
  EXPECT_EQ(g.Streaks().MissCountInLine, 1);
  EXPECT_EQ(g.Streaks().CriticalChanceTimesIncrement, 1) << "no critical roll on a miss";
}

TEST(PlayerAttack, TagBonusesGoToThePhysicalDamageByEnemyThenByWeapon) {
  CombatCore g;
  g.Values().ByEnemy = {{{"A", "B"}, {1, 0.1f}}, {{}, {2, 0}}, {{"C"}, {100, 0}}};
  g.Values().ByWeapon = {{{"blade"}, {10, 0}}, {{"club"}, {1000, 0}}};
  auto& tags = *g.c.Core->Get<TagsAttackPreProcessor>();
  struct Case {
    const char* Name;
    Nullable<List<std::string>> EnemyTags;
    float Abs;
    float Pct;
  };
  const Case cases[] = {
      {"one shared tag", List<std::string>{"A"}, 13, 0.1f},
      {"another enemy", List<std::string>{"D"}, 12, 0},
      {"an enemy without tags", std::nullopt, 12, 0},
  };
  for (const Case& k : cases) {
    AttackInfo record;
    record.Tags = List<std::string>{"blade"};
    record.StatsModifiers.emplace().Add(Stats::PhysicalDamage, AbsPctModificator{});
    ArmorInfo armor = Wolf(k.EnemyTags);
    tags.PreProcessAttack(record, armor, DamageRandomObject{});
    EXPECT_EQ(record.StatsModifiers->At(Stats::PhysicalDamage).Abs, k.Abs) << k.Name;
    EXPECT_EQ(record.StatsModifiers->At(Stats::PhysicalDamage).Pct, k.Pct) << k.Name;
  }
  // The bonus lands in the hit: the record's physical 10.5 + 10% + 13, less the armour.
  const Damage d = Attack(g, false, Wolf(List<std::string>{"A"}));
  EXPECT_FALSE(d.IsMiss);
  EXPECT_FLOAT_EQ(d.PhysicalDamage, (10.5f + 10.5f * 0.1f) + 13.0f - (2.0f - 1.0f)) << "the bare hand pierces 1";
  // A record from outside has no modifiers, so an applying bonus has nowhere to go.
  AttackInfo bare;
  bare.ItemType = ItemType::Swords;
  EXPECT_EQ(g.Run<Damage>(kAttack, "CreateAttackForAttackInfo", Wolf(), bare, false).ResultCode,
            CommandResultCode::FatalInLogicException);
}

TEST(PlayerAttack, LifeStealHealsForThePhysicalDamageDealt) {
  CombatCore g;
  g.Ok(g.Run("CommonModules.PlayerDamageReceiveModule", "ProceedCrystalDamage", 50.0f, std::string("HUNGER")).ResultCode);
  g.TakeEvents();
  g.Ok(g.Run(kAttack, "ApplyAfterAttackEffect", Hit(40)).ResultCode);
  EXPECT_EQ(g.Health().GetHealth(), 50.0f) << "no source heals nothing";
  EXPECT_EQ(g.TakeEvents(), (Names{"Health 0.5 0.5"}));
  g.Values().LifeSteal = AbsPctModificator{2, 0.1f};
  g.Values().LifeStealOver = 0.5f;
  g.Ok(g.Run(kAttack, "ApplyAfterAttackEffect", Hit(40)).ResultCode);
  EXPECT_EQ(g.Health().GetHealth(), 59.0f) << "floor(40 x 0.15 + 3)";
  EXPECT_EQ(g.TakeEvents(), (Names{"Health 0.5 0.59", "Heal 9"}));
}

TEST(PlayerAttack, ReflectionSendsBackAWholePhysicalHit) {
  CombatCore g;
  EXPECT_FALSE(g.Attack().CanReverseAttack());
  g.Values().Reverse = AbsPctModificator{5, 0.2f};
  EXPECT_TRUE(g.Attack().CanReverseAttack());
  Damage received = Hit(30, 3);
  received.TotalDamageBeforeArmor = 33;
  received.IsCritical = true;
  const auto r = g.Run<Damage>(kAttack, "CreateReverseAttack", received);
  g.Ok(r.ResultCode);
  EXPECT_EQ(r.Result.PhysicalDamage, 11.0f);
  EXPECT_FALSE(r.Result.Source.has_value()) << "weapons name no source";
  EXPECT_FALSE(r.Result.IsCritical);
  EXPECT_EQ(r.Result.PoisonDamage, 0.0f);
  EXPECT_EQ(r.Result.TotalDamageBeforeArmor, 0);
}

// A run of main-hand attacks of a new game with a sword in hand: the outcomes, the damages and the
// streaks they leave are replayed behaviour, so they are pinned.
TEST(PlayerAttack, AGoldenRunOfAttacks) {
  CombatCore g;
  g.c.Inventory().SetAt(0, "sword", 1, 1, 100);
  g.Ok(g.Run("CommonModules.EquipmentModule", "EquipWeapon", 0, 0).ResultCode);
  ArmorInfo armor = Wolf();
  armor.Evasion = -49.1f;  // the sword's accuracy 0.9 counts as 1: a hit chance of 0.501
  std::string outcomes;
  float total = 0;
  int draws = 0;
  for (int i = 0; i < 30; ++i) {
    const Damage d = Attack(g, false, armor);
    outcomes += d.IsMiss ? 'm' : d.IsCritical ? 'C' : 'h';
    total += d.PhysicalDamage + d.ElementalDamage + d.PierceDamage + d.BleedingDamage;
    draws += g.DrawsOfLastCommand();
  }
  const DamageRandomObject& rnd = g.Streaks();
  // A hit: physical 10.5 through armour 2 less the sword's piercing 1, and 1, 1 (the floor of the
  // unresisted pierce) and 2; a critical multiplies the raw damages by 1.5.
  EXPECT_EQ(outcomes, "hhmhmhmhmhmmhmhmhmCmhmmhmhmhmC");
  EXPECT_EQ(total, 13 * 13.5f + 2 * 20.25f);
  // A new game's counters start at 0: the hit counter redraws twice in 30 rolls, the critical one
  // once in its 15; each of the 15 hits also wears the sword, which takes one draw.
  EXPECT_EQ(draws, 3 + 15);
  EXPECT_EQ(rnd.AttackChanceTimesIncrement, 8);
  EXPECT_EQ(rnd.CriticalChanceTimesIncrement, 4);
  // The increments bit for bit: the sums since the last redraw, in single precision.
  EXPECT_EQ(std::bit_cast<uint32_t>(rnd.CurrAttackChanceIncrement), 0x3d449ba0u);    // 0.0479999...
  EXPECT_EQ(std::bit_cast<uint32_t>(rnd.CurrCriticalChanceIncrement), 0x3ca3d740u);  // 0.0200001...
}

}  // namespace
}  // namespace cairn::combat_test
