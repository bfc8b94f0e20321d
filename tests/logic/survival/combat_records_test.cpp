// Byte layouts of the attack, damage, streak, health and experience records.

#include <gtest/gtest.h>

#include <string>

#include "core/formats/formats.h"
#include "logic/items/items_test_defs.h"  // Hex, in tests/
#include "logic/survival/experience_module.h"
#include "logic/survival/player_attack_module.h"
#include "logic/survival/player_health_module.h"

namespace cairn::items_test {
namespace {

// Pins the serialized form of the combat records. The tests fill a record, compare what
// formats::Write gives with a MessagePack array spelled out by hand, and read that array back. The
// bytes carry no field names, so a value belongs to a field only by its position, and moving one
// position would make existing bytes load into the wrong fields. The two large constants serve
// both directions, and writing again what was read covers fields that have no check of their own.
// Short arrays, long arrays and nil are tried as well, since they take different paths through the
// reader.
const Bytes kAttack = Hex({
    0xdc, 0x00, 0x1b,                    // AttackInfo, 27 positions
    0xff,                                // ItemType None
    0xca, 0x41, 0x20, 0x00, 0x00,        // PhysD 10
    0xca, 0x00, 0x00, 0x00, 0x00, 0xca, 0x00, 0x00, 0x00, 0x00,  // ElemD, PierceD
    0xca, 0x00, 0x00, 0x00, 0x00, 0xca, 0x00, 0x00, 0x00, 0x00,  // PoisonD, BleedingD
    0x02, 0xca, 0x3f, 0x00, 0x00, 0x00,  // PhysPabs 2, PhysPpct 0.5
    0x00, 0xca, 0x00, 0x00, 0x00, 0x00,  // Elem
    0x00, 0xca, 0x00, 0x00, 0x00, 0x00,  // Pierce
    0x00, 0xca, 0x00, 0x00, 0x00, 0x00,  // Poison
    0x00, 0xca, 0x00, 0x00, 0x00, 0x00,  // Bleeding
    0xca, 0x42, 0xc8, 0x00, 0x00,        // Accuracy 100
    0x00,                                // Durability
    0xca, 0x3e, 0x80, 0x00, 0x00,        // CritChance 0.25
    0xca, 0x3f, 0xc0, 0x00, 0x00,        // CritMult 1.5
    0xca, 0x00, 0x00, 0x00, 0x00,        // Range
    0xca, 0x3f, 0x80, 0x00, 0x00,        // ApS 1
    0xa8, 'w', 'o', 'l', 'f', '_', 'k', 'e', 'y',  // AttackSourceNameKey
    0xc2, 0xc3,                          // IgnoreEvasion, IsRemoteAttack
    0x91, 0xa1, 'x',                     // Tags ["x"]
    0x03,                                // EquipD
});

TEST(CombatRecords, AnAttackIsWrittenAsTwentySevenPositionsWithoutItsStatModifiers) {
  AttackInfo attack;
  attack.ItemType = ItemType::None;
  attack.PhysD = 10;
  attack.PhysPabs = 2;
  attack.PhysPpct = 0.5f;
  attack.Accuracy = 100;
  attack.CritChance = 0.25f;
  attack.CritMult = 1.5f;
  attack.ApS = 1;
  attack.AttackSourceNameKey = "wolf_key";
  attack.IsRemoteAttack = true;
  attack.Tags = List<std::string>{"x"};
  attack.EquipD = 3;
  // Filled on purpose: the modifiers have no position among the 27, so the bytes must come out the
  // same with them present, and reading must leave the optional empty.
  attack.StatsModifiers.emplace().Add(Stats::PhysicalDamage, AbsPctModificator{1, 2});
  EXPECT_EQ(formats::Write(attack), kAttack);
  const auto back = formats::Read<AttackInfo>(kAttack);
  EXPECT_FALSE(back.StatsModifiers.has_value());
  EXPECT_EQ(back.ItemType, ItemType::None);
  EXPECT_EQ(back.AttackSourceNameKey, std::optional<std::string>("wolf_key"));
  // Writing the record read back compares all 27 positions at once, including the zeros that no
  // line above checks.
  EXPECT_EQ(formats::Write(back), kAttack);
}

// After 0xdc comes a two-byte element count, so index 2 of these bytes is its low half. The test
// below overwrites that byte to claim another length.
const Bytes kDamage = Hex({
    0xdc, 0x00, 0x18,                    // Damage, 24 positions
    0xca, 0x41, 0x40, 0x00, 0x00,        // PhysicalDamage 12
    0xca, 0x00, 0x00, 0x00, 0x00, 0xca, 0x00, 0x00, 0x00, 0x00,  // Elemental, Pierce
    0xca, 0x00, 0x00, 0x00, 0x00, 0xca, 0x00, 0x00, 0x00, 0x00,  // Poison, Bleeding
    0xc2, 0xc3,                          // IsMiss, IsCritical
    0xff,                                // ItemType None
    0xc2,                                // IsRemote
    0xa8, 'w', 'o', 'l', 'f', '_', 'k', 'e', 'y',  // Source
    0xca, 0x00, 0x00, 0x00, 0x00, 0xca, 0x00, 0x00, 0x00, 0x00, 0xca, 0x00, 0x00, 0x00, 0x00,  // reduce %
    0xca, 0x00, 0x00, 0x00, 0x00, 0xca, 0x00, 0x00, 0x00, 0x00,
    0xc3, 0xc2, 0xc2, 0xc2, 0xc2,        // penetration flags
    0x91, 0x07,                          // Buffs [7]
    0xc2,                                // IsDodgeMiss
    0x0c, 0x03,                          // TotalDamageBeforeArmor 12, EquipDamage 3
});

TEST(CombatRecords, AHitIsWrittenAsTwentyFourPositions) {
  Damage damage;
  damage.PhysicalDamage = 12;
  damage.IsCritical = true;
  damage.ItemType = ItemType::None;
  damage.Source = "wolf_key";
  damage.WeaponPhysPenetration = true;
  damage.Buffs = List<int32_t>{7};
  damage.TotalDamageBeforeArmor = 12;
  damage.EquipDamage = 3;
  EXPECT_EQ(formats::Write(damage), kDamage);
  // Read and write must be exact inverses here, so the penetration flag, the critical flag and the
  // source survive without separate checks.
  EXPECT_EQ(formats::Write(formats::Read<Damage>(kDamage)), kDamage);

  // 22 positions leave the last two 0; 26 have positions 24 and 25 skipped.
  Bytes shorter(kDamage.begin(), kDamage.end() - 2);
  // The count has to shrink together with the data. The last two values, 12 and 3, take one byte
  // each, so dropping two bytes removes exactly two positions: 24 becomes 22.
  shorter[2] = std::byte{22};
  const Damage cut = formats::Read<Damage>(shorter);
  EXPECT_EQ(cut.TotalDamageBeforeArmor, 0);
  EXPECT_EQ(cut.EquipDamage, 0);
  // The last populated field before the cut still reads, so a short array costs only the positions
  // it lacks.
  EXPECT_EQ(cut.Buffs, std::optional<List<int32_t>>(List<int32_t>{7}));
  Bytes longer = kDamage;
  longer[2] = std::byte{26};
  // The two extra elements differ in kind, an integer 5 and a nil. The reader has to step over
  // both, and writing the result gives the 24 positions again.
  longer.push_back(std::byte{0x05});
  longer.push_back(std::byte{0xc0});
  EXPECT_EQ(formats::Write(formats::Read<Damage>(longer)), kDamage);
}

TEST(CombatRecords, TheAttackStateCarriesTheStreaksAndRefusesNilForThem) {
  PlayerAttackModuleState state;
  state.DamageRandomStatObject = DamageRandomObject{3, 9, 0.5f, 0, 2};
  // The outer array of one is the module state and the inner array of five is the streak: hit
  // counter 3, critical counter 9, hit increment 0.5, critical increment 0, misses in a row 2.
  const Bytes bytes = Hex({0x91, 0x95, 0x03, 0x09, 0xca, 0x3f, 0x00, 0x00, 0x00, 0xca, 0x00, 0x00, 0x00, 0x00, 0x02});
  EXPECT_EQ(formats::Write(state), bytes);
  const auto back = formats::Read<PlayerAttackModuleState>(bytes);
  EXPECT_EQ(back.DamageRandomStatObject.CriticalChanceTimesIncrement, 9);
  EXPECT_EQ(back.DamageRandomStatObject.MissCountInLine, 2);

  // A state without its streaks reads as a new game's: the hit accumulator full.
  const auto empty = formats::Read<PlayerAttackModuleState>(Hex({0x90}));
  EXPECT_EQ(empty.DamageRandomStatObject.CurrAttackChanceIncrement, 1.0f);
  EXPECT_EQ(empty.DamageRandomStatObject.AttackChanceTimesIncrement, 0);
  try {
    // A position that is present but nil is not the same as an absent one: the empty array above
    // falls back to the defaults, while this one must throw.
    formats::Read<PlayerAttackModuleState>(Hex({0x91, 0xc0}));
    // FAIL records the failure and returns from the test, so the catch below sees only what the
    // reader threw.
    FAIL() << "nil read as the streaks";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("typecode is null, struct not supported"), std::string::npos) << e.what();
  }
}

TEST(CombatRecords, HealthExperienceAndLevelUpStates) {
  PlayerHealthState health;
  health.Health = 100;
  // IsDirty is set so that the single-position array proves it is not written; after reading it is
  // false again.
  health.IsDirty = true;
  const Bytes healthBytes = Hex({0x91, 0xca, 0x42, 0xc8, 0x00, 0x00});
  EXPECT_EQ(formats::Write(health), healthBytes);
  const auto healthBack = formats::Read<PlayerHealthState>(healthBytes);
  EXPECT_EQ(healthBack.Health, 100.0f);
  EXPECT_FALSE(healthBack.IsDirty);

  Experience xp;
  xp.XP = 100;
  // Experience has two positions. Only XP is set, so the trailing 0x00 is the other one at its
  // default.
  const Bytes xpBytes = Hex({0x92, 0xca, 0x42, 0xc8, 0x00, 0x00, 0x00});
  EXPECT_EQ(formats::Write(xp), xpBytes);
  EXPECT_EQ(formats::Read<Experience>(xpBytes).XP, 100.0f);

  LevelUpModuleState seen;
  seen.LastLvlUpSeenXp = 2.5f;
  const Bytes seenBytes = Hex({0x91, 0xca, 0x40, 0x20, 0x00, 0x00});
  EXPECT_EQ(formats::Write(seen), seenBytes);
  EXPECT_EQ(formats::Read<LevelUpModuleState>(seenBytes).LastLvlUpSeenXp, 2.5f);
}

}  // namespace
}  // namespace cairn::items_test
