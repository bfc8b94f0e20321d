#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "core/formats/formats.h"
#include "core/hashing/deep_equality_comparer.h"
#include "logic/pets/pets_state.h"
#include "tests/support/hex_bytes.h"

namespace cairn {
namespace {

using testsupport::Hex;

PetState AdultLion() {
  PetState pet;
  pet.PetId = 1;
  pet.Type = PetType::Lion;
  pet.Stage = PetStage::Adult;
  pet.Gender = PetGender::Male;
  pet.Rarity = PetRarityType::Rare;
  pet.Abilities = List<PetAbility>{{WithIdItemHashName(5), 1.5f, true}};
  pet.Name = "a";
  pet.Level = 3;
  pet.CurrentExp = 20;
  pet.ExhaustionStartTime = NO_EXHAUSTION;
  return pet;
}

PetsStorage Holding(std::initializer_list<int32_t> ids) {
  PetsStorage storage;
  for (int32_t id : ids) storage.Elements->push_back({id});
  storage.Capacity = static_cast<int32_t>(ids.size());
  return storage;
}

// A pet not exhausted carries -1 at its last position, written as a negative fixint; the
// ability id is one bare integer and its power a float32.
const Bytes kAdultLion = Hex({0x9b, 0x01, 0x01, 0x01, 0x01, 0x02, 0x91, 0x93, 0x05, 0xca, 0x3f, 0xc0, 0x00, 0x00, 0xc3,
                              0xa1, 0x61, 0x03, 0x14, 0x00, 0xff});

TEST(PetRecords, EveryRecordWritesItsPositionsAsTheGoldenBytes) {
  EXPECT_EQ(formats::Write(AdultLion()), kAdultLion);
  EXPECT_EQ(formats::Write(Holding({7, 0})), Hex({0x92, 0x92, 0x91, 0x07, 0x91, 0x00, 0x02}));

  // Rest is position 2 and companion position 3, whatever the storage type values are.
  EnclosureState enclosure{Holding({}), Holding({}), Holding({3}), Holding({4})};
  const Bytes enclosureBytes = Hex({0x94, 0x92, 0x90, 0x00, 0x92, 0x90, 0x00, 0x92, 0x91, 0x91, 0x03, 0x01, 0x92, 0x91,
                                    0x91, 0x04, 0x01});
  EXPECT_EQ(formats::Write(enclosure), enclosureBytes);
  const auto enclosureBack = formats::Read<EnclosureState>(enclosureBytes);
  EXPECT_TRUE(enclosureBack.RestStorage->HasElementWithId(3));
  EXPECT_TRUE(enclosureBack.CompanionStorage->HasElementWithId(4));

  PetsModuleState state;
  state.AllPets = List<PetState>{};
  state.Provision = PetsProvisionState{1, 2, 3, 4, 5};
  state.PetsGrowth = List<GrowthPetData>{{9, 100, 200}};
  state.PetsGuardTicks = List<KeyValuePair<int32_t, int64_t>>{{9, 60000}};
  state.EnclosureGradeLevel = 2;
  state.CurrentGrowthSpeed = 1.0f;
  const Bytes stateBytes = Hex({0x97, 0x90, 0xc0, 0x95, 0x01, 0x02, 0x03, 0x04, 0x05, 0x91, 0x93, 0x09, 0x64, 0xcc,
                                0xc8, 0x91, 0x92, 0x09, 0xcd, 0xea, 0x60, 0x02, 0xca, 0x3f, 0x80, 0x00, 0x00});
  EXPECT_EQ(formats::Write(state), stateBytes);
  const auto stateBack = formats::Read<PetsModuleState>(stateBytes);
  EXPECT_TRUE(DeepEquals(stateBack, state));
  EXPECT_FALSE(stateBack.PetsStorages.has_value()) << "nil reads back as absent";
}

TEST(PetRecords, ShortAndLongArraysReadAsTheRulesSay) {
  // A pet storage of no positions keeps the empty slot list its constructor makes; a nil there
  // leaves none.
  const auto empty = formats::Read<PetsStorage>(Hex({0x90}));
  ASSERT_TRUE(empty.Elements.has_value());
  EXPECT_TRUE(empty.Elements->empty());
  EXPECT_EQ(empty.Capacity, 0);
  EXPECT_FALSE(formats::Read<PetsStorage>(Hex({0x91, 0xc0})).Elements.has_value());

  // A pet of six positions: no name, and zero for the rest (not -1: that is set by creation).
  const auto shortPet = formats::Read<PetState>(Hex({0x96, 0x01, 0x01, 0x01, 0x01, 0x02, 0x90}));
  EXPECT_EQ(shortPet.PetId, 1);
  EXPECT_FALSE(shortPet.Name.has_value());
  EXPECT_EQ(shortPet.Level, 0);
  EXPECT_EQ(shortPet.CurrentExp, 0);
  EXPECT_EQ(shortPet.Stamina, 0);
  EXPECT_EQ(shortPet.ExhaustionStartTime, 0);

  const auto back = formats::Read<PetState>(kAdultLion);
  EXPECT_EQ(back.ExhaustionStartTime, NO_EXHAUSTION);
  EXPECT_TRUE(DeepEquals(back, AdultLion()));

  // Positions past the seventh are skipped.
  const auto longState = formats::Read<PetsModuleState>(
      Hex({0x99, 0x90, 0xc0, 0xc0, 0x90, 0x90, 0x07, 0xca, 0x3f, 0x80, 0x00, 0x00, 0x2a, 0xa1, 0x78}));
  EXPECT_EQ(longState.EnclosureGradeLevel, 7);
  EXPECT_EQ(longState.CurrentGrowthSpeed, 1.0f);
}

}  // namespace
}  // namespace cairn
