// The home base: its records byte for byte, the grid arithmetic, the default layout of a new
// game, and the commands through the facade on the double executor, refusals included.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "building_core.h"
#include "core/defs/definition_catalogue.h"
#include "core/events/event_handler.h"
#include "core/formats/formats.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/game_library.h"
#include "logic/items/storages_module.h"
#include "serialization/json/json_save_file_utility.h"
#include "tests/core/formats/format_test_util.h"

namespace cairn::building_test {
namespace {

using items_test::Hex;
using C = BuildModuleStateController;
// Covers the home base from its stored form up to its commands. The record tests build states by
// hand and compare their bytes, hashes and JSON; the grid test calls the controller's static
// functions; the definitions test edits the bundled document and expects the load check to refuse
// it. The command tests each start a fresh BuildingGame, feed its inventory with Give, call the
// BuildingModuleCmd member and read the outcome back through Building() and Held. Literal
// container ids such as 0 and 1 refer to the default layout, so a change in that layout shifts
// what those tests touch.
const std::string Home(C::StartRegionId);
const std::string Shore = "location_home_shore_region";

// Each text and number gets a value of its own, so that two members written in swapped order would
// show in the bytes. The container id and the bench id are separate numbers.
FabriqueContainer Factory(int32_t id, int32_t bench) {
  FabriqueContainer f;
  f.ContainerID = id;
  f.ItemConfigID = "f";
  f.RegionID = "r";
  f.LocalRotationY = 90;
  f.FabriqueID = bench;
  return f;
}

// A container is a pair of its kind's key and its body. The key takes the fixed five-byte form (d2
// and four bytes) even for 0 or 1, where MessagePack would allow a single byte.
TEST(BuildingRecords, ContainersAreUnionPairsWrittenInAscendingId) {
  FoundationState region;
  region.IsOpened = true;
  // The ids are given out of order on purpose: ascending ones would pass even if the writer kept
  // the order of insertion.
  for (int32_t id : {5, 2, 9}) {
    SimpleBuildContainer simple;
    simple.ContainerID = id;
    region.Containers.emplace(id, simple);
  }
  // Added as 5, 2 and 9, written as 2, 5 and 9.
  formats_test::ExpectGolden(region, "92 c3 83 02 92 d2 00 00 00 00 97 02 a0 a0 00 80 c0 c0 05 92 d2 00 00 00 00 97 05 a0 "
                                     "a0 00 80 c0 c0 09 92 d2 00 00 00 00 97 09 a0 a0 00 80 c0 c0");

  FoundationState one;
  one.Containers.emplace(3, Factory(3, 7));
  // The body is an array of eight (98) where the plain container above has seven (97): the bench
  // id follows the shared members as the last element, so the shared ones keep their positions.
  EXPECT_EQ(formats::Write(one), Hex({0x92, 0xc2, 0x81, 0x03,                 // FoundationState, IsOpened, map
                                      0x92, 0xd2, 0x00, 0x00, 0x00, 0x01,     // union pair, key 1
                                      0x98, 0x03, 0xa1, 'f', 0xa1, 'r', 0x5a,  // id, config, region, rotation
                                      0x80, 0xc0, 0xc0, 0x07}));              // anchors, two absent sectors, bench
  // As gives null when the value is of another kind, so this checks that key 1 brought back the
  // derived type and not just the shared members.
  const FoundationState back = formats::Read<FoundationState>(formats::Write(one));
  const auto* factory = back.Containers.at(3).As<FabriqueContainer>();
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->FabriqueID, 7);
  EXPECT_FALSE(factory->SectorSubAnchor.has_value());

  // Kinds with equal members differ only in the key.
  for (auto [key, container] : {std::pair<int, Poly<MultitypeBuildContainer>>{0, SimpleBuildContainer{}},
                                {3, DecorContainer{}}, {4, SingleFurnitureContainer{}}}) {
    FoundationState kind;
    kind.Containers.emplace(0, container);
    // Byte 9 is the low byte of the key: 92 c2 81 00 open the state, its map and entry 0, 92 d2
    // open the pair and its int32, and three zero bytes come before it. The offset holds only
    // while the container's id fits in one byte.
    EXPECT_EQ(formats::Write(kind)[9], std::byte(key)) << key;
  }
}

// The sector's own cell is left at its default, and (0, 0) must still come out as 92 00 00 and not
// as nil. The two anchors follow as 92 00 00 and 92 00 01, then the type as 01.
TEST(BuildingRecords, ASectorAtTheOriginCellStillWritesTheCell) {
  Vector2IntSector sector;
  sector.AllAnchors = List<Vector2Int>{{0, 0}, {0, 1}};
  sector.Type = BuildingAnchorType::Wall;
  formats_test::ExpectGolden(sector, "93 92 00 00 92 92 00 00 92 00 01 01");
}

// The state as saves wrote it before paid upgrades were kept: the same name, the regions alone.
struct BuildingStateOfOlderSaves {
  Dictionary<std::string, FoundationState> FoundationStates;
  // The record name is that of the current state and member 0 is the same map, so the two records
  // differ in the second member alone and their bytes and hashes can be compared directly.
  CAIRN_RECORD(BuildingStateOfOlderSaves, "CommonModules.BuildingModuleState", Class, (0, FoundationStates));
};

TEST(BuildingRecords, APaidUpgradeIsWrittenOnlyWhileOneIsHeld) {
  // Not read again in this test: it is here for the side effect of its construction, so it has to
  // stay ahead of the writes below.
  BuildingGame registersTheForms;
  BuildingModuleState state;
  FoundationState region;
  region.IsOpened = true;
  state.FoundationStates.Add("r", region);
  BuildingStateOfOlderSaves older;
  older.FoundationStates = state.FoundationStates;
  // An absent payment shortens the outer array to one element (91) and does not leave a nil in
  // second place.
  formats_test::ExpectGolden(state, "91 81 a1 72 92 c3 80");
  EXPECT_EQ(formats_test::HexOf(older), "91 81 a1 72 92 c3 80");
  EXPECT_EQ(DeepHash(state), DeepHash(older)) << "without a payment the state keeps its hash";

  BuildingModuleState paid = state;
  paid.PaidUpgrades = List<int32_t>{5, 7};
  // With a payment the outer array has two elements (92), and the list 92 05 07 comes after the
  // unchanged regions.
  formats_test::ExpectGolden(paid, "92 81 a1 72 92 c3 80 92 05 07");
  // The payment has to enter the hash, or two cores that disagree about it would still compare as
  // equal.
  EXPECT_NE(DeepHash(paid), DeepHash(older));

  const auto jsonOf = [](const BuildingModuleState& s) {
    return json::JsonSaveFileUtility::WriteModuleStates({std::make_shared<BuildingModuleState>(s)});
  };
  const auto readJson = [](const std::string& text) {
    const ModuleStateList states = json::JsonSaveFileUtility::ReadModuleStates(text);
    // The lambda's deduced return type drops the reference, so the state is copied out before the
    // list that owns it is destroyed.
    return dynamic_cast<const BuildingModuleState&>(*states.at(0));
  };
  const std::string without = jsonOf(state), with = jsonOf(paid);
  // The key must be missing altogether; a null under that name would already change the text of a
  // state without a payment.
  EXPECT_EQ(without.find("PaidUpgrades"), std::string::npos) << without;
  EXPECT_NE(with.find("\"PaidUpgrades\""), std::string::npos) << with;
  EXPECT_FALSE(readJson(without).PaidUpgrades.has_value()) << "an older save holds no payment";
  EXPECT_EQ(readJson(with).PaidUpgrades, (List<int32_t>{5, 7}));
}

TEST(BuildingRecords, AnUnknownKindReadsAsNoContainerAndABadPairFails) {
  // Key 5 with a body, then a plain container under id 1.
  const Bytes unknown = Hex({0x92, 0xc3, 0x82, 0x00, 0x92, 0xd2, 0x00, 0x00, 0x00, 0x05, 0x91, 0x00,  //
                             0x01, 0x92, 0xd2, 0x00, 0x00, 0x00, 0x00, 0x97, 0x01, 0xa0, 0xa0, 0x00, 0x80,
                             0xc0, 0xc0});
  // The reader has to step over the whole body of the unknown kind (91 00); stopping inside it
  // would garble the entry under id 1. The entry under id 0 stays in the map without a value, so
  // code that walks the containers of a read state can meet an empty one.
  const FoundationState read = formats::Read<FoundationState>(unknown);
  EXPECT_FALSE(read.Containers.at(0).HasValue());
  ASSERT_TRUE(read.Containers.at(1).HasValue());
  EXPECT_EQ(read.Containers.at(1)->ContainerID, 1);
  // The array header says three elements (93) where a pair has two. This is refused with an
  // exception, unlike an unknown key in a well-formed pair.
  const Bytes triple = Hex({0x92, 0xc3, 0x81, 0x00, 0x93, 0xd2, 0x00, 0x00, 0x00, 0x00, 0xc0, 0xc0});
  try {
    formats::Read<FoundationState>(triple);
    FAIL() << "a union of three elements";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Invalid Union data was detected. Type:global::CommonModules.MultitypeBuildContainer"),
              std::string::npos)
        << e.what();
  }
}

// The sector runs through y first and then x: from (4, 9) with size 2 come (4, 9), (4, 10), (5,
// 9), (5, 10). The order matters because callers may take the first cell as the sector's start.
TEST(BuildingGrid, SectorsRunXMajorAndNoCellLiesBelowZero) {
  const List<Vector2Int> square = C::GetSector(4, 9, 2);
  EXPECT_EQ(square, (List<Vector2Int>{{4, 9}, {4, 10}, {5, 9}, {5, 10}}));
  struct Case {
    int32_t MinX, MinY, MaxX, MaxY;
    bool Exists;
  };
  // The maxima are inclusive, so on a grid of 10 by 14 the last valid cell is (9, 13) and an x of
  // 10 or a y of 14 is already outside. The last case has a minimum above its maximum and is
  // refused although both lie on the grid.
  for (const Case c : {Case{0, 0, 9, 13, true}, Case{-1, 0, 0, 0, false}, Case{0, -1, 0, 0, false},
                       Case{0, 0, 10, 0, false}, Case{0, 0, 0, 14, false}, Case{3, 0, 2, 0, false}})
    EXPECT_EQ(C::IsSectorExists(c.MinX, c.MinY, c.MaxX, c.MaxY, 10, 14), c.Exists)
        << c.MinX << "," << c.MinY << " to " << c.MaxX << "," << c.MaxY;
}

TEST(BuildingDefinitions, TheLoadRefusesALayoutThatWouldFailANewGame) {
  DefinitionCatalogue catalogue;
  RegisterGameDefinitionTypes(catalogue);
  // The unchanged definitions must pass first, so that each refusal below can be put down to its
  // one change.
  EXPECT_NO_THROW(CheckGameDefinitions(*BuildingDefs()));
  struct Change {
    const char* From;
    const char* To;
    const char* Named;
  };
  // Each change takes away something the default layout needs: the well's product, an anchor the
  // layout uses, the stable's type. Named is the text the error must contain, so a refusal for
  // some other reason does not count.
  for (const Change c : {Change{R"("productId": "\"factory_well_lvl_1\"")", R"("productId": "\"broken_forge\"")",
                                "factory_well_lvl_1"},
                         Change{R"(\"anchor_0_FloorStuff\": 2, )", "", "anchor_0_FloorStuff"},
                         Change{R"({"type": "\"stable\"")", R"({"type": "\"unique\"")", "stable"}}) {
    std::string doc = BuildingDocument();
    const size_t at = doc.find(c.From);
    // Stops the test when the text has gone from the bundled document; replacing at npos would
    // throw out_of_range and hide the cause. Just the first match is replaced.
    ASSERT_NE(at, std::string::npos) << c.From;
    doc.replace(at, std::string(c.From).size(), c.To);
    const Definitions defs = Definitions::FromDocument(doc, catalogue, 1);
    try {
      CheckGameDefinitions(defs);
      // ADD_FAILURE does not leave the function, so the remaining changes are still tried.
      ADD_FAILURE() << "accepted without " << c.Named;
    } catch (const DefinitionsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Named), std::string::npos) << e.what();
    }
  }
}

TEST(BuildingLayout, ANewGameHoldsTheHouseTheFactoriesAndTheStable) {
  BuildingGame g;
  const BuildingModule& b = g.Building();
  EXPECT_TRUE(b.IsRegionOpened(Home));
  EXPECT_FALSE(b.IsRegionOpened(Shore));
  int32_t floors = 0, walls = 0, stable = 0;
  // Tiles are counted among the containers that stand on the grid itself, walls among those that
  // hang on another container's anchor. A comparison adds 0 or 1.
  for (const auto& [id, c] : b.GetOnFoundContainers(Home)) {
    floors += c->ItemConfigID == C::_defaultFloor;
    stable += c->ItemConfigID == C::_stableFloor;
  }
  for (const auto& [id, c] : b.GetSubContainers(Home))
    walls += c->ItemConfigID.starts_with("building_tier2_");
  EXPECT_EQ(floors, 9);
  EXPECT_EQ(walls, 5);
  EXPECT_EQ(stable, 4) << "the motorbike is 2 x 2";
  // The ids follow the order in which the layout places things. The refusal cases further down
  // rely on container 0 being a floor tile with a wall on it.
  EXPECT_EQ(b.GetBuildContainer(0).ItemConfigID, C::_defaultFloor);
  EXPECT_EQ(b.GetBuildContainer(1).ItemConfigID, C::_defaultWall);
  // The cast to a reference throws when the container is no box, so a wrong kind ends the test
  // here and its StorageId is never read.
  const auto& box = dynamic_cast<const BoxContainer&>(b.GetBuildContainer(b.GetAllBoxContainersOnHomeLocation()[0]->ContainerID));
  EXPECT_EQ(g.core.Storages().Count(box.StorageId, "diary_redirect_item"), 1);
  EXPECT_EQ(g.core.Storages().Count(box.StorageId, "food_water"), 10);
  const auto& broken = *g.core.Get<BrokenFactoriesModule>();
  // Broken factories are looked up by bench id and not by container id, hence the step through
  // GetFabriqueId.
  for (std::string_view id : {C::_furnitureAlchemyTable, C::_furnitureWellId, C::_factoryBike})
    EXPECT_TRUE(broken.IsFabriqueBroken(b.GetFabriqueId(std::string(id)))) << id;
  const int32_t fire = b.GetFabriqueId(std::string(C::_furnitureFire));
  EXPECT_FALSE(broken.IsFabriqueBroken(fire));
  const WorkBenchStateWrapper* bench = g.core.Get<WorkBenchesModule>()->GetInfo(fire);
  ASSERT_NE(bench, nullptr);
  EXPECT_EQ(bench->Items().GetAt(2).Count, 5);
  EXPECT_EQ(bench->ResourcesCompleted(), 5);
  // The motorbike stands on all four stable tiles, the tile at (4, 9) first.
  const MultitypeBuildContainer& bike = b.GetBuildContainer(b.GetFactoryContainerId(b.GetFabriqueId(std::string(C::_factoryBike))));
  ASSERT_TRUE(bike.SectorSubAnchor.has_value());
  EXPECT_EQ(bike.SectorSubAnchor->AllAnchors->size(), 4u);
  EXPECT_EQ(bike.LocalRotationY, 90);
}

// The 5 stone are spent to the last one: 3 go to the tile's upgrade, leaving 2, and opening the
// shore region takes those 2.
TEST(BuildingCommands, BuildMoveUpgradeRemoveAndOpenOnBothCores) {
  BuildingGame g;
  g.Give("wood", 6);
  g.Give("stone", 5);
  auto& building = MemberOf<BuildingModuleCmd>(g.Facade);
  // The build answers with the new container's id, or with -1 when it is refused. Ids start at 0,
  // so the check has to be for at least 0.
  const int32_t tile = building.SpendAndApplyOnFoundationBuild(Home, "building_tier2_base", 0, 10, 2);
  ASSERT_GE(tile, 0);
  EXPECT_EQ(g.Held("wood"), 2) << "paid with the tile's resources";
  const int32_t wall = building.SpendAndApplyBuildOnSubAnchor(Home, "building_tier2_wall", 0, tile,
                                                                                  "anchor_1_Wall");
  ASSERT_GE(wall, 0);
  EXPECT_EQ(g.Building().GetBuildContainer(tile).SubContainers.At("anchor_1_Wall"), wall);
  // A tile moves only while nothing hangs on its anchors. The same move succeeds below once the
  // wall has been removed, which shows that the wall was the obstacle and not the target cell.
  EXPECT_FALSE(building.MoveToFoundationAnchor(Home, 10, 3, tile)) << "a wall stands on it";
  building.RemoveBuild(Home, wall, true);
  EXPECT_EQ(g.Held("building_tier2_wall"), 1) << "the item itself comes back";
  EXPECT_TRUE(building.MoveToFoundationAnchor(Home, 10, 3, tile));
  // Paying and upgrading are two commands: this one takes the stone and the next one changes the
  // container.
  EXPECT_TRUE(building.SpendForUpgrade(tile));
  building.Upgrade(tile);
  EXPECT_EQ(g.Building().GetBuildContainer(tile).ItemConfigID, "building_tier3_base");
  EXPECT_EQ(g.Held("stone"), 2);
  building.Upgrade(tile);
  EXPECT_EQ(g.Building().GetBuildContainer(tile).ItemConfigID, "building_tier3_base") << "the last grade stays";
  building.RemoveBuild(Home, tile, true);
  EXPECT_FALSE(g.Building().IsBuildContainerExists(tile));
  // The refund follows the container's present grade: the tile was built as tier2 and comes back
  // as the tier3 item.
  EXPECT_EQ(g.Held("building_tier3_base"), 1);
  building.OpenRegion(Shore);
  EXPECT_TRUE(g.Building().IsRegionOpened(Shore));
  EXPECT_EQ(g.Held("stone"), 0);
  EXPECT_TRUE(g.Failures.empty());
  EXPECT_TRUE(g.CoresAgree());
}

// Keeps both kinds of upgrade event as text in one list, so that a test can check their order
// across the two kinds.
struct UpgradeEvents {
  explicit UpgradeEvents(EventManager& events) {
    // The handlers are bound to this object's address, so it must not be copied or moved once
    // subscribed.
    events.SubscribeTo(BindEventHandler<&UpgradeEvents::OnSpend>(this));
    events.SubscribeTo(BindEventHandler<&UpgradeEvents::OnUpgrade>(this));
  }
  void OnSpend(const SpendForUpgradeEvent& e) { Seen.push_back(e.ConfigID + (e.IsSuccess ? " paid" : " not paid")); }
  void OnUpgrade(const UpgradeBuildEvent& e) { Seen.push_back("upgraded to " + e.ItemID); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> Seen;
  // Declared after Seen and therefore destroyed before it, so the lifetime ends while the list
  // that the handlers write to still exists.
  Lifetime lifetime;
};

// Mended: Upgrade took no payment of its own, so an upgrade never paid for was free.
TEST(BuildingCommands, AnUpgradeTakesOnlyAContainerWhosePriceWasPaid) {
  BuildingGame g;
  g.Give("wood", 4);
  auto& building = MemberOf<BuildingModuleCmd>(g.Facade);
  const int32_t tile = building.SpendAndApplyOnFoundationBuild(Home, "building_tier2_base", 0, 10, 2);
  ASSERT_GE(tile, 0);
  g.Give("stone", 3);
  // Declared after the game, so it goes before the event manager it subscribed to. It listens to
  // one core alone, which is why the list below has one entry per command although both cores run
  // it.
  UpgradeEvents events(g.core.Events());
  // Looks the container up anew on each call, since an upgrade changes its config id.
  const auto config = [&] { return g.Building().GetBuildContainer(tile).ItemConfigID; };

  building.Upgrade(tile);
  EXPECT_EQ(config(), "building_tier2_base") << "never paid for";
  EXPECT_EQ(g.Held("stone"), 3);
  EXPECT_TRUE(building.SpendForUpgrade(tile));
  EXPECT_EQ(g.Held("stone"), 0);
  g.Give("stone", 3);
  // A container already paid for answers true again without taking the price, so the caller may
  // repeat the call before Upgrade.
  EXPECT_TRUE(building.SpendForUpgrade(tile)) << "paid already";
  EXPECT_EQ(g.Held("stone"), 3) << "the price is not taken twice";
  building.Upgrade(tile);
  EXPECT_EQ(config(), "building_tier3_base");
  building.Upgrade(tile);
  EXPECT_EQ(config(), "building_tier3_base") << "the payment went with the upgrade";
  // In order: the unpaid Upgrade reports not paid, the two SpendForUpgrade calls both report paid,
  // the paid Upgrade reports the new grade, and the last Upgrade reports not paid under the tier3
  // id because the payment was used up.
  EXPECT_EQ(events.Seen, (std::vector<std::string>{"building_tier2_base not paid", "building_tier2_base paid",
                                                   "building_tier2_base paid", "upgraded to building_tier3_base",
                                                   "building_tier3_base not paid"}));
  EXPECT_TRUE(g.Failures.empty());
  EXPECT_TRUE(g.CoresAgree());
}

// Each refusal changes nothing: the inventory keeps what it held and the containers stay.
TEST(BuildingCommands, CommandsRefuseWhatTheRulesForbidBeforeAnythingIsPaid) {
  // Name is more than a label: the loop picks its expectations by the prefix "opening a region"
  // and by the word "limit", so renaming a case can change what is checked.
  struct Case {
    const char* Name;
    std::function<void(BuildingGame&)> Run;
  };
  const std::vector<Case> cases = {
      {"a build in a closed region",
       [](BuildingGame& g) { EXPECT_EQ(MemberOf<BuildingModuleCmd>(g.Facade).SpendAndApplyOnFoundationBuild(Shore, "building_tier2_base", 0, 1, 1), -1); }},
      {"a build on taken cells",
       [](BuildingGame& g) { EXPECT_EQ(MemberOf<BuildingModuleCmd>(g.Facade).SpendAndApplyOnFoundationBuild(Home, "building_tier2_base", 0, 4, 6), -1); }},
      {"a build below the grid",
       [](BuildingGame& g) { EXPECT_EQ(MemberOf<BuildingModuleCmd>(g.Facade).SpendAndApplyOnFoundationBuild(Home, "building_tier2_base", 0, -1, 0), -1); }},
      {"a build on a taken anchor",
       [](BuildingGame& g) { EXPECT_EQ(MemberOf<BuildingModuleCmd>(g.Facade).SpendAndApplyBuildOnSubAnchor(Home, "building_tier2_wall", 0, 0, "anchor_1_Wall"), -1); }},
      {"a build over the family's limit",
       [](BuildingGame& g) {
         // This first kiln has to be built, so the case ends with one container more than it began
         // with. A failed ASSERT leaves only the lambda, and the loop's checks still run.
         ASSERT_GE(MemberOf<BuildingModuleCmd>(g.Facade).SpendAndApplyOnFoundationBuild(Home, "kiln_lvl_1", 0, 0, 0), 0);
         EXPECT_TRUE(g.Building().IsBuildLimitReached("kiln_lvl_2")) << "the whole family counts";
         // Refused although the kiln_lvl_2 item is held: the loop checks that it is still in the
         // inventory.
         EXPECT_EQ(MemberOf<BuildingModuleCmd>(g.Facade).SpendAndApplyOnFoundationBuild(Home, "kiln_lvl_2", 0, 1, 1), -1);
       }},
      {"a move onto a taken cell",
       [](BuildingGame& g) { EXPECT_FALSE(MemberOf<BuildingModuleCmd>(g.Facade).MoveToFoundationAnchor(Home, 5, 7, 12)); }},
      {"a move into another region",
       [](BuildingGame& g) { EXPECT_FALSE(MemberOf<BuildingModuleCmd>(g.Facade).MoveToFoundationAnchor(Shore, 1, 1, 13)); }},
      {"opening a region without its stone",
       [](BuildingGame& g) {
         // Leaves exactly 1 stone where the region costs 2, so the refusal is tested one short of
         // the price, where a partial payment would show as 0.
         MemberOf<PlayerInventoryModuleCmd>(g.Facade).Remove("stone", g.Held("stone") - 1);
         MemberOf<BuildingModuleCmd>(g.Facade).OpenRegion(Shore);
         EXPECT_FALSE(g.Building().IsRegionOpened(Shore));
       }},
      {"opening the open start region", [](BuildingGame& g) { MemberOf<BuildingModuleCmd>(g.Facade).OpenRegion(Home); }},
      {"a removal naming another region", [](BuildingGame& g) { MemberOf<BuildingModuleCmd>(g.Facade).RemoveBuild(Shore, 6, true); }},
      {"removing the box that holds the starting items",
       [](BuildingGame& g) { MemberOf<BuildingModuleCmd>(g.Facade).RemoveBuild(Home, g.Building().GetAllBoxContainersOnHomeLocation()[0]->ContainerID, true); }},
      {"removing the broken well",
       [](BuildingGame& g) {
         // RemoveBuild takes a container id, so the well's bench id has to be translated first.
         const int32_t well = g.Building().GetFactoryContainerId(g.Building().GetFabriqueId(std::string(C::_furnitureWellId)));
         MemberOf<BuildingModuleCmd>(g.Facade).RemoveBuild(Home, well, true);
       }},
      {"removing a floor tile under a wall", [](BuildingGame& g) { MemberOf<BuildingModuleCmd>(g.Facade).RemoveBuild(Home, 0, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A game for each case, so that nothing one case builds or spends reaches the next.
    BuildingGame g;
    g.Give("wood", 8);
    g.Give("stone", 5);
    g.Give("kiln_lvl_1", 1);
    g.Give("kiln_lvl_2", 1);
    // Read after the gifts and before the case runs, so the comparisons below see only what the
    // command itself changed.
    const int32_t wood = g.Held("wood"), stone = g.Held("stone");
    const size_t containers = g.Building().Controller().All().size();
    c.Run(g);
    EXPECT_EQ(g.Held("kiln_lvl_2"), 1);
    EXPECT_EQ(g.Held("wood"), wood);
    // This case removes stone itself before its command, so the amount read beforehand does not
    // apply to it.
    if (std::string(c.Name).starts_with("opening a region")) {
      EXPECT_EQ(g.Held("stone"), 1) << "nothing spent";
    } else {
      EXPECT_EQ(g.Held("stone"), stone);
    }
    // The comparison with npos adds 1 for the limit case, whose first kiln stays built, and 0 for
    // the others.
    EXPECT_EQ(g.Building().Controller().All().size(), containers + (std::string(c.Name).find("limit") != std::string::npos));
    // A refusal is an ordinary outcome of the command, not a failed execution, so nothing may
    // reach the failure handler.
    EXPECT_TRUE(g.Failures.empty());
    EXPECT_TRUE(g.CoresAgree());
  }
}

TEST(BuildingCommands, ARemovalWhoseRefundDoesNotFitIsRefused) {
  BuildingGame g;
  g.Give("wood", 4);
  auto& building = MemberOf<BuildingModuleCmd>(g.Facade);
  // Built before the inventory is filled, with the 4 wood that are exactly its price.
  const int32_t tile = building.SpendAndApplyOnFoundationBuild(Home, "building_tier2_base", 0, 11, 0);
  ASSERT_GE(tile, 0);
  while (g.core.Inventory().GetFreeStackIndex() != -1) g.Give("stone_axe", 1);
  // With no free stack left, the returned tile item has no place, and the whole removal is refused
  // rather than the refund dropped. The same call without a refund goes through below.
  building.RemoveBuild(Home, tile, true);
  EXPECT_TRUE(g.Building().IsBuildContainerExists(tile)) << "the refund would be lost";
  building.RemoveBuild(Home, tile, false);
  EXPECT_FALSE(g.Building().IsBuildContainerExists(tile)) << "without a refund nothing is lost";
  EXPECT_TRUE(g.CoresAgree());
}

TEST(BuildingCommands, ACopiedStateRebuildsItsIndex) {
  BuildingGame g;
  // All() reads the controller's index and not the stored regions, so an index left unfilled after
  // the copy would show here as a different count.
  EXPECT_EQ(g.Exec.SecondCore().Get<BuildingModule>()->Controller().All().size(), g.Building().Controller().All().size())
      << "the second core starts from a copy of the state";
}

}  // namespace
}  // namespace cairn::building_test
