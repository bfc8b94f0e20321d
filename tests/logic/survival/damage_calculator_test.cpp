// The damage calculation: the accumulator rolls, the damage per type, and whole attacks, with the
// number of draws each takes from the random source.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/events/event_errors.h"
#include "logic/survival/damage_calculator.h"

namespace cairn {
namespace {

// Checks the damage calculation against worked numbers, from the single accumulator roll up
// through damage per type and the hit check to whole attacks. A roll adds its chance to a carried
// increment and succeeds when the sum passes one, so outcomes depend on the streak object passed
// in and seldom on the random source. That source is touched when a streak is created and when a
// roll counter passes ten. The tests therefore seed it with one fixed value and count the samples
// consumed, because an extra or missing draw would shift every later result.
constexpr int32_t kSeed = 20261227;

SharedLogicRandom Seeded(int32_t seed = kSeed) {
  SharedLogicRandom random;
  random.ResetBySeed(seed);
  return random;
}

// How many draws `used` has taken since it was seeded with `seed` (each draw here is one sample of
// the generator): the position of its next sample in a fresh sequence of the same seed.
int DrawsTaken(SharedLogicRandom& used, int32_t seed = kSeed) {
  // This takes a sample from the generator under test, so the count has to be the last thing a
  // test does with it.
  const double next = used.NextDouble();
  SharedLogicRandom fresh = Seeded(seed);
  // The samples are compared exactly, which works because equal seeds give equal sequences. After
  // four draws the next sample equals the fresh generator's fifth, found at k = 4; an untouched
  // generator matches at k = 0.
  for (int k = 0; k < 1000; ++k)
    if (fresh.NextDouble() == next) return k;
  return -1;
}

// The value of the n-th draw (from 0) of NextFloat(0, 1) after seeding.
float NthFloat(int n, int32_t seed = kSeed) {
  SharedLogicRandom fresh = Seeded(seed);
  // Skipping with NextDouble is valid because NextFloat also consumes one sample per call.
  for (int k = 0; k < n; ++k) fresh.NextDouble();
  return fresh.NextFloat(0.0f, 1.0f);
}

// The baseline attack for the tests, which override single fields. Accuracy is in percentage
// points, where 100 is certain, while CritChance is a fraction, where 0.25 is a quarter.
AttackInfo Sword() {
  AttackInfo a;
  a.ItemType = ItemType::Swords;
  a.PhysD = 10;
  a.Accuracy = 100;
  a.CritChance = 0.25f;
  a.CritMult = 2;
  return a;
}

// One roll: the chance and streak values going in, then the expected outcome and the streak values
// coming out.
struct RollCase {
  const char* Name;
  float Chance;
  float Increment;
  int32_t Times;
  bool Success;
  float IncrementAfter;
  int32_t TimesAfter;
};

// The chance is first held between 0.03 and 1, then added to the increment. A sum above one
// succeeds and keeps the remainder: 0.5 + 1.0 = 1.5 leaves 0.5. A sum of exactly one fails and is
// kept whole, so the next roll with any chance succeeds. The counter goes up by one on success and
// failure alike.
TEST(DamageCalculator, TheAccumulatorSucceedsWhenTheSumPassesOne) {
  const RollCase cases[] = {
      {"half on half: exactly one fails", 0.5f, 0.5f, 0, false, 1.0f, 1},
      {"half on a full increment succeeds", 0.5f, 1.0f, 1, true, 0.5f, 2},
      {"certain on zero fails once", 1.0f, 0.0f, 0, false, 1.0f, 1},
      {"certain on a full increment", 1.0f, 1.0f, 1, true, 1.0f, 2},
      {"above one counts as one", 7.0f, 0.0f, 0, false, 1.0f, 1},
      {"below the minimum counts as 0.03", 0.0f, 0.98f, 0, true, 0.01f, 1},
      {"negative counts as 0.03", -5.0f, 0.5f, 3, false, 0.53f, 4},
  };
  for (const RollCase& c : cases) {
    SharedLogicRandom random = Seeded();
    float increment = c.Increment;
    int32_t times = c.Times;
    EXPECT_EQ(DamageCalculator::ProceedPseudoProbability(random, c.Chance, increment, times), c.Success) << c.Name;
    EXPECT_NEAR(increment, c.IncrementAfter, 1e-6) << c.Name;
    EXPECT_EQ(times, c.TimesAfter) << c.Name;
    EXPECT_EQ(DrawsTaken(random), 0) << c.Name << ": no redraw, no draw";
  }
}

TEST(DamageCalculator, TheEleventhRollRedrawsThePhaseToTwoDecimals) {
  SharedLogicRandom random = Seeded();
  // 0.2 + 0.9 = 1.1 succeeds and would leave 0.1, but the counter goes from 10 to 11, so the
  // increment is replaced by a drawn one and the counter returns to 0.
  float increment = 0.2f;
  int32_t times = 10;
  // The outcome is the sum's before the redraw.
  EXPECT_TRUE(DamageCalculator::ProceedPseudoProbability(random, 0.9f, increment, times));
  EXPECT_EQ(times, 0);
  const float drawn = NthFloat(0);
  // The rounding is done in double and then narrowed, in the same way as the expected value must
  // be, because the comparison is exact.
  EXPECT_EQ(increment, static_cast<float>(std::nearbyint(static_cast<double>(drawn) * 100.0) / 100.0));
  // Guards the check above: had the draw already been a two-decimal value, rounding and not
  // rounding would look the same.
  EXPECT_NE(increment, drawn) << "the seed's first draw has more than two decimals";
  EXPECT_EQ(DrawsTaken(random), 1);

  // A counter drawn as 9 redraws on the second roll.
  SharedLogicRandom second = Seeded();
  times = 9;
  // Only the counter matters in these two calls, so their outcomes are ignored. The increment is
  // simply whatever the first redraw left.
  DamageCalculator::ProceedPseudoProbability(second, 0.5f, increment, times);
  EXPECT_EQ(times, 10);
  DamageCalculator::ProceedPseudoProbability(second, 0.5f, increment, times);
  EXPECT_EQ(times, 0);
  EXPECT_EQ(DrawsTaken(second), 1);

  EXPECT_EQ(DamageCalculator::ClampProbability(0.02f), 0.03f);
  EXPECT_EQ(DamageCalculator::ClampProbability(1.5f), 1.0f);
  EXPECT_EQ(DamageCalculator::ClampProbability(0.5f), 0.5f);
}

struct TypeCase {
  const char* Name;
  float Raw;
  float Armor;
  float Resist;
  int32_t Pabs;
  float Ppct;
  float Expected;
};

// The expected values follow raw damage times resist, less the armour left after penetration, with
// a floor of one for non-zero raw damage. With armour 12, absolute penetration 2 leaves 10 and
// half of that leaves 5, so 20 becomes 15; taking the percentage first would leave 4 and give 16.
TEST(DamageCalculator, EachDamageTypeDoesAtLeastOneWhenItIsNotZero) {
  const TypeCase cases[] = {
      {"zero raw damage", 0, 0, 1, 0, 0, 0},
      {"plain", 20, 5, 1, 0, 0, 15},
      {"resist halves before the armour", 20, 5, 0.5f, 0, 0, 5},
      {"a tenth against high armour", 0.1f, 100, 1, 0, 0, 1},
      {"negative resist counts as none", 20, 0, -2, 0, 0, 1},
      {"penetration beyond the armour gives no bonus", 20, 5, 1, 9, 0, 20},
      {"absolute then percentage penetration", 20, 12, 1, 2, 0.5f, 15},
  };
  for (const TypeCase& c : cases) {
    for (Stats type : {Stats::PhysicalDamage, Stats::ElementalDamage, Stats::PierceDamage, Stats::PoisonDamage,
                       Stats::BleedingDamage}) {
      AttackInfo attack;
      ArmorInfo armor;
      // Only the fields of the type under test are filled. A calculation that read another type's
      // damage, armour or penetration would find defaults and miss the expected value.
      switch (type) {
        case Stats::PhysicalDamage:
          attack.PhysD = c.Raw, attack.PhysPabs = c.Pabs, attack.PhysPpct = c.Ppct;
          armor.PhysArm = c.Armor, armor.PhysicalResist = c.Resist;
          break;
        case Stats::ElementalDamage:
          attack.ElemD = c.Raw, attack.ElemPabs = c.Pabs, attack.ElemPpct = c.Ppct;
          armor.ElemArm = c.Armor, armor.ElementalResist = c.Resist;
          break;
        case Stats::PierceDamage:
          attack.PierceD = c.Raw, attack.PiercePabs = c.Pabs, attack.PiercePpct = c.Ppct;
          armor.PierceArm = c.Armor, armor.PierceResist = c.Resist;
          break;
        case Stats::PoisonDamage:
          attack.PoisonD = c.Raw, attack.PoisonPabs = c.Pabs, attack.PoisonPpct = c.Ppct;
          armor.PoisonArm = c.Armor, armor.PoisonResist = c.Resist;
          break;
        default:
          attack.BleedingD = c.Raw, attack.BleedingPabs = c.Pabs, attack.BleedingPpct = c.Ppct;
          armor.BleedingArm = c.Armor, armor.BleedingResist = c.Resist;
          break;
      }
      // Starts at a non-zero value so that the check after the call proves the output parameter is
      // written, not just left alone.
      float percent = 7;
      EXPECT_EQ(DamageCalculator::CalculateResultDamage(type, attack, armor, percent), c.Expected)
          << c.Name << " " << static_cast<int>(type);
      EXPECT_EQ(percent, 0.0f);
    }
  }
  AttackInfo attack;
  attack.PhysD = 10;
  float percent = 0;
  // Health is not a damage type: the result is 0 despite the physical damage of 10, while the
  // armour step on its own refuses it with an exception.
  EXPECT_EQ(DamageCalculator::CalculateResultDamage(Stats::Health, attack, ArmorInfo{}, percent), 0.0f);
  EXPECT_THROW(DamageCalculator::GetTotalArmorResult(5, attack, Stats::Health), NotImplementedError);
}

TEST(DamageCalculator, TheHitChanceIsAccuracyLessEvasionInPercent) {
  struct HitCase {
    const char* Name;
    float Accuracy;
    float Evasion;
    float IncrementAfter;  // from 0.5
  };
  const HitCase cases[] = {
      {"accuracy below one counts as one (then the minimum)", 0.5f, 0, 0.53f},
      {"evasion above accuracy gives the minimum", 50, 60, 0.53f},
      {"plain", 80, 20, 0.1f},  // 0.5 + 0.6 passes one
  };
  for (const HitCase& c : cases) {
    SharedLogicRandom random = Seeded();
    AttackInfo attack = Sword();
    attack.Accuracy = c.Accuracy;
    ArmorInfo armor;
    armor.Evasion = c.Evasion;
    DamageRandomObject rnd{0, 0, 0.5f, 0, 4};
    const bool hit = DamageCalculator::GetIsHit(attack, armor, random, rnd);
    EXPECT_NEAR(rnd.CurrAttackChanceIncrement, c.IncrementAfter, 1e-6) << c.Name;
    // Starting from four misses in a row shows both directions: a hit clears the count and a miss
    // makes it five.
    EXPECT_EQ(rnd.MissCountInLine, hit ? 0 : 5) << c.Name;
    EXPECT_EQ(rnd.AttackChanceTimesIncrement, 1) << c.Name;
  }
  // Ignoring evasion hits without touching the streaks.
  SharedLogicRandom random = Seeded();
  AttackInfo attack = Sword();
  attack.IgnoreEvasion = true;
  attack.Accuracy = 0;
  // With both counters at 10, a single roll would redraw and reset its counter to 0. Unchanged
  // values and no draws therefore prove that no roll took place.
  DamageRandomObject rnd{10, 10, 0, 0, 3};
  EXPECT_TRUE(DamageCalculator::GetIsHit(attack, ArmorInfo{}, random, rnd));
  EXPECT_EQ(rnd.AttackChanceTimesIncrement, 10);
  EXPECT_EQ(rnd.MissCountInLine, 3);
  EXPECT_EQ(DrawsTaken(random), 0);
}

TEST(DamageCalculator, AnAttackWithoutItemTypeNeverRolls) {
  SharedLogicRandom random = Seeded();
  AttackInfo attack = Sword();
  attack.ItemType = ItemType::None;
  attack.IsRemoteAttack = true;
  // The fraction shows that the total before armour is cut, not rounded: 10.7 is reported as 10.
  attack.PhysD = 10.7f;
  attack.PhysPabs = 1;
  attack.AttackSourceNameKey = "trap_key";
  attack.EquipD = 4;
  DamageRandomObject rnd{10, 10, 0, 0, 2};
  const Damage d = DamageCalculator::ProceedDamage(attack, ArmorInfo{}, random, rnd);
  EXPECT_FALSE(d.IsMiss);
  EXPECT_FALSE(d.IsCritical);
  // The remote flag of the attack is not carried over on this path, unlike the attack with an item
  // type in the critical test.
  EXPECT_FALSE(d.IsRemote);
  EXPECT_EQ(d.ItemType, ItemType::None);
  EXPECT_EQ(d.PhysicalDamage, 1.0f) << "no resist: nothing gets through but the floor of one";
  EXPECT_EQ(d.Source, std::optional<std::string>("trap_key"));
  // Set because the attack has absolute physical penetration, even though the armour here is zero.
  EXPECT_TRUE(d.WeaponPhysPenetration);
  EXPECT_EQ(d.TotalDamageBeforeArmor, 10);
  EXPECT_EQ(d.EquipDamage, 4);
  EXPECT_FALSE(d.Buffs.has_value());
  EXPECT_EQ(rnd.AttackChanceTimesIncrement, 10);
  EXPECT_EQ(rnd.CriticalChanceTimesIncrement, 10);
  EXPECT_EQ(DrawsTaken(random), 0);
}

TEST(DamageCalculator, AMissIsBlankAndLeavesTheCriticalStreakAlone) {
  SharedLogicRandom random = Seeded();
  AttackInfo attack = Sword();
  attack.Accuracy = 1;  // the minimum chance
  attack.AttackSourceNameKey = "x";
  // The hit roll gives 0 + 0.03 and misses. The critical counter waits at 10, so even one critical
  // roll would show as a reset and a draw.
  DamageRandomObject rnd{0, 10, 0, 0.5f, 0};
  const Damage d = DamageCalculator::ProceedDamage(attack, ArmorInfo{}, random, rnd);
  EXPECT_TRUE(d.IsMiss);
  // A miss does not copy the attack's item type or source: the result holds All instead of Swords,
  // and no source.
  EXPECT_EQ(d.ItemType, ItemType::All);
  EXPECT_FALSE(d.Source.has_value());
  EXPECT_EQ(d.TotalDamageBeforeArmor, 0);
  EXPECT_EQ(d.PhysicalDamage, 0.0f);
  EXPECT_EQ(rnd.MissCountInLine, 1);
  EXPECT_EQ(rnd.CriticalChanceTimesIncrement, 10);
  EXPECT_EQ(rnd.CurrCriticalChanceIncrement, 0.5f);
  EXPECT_EQ(DrawsTaken(random), 0);
}

// The multiplier is CritMult less the target's CritMultDefence, but not below one, and it applies
// before the armour. 1.5 - 1 = 0.5 counts as 1, giving 10 - 4 = 6. 3 - 1 = 2 gives 20 - 4 = 16;
// multiplying after the armour would give 12.
TEST(DamageCalculator, ACriticalMultipliesTheRawDamagesByAtLeastOne) {
  ArmorInfo armor;
  armor.PhysArm = 4;
  armor.PhysicalResist = 1;
  armor.CritMultDefence = 1;
  struct CritCase {
    float CritMult;
    float Expected;
  };
  for (const CritCase& c : {CritCase{1.5f, 6}, CritCase{3.0f, 16}}) {
    SharedLogicRandom random = Seeded();
    AttackInfo attack = Sword();
    attack.CritMult = c.CritMult;
    attack.CritChance = 1;
    attack.IsRemoteAttack = true;
    DamageRandomObject rnd{0, 0, 1, 1, 0};  // both rolls pass
    const Damage d = DamageCalculator::ProceedDamage(attack, armor, random, rnd);
    EXPECT_TRUE(d.IsCritical);
    EXPECT_TRUE(d.IsRemote);
    EXPECT_EQ(d.PhysicalDamage, c.Expected) << c.CritMult;
    EXPECT_EQ(d.TotalDamageBeforeArmor, 10) << "without the multiplier";
    EXPECT_EQ(d.ItemType, ItemType::Swords);
  }
  // All-zero damages stay zero on a critical.
  SharedLogicRandom random = Seeded();
  AttackInfo zero = Sword();
  // The default critical chance is enough here, as 1 + 0.25 passes one. The floor of one damage
  // must not turn a zero raw damage into a hit for one.
  zero.PhysD = 0;
  DamageRandomObject rnd{0, 0, 1, 1, 0};
  const Damage d = DamageCalculator::ProceedDamage(zero, armor, random, rnd);
  EXPECT_TRUE(d.IsCritical);
  EXPECT_EQ(d.PhysicalDamage + d.ElementalDamage + d.PierceDamage + d.PoisonDamage + d.BleedingDamage, 0.0f);
}

// A second generator with the same seed replays the draws in the expected order, so swapping any
// two of them in Random would fail here.
TEST(DamageCalculator, AFreshStreakDrawsTwoCountersThenTwoIncrements) {
  SharedLogicRandom random = Seeded();
  const DamageRandomObject rnd = DamageRandomObject::Random(random);
  SharedLogicRandom same = Seeded();
  EXPECT_EQ(rnd.AttackChanceTimesIncrement, same.Next(0, 10));
  EXPECT_EQ(rnd.CriticalChanceTimesIncrement, same.Next(0, 10));
  // The starting increment is kept exactly as drawn, without the rounding to two decimals that a
  // later redraw applies.
  EXPECT_EQ(rnd.CurrAttackChanceIncrement, same.NextFloat(0, 1));
  EXPECT_EQ(rnd.CurrCriticalChanceIncrement, same.NextFloat(0, 1));
  EXPECT_EQ(rnd.MissCountInLine, 0);
  EXPECT_EQ(DrawsTaken(random), 4);
}

// A new streak is the one a new game starts with (0, 0, 1.0, 0, 0): its very first roll passes,
// so an attacker that starts one lands its first blow, then hits at the chance's rate.
TEST(DamageCalculator, ANewStreakHitsWithItsFirstRoll) {
  const DamageRandomObject fresh;
  EXPECT_EQ(fresh.AttackChanceTimesIncrement, 0);
  EXPECT_EQ(fresh.CriticalChanceTimesIncrement, 0);
  EXPECT_EQ(fresh.CurrAttackChanceIncrement, 1.0f);
  EXPECT_EQ(fresh.CurrCriticalChanceIncrement, 0.0f);
  EXPECT_EQ(fresh.MissCountInLine, 0);
  struct Case {
    const char* Name;
    float Accuracy;
    const char* Outcomes;  // h hit, m miss
  };
  // At 25 the sums run 1.25, 0.5, 0.75, 1.0, 1.25, 0.5: the fourth only reaches one and misses,
  // and the fifth hits. At 50 a hit leaves 0.5, the next sum is exactly one and misses, and the
  // pattern repeats. An accuracy of 10000 is capped at certain and leaves a full increment each
  // time.
  for (const Case& c : {Case{"certain", 10000, "hhhhhh"}, Case{"even", 50, "hmhmhm"}, Case{"a quarter", 25, "hmmmhm"}}) {
    SharedLogicRandom random = Seeded();
    DamageRandomObject rnd;
    AttackInfo attack = Sword();
    attack.Accuracy = c.Accuracy;
    attack.CritChance = 0;
    std::string outcomes;
    for (int i = 0; i < 6; ++i) outcomes += DamageCalculator::ProceedDamage(attack, ArmorInfo{}, random, rnd).IsMiss ? 'm' : 'h';
    EXPECT_EQ(outcomes, c.Outcomes) << c.Name;
    EXPECT_EQ(DrawsTaken(random), 0) << c.Name << ": six rolls redraw nothing";
  }
}

// A run of attacks from one fixed seed and one fixed streak: the outcomes, the damages and the
// draws are the replayed behaviour, so they are pinned.
TEST(DamageCalculator, AGoldenRunOfAttacks) {
  SharedLogicRandom random = Seeded();
  DamageRandomObject rnd = DamageRandomObject::Random(random);
  // The counters decide when redraws fall, so the expectations below hold only for these starting
  // values; ASSERT stops the test at once if they differ.
  ASSERT_EQ(rnd.AttackChanceTimesIncrement, 6);
  ASSERT_EQ(rnd.CriticalChanceTimesIncrement, 0);
  ArmorInfo wolf;
  wolf.PhysArm = 3;
  wolf.PhysicalResist = 1;
  wolf.Evasion = 40;
  wolf.CritMultDefence = 0.5f;
  AttackInfo attack = Sword();
  attack.Accuracy = 90;  // hit chance 0.5
  attack.PhysD = 12.5f;
  std::string outcomes;
  float total = 0;
  for (int i = 0; i < 40; ++i) {
    const Damage d = DamageCalculator::ProceedDamage(attack, wolf, random, rnd);
    outcomes += d.IsMiss ? 'm' : d.IsCritical ? 'C' : 'h';
    total += d.PhysicalDamage;
  }
  // Half the blows hit, about a quarter of the hits are critical: 14 x (12.5 - 3) + 4 x (12.5 x 1.5 - 3).
  EXPECT_EQ(outcomes, "mhmhmmhmCmhmhmhmmCmhmhmhmhmmhmCmhmhmhmmC");
  // Exact equality is possible because 9.5 and 15.75 have exact binary forms: 14 x 9.5 = 133 and 4
  // x 15.75 = 63.
  EXPECT_EQ(total, 196.0f);
  // The fresh streak's four, then a redraw at every eleventh roll: the hit counter started at 6
  // and ran 40 rolls (four redraws), the critical counter at 0 and ran 18 (one).
  EXPECT_EQ(DrawsTaken(random), 9);
  // From 6, the hit counter redraws at rolls 5, 16, 27 and 38, leaving two rolls to count. In the
  // outcomes each of those rolls begins a pair of misses that breaks the alternation. The critical
  // counter advances only on the 18 hits, so it redraws at the eleventh and ends at 7.
  EXPECT_EQ(rnd.AttackChanceTimesIncrement, 2);
  EXPECT_EQ(rnd.CriticalChanceTimesIncrement, 7);
  // The run ends on a critical hit, which clears the count of misses like an ordinary one.
  EXPECT_EQ(rnd.MissCountInLine, 0);
}

}  // namespace
}  // namespace cairn
