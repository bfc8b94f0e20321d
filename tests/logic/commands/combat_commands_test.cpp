// The facade members of health, damage, attacks and experience on the double executor: every
// command runs on both cores, which agree after each one; the direct reads answer from the
// facade's core.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/random/argument_errors.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/double_game.h"  // in tests/
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/player_attack_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/player_health_module_cmd.h"
#include "logic/survival/combat_test_support.h"  // in tests/

namespace cairn::combat_test {
namespace {

// Plays one fight through the attack, damage, health and experience members and compares the two
// cores as it goes. DoubleCombatGame supplies the combat definitions and library, and Tick moves
// the timer on by 1000 before each command. Commands are called on the member itself, while reads
// go through its arrow. The steps build on one another, so the health and level checked late
// depend on what came before.
struct DoubleCombatGame : DoubleItemsGame {
  DoubleCombatGame() : DoubleItemsGame(CombatDefs(), CombatLibrary()) {}
  void Tick() { c.Timer->Now += 1000; }
};

TEST(CombatCommands, AFightGivesTheSameStateOnBothCores) {
  DoubleCombatGame game;
  auto& attack = MemberOf<PlayerAttackModuleCmd>(game.commands);
  auto& receive = MemberOf<PlayerDamageReceiveModuleCmd>(game.commands);
  auto& xp = MemberOf<ExperienceModuleCmd>(game.commands);
  ArmorInfo crab;
  crab.PhysArm = 1;
  crab.PhysicalResist = 1;
  crab.Tags = List<std::string>{"shore"};
  // Set directly and not by a command, so it has to be done on both cores; on one alone their
  // attacks would differ.
  game.exec.FirstCore().Get<FakeValues>()->Buffs = {{7, 0.5f}};
  game.exec.SecondCore().Get<FakeValues>()->Buffs = {{7, 0.5f}};
  std::string outcomes;
  for (int i = 0; i < 12; ++i) {
    game.Tick();
    // The flag is true for i = 3, 7 and 11, so both kinds of attack take part.
    const Damage d = attack.CreateAttack(crab, i % 4 == 3);
    outcomes += d.IsMiss ? 'm' : 'h';
    ASSERT_TRUE(game.CoresAgree()) << "attack " << i;
    game.Tick();
    attack.ApplyAfterAttackEffect(d);
    ASSERT_TRUE(game.CoresAgree()) << "after attack " << i;
  }
  EXPECT_NE(outcomes.find('h'), std::string::npos);
  AttackInfo spear;
  spear.ItemType = ItemType::TwohandedSword;
  spear.PhysD = 8;
  spear.Accuracy = 100;
  game.Tick();
  EXPECT_FALSE(attack.CreateAttackForAttackInfo(crab, spear, false).IsMiss);
  game.Tick();
  Damage bite;
  bite.PhysicalDamage = 30;
  bite.TotalDamageBeforeArmor = 30;
  bite.Source = "crab_key";
  EXPECT_TRUE(receive.ProceedDamage(bite, false));
  game.Tick();
  EXPECT_EQ(attack.CreateReverseAttack(bite).PhysicalDamage, 0.0f);
  game.Tick();
  // A negative amount gives health back: 30 lost to the bite and 10 regained leave the 80 read
  // below.
  receive.ProceedCrystalDamage(-10, "HomeRegen");
  EXPECT_EQ(MemberOf<PlayerHealthModuleCmd>(game.commands)->GetHealth(), 80.0f);
  game.Tick();
  xp.AddExp(120, ExperienceModule::XPReason::Kill);
  EXPECT_EQ(xp->GetLvl(), 2);
  EXPECT_EQ(xp->GetLvl(300.0f), 3);
  EXPECT_EQ(MemberOf<PlayerHealthModuleCmd>(game.commands)->GetHealth(), 120.0f) << "the level-up refilled it";
  EXPECT_TRUE(game.CoresAgree());
  // A read runs outside the executor, so its own exception type arrives and the failure list stays
  // empty.
  EXPECT_THROW(xp->XpForLevel(9), ArgumentOutOfRangeError) << "straight to the caller";
  EXPECT_FALSE(attack->CanReverseAttack());
  // The terms add up to 13.75, which a float holds exactly, so exact equality is fine.
  EXPECT_EQ(attack->GetSumDamage(), 10.5f + 1.0f + 0.25f + 2.0f);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(game.failures.empty()) << game.failures.front();
}

}  // namespace
}  // namespace cairn::combat_test
