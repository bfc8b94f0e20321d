/*
 * Pins the byte layout of the location records, so that data already written stays readable.
 * Records are built in code, written with formats::Write and compared with bytes spelled out by
 * hand; reading those bytes has to give equal values again. The table from Kinds() drives the test
 * of the object kinds, with WithBase and kBase as the two sides of the members they share: a
 * change to one needs the same change in the other. Other tests feed the reader arrays that are
 * shorter, longer or of an unknown kind, to fix what it tolerates and what it rejects.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/formats/formats.h"
#include "core/hashing/deep_equality_comparer.h"
#include "logic/locations/global_map_region_module.h"
#include "logic/locations/location_object_states.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/time_of_day_module.h"
#include "tests/core/formats/format_test_util.h"
#include "tests/support/hex_bytes.h"

namespace cairn {
namespace {

using testsupport::Hex;
// Joins the parts in the order given, which is the order of the written bytes: union head, base
// members, own members.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The base members every kind starts with: point 1, alive, not interacted, hash 2, config "c",
// no container, no prefab.
template <class T>
T WithBase() {
  // Members not set here keep the defaults of their type, and the expected bytes count on that:
  // the chest's IsUnlocked, for one, is written as false without being set.
  T s;
  s.Id = 1;
  s.IsAlive = true;
  s.Hash = 2;
  s.ConfigID = "c";
  s.InventoryId = -1;
  return s;
}
// Eight bytes for seven members, because the config id "c" takes two.
const Bytes kBase = Hex({0x01, 0xc3, 0xc2, 0x02, 0xa1, 0x63, 0xff, 0xc0});

struct KindCase {
  int Key;
  std::function<Poly<LocationObjectState>()> Make;
  // Positions in the array, not bytes: the 7 base members plus the kind's own. A mob has 7 + 1 =
  // 8, although its one vector fills 16 bytes.
  int Length;
  Bytes Own;  // the kind's own members after the base
};

// The keys are part of the stored format. Giving a kind another key would make bytes written
// earlier read back as a different kind.
std::vector<KindCase> Kinds() {
  return {
      {0, [] { return Poly<LocationObjectState>(WithBase<LocationSimpleObjectState>()); }, 7, {}},
      {1, [] { auto s = WithBase<LocationResourceObjectState>(); s.CurrentHp = 30; s.TimesDropGiven = 2;
               return Poly<LocationObjectState>(s); }, 9, Hex({0x1e, 0x02})},
      {2, [] { auto s = WithBase<LocationMobObjectState>(); s.DieCoords = SharedVector3{1, 0, -2};
               return Poly<LocationObjectState>(s); }, 8,
       Hex({0x93, 0xca, 0x3f, 0x80, 0x00, 0x00, 0xca, 0x00, 0x00, 0x00, 0x00, 0xca, 0xc0, 0x00, 0x00, 0x00})},
      {3, [] { auto s = WithBase<LocationChestObjectState>(); s.StartedInteraction = true; s.ShowAdsCount = 3;
               return Poly<LocationObjectState>(s); }, 10, Hex({0xc3, 0xc2, 0x03})},
      {4, [] { auto s = WithBase<LocationFactoryObjectState>(); s.FactoryId = 200; s.FactoryConfigId = "f";
               return Poly<LocationObjectState>(s); }, 9, Hex({0xcc, 0xc8, 0xa1, 0x66})},
      {5, [] { auto s = WithBase<LocationTradeObjectState>(); s.TradeId = -5; return Poly<LocationObjectState>(s); },
       8, Hex({0xfb})},
      {6, [] { auto s = WithBase<LocationDoorObjectState>(); s.IsOpen = true; s.ShowAdsCount = 2; s.CurrentHp = 50;
               return Poly<LocationObjectState>(s); }, 10, Hex({0xc3, 0x02, 0x32})},
      {7, [] { auto s = WithBase<LocationFogObjectState>(); s.IsOn = true; return Poly<LocationObjectState>(s); }, 8,
       Hex({0xc3})},
      {8, [] { auto s = WithBase<LocationLeverObjectState>(); return Poly<LocationObjectState>(s); }, 8, Hex({0xc2})},
      {9, [] { return Poly<LocationObjectState>(WithBase<LocationTrapObjectState>()); }, 7, {}},
      {10, [] { auto s = WithBase<LocationPetObjectState>(); s.TemplateId = "p"; return Poly<LocationObjectState>(s); },
       8, Hex({0xa1, 0x70})},
  };
}

TEST(LocationRecords, EveryObjectKindIsAUnionPairOfItsKeyAndItsFullArray) {
  for (const KindCase& kind : Kinds()) {
    SCOPED_TRACE(kind.Key);
    const Poly<LocationObjectState> value = kind.Make();
    // The key takes five bytes even when it is small. The array head is 0x90 with the length in
    // its low four bits, so this form holds for up to 15 positions.
    const Bytes expected = Cat({Hex({0x92, 0xd2, 0x00, 0x00, 0x00, kind.Key, 0x90 | kind.Length}), kBase, kind.Own});
    EXPECT_EQ(formats::Write(value), expected);
    const auto back = formats::Read<Poly<LocationObjectState>>(expected);
    ASSERT_TRUE(back.HasValue());
    // Bound to references first, so that typeid compares the dynamic types of the two records.
    const auto& backState = *back;
    const auto& valueState = *value;
    EXPECT_EQ(typeid(backState), typeid(valueState));
    EXPECT_TRUE(DeepEquals(value, back));
    EXPECT_EQ(formats::Write(back), expected);
  }
}

TEST(LocationRecords, UnionReadingToleratesShortKeysUnknownKindsAndShortArraysButNotBadPairs) {
  // {4: [9 as one byte, [4, false, false, 0, nil]], 5: [11, [1]], 6: [0 as five bytes, [6]]}
  const Bytes objects = Hex({0x95, 0x00, 0x83,                                      //
                             0x04, 0x92, 0x09, 0x95, 0x04, 0xc2, 0xc2, 0x00, 0xc0,  //
                             0x05, 0x92, 0x0b, 0x91, 0x01,                          //
                             0x06, 0x92, 0xd2, 0x00, 0x00, 0x00, 0x00, 0x91, 0x06,  //
                             0xc0, 0xc0, 0x00});
  const auto island = formats::Read<LocationState>(objects);
  ASSERT_TRUE(island.Objects.has_value());
  ASSERT_EQ(island.Objects->Count(), 3);
  const auto* trap = island.Objects->At(4).As<LocationTrapObjectState>();
  ASSERT_NE(trap, nullptr);
  EXPECT_EQ(trap->Id, 4);
  EXPECT_EQ(trap->InventoryId, 0);  // the reader's zero, not the -1 of a new object
  // A kind with an unknown key leaves an empty entry under its point instead of failing. The
  // reader still has to step over the body, or point 6 behind it would be misread.
  EXPECT_FALSE(island.Objects->At(5).HasValue());
  ASSERT_NE(island.Objects->At(6).As<LocationSimpleObjectState>(), nullptr);
  EXPECT_EQ(island.Objects->At(6)->Id, 6);

  try {
    formats::Read<Poly<LocationObjectState>>(Hex({0x93, 0x00, 0x91, 0x01, 0x00}));
    // FAIL returns from the test and does not throw, so the catch below cannot swallow it.
    FAIL() << "a union of three elements was read";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Invalid Union data was detected. Type:global::CommonModules.LocationObjectState"),
              std::string::npos)
        << e.what();
  }
}

TEST(LocationRecords, SimpleAndTrapDifferOnlyInTheirKey) {
  Bytes simple = formats::Write(Poly<LocationObjectState>(WithBase<LocationSimpleObjectState>()));
  const Bytes trap = formats::Write(Poly<LocationObjectState>(WithBase<LocationTrapObjectState>()));
  ASSERT_EQ(simple.size(), trap.size());
  // Byte 5 is the last of the five key bytes that follow the pair's head at 0. Changing it from 0
  // to 9 is all it takes to turn one kind into the other.
  simple[5] = std::byte{9};
  EXPECT_EQ(simple, trap);
}

TEST(LocationRecords, GenerationDataReadsOlderAndNewerArrays) {
  LocationGenerationData data;
  data.Id = LocationItemHashName("isle");
  data.ActivationTime = 5000;
  data.IsActive = true;
  data.EntersCount = 2;
  data.IsOpened = true;
  data.LastShopResource = "wood";
  data.IsAlreadySpawned = true;
  Bytes bytes = formats::Write(data);
  ASSERT_EQ(bytes[0], std::byte{0x9d});
  EXPECT_TRUE(DeepEquals(formats::Read<LocationGenerationData>(bytes), data));

  Bytes older = bytes;  // twelve positions: the last flag left out
  older[0] = std::byte{0x9c};
  // The last flag is a single byte, so dropping one byte removes exactly that position. The head
  // has to be lowered with it, from 13 to 12, and the missing flag reads as false.
  older.pop_back();
  EXPECT_FALSE(formats::Read<LocationGenerationData>(older).IsAlreadySpawned);
  EXPECT_EQ(formats::Read<LocationGenerationData>(older).LastShopResource, "wood");

  Bytes newer = bytes;  // fourteen: one position no reader knows
  newer[0] = std::byte{0x9e};
  newer.push_back(std::byte{0x07});
  EXPECT_TRUE(DeepEquals(formats::Read<LocationGenerationData>(newer), data));
}

TEST(LocationRecords, ModuleStatesAndVectorsHaveTheirLayouts) {
  EXPECT_EQ(formats::Write(SharedVector3{}),
            Hex({0x93, 0xca, 0, 0, 0, 0, 0xca, 0, 0, 0, 0, 0xca, 0, 0, 0, 0}));

  GlobalMapRegionModuleObj regions;
  regions.AllRegions = List<Region>{Region{"A", true}};
  EXPECT_EQ(formats::Write(regions), Hex({0x91, 0x91, 0x92, 0xa1, 0x41, 0xc3}));

  LocationsGeneratorModuleState generator;
  // An empty map, which is written as a map of no entries and not as an absent one.
  generator.LocationStates.emplace();
  generator.CurrentLocationId = LocationItemHashName(int32_t{7});
  generator.FirstIslandExited = true;
  EXPECT_EQ(formats::Write(generator), Hex({0x95, 0x80, 0x07, 0x00, 0x00, 0xc3}));

  // The nested state is checked by a round trip alone, without fixed bytes: a record inside an
  // island inside the map of islands.
  LocationObjectsModuleState objects;
  objects.Info.emplace();
  LocationState island;
  island.Hash = 3;
  island.Objects.emplace();
  island.Objects->Add(1, Poly<LocationObjectState>(WithBase<LocationFogObjectState>()));
  objects.Info->Add("isle", island);
  const auto back = formats::Read<LocationObjectsModuleState>(formats::Write(objects));
  EXPECT_TRUE(DeepEquals(objects, back));
}

TEST(LocationRecords, TheGoldenBytesReadBackAsTheirValues) {
  using formats_test::ExpectGolden;
  TimeOfDayModuleState clock;
  // 23 and 59 are 0x17 and 0x3b, the two bytes after the head.
  clock.Hours = 23;
  clock.Minutes = 59;
  ExpectGolden(clock, "92 17 3b");
  ExpectGolden(SharedVector3{}, "93 ca 00 00 00 00 ca 00 00 00 00 ca 00 00 00 00");

  // A door held in an island's objects: the union pair, its key as five bytes, its ten positions.
  auto door = WithBase<LocationDoorObjectState>();
  // The same own values as the door in Kinds(), so the same three bytes, c3 02 32, appear inside
  // the island.
  door.IsOpen = true;
  door.ShowAdsCount = 2;
  door.CurrentHp = 50;
  LocationState island;
  island.Objects.emplace();
  island.Objects->Add(1, Poly<LocationObjectState>(door));
  ExpectGolden(island, "95 00 81 01 92 d2 00 00 00 06 9a 01 c3 c2 02 a1 63 ff c0 c3 02 32 c0 c0 00");
}

}  // namespace
}  // namespace cairn
