// The home base's placement and change rules read directly over a small layout beside the
// default house (home_layout.h): which anchor a cell offers, whether a buildable fits on an
// anchor, whether a placed container may move onto an anchor or a cell, whether a region may be
// opened, the upgrade state and the build price; and the moves, turns and rotations as commands.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/events/event_handler.h"
#include "home_layout.h"
#include "logic/items/storages_module.h"

namespace cairn::building_test {
namespace {

using Anchor = BuildingAnchorType;
using R = CanBuildResult;

// A missing anchor becomes "none", so the checks compare plain text and need not dereference an
// empty optional.
std::string Text(const std::optional<SubAnchor>& anchor) {
  return anchor ? std::to_string(anchor->ContainerID) + " " + anchor->AnchorID : "none";
}

TEST(BuildingRules, ACellOffersItsFirstFreeAnchorOfTheTypeElseTheLastTaken) {
  HomeLayout home;
  const BuildModuleStateController& c = home.C();
  // The lambda asks the controller again on each call, so the same expression shows the effect of
  // every wall placed between the checks. Cell (1, 0) is t3.
  const auto wallOfT3 = [&] { return Text(c.GetCorrectAnchor(kHome, 1, 0, Anchor::Wall)); };
  const std::string t3 = std::to_string(home.t3);
  EXPECT_EQ(wallOfT3(), t3 + " wall_a") << "both free";
  home.On("building_tier2_wall", home.t3, "wall_a");
  EXPECT_EQ(wallOfT3(), t3 + " wall_b") << "the first taken";
  home.On("building_tier2_wall", home.t3, "wall_b");
  EXPECT_EQ(wallOfT3(), t3 + " wall_b") << "both taken: the second";
  EXPECT_EQ(Text(c.GetCorrectAnchor(kHome, 1, 0, Anchor::TableStuff)), "none") << "the tile has no such anchor";
  EXPECT_EQ(Text(c.GetCorrectAnchor(kHome, 2, 0, Anchor::FloorStuff)), std::to_string(home.h1) + " stuff_a");
  // A tile without the wanted anchor type gives an empty optional, but a cell without a container
  // throws, so a caller has to know that the cell is covered before asking.
  EXPECT_THROW(c.GetCorrectAnchor(kHome, 1, 5, Anchor::Wall), KeyNotFoundError) << "no container covers the cell";
}

TEST(BuildingRules, ABuildableFitsOnAnAnchorByItsSizeAndWhetherItIsFurniture) {
  HomeLayout home;
  struct Case {
    const char* Name;
    int32_t Parent;
    const char* Config;
    const char* Anchor;
    bool Fits;
  };
  // The square from t1 is t1..t4, where the shelf holds t1 stuff_a and the table t2 stuff_a. The
  // couch is refused because a furniture needs tiles with no FloorStuff anchor taken, while the
  // pillar fits because stuff_b is still free on both. The square from lone needs (0,4), which is
  // empty.
  const std::vector<Case> cases = {
      {"a furniture beside a taken FloorStuff anchor", home.t1, "lamp", "stuff_b", false},
      {"a building part beside it", home.t1, "shelf", "stuff_b", true},
      {"a building part on the taken anchor", home.t1, "shelf", "stuff_a", false},
      {"a furniture on another furniture", home.table, "lamp", "top", false},
      {"a building part on a furniture's free anchor", home.table, "shelf", "top", true},
      {"a 2 x 2 furniture on four free tiles", home.h1, "couch", "stuff_a", true},
      {"a 2 x 2 furniture over a tile with a taken anchor", home.t1, "couch", "stuff_b", false},
      {"a 2 x 2 building part where every tile has a free anchor", home.t1, "pillar", "stuff_b", true},
      {"a 2 x 2 furniture whose square lacks a tile", home.lone, "couch", "stuff_a", false},
      {"a 2 x 2 furniture on an owner that stands on anchors", home.table, "couch", "top", false},
  };
  // All cases read one shared layout, so their answers stay independent only while the check
  // itself places nothing.
  for (const Case& c : cases)
    EXPECT_EQ(home.C().CanBuildOnSubAnchor(kHome, c.Parent, c.Config, c.Anchor), c.Fits) << c.Name;
  // Here an unknown anchor throws, whereas CheckCanMoveObjectToAnchor answers NoAnchor for the
  // same mistake.
  EXPECT_THROW(home.C().CanBuildOnSubAnchor(kHome, home.t1, "lamp", "nope"), KeyNotFoundError)
      << "an anchor the parent lacks";
}

TEST(BuildingRules, AMoveOntoAnAnchorIsCheckedCellByCell) {
  HomeLayout home;
  // On applies the build directly, without the fit rule: CanBuildOnSubAnchor refuses a lamp on the
  // table, yet this one is placed and holds top.
  const int32_t lamp = home.On("lamp", home.table, "top");
  const int32_t other = home.On("lamp", home.t3, "stuff_a");
  // The couch takes stuff_a on all of h1..h4, so the move onto h1 below has to accept four anchors
  // that are taken by the moved container itself.
  const int32_t couch = home.On("couch", home.h1, "stuff_a");
  const int32_t onGrid = home.Floor("lamp", 3, 5);
  struct Case {
    const char* Name;
    int32_t Owner;
    const char* Anchor;
    int32_t Moved;
    R Result;
  };
  // For an owner that stands on anchors the answer follows from the holder alone: the shelf's
  // record lists no anchors, and top on it still gives CanBuild. For a tile on the grid the anchor
  // must exist, so nope on t1 gives NoAnchor. The square from (2,3) includes the level-1 tile at
  // (2,4), below the level 2 the couch needs.
  const std::vector<Case> cases = {
      {"onto the anchor it holds", home.table, "top", lamp, R::CanBuild},
      {"onto an anchor another holds", home.table, "top", other, R::NotEmpty},
      {"onto an anchor of an owner on anchors that nobody holds", home.shelf, "top", other, R::CanBuild},
      {"a 2 x 2 onto the tiles it holds", home.h1, "stuff_a", couch, R::CanBuild},
      {"onto a tile's anchor another holds", home.t1, "stuff_a", other, R::NotEmpty},
      {"onto a tile's free anchor", home.t1, "stuff_b", other, R::CanBuild},
      {"onto an anchor the tile lacks", home.t1, "nope", other, R::NoAnchor},
      {"a 2 x 2 onto a tile whose neighbour along Y is missing", home.lone, "stuff_a", couch, R::NoAnchor},
      {"a 2 x 2 onto a square with a level-1 tile", home.C().GetBuildContainerInCell(kHome, 2, 3)->ContainerID,
       "stuff_a", couch, R::NotCorrectParentLvl},
      {"onto a furniture that stands on the grid", onGrid, "stuff_a", other, R::NoAnchor},
  };
  for (const Case& c : cases)
    EXPECT_EQ(home.C().CheckCanMoveObjectToAnchor(c.Owner, c.Anchor, c.Moved), c.Result) << c.Name;

  // The same question asked by coordinates. The needed parent level comes from the caller, not
  // from the moved container: a lamp has no such need of its own, yet with ParentLvl 2 it is
  // refused on the level-1 tile at (2,4) and accepted on the level-2 tile at (2,3).
  struct Cell {
    const char* Name;
    int32_t X, Y;
    const char* Anchor;
    int32_t Moved;
    int32_t ParentLvl;
    R Result;
  };
  const std::vector<Cell> cells = {
      {"no container", 1, 5, "stuff_a", other, 0, R::NoAnchor},
      {"a furniture on the cell", 3, 5, "stuff_a", other, 0, R::NoAnchor},
      {"a tile below the level", 2, 4, "stuff_a", other, 2, R::NotCorrectParentLvl},
      {"a tile at the level", 2, 3, "stuff_a", other, 2, R::CanBuild},
      {"an anchor the tile lacks", 0, 0, "nope", other, 0, R::NoAnchor},
      {"an anchor another holds", 0, 0, "stuff_a", other, 0, R::NotEmpty},
      {"the anchor the moved one holds", 0, 0, "stuff_a", home.shelf, 0, R::CanBuild},
      {"a free anchor", 0, 0, "stuff_b", other, 0, R::CanBuild},
  };
  for (const Cell& c : cells)
    EXPECT_EQ(home.C().CanMoveObjToCoordinates(c.X, c.Y, c.Moved, c.Anchor, c.ParentLvl), c.Result) << c.Name;
}

TEST(BuildingRules, ASquareOneRowPastTheGridIsNoSectorAndSoNotAnEmptyOneEither) {
  HomeLayout home;
  const BuildModuleStateController& c = home.C();
  // X counts rows and Y counts columns, so the valid X values are 0 to RowsCount - 1.
  const int32_t rows = c.GetRegionDef(kHome).RowsCount;
  // A free square on the grid's last two rows.
  std::optional<int32_t> free;
  for (int32_t y = 0; y + 1 < c.GetRegionDef(kHome).ColumnsCount && !free; ++y)
    if (c.IsSectorEmpty(kHome, rows - 2, y, 2)) free = y;
  // The value is dereferenced below, so the test has to stop here if the search found nothing.
  ASSERT_TRUE(free.has_value());
  // A square of size 2 from rows - 2 covers rows - 2 and rows - 1, the last valid row. One row
  // further it would need row RowsCount itself.
  EXPECT_TRUE(c.IsSectorExists(kHome, rows - 2, *free, 2));
  EXPECT_FALSE(c.IsSectorExists(kHome, rows - 1, *free, 2)) << "its second row is past RowsCount";
  // False therefore does not prove that something stands there; a sector that does not exist gives
  // the same answer.
  EXPECT_FALSE(c.IsSectorEmpty(kHome, rows - 1, *free, 2));
}

TEST(BuildingRules, AGridContainerMovedOneCellAlongXMayOverlapOnlyItself) {
  HomeLayout home;
  const BuildModuleStateController& c = home.C();
  // The search below passes IsSectorEmpty two corners, both included, instead of a size: x to x +
  // 2 is three cells and y to y + 1 is two. The loop bounds keep the far corner inside the grid.
  const int32_t rows = c.GetRegionDef(kHome).RowsCount;
  // Free cells three wide and two deep, for the 2 x 2 square and its step along X.
  std::optional<std::pair<int32_t, int32_t>> free;
  for (int32_t x = 0; x + 2 < rows && !free; ++x)
    for (int32_t y = 0; y + 1 < c.GetRegionDef(kHome).ColumnsCount && !free; ++y)
      if (c.IsSectorEmpty(kHome, x, y, x + 2, y + 1)) free = std::pair{x, y};
  ASSERT_TRUE(free.has_value());
  const auto [x, y] = *free;
  const int32_t pillar = home.Floor("pillar", x, y);
  ASSERT_GE(pillar, 0);
  // The pillar covers x and x + 1. One step on, it would cover x + 1, which it already holds, and
  // x + 2, which the search found free.
  EXPECT_TRUE(c.IsRegionCellEmptyOrContainsBuild(kHome, x + 1, y, pillar))
      << "the new square's covered cells are the pillar's own";
  EXPECT_FALSE(c.IsRegionCellEmptyOrContainsBuild(kHome, x + 1, y, home.t1)) << "for another container they are taken";
  EXPECT_FALSE(c.IsRegionCellEmptyOrContainsBuild(kHome, rows - 1, y, pillar)) << "a square past the grid";
  // The tile goes on the far corner of the new square, so a check that read only the square's
  // first cell would miss it.
  home.Floor("tile_high", x + 2, y + 1);
  EXPECT_FALSE(c.IsRegionCellEmptyOrContainsBuild(kHome, x + 1, y, pillar)) << "a cell of the new square is another's";
}

TEST(BuildingRules, ARegionOpensByLevelResourcesQuestAndAnotherRegion) {
  HomeLayout home;
  const BuildModuleStateController& c = home.C();
  // The comparison is strict: with a needed level of 5, level 5 fails and level 6 passes. The
  // region asks for nothing else, so CanOpen changes together with the level test.
  home.SetLevel(5);
  EXPECT_FALSE(c.CanOpenByLevel("region_level")) << "the level must be above the needed one";
  EXPECT_FALSE(c.CanOpen("region_level"));
  home.SetLevel(6);
  EXPECT_TRUE(c.CanOpenByLevel("region_level"));
  EXPECT_TRUE(c.CanOpen("region_level"));

  // The new game must already have a box at home. The cast is to a reference, so a container of
  // another type throws instead of giving null.
  const auto& box = dynamic_cast<const BoxContainer&>(
      home.Get(home.core.Get<BuildingModule>()->GetAllBoxContainersOnHomeLocation()[0]->ContainerID));
  // Five stones are more than the two needed, so the refusal below can only come from where they
  // lie.
  home.core.Storages().Add(box.StorageId, "stone", 5, 0, 1.0f);
  EXPECT_FALSE(c.CanOpenByResources("region_stone")) << "stone in a box does not count";
  // Give adds to storage 0, which does count. Exactly the needed amount is enough, unlike the
  // level, which must be exceeded.
  home.Give("stone", 2);
  EXPECT_TRUE(c.CanOpenByResources("region_stone"));
  EXPECT_TRUE(c.CanOpenByResources("region_level")) << "no resources needed";

  EXPECT_FALSE(c.CanOpenByQuest("region_quest"));
  home.core.Run("CommonModules.QuestModule", "SetCompleted", std::string("quest_gather_wood"));
  EXPECT_TRUE(c.CanOpenByQuest("region_quest"));
  EXPECT_TRUE(c.CanOpenByQuest("region_stone")) << "no quest needed";

  EXPECT_FALSE(c.CanOpenByOtherRegionOpened("region_chain")) << "the shore is closed";
  EXPECT_TRUE(c.CanOpenByOtherRegionOpened("region_stone"));
  // CanOpen does not refuse a region that is open already; a caller that cares has to test that
  // separately.
  EXPECT_TRUE(c.CanOpen(std::string(BuildModuleStateController::StartRegionId)))
      << "an opened region answers by the four tests alone";
}

TEST(BuildingRules, TheUpgradeStateTakesTheFirstReasonThatHolds) {
  HomeLayout home;
  const int32_t wall = home.On("building_tier2_wall", home.t3, "wall_a");
  const int32_t bench = home.Floor("bench_plain", 3, 5);
  const int32_t lowLamp = home.On("lamp", home.t3, "stuff_a");
  const int32_t highLamp = home.On("lamp", home.h1, "stuff_a");
  // With level 1 and one stone, t1 fails twice: its upgrade needs level 3 and two stones. The
  // expected answer fixes that the level is reported before the price. The one stone does cover
  // lamp_big, which leaves the parent's level as the only obstacle for lowLamp.
  home.SetLevel(1);
  home.Give("stone", 1);
  using S = BuildObjectUpgradeState;
  struct Case {
    const char* Name;
    int32_t Container;
    S State;
  };
  const auto check = [&](const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(home.C().GetUpgradeState(c.Container), c.State) << c.Name;
  };
  check({
      {"no upgrade item", wall, S::FullUpgrade},
      {"a factory whose next grade has no recipe", bench, S::FullUpgrade},
      {"a next grade above the player's level", home.t1, S::RequiresHigherPlayerLevel},
      {"a next grade above the parent's level", lowLamp, S::NeedHigherParentContainerLvl},
      {"the price held", highLamp, S::CanUpgrade},
  });
  // Level 3 is exactly what tile_pair_pro needs, so here reaching the level is enough. One of the
  // two stones is still missing.
  home.SetLevel(3);
  check({{"the level reached, the price not held", home.t1, S::NotEnoughResources}});
  // The second stone adds to the first, which makes the price of two.
  home.Give("stone", 1);
  check({{"the price held", home.t1, S::CanUpgrade},
         {"a factory whose next grade has no recipe, with level and resources", bench, S::FullUpgrade}});
}

TEST(BuildingRules, ABuildingPartAboveLevelOneIsPaidOnlyWithItsOwnItem) {
  HomeLayout home;
  // Two wood cover the listed resources of each of the three buildables, and the checks spend
  // nothing, so no refusal below is due to a lack of wood.
  home.Give("wood", 2);
  const BuildModuleStateController& c = home.C();
  EXPECT_TRUE(c.CanSpendResourcesForBuild("tile_pair")) << "level 1: its resources do";
  EXPECT_FALSE(c.CanSpendResourcesForBuild("tile_high")) << "level 2: its resources held, its item not";
  EXPECT_FALSE(c.CanSpendResourcesForBuild("lamp")) << "a furniture: only its item";
  home.Give("tile_high", 1);
  home.Give("lamp", 1);
  EXPECT_TRUE(c.CanSpendResourcesForBuild("tile_high"));
  EXPECT_TRUE(c.CanSpendResourcesForBuild("lamp"));
}

// The changes as commands on the game's processor.
template <class T = TVoid, class... A>
CommandResult<T> Building(HomeLayout& home, std::string_view method, const A&... args) {
  // Argument types are deduced from the call, so callers wrap anchor names in std::string; a bare
  // literal would be passed on as a character array.
  return home.core.Run<T>("CommonModules.BuildingModule", method, args...);
}

TEST(BuildingChanges, AMoveOntoAnAnchorLeavesTheOldOwnerAndTakesTheGridOff) {
  HomeLayout home;
  const int32_t lamp = home.On("lamp", home.t3, "stuff_a");
  auto moved = Building<bool>(home, "MoveToSubAnchor", kHome, home.t4, std::string("stuff_b"), lamp);
  ASSERT_EQ(moved.ResultCode, CommandResultCode::Success);
  EXPECT_TRUE(moved.Result);
  // A placement is recorded on both sides: the owner maps the anchor to its holder, and the
  // container names its main anchor. A move has to update the old owner, the new owner and the
  // container together, so all three are read.
  EXPECT_EQ(home.HolderOf(home.t3, "stuff_a"), -1);
  EXPECT_EQ(home.HolderOf(home.t4, "stuff_b"), lamp);
  EXPECT_EQ(home.Get(lamp).SectorSubAnchor->MainAnchor, (SubAnchor{home.t4, "stuff_b"}));

  const int32_t onGrid = home.Floor("lamp", 3, 5);
  // t3 stuff_a is free again only because the first move took the lamp away, so the order of these
  // two moves matters.
  moved = Building<bool>(home, "MoveToSubAnchor", kHome, home.t3, std::string("stuff_a"), onGrid);
  EXPECT_TRUE(moved.Result);
  EXPECT_FALSE(home.Get(onGrid).IsOnFoundation()) << "it stands on anchors from now on";
  EXPECT_TRUE(home.C().IsRegionCellEmpty(kHome, 3, 5));

  // The shelf holds stuff_a on t1, and a tile_pair has no anchor called nope.
  for (const char* anchor : {"stuff_a", "nope"}) {
    SCOPED_TRACE(anchor);
    moved = Building<bool>(home, "MoveToSubAnchor", kHome, home.t1, std::string(anchor), lamp);
    EXPECT_FALSE(moved.Result) << "a taken anchor, or one the owner lacks";
    EXPECT_EQ(home.HolderOf(home.t4, "stuff_b"), lamp) << "nothing changed";
    EXPECT_EQ(home.HolderOf(home.t1, "stuff_a"), home.shelf);
  }
}

// Mended: the turn checked neither that the container may turn nor that the owner has the new
// anchor, so a wall turned, a tile on the grid or a taken anchor failed the command, and an
// anchor the owner lacks was recorded.
TEST(BuildingChanges, ATurnGoesOnlyToAFreeAnchorOfTheSameOwner) {
  HomeLayout home;
  // From t3 at (1,0) the couch's square is t3, t4, h1 and h2, hence four recorded anchors.
  const int32_t couch = home.On("couch", home.t3, "stuff_a");
  // The reference is kept across the command, so the checks below read the live container and not
  // a copy taken before the turn.
  const MultitypeBuildContainer& placed = home.Get(couch);
  ASSERT_EQ(placed.SectorSubAnchor->AllAnchors->size(), 4u);
  ASSERT_EQ(Building(home, "ChangeSubAnchor", couch, std::string("stuff_b")).ResultCode, CommandResultCode::Success);
  EXPECT_EQ(placed.SectorSubAnchor->MainAnchor, (SubAnchor{home.t3, "stuff_b"}));
  EXPECT_EQ(placed.SectorSubAnchor->AllAnchors->back(), (SubAnchor{home.t3, "stuff_b"})) << "the main anchor goes last";
  // Only the entry for t3 is replaced: the old one leaves the front, the new one is appended, and
  // t4 keeps its stuff_a and moves up to first.
  EXPECT_EQ(placed.SectorSubAnchor->AllAnchors->front(), (SubAnchor{home.t4, "stuff_a"}));
  EXPECT_EQ(home.HolderOf(home.t3, "stuff_a"), -1);
  EXPECT_EQ(home.HolderOf(home.t3, "stuff_b"), couch);

  // wall_b on t1 is free, so the turn below is refused because the container is a wall and not
  // because the anchor is taken.
  const int32_t wall = home.On("building_tier2_wall", home.t1, "wall_a");
  const int32_t lamp = home.On("lamp", home.h3, "stuff_a");
  const int32_t beside = home.On("lamp", home.t1, "stuff_b");
  struct Case {
    const char* Name;
    int32_t Container;
    const char* Anchor;
  };
  for (const Case& c : {Case{"a wall", wall, "wall_b"}, Case{"a tile on the grid", home.t2, "stuff_a"},
                        Case{"an anchor the owner lacks", lamp, "stuff_b"},
                        Case{"an anchor another holds", beside, "stuff_a"}}) {
    SCOPED_TRACE(c.Name);
    // A refused turn still ends in Success and returns no value. Comparing the module's whole
    // serialized state is what shows the refusal, and it also catches a change in a container the
    // test does not look at.
    const Bytes before = home.StateBytes();
    EXPECT_EQ(Building(home, "ChangeSubAnchor", c.Container, std::string(c.Anchor)).ResultCode,
              CommandResultCode::Success);
    EXPECT_EQ(home.StateBytes(), before) << "nothing changed";
  }
}

// Keeps each rotation event as a line of text in order of arrival, so one comparison checks the
// values, the order and the number of events.
struct RotationLog {
  explicit RotationLog(EventManager& events) {
    // The subscription is bound to this object's address, so a log must stay where it was built
    // while it is subscribed.
    events.SubscribeTo(BindEventHandler<&RotationLog::On>(this));
  }
  void On(const ChangeBuildContainerRotationEvent& e) {
    Seen.push_back(std::to_string(e.ContainerID) + ": " + std::to_string(e.OldRotation) + " to " +
                   std::to_string(e.NewRotation));
  }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> Seen;
  Lifetime lifetime;
};

TEST(BuildingChanges, ARotationIsKeptAsGivenAndAnnouncedWithTheOldOne) {
  HomeLayout home;
  // Declared after home, the log is destroyed before it, while the core whose events it listens to
  // still exists.
  RotationLog log(home.core.Events());
  const std::string t1 = std::to_string(home.t1);
  std::vector<std::string> expected;
  // Follows the last value set, so the expected lines run 0 to 90, 90 to 45 and 45 to 0.
  int32_t old = 0;
  // 45 is none of the tile's rotation variants (0 and 90): it is kept all the same.
  for (int32_t rotation : {90, 45, 0}) {
    ASSERT_EQ(Building(home, "SetRotation", home.t1, rotation).ResultCode, CommandResultCode::Success);
    EXPECT_EQ(home.Get(home.t1).LocalRotationY, rotation);
    expected.push_back(t1 + ": " + std::to_string(old) + " to " + std::to_string(rotation));
    old = rotation;
  }
  // Compared once after the loop, so an extra or repeated event fails the test as well as a
  // missing one.
  EXPECT_EQ(log.Seen, expected);
}

}  // namespace
}  // namespace cairn::building_test
