// The crafting and building records: their array forms byte for byte, and what the definitions
// load reads, computes and refuses.
#include <gtest/gtest.h>

#include <string>

#include "core/formats/formats.h"
#include "crafting_core.h"
#include "logic/building/building_defs.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/recipe_categories_module.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/game_library.h"

namespace cairn::crafting_test {
namespace {

using items_test::Hex;

// Nearly all members stay at their defaults, and each of those takes one byte, so the lengths of
// the two set times stand out. The array header 0x99 fixes nine members; adding or reordering one
// changes these bytes and with them the stored form.
TEST(CraftingRecords, ABenchWritesItsTimesAsBareIntegersInTheShortestEncoding) {
  WorkBenchState bench;
  bench.Inventory = GameItemStorage::CreateByCapacity(nullptr, 0);
  bench.CraftResult = GameItemStorage::CreateByCapacity(nullptr, 0);
  // 1'800'000'000'000 is 0x1a3'185c'5000, so it needs the 0xcf prefix and eight big-endian bytes.
  // The 90'000 below is above 65'535 but fits in 32 bits, so it takes 0xce and four bytes.
  bench.StartTime = 1'800'000'000'000;  // past 2^32 ms
  bench.EndFuelTime = 90'000;
  const Bytes expected = Hex({0x99,                                                       // WorkBenchState
                              0x00,                                                       // FactoryName
                              0x92, 0x90, 0x00,                                           // Inventory
                              0x00,                                                       // RecipeInProcess
                              0x92, 0x90, 0x00,                                           // CraftResult
                              0xcf, 0x00, 0x00, 0x01, 0xa3, 0x18, 0x5c, 0x50, 0x00,       // StartTime
                              0x00,                                                       // TimeToEnd
                              0xc2,                                                       // IsStopped
                              0x00,                                                       // StartFuelTime
                              0xce, 0x00, 0x01, 0x5f, 0x90});                             // EndFuelTime
  EXPECT_EQ(formats::Write(bench), expected);
  // Comparing the bytes again shows that the reader put both times back into the members they were
  // written from.
  EXPECT_EQ(formats::Write(formats::Read<WorkBenchState>(expected)), expected);
}

// Reading accepts an array shorter than the record, but writing emits the full length: the
// one-member input 0x91 comes back out as 0x93 with two zero members added. The four bytes 40 20
// 00 00 are the float 2.5.
TEST(CraftingRecords, ShortArraysLeaveTheMissingMembersAtZero) {
  const auto category = formats::Read<RecipeCategoryState>(Hex({0x91, 0xca, 0x40, 0x20, 0x00, 0x00}));
  EXPECT_EQ(category.AccumulatedExp, 2.5f);
  EXPECT_EQ(category.LastStartTimeStamp, 0);
  EXPECT_EQ(category.EndTimeStamp, 0);
  EXPECT_EQ(formats::Write(category), Hex({0x93, 0xca, 0x40, 0x20, 0x00, 0x00, 0x00, 0x00}));

  // The three maps hold different pairs so that their order shows in the bytes. The first one
  // written is 1 to 4, which is ReversedContracts; Contracts (4 to 1) follows, then
  // CompletedContracts (2 to 3). The order of the Add calls plays no part.
  BrokenFactoriesState broken;
  broken.Contracts.Add(4, 1);
  broken.ReversedContracts.Add(1, 4);
  broken.CompletedContracts.Add(2, 3);
  EXPECT_EQ(formats::Write(broken), Hex({0x93, 0x81, 0x01, 0x04, 0x81, 0x04, 0x01, 0x81, 0x02, 0x03}));

  // The empty bench map gives 0x80 and the two set members give 0x02 and 0x01. The 0x00 between
  // them is a member left at its default.
  WorkBenchesModuleState benches;
  benches.LastFactoryUsedId = 2;
  benches.SpeedUpByAdClicksCount = 1;
  EXPECT_EQ(formats::Write(benches), Hex({0x94, 0x80, 0x02, 0x00, 0x01}));
}

TEST(CraftingDefinitions, RecordsComputeWhatTheirConstructorsWould) {
  const auto defs = CraftingDefs();
  const auto* parse = defs->Get<ParsingRecipe>("parse_sword");
  ASSERT_NE(parse, nullptr);
  EXPECT_EQ(parse->ParsingItemId, "sword");
  // The pull keeps four positions, but Products below has three, because an entry without a
  // resource yields no product. Positions in the two lists therefore differ after the gap.
  EXPECT_EQ(parse->ResourcesPull.size(), 4u) << "the empty entry keeps its position";
  ASSERT_EQ(parse->Products.size(), 3u);
  EXPECT_EQ(parse->Products[0], (RecipeDef::ItemCount{"wood", 3})) << "the largest count";
  EXPECT_EQ(parse->Products[1], (RecipeDef::ItemCount{"stone", 2}));
  EXPECT_FLOAT_EQ(parse->GetDurabilityCoefficient(0.3f), 0.8f);
  // The coefficient stops at 1.0 even when the argument is above 1.
  EXPECT_FLOAT_EQ(parse->GetDurabilityCoefficient(1.2f), 1.0f);
  EXPECT_EQ(defs->Get<RecipeCraft>("rope_craft")->Factories, List<std::string>{"Craft"});
  EXPECT_EQ(defs->Get<RecipeCategory>("blades")->ExpBonusTime, 3'600'000);
  EXPECT_EQ(defs->Get<RecipeCategory>("blades")->GetIconName(), "blades_icon");
  // Times in the loaded definitions are in milliseconds, the unit of the bench timestamps. Coal's
  // 100'000 is the 100 s that the fuel tests count with.
  EXPECT_EQ(defs->Get<FuelDef>("coal")->FuelTime, 100'000);
  EXPECT_TRUE(defs->Get<FactoryDef>("table")->IsParsingTable);
  EXPECT_FALSE(defs->Get<FactoryDef>("oven")->IsParsingTable);
  EXPECT_EQ(defs->Get<FactoryDef>("oven")->Type(), FurnitureType::oven);
  EXPECT_EQ(defs->Get<PreBuilds>("forge_repair")->GetCompleteBtnKey(), "forge_repair_apply_key");
  // A factory without an upgrade price answers with a null pointer, so callers must check before
  // they look up a resource.
  EXPECT_EQ(defs->Get<FactoryDef>("bench_1")->GetUpgradePrice(0), nullptr);
}

// The walk starts at -1, takes the limit of each threshold the level has reached, and stops at the
// first one it has not. With the falling order, level 4 stops at threshold 5 and keeps -1, while
// level 5 takes 4, passes on to threshold 1 and ends with 2. Sorting the dictionary would change
// both results.
TEST(BuildingDefinitions, OwnLimitsWalkTheThresholdsInDocumentOrder) {
  struct Case {
    Dictionary<int32_t, int32_t> Thresholds;
    int32_t Level;
    int32_t Limit;
  };
  const Dictionary<int32_t, int32_t> rising{{1, 2}, {5, 4}};
  const Dictionary<int32_t, int32_t> falling{{5, 4}, {1, 2}};
  for (const Case& k : {Case{rising, 0, -1}, Case{rising, 4, 2}, Case{rising, 5, 4}, Case{falling, 4, -1},
                        Case{falling, 5, 2}}) {
    EXPECT_EQ(LimitByLevelThresholds(k.Thresholds, k.Level), k.Limit) << k.Level;
  }
  // A single furniture item is limited to one at level 0 and at level 30 alike.
  EXPECT_EQ(SingleFurnitureDef().GetOwnLimit(0), 1);
  EXPECT_EQ(SingleFurnitureDef().GetOwnLimit(30), 1);

  class Bonus final : public IFurnitureTypeLimitModifier {
   public:
    explicit Bonus(int32_t value) : map_{{FurnitureType::decor, value}} {}
    // Returns a reference to the member, so a Bonus must outlive each use of its map; the two
    // below live to the end of the test.
    const Dictionary<FurnitureType, int32_t>& Modifiers() const override { return map_; }

   private:
    Dictionary<FurnitureType, int32_t> map_;
  };
  std::string doc = items_test::Document();
  // Drops the closing bracket of the JSON array so that more collections can be appended; the
  // bracket is put back at the end.
  doc.pop_back();
  // The key contains the Cyrillic letter U+0441, written as its UTF-8 bytes d1 81, where a Latin c
  // would be expected. The loader knows the member by this spelling, and the DestructionRefund
  // check below depends on it.
  const std::string refund = "destru\xd1\x81tionRefund";
  doc += "," + Coll("FurnitureTypes", {R"({"type":3,"buildLimitByLevelTrasholds":{}})"}) + "," +
         Coll("BuildItem", {"{\"id\":" + Quoted("wall") +
                            ",\"rarity\":0,\"stackSize\":1,\"playerLvl\":0,\"size\":1,\"upgradeItem\":" + Quoted("") +
                            ",\"level\":1,\"resources\":{\"wood\":2},\"" + refund +
                            "\":{\"wood\":1},\"upgradeItemPrice\":[{\"stone\":3}],\"buildMode\":0,\"subAnchors\":{},"
                            "\"rotationVariants\":[0,90],\"buildingAnchorTypes\":[1],\"subAnchorTypes\":[],"
                            "\"parentContainerLvl\":0,\"prefabName\":" +
                            Quoted("wall_model") +
                            ",\"needRepair\":false,\"ownLimitByLevelTrasholds\":{},\"ignoreTypeOwnLimit\":false,"
                            "\"overrideSelectorColor\":" +
                            Quoted("") + "}"}) +
         "]";
  const auto defs = std::make_shared<Definitions>(Definitions::FromDocument(doc, Catalogue(), 1));
  const Bonus two(2), three(3);
  // No threshold is listed, so the walk yields -1, and that -1 enters the sum as an ordinary
  // number: -1 + 2 + 3 = 4.
  EXPECT_EQ(defs->GetAll<FurnitureTypes>()[0]->GetOwnLimit(7, {&two, &three}), 4) << "-1 and the bonuses";
  const BuildItem* wall = defs->Get<BuildItem>("wall");
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->DestructionRefund.At("wood"), 1);
  ASSERT_NE(wall->GetUpgradePrice(0), nullptr);
  // The record lists one price, and index 7 still finds it, so the index does not have to lie
  // within the list.
  EXPECT_EQ(wall->GetUpgradePrice(7)->At("stone"), 3);
  EXPECT_EQ(wall->ElementType(), BuildableObjectType::Foundation);
}

TEST(CraftingDefinitions, TheLoadRefusesRecordsThatACommandWouldFailOnLater) {
  // A pull entry with a resource and no counts.
  const std::string noCounts = [] {
    std::string doc = items_test::Document();
    doc.pop_back();
    return doc + "," +
           Coll("ParsingRecipe", {testsupport::ParsingRecord("parse_helm", R"({"helm":1})", R"([{"stone":{}}])", "{}",
                                                             10, 1)}) +
           "]";
  }();
  // This record is refused while the document is being parsed. The cases further down load without
  // error and are refused by CheckGameDefinitions, which looks at records together.
  try {
    Definitions::FromDocument(noCounts, Catalogue(), 1);
    // ADD_FAILURE records the failure without throwing, so the catch below cannot swallow it.
    ADD_FAILURE() << "loaded";
  } catch (const DefinitionsError& e) {
    EXPECT_NE(std::string(e.what()).find("error parse recipe parse_helm parse resources pool key stone : add counts"),
              std::string::npos)
        << e.what();
  }

  struct Case {
    std::string Name;
    CraftingDocSpec Spec;
    std::string Error;  // empty: loads
  };
  // 255 is the largest count that fits in one byte and 256 the first that does not, so the two
  // specs sit on either side of the limit.
  CraftingDocSpec byte;
  byte.RepairStone = 255;
  CraftingDocSpec overByte;
  overByte.RepairStone = 256;
  CraftingDocSpec shortLevel;
  // The sword's pull has four positions, its empty one included, yet a level with four values is
  // refused: the list holds more than one chance per position.
  shortLevel.Categories[0] =
      testsupport::CategoryRecord("blades", "[\"sword\"]", 3600, 20, 2, 1, R"({"1":[0,1,1,1]})");
  // The first case shows that the limit applies through the repair that names a drop, so a drop of
  // 300 that no repair names still loads.
  const std::vector<Case> cases = {
      {"the bundled counts, a drop of 300 that no repair names", {}, ""},
      {"a repair of 255 units", byte, ""},
      {"a repair of 256 units", overByte,
       "PreBuilds \"forge_repair\", member 'dropId': the drop \"repair_drop\" gives 256 units of \"stone\""},
      {"a level without a chance for every pull position", shortLevel,
       "RecipeCategory \"blades\", member 'categoryLvlMap': level 1 lists 4 values"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    const auto defs = CraftingDefs(k.Spec);
    if (k.Error.empty()) {
      EXPECT_NO_THROW(CheckGameDefinitions(*defs));
      // Skips the block below, which counts a check that passes as a failure.
      continue;
    }
    try {
      CheckGameDefinitions(*defs);
      ADD_FAILURE() << "accepted";
    } catch (const DefinitionsError& e) {
      EXPECT_NE(std::string(e.what()).find(k.Error), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace cairn::crafting_test
