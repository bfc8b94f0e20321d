// The array forms of the equipment and mail states and of the armour record, byte for byte, and
// what reading does with short, long and absent positions.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/formats/formats.h"
#include "core/hashing/deep_equality_comparer.h"
#include "items_test_defs.h"
#include "logic/items/equipment_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/survival/armor_info.h"
#include "serialization/json/json_value_reader.h"
#include "serialization/json/json_value_writer.h"

namespace cairn::items_test {
namespace {

// An equipment storage of two slots: nothing in slot 0 (None), a helm at durability 25 in slot 1.
const Bytes kTwoSlotEquipment = Hex({
    0x91,                                            // EquipmentModuleState [Equips]
    0x92,                                            //   GameItemStorage [Stacks, MaxCapacity]
    0x92,                                            //   two slots
    0x95, 0x00, 0x00, 0x00, 0x00, 0xc0,              //   [0, 0, 0, 0, nil]
    0x95, 0xce, 0x0d, 0x24, 0xa3, 0x42, 0x01, 0x19, 0x01, 0xc0,  // [helm, 1, 25, 1, nil]
    0x02,                                            //   MaxCapacity 2
});

TEST(EquipmentRecords, AStateDecodesAsLaidOutAndComesBackWithTheSixteenSlots) {
  const auto state = formats::Read<EquipmentModuleState>(kTwoSlotEquipment);
  ASSERT_TRUE(state.Equips.has_value());
  EXPECT_FALSE(state.ReadWithoutStorage());
  EXPECT_EQ(state.Equips->MaxCapacity, 16);
  ASSERT_EQ(state.Equips->Stacks.size(), 16u);
  const GameItemsStack& helm = state.Equips->Stacks[1];
  EXPECT_EQ(helm.ItemHash, GameItemHashName("helm"));
  EXPECT_EQ(helm.Count, 1);
  EXPECT_EQ(helm.DurabilityValue, 25);
  EXPECT_EQ(helm.CollectedCount, 1);
  for (size_t i = 2; i < 16; ++i) EXPECT_EQ(state.Equips->Stacks[i].ItemHash.Value, 0) << i;

  // Written again: the two slots as they were, fourteen empty ones, capacity 16.
  Bytes expected = Hex({0x91, 0x92, 0xdc, 0x00, 0x10, 0x95, 0x00, 0x00, 0x00, 0x00, 0xc0,
                        0x95, 0xce, 0x0d, 0x24, 0xa3, 0x42, 0x01, 0x19, 0x01, 0xc0});
  for (int i = 0; i < 14; ++i) {
    const Bytes empty = Hex({0x95, 0x00, 0x00, 0x00, 0x00, 0xc0});
    expected.insert(expected.end(), empty.begin(), empty.end());
  }
  expected.push_back(std::byte{0x10});
  EXPECT_EQ(formats::Write(state), expected);
}

TEST(EquipmentRecords, ReadingCutsALongStorageAndMakesAMissingOne) {
  EquipmentModuleState wide;
  wide.Equips = GameItemStorage::CreateByCapacity(&Defs(), 20);
  wide.Equips->SetAt(3, "helm", 1, 1, 5);
  wide.Equips->SetAt(18, "sword", 1, 1, 9);
  const auto cut = formats::Read<EquipmentModuleState>(formats::Write(wide));
  EXPECT_EQ(cut.Equips->MaxCapacity, 16);
  ASSERT_EQ(cut.Equips->Stacks.size(), 16u);
  EXPECT_EQ(cut.Equips->Stacks[3].ItemHash, GameItemHashName("helm"));

  // Position 0 nil, or no position at all: an empty storage of 16 slots, and the state says so.
  for (const Bytes& bytes : {Hex({0x91, 0xc0}), Hex({0x90})}) {
    const auto made = formats::Read<EquipmentModuleState>(bytes);
    ASSERT_TRUE(made.Equips.has_value());
    EXPECT_TRUE(made.ReadWithoutStorage());
    EXPECT_EQ(made.Equips->MaxCapacity, 16);
    EXPECT_EQ(made.Equips->Stacks.size(), 16u);
  }
}

// One mail of one helm made at 1,000,000 ms, unlimited, not from the shop, not seen, a quarter of
// its durability lost, no properties; the storage has unseen changes.
const Bytes kOneMail = Hex({
    0x92,                                            // MailStorageObject [MailObjects, HasNotSeenChanges]
    0x91,                                            //   one mail
    0x97,                                            //   MailObject, 7 positions
    0x91, 0x92, 0xce, 0x0d, 0x24, 0xa3, 0x42, 0x01,  //   Items [[helm, 1]]
    0xce, 0x00, 0x0f, 0x42, 0x40,                    //   StartTime 1000000
    0xff,                                            //   LifeTime -1
    0xc2,                                            //   IsFromShop false
    0xc3,                                            //   NeedSeeChanges true
    0xca, 0x3e, 0x80, 0x00, 0x00,                    //   NormalizedDurabilityReduce 0.25f
    0xc0,                                            //   Properties nil
    0xc3,                                            //   HasNotSeenChanges true
});

TEST(MailRecords, AMailDecodesAsLaidOutAndWritesTheSameBytes) {
  const auto state = formats::Read<MailStorageObject>(kOneMail);
  ASSERT_TRUE(state.MailObjects.has_value());
  ASSERT_EQ(state.MailObjects->size(), 1u);
  const MailObject& mail = state.MailObjects->front();
  ASSERT_EQ(mail.Items.size(), 1u);
  EXPECT_EQ(mail.Items[0].Key, GameItemHashName("helm"));
  EXPECT_EQ(mail.Items[0].Value, 1);
  EXPECT_EQ(mail.StartTime.Value, 1'000'000);
  EXPECT_EQ(mail.LifeTime.Value, -1);
  EXPECT_FALSE(mail.IsFromShop);
  EXPECT_TRUE(mail.NeedSeeChanges);
  EXPECT_EQ(mail.NormalizedDurabilityReduce, 0.25f);
  EXPECT_FALSE(mail.Properties.has_value());
  EXPECT_TRUE(state.HasNotSeenChanges);
  EXPECT_EQ(formats::Write(state), kOneMail);
}

TEST(MailRecords, AnAbsentListReadsAsAnEmptyOne) {
  for (const Bytes& bytes : {Hex({0x92, 0xc0, 0xc2}), Hex({0x90})}) {
    const auto state = formats::Read<MailStorageObject>(bytes);
    ASSERT_TRUE(state.MailObjects.has_value());
    EXPECT_TRUE(state.MailObjects->empty());
  }
  // A new game's state already holds the empty list, so a copy changes nothing.
  const MailStorageObject fresh;
  EXPECT_TRUE(DeepEquals(fresh, formats::Read<MailStorageObject>(formats::Write(fresh))));
}

TEST(MailRecords, TheJsonSaveWritesPairsAsKeyAndValue) {
  const auto state = formats::Read<MailStorageObject>(kOneMail);
  const std::string text = json::ToJson(state);
  EXPECT_NE(text.find("\"Items\":[{\"Key\":{\"Value\":220504898},\"Value\":1}]"), std::string::npos) << text;
  for (const char* name : {"\"MailObjects\"", "\"StartTime\"", "\"LifeTime\"", "\"IsFromShop\"", "\"NeedSeeChanges\"",
                           "\"NormalizedDurabilityReduce\"", "\"Properties\"", "\"HasNotSeenChanges\""})
    EXPECT_NE(text.find(name), std::string::npos) << name << " in " << text;
  EXPECT_TRUE(DeepEquals(state, json::FromJson<MailStorageObject>(text)));

  // A pair needs both members and nothing else.
  for (const char* bad : {R"({"Key":1})", R"({"Key":1,"Value":2,"Extra":3})", R"({"Value":2,"Value":2})"})
    EXPECT_ANY_THROW(json::FromJson<MailItem>(bad)) << bad;
}

// The player's armour against a hit: physical armour 1.5, evasion 0.5, tag "x".
const Bytes kArmor = Hex({
    0x9d,                                                  // ArmorInfo, 13 positions
    0xca, 0x3f, 0xc0, 0x00, 0x00,                          // PhysArm 1.5
    0xca, 0x00, 0x00, 0x00, 0x00, 0xca, 0x00, 0x00, 0x00, 0x00,  // ElemArm, PierceArm
    0xca, 0x00, 0x00, 0x00, 0x00, 0xca, 0x00, 0x00, 0x00, 0x00,  // PoisonArm, BleedingArm
    0xca, 0x3f, 0x00, 0x00, 0x00,                          // Evasion 0.5
    0xca, 0x00, 0x00, 0x00, 0x00,                          // CritMultDefence
    0xca, 0x00, 0x00, 0x00, 0x00, 0xca, 0x00, 0x00, 0x00, 0x00, 0xca, 0x00, 0x00, 0x00, 0x00,  // resists
    0xca, 0x00, 0x00, 0x00, 0x00, 0xca, 0x00, 0x00, 0x00, 0x00,
    0x91, 0xa1, 0x78,                                      // Tags ["x"]
});

TEST(ArmorRecords, TheArmourRecordDecodesAsLaidOutAndWritesTheSameBytes) {
  const auto armor = formats::Read<ArmorInfo>(kArmor);
  EXPECT_EQ(armor.PhysArm, 1.5f);
  EXPECT_EQ(armor.Evasion, 0.5f);
  ASSERT_TRUE(armor.Tags.has_value());
  EXPECT_EQ(*armor.Tags, List<std::string>{"x"});
  EXPECT_EQ(formats::Write(armor), kArmor);
  // A short array leaves the rest zero; nil in its place is refused (a value record).
  const auto shortArmor = formats::Read<ArmorInfo>(Hex({0x91, 0xca, 0x3f, 0xc0, 0x00, 0x00}));
  EXPECT_EQ(shortArmor.PhysArm, 1.5f);
  EXPECT_FALSE(shortArmor.Tags.has_value());
  EXPECT_ANY_THROW(formats::Read<ArmorInfo>(Hex({0xc0})));
}

}  // namespace
}  // namespace cairn::items_test
