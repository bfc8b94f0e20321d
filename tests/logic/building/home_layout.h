#pragma once
// A core of a new game over the bundled definitions with a few building records added for the
// rules the default layout does not show, and the layout of the rule tests, placed beside the
// default house in the start region (cells x 0..3, y 0..5 are free there):
//
//   tile_pair    a level-1 floor tile with two FloorStuff anchors (stuff_a, stuff_b) and two Wall
//                anchors (wall_a, wall_b); upgrades to tile_pair_pro (level 2, player level 3) for
//                2 stone
//   tile_high    a level-2 floor tile with one FloorStuff (stuff_a) and one Wall anchor (wall_a)
//   shelf        a 1 x 1 building part that stands on a FloorStuff anchor; pillar, a 2 x 2 one
//   lamp         a 1 x 1 decor; upgrades to lamp_big (needs a level-2 parent) for 1 stone
//   table        a 1 x 1 decor with a TableStuff anchor (top)
//   couch        a 2 x 2 decor that needs level-2 parents
//   bench_plain  a factory whose upgrade, bench_plain_2, has no recipe
//   region_level, region_stone, region_quest, region_chain: closed regions that need a player
//                level above 5, 2 stone, quest_gather_wood completed, the shore region opened
//
// The placed layout (cells as (x, y)):
//
//   t1..t4  tile_pair at (0,0) (0,1) (1,0) (1,1): a 2 x 2 square; a shelf on t1 stuff_a and a
//           table on t2 stuff_a
//   h1..h4  tile_high at (2,0) (2,1) (3,0) (3,1): a level-2 square, all anchors free
//   lone    tile_high at (0,3); (0,4) holds nothing
//   mixed   (2,3) (3,3) (3,4) tile_high and (2,4) a tile_pair: a square with one level-1 tile

#include <memory>
#include <string>
#include <vector>

#include "logic/building/building_module.h"
#include "logic/crafting/crafting_core.h"  // the crafting tests' experience stand-in, in tests/
#include "logic/game_library.h"
#include "logic/game_modules.h"
#include "logic/items/storages_module.h"
#include "tests/logic/items/items_core.h"
#include "tests/support/logic/bundled_definitions.h"
#include "tests/support/logic/crafting_records.h"

namespace cairn::building_test {

// A building part or a decor; the maps are plain JSON.
struct BuildableSpec {
  explicit BuildableSpec(std::string id) : Id(std::move(id)) {}
  BuildableSpec& Grade(int level) { Level = level; return *this; }
  BuildableSpec& Square(int size) { Size = size; return *this; }
  BuildableSpec& Anchors(std::string anchors) { SubAnchors = std::move(anchors); return *this; }
  BuildableSpec& NeedsParent(int level) { ParentLvl = level; return *this; }
  BuildableSpec& NeedsPlayer(int level) { PlayerLvl = level; return *this; }
  BuildableSpec& Cost(std::string resources) { Resources = std::move(resources); return *this; }
  BuildableSpec& UpgradesTo(std::string id, std::string price) {
    UpgradeItem = std::move(id), UpgradePrice = "[" + price + "]";
    return *this;
  }

  std::string Id;
  int Level = 1;
  int Size = 1;
  std::string SubAnchors = "{}";
  int ParentLvl = 0;
  int PlayerLvl = 0;
  std::string Resources = "{}";
  std::string UpgradeItem;
  std::string UpgradePrice = "[]";
};

inline std::string BuildableMembers(const BuildableSpec& s) {
  const auto q = testsupport::CraftingText;
  return "\"id\":" + q(s.Id) + ",\"rarity\":0,\"stackSize\":10,\"playerLvl\":" + std::to_string(s.PlayerLvl) +
         ",\"size\":" + std::to_string(s.Size) + ",\"upgradeItem\":" + q(s.UpgradeItem) +
         ",\"level\":" + std::to_string(s.Level) + ",\"resources\":" + s.Resources +
         ",\"upgradeItemPrice\":" + s.UpgradePrice + ",\"buildMode\":0,\"subAnchors\":" + s.SubAnchors +
         ",\"rotationVariants\":[0,90],\"buildingAnchorTypes\":[0],\"subAnchorTypes\":[],\"parentContainerLvl\":" +
         std::to_string(s.ParentLvl) + ",\"prefabName\":" + q(s.Id + "_model") +
         ",\"needRepair\":false,\"ownLimitByLevelTrasholds\":{},\"ignoreTypeOwnLimit\":false,"
         "\"overrideSelectorColor\":" +
         q("");
}

inline std::string BuildItemRecord(const BuildableSpec& s) {
  return "{" + BuildableMembers(s) + ",\"destru\xd1\x81tionRefund\":{}}";
}

inline std::string DecorRecord(const BuildableSpec& s) { return "{" + BuildableMembers(s) + ",\"specialBuffs\":[]}"; }

inline std::string RegionRecord(const std::string& id, int neededLevel, const std::string& neededResources,
                                const std::string& neededQuest, const std::string& neededRegion) {
  const auto q = testsupport::CraftingText;
  return "{\"id\":" + q(id) + ",\"islandId\":" + q("home_location") +
         ",\"rowsCount\":4,\"columnsCount\":4,\"isOpened\":false,\"neededLevel\":" + std::to_string(neededLevel) +
         ",\"neededResources\":" + neededResources + ",\"neededQuest\":" + q(neededQuest) +
         ",\"neededOpenedRegion\":" + q(neededRegion) + "}";
}

inline std::string HomeLayoutDocument() {
  using crafting_test::Coll;
  const std::string pair = R"({"stuff_a":2,"stuff_b":2,"wall_a":1,"wall_b":1})";
  const std::string high = R"({"stuff_a":2,"wall_a":1})";
  std::string doc = testsupport::BundledDefinitionsText();
  doc.erase(doc.find_last_of(']'));
  doc += "," + Coll("BuildItem",
                    {BuildItemRecord(BuildableSpec("tile_pair").Anchors(pair).Cost(R"({"wood":2})")
                                         .UpgradesTo("tile_pair_pro", R"({"stone":2})")),
                     BuildItemRecord(BuildableSpec("tile_pair_pro").Grade(2).Anchors(pair).NeedsPlayer(3)),
                     BuildItemRecord(BuildableSpec("tile_high").Grade(2).Anchors(high).Cost(R"({"wood":2})")),
                     BuildItemRecord(BuildableSpec("shelf")), BuildItemRecord(BuildableSpec("pillar").Square(2))});
  doc += "," + Coll("DecorDef",
                    {DecorRecord(BuildableSpec("lamp").Cost(R"({"wood":2})").UpgradesTo("lamp_big", R"({"stone":1})")),
                     DecorRecord(BuildableSpec("lamp_big").NeedsParent(2)),
                     DecorRecord(BuildableSpec("table").Anchors(R"({"top":4})")),
                     DecorRecord(BuildableSpec("couch").Square(2).NeedsParent(2))});
  doc += "," + Coll("FactoryDef", {testsupport::FactoryRecord(testsupport::FactorySpec("bench_plain").UpgradesTo("bench_plain_2")),
                                   testsupport::FactoryRecord(testsupport::FactorySpec("bench_plain_2"))});
  doc += "," + Coll("FoundationRegionDef", {RegionRecord("region_level", 5, R"("null")", "", ""),
                                            RegionRecord("region_stone", 0, R"({"stone":2})", "", ""),
                                            RegionRecord("region_quest", 0, R"("null")", "quest_gather_wood", ""),
                                            RegionRecord("region_chain", 0, R"("null")", "", "location_home_shore_region")});
  return doc + "]";
}

inline std::shared_ptr<Definitions> HomeLayoutDefs() {
  static const std::shared_ptr<Definitions> defs = testsupport::LoadGameDocument(HomeLayoutDocument(), 1);
  return defs;
}

inline const CodeLibrary& HomeLayoutLibrary() {
  static const CodeLibrary library = [] {
    CodeLibrary lib("Cairn.HomeLayout.Tests");
    RegisterGameModules(lib);
    GameModules(lib).AddServiceInstaller<crafting_test::ExperienceLogInstaller>();
    return lib;
  }();
  return library;
}

inline const std::string kHome(BuildModuleStateController::StartRegionId);

// A new game with the layout placed on its first core.
struct HomeLayout {
  HomeLayout() : core(HomeLayoutLibrary(), HomeLayoutDefs()) {
    t1 = Floor("tile_pair", 0, 0), t2 = Floor("tile_pair", 0, 1), t3 = Floor("tile_pair", 1, 0);
    t4 = Floor("tile_pair", 1, 1);
    shelf = On("shelf", t1, "stuff_a");
    table = On("table", t2, "stuff_a");
    h1 = Floor("tile_high", 2, 0), h2 = Floor("tile_high", 2, 1), h3 = Floor("tile_high", 3, 0);
    h4 = Floor("tile_high", 3, 1);
    lone = Floor("tile_high", 0, 3);
    Floor("tile_high", 2, 3), Floor("tile_pair", 2, 4), Floor("tile_high", 3, 3), Floor("tile_high", 3, 4);
  }

  BuildModuleStateController& C() const { return core.Get<BuildingModule>()->Controller(); }
  int32_t Floor(const std::string& id, int32_t x, int32_t y) const { return C().ApplyOnFoundationBuild(kHome, id, 0, x, y); }
  int32_t On(const std::string& id, int32_t owner, const std::string& anchor) const {
    return C().ApplyBuildOnSubAnchor(kHome, id, 0, owner, anchor);
  }
  const MultitypeBuildContainer& Get(int32_t id) const { return C().GetBuildContainer(id); }
  int32_t HolderOf(int32_t owner, const std::string& anchor) const {
    const int32_t* holder = Get(owner).SubContainers.Find(anchor);
    return holder == nullptr ? -1 : *holder;
  }
  void Give(const std::string& item, int32_t count) const { core.Storages().Add(0, item, count, 0, 1.0f); }
  Bytes StateBytes() const {
    return formats::Write(dynamic_cast<const BuildingModuleState&>(core.Get<BuildingModule>()->ModuleState()));
  }
  void SetLevel(int32_t level) const { core.Get<crafting_test::ExperienceLog>()->Level = level; }

  items_test::ItemsCore core;
  int32_t t1 = -1, t2 = -1, t3 = -1, t4 = -1, shelf = -1, table = -1, h1 = -1, h2 = -1, h3 = -1, h4 = -1, lone = -1;
};

}  // namespace cairn::building_test
