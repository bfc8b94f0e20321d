// The build manager on the home region: the base loaded from the logic, build mode switched on
// and off in order, taps through the real input (a drag or a release over the UI is none), the
// preview that follows a build, the build limit, removing with a full inventory, selection and
// the build modes. Every command is checked on both cores by the fixture.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/world/building/build_manager.h"
#include "client/world/building/build_unit.h"
#include "client/world/building/building_anchors.h"
#include "client/world/building/building_events.h"
#include "client/world/building/foundation_region.h"
#include "client/world/objects/build_helper.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "logic/building/building_defs.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/locations/locations_generator_module.h"
#include "tests/client/world/building/building_fixture.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/engine/ui_gestures.h"

namespace cairn {
namespace {

using engine::Vector2;
using engine::Vector3;

// The manager's events, in the order they come, in the fixture's journal.
struct ManagerJournal {
  // Points at the fixture's journal, which the window and the fixture write to as well, so one
  // list shows the order between them. It must be set before the first event, because On uses it
  // unchecked.
  std::vector<std::string>* Lines = nullptr;
  void On(const std::string& line) { Lines->push_back(line); }
  void Activate(const ActivateBuildMode&) { On("ActivateBuildMode"); }
  void Deactivate(const DeactivateBuildMode&) { On("DeactivateBuildMode"); }
  // The id is noted with the event, so a test can tell which object a new preview stands for.
  void Generated(const GenerateNewPrebuildEvent& e) { On("GenerateNewPrebuildEvent " + e.ActualPreBuild->GetConfigId()); }
  void Removed(const RemovePrebuildEvent&) { On("RemovePrebuildEvent"); }
  void Selected(const OnSelectNewActualBuild& e) { On("OnSelectNewActualBuild " + e.ActualBuild->GetConfigId()); }
  void Wrong(const WrongAnchorClickEvent&) { On("WrongAnchorClickEvent"); }
  void Cell(const TapOnRegionCellEvent&) { On("TapOnRegionCellEvent"); }
  void CantRemove(const CantRemoveBuildEvent&) { On("CantRemoveBuildEvent"); }
  void CantMove(const CanNotOnMoveBuildModeEvent&) { On("CanNotOnMoveBuildModeEvent"); }
  void Full(const NotEnoughPlaceInInventoryEvent&) { On("NotEnoughPlaceInInventoryEvent"); }
  const Lifetime& GetLifetime() const { return lifetime; }
  Lifetime lifetime;
};

// The building window's calls, in the same journal.
class JournalWindow final : public IBuildModeWindow {
 public:
  explicit JournalWindow(std::vector<std::string>& lines) : lines_(&lines) {}
  // The mode is written as its number; Home appears as "window show 0".
  void ShowWithMode(BuildMode mode) override { lines_->push_back("window show " + std::to_string(static_cast<int>(mode))); }
  void Hide() override { lines_->push_back("window hide"); }
  void ForceSelect(const BuildableObject& item) override { lines_->push_back("window select " + item.Id); }

 private:
  // Not owned: the journal has to outlive the window, which the world's seam holds by shared
  // pointer.
  std::vector<std::string>* lines_;
};

class BuildManagerTest : public testsupport::BuildingTest {
 protected:
  // Brings the logic to the home location, connects the journal, and only then creates the
  // manager, so the window and the handlers are in place when it starts.
  BuildManagerTest() {
    // No current location counts as being elsewhere. In these tests "->" on a member reads the
    // logic, while "." sends a command.
    if (MemberOf<LocationsGeneratorModuleCmd>(Cmd())->GetCurrentLocationId().value_or("") != "home_location") {
      MemberOf<LocationsGeneratorModuleCmd>(Cmd()).EnterLocation("home_location");
    }
    InGameEventManager& events = game.Root().GameEvents();
    // Set before the subscriptions below, since an event may arrive as soon as a handler is
    // connected.
    manager.Lines = &journal->Lines;
    ManagerJournal* m = &manager;
    events.SubscribeTo(BindEventHandler<&ManagerJournal::Activate>(m));
    events.SubscribeTo(BindEventHandler<&ManagerJournal::Deactivate>(m));
    events.SubscribeTo(BindEventHandler<&ManagerJournal::Generated>(m));
    events.SubscribeTo(BindEventHandler<&ManagerJournal::Removed>(m));
    events.SubscribeTo(BindEventHandler<&ManagerJournal::Selected>(m));
    events.SubscribeTo(BindEventHandler<&ManagerJournal::Wrong>(m));
    events.SubscribeTo(BindEventHandler<&ManagerJournal::Cell>(m));
    events.SubscribeTo(BindEventHandler<&ManagerJournal::CantRemove>(m));
    events.SubscribeTo(BindEventHandler<&ManagerJournal::CantMove>(m));
    events.SubscribeTo(BindEventHandler<&ManagerJournal::Full>(m));
    // The manager talks to whatever window stands in this seam; here its calls become journal
    // lines.
    BuildModeWindowSeam::Of(world).Current = std::make_shared<JournalWindow>(journal->Lines);
    // Straight down onto the middle of the region.
    engine::GameObject& eye = world.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    camera = &eye.AddComponent<engine::Camera>();
    eye.GetTransform().SetPosition({118.0f, 45.0f, 121.0f});
    eye.GetTransform().SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    world.CreateObject(std::string(kBuildManagerObjectName)).AddComponent<BuildManager>();
    Step();
    // The scene has no shore region: the manager says so once, and goes on.
    const auto errors = TakeErrors();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
      return e.find("not found region location_home_shore_region on scene") != std::string::npos;
    }));
    // Setting up may itself have sent commands and events. Both records start empty, so a test
    // sees just what it caused.
    commands = 0;
    journal->Lines.clear();
  }

  static constexpr const char* kBuildManagerObjectName = "BuildManager";
  BuildManager& Manager() { return *BuildManager::Instance(world); }
  // The depth is dropped: a touch needs only the two screen coordinates.
  Vector2 Screen(Vector3 at) {
    const Vector3 s = camera->WorldToScreenPoint(at);
    return {s.x, s.y};
  }
  // The point lies 0.3 above the anchor. Seen from straight overhead it still projects onto the
  // cell.
  Vector3 CellCentre(int x, int y) { return CellAnchor(x, y).GetTransform().Position() + Vector3(0.0f, 0.3f, 0.0f); }
  // A new preview starts a frame after it is made and looks for its anchor the frame after.
  void Settle() { StepFrames(3); }
  // The window's choice of an object: the manager's preview of it, once it has found an anchor.
  BuildUnit* NewPreview(const std::string& id) {
    Manager().GenerateNewPrebuild(id);
    Settle();
    return Manager().ActualPreBuild();
  }
  void TapOn(Vector3 at) { engine::test::Tap(world, engine.driver, Screen(at)); }
  // A free cell of the region, the first from the given row.
  std::pair<int, int> FreeCell(int fromRow = 0) {
    for (int x = fromRow; x < region->Rows(); ++x) {
      for (int y = 0; y < region->Columns(); ++y) {
        if (CellEmpty(x, y) && CellAnchor(x, y).CurrentUnit() == nullptr) return {x, y};
      }
    }
    // Marks the test as failed but does not stop it, so a valid cell is still returned.
    ADD_FAILURE() << "no free cell";
    return {0, 0};
  }
  std::vector<std::string>& Lines() { return journal->Lines; }

  ManagerJournal manager;
  engine::Camera* camera = nullptr;
};

TEST_F(BuildManagerTest, TheSceneShowsTheBaseTheLogicHoldsWithAnchorsHiddenUntilBuildMode) {
  // Units on the foundation and units standing on other units are listed separately by the logic;
  // the scene must show both, one unit for each container.
  const std::size_t containers = MemberOf<BuildingModuleCmd>(Cmd())->GetOnFoundContainers(kHome).size() +
                                 MemberOf<BuildingModuleCmd>(Cmd())->GetSubContainers(kHome).size();
  // Keeps the loop below from passing on an almost empty base.
  ASSERT_GT(containers, 6u);
  const auto units = BuildUnit::BuildUnits(world);
  EXPECT_EQ(units.size(), containers);
  for (BuildUnit* unit : units) {
    EXPECT_TRUE(unit->IsBuilt()) << unit->GetConfigId();
    ASSERT_NE(unit->CurrentAnchor(), nullptr) << unit->GetConfigId();
    // The manager's lookup by container id and the unit's own anchor must agree, or a unit would
    // be found in one place and shown in another.
    EXPECT_EQ(Manager().GetAnchorForBuilt(unit->BuildContainerId()), unit->CurrentAnchor()) << unit->GetConfigId();
  }
  // Fetched once and read twice: build mode has to switch this same collider on, not put another
  // in its place.
  const auto* collider = CellAnchor(0, 0).GetComponent<engine::BoxCollider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_FALSE(collider->Enabled()) << "anchors are hidden outside build mode";
  Manager().Activate(BuildMode::Home);
  EXPECT_TRUE(collider->Enabled());
  EXPECT_EQ(commands, 0) << "showing the base only reads";
}

TEST_F(BuildManagerTest, SwitchingOnAndOffKeepsItsOrderAndLeavingPutsAMovingUnitBack) {
  Manager().Activate(BuildMode::Home);
  // The window is shown before the event goes out, so a listener finds it already open.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"window show 0", "ActivateBuildMode"}));
  EXPECT_TRUE(Manager().IsActive());
  Lines().clear();

  // A floor of the default base picked up, turned and carried to a free cell, then build mode left.
  const auto [x, y] = FreeCell();
  BuildUnit* floor = CellAnchor(4, 6).CurrentUnit();
  ASSERT_NE(floor, nullptr);
  // Kept because the unit is turned below, and leaving build mode has to restore the angle as well
  // as the place.
  const int32_t rotation = floor->Rotation();
  TapOn(CellCentre(4, 6) + Vector3(0.9f, 0.0f, 0.9f));  // beside the floor's centre anchor
  ASSERT_EQ(Manager().ActualBuild(), floor);
  Manager().SetMoveMode();
  Manager().NextBuildRotation();
  // Moved directly and not by a tap, so that this test depends on the move alone.
  floor->GoToAnchor(&CellAnchor(x, y));
  // Selecting and moving wrote their own lines; only those of Deactivate are compared.
  Lines().clear();
  Manager().Deactivate();
  // The same order as on entering, window first and then the event. The open move ends last.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"window hide", "DeactivateBuildMode", "OnSetMoveMode false"}));
  EXPECT_EQ(floor->CurrentAnchor(), &CellAnchor(4, 6));
  EXPECT_EQ(floor->Rotation(), rotation);
  EXPECT_FALSE(floor->IsMoving());
  EXPECT_EQ(Manager().ActualBuild(), nullptr);
  EXPECT_FALSE(CellAnchor(0, 0).GetComponent<engine::BoxCollider>()->Enabled());
  // The move was shown in the scene only. Putting the unit back therefore needs no command, and
  // the logic held it at (4, 6) all along.
  EXPECT_EQ(commands, 0);
}

TEST_F(BuildManagerTest, OnlyAStillReleaseOffTheUiIsATap) {
  Manager().Activate(BuildMode::Home);
  const auto [x, y] = FreeCell();
  Lines().clear();
  TapOn(CellCentre(x, y));
  EXPECT_EQ(Lines(), std::vector<std::string>{"TapOnRegionCellEvent"});

  // A finger still moving when it lifts drags the camera: no tap, wherever it lifts.
  Lines().clear();
  const Vector2 at = Screen(CellCentre(x, y));
  using engine::TouchEvent;
  using engine::TouchPhase;
  // The finger goes 60 pixels in the second frame and 60 more in the third, the one in which it
  // lifts, so it is still moving at the release.
  engine::Input::Of(world).Play(engine::InputScript()
                                    .At(1, TouchEvent{0, TouchPhase::Began, at})
                                    .At(2, TouchEvent{0, TouchPhase::Moved, at + Vector2(0.0f, 60.0f)})
                                    .At(3, TouchEvent{0, TouchPhase::Ended, at + Vector2(0.0f, 120.0f)}));
  StepFrames(3);
  EXPECT_TRUE(Lines().empty()) << "a drag moves the camera, it taps nothing";
  // One that stopped before lifting taps where it lifted.
  engine::test::Drag(world, engine.driver, Screen(CellCentre(x, y + 1)), at, 4);
  // The drag began over the neighbouring cell, yet a single tap arrives: what counts is the rest
  // before lifting, not the distance covered.
  EXPECT_EQ(Lines(), std::vector<std::string>{"TapOnRegionCellEvent"});
  Lines().clear();

  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
  // The corner lies 50 pixels left of and below the point and the panel is 100 wide and high, so
  // the tap lands in its middle.
  engine::test::Box(canvas.Rect(), "Panel", at - Vector2(50.0f, 50.0f), {100.0f, 100.0f});
  TapOn(CellCentre(x, y));
  EXPECT_TRUE(Lines().empty()) << "a release over the building window is the window's";
}

TEST_F(BuildManagerTest, ABuildIsFollowedByAFreshPreviewWhileResourcesLast) {
  Manager().Activate(BuildMode::Home);
  BuildUnit* preview = NewPreview("building_tier2_base");
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(preview->CurrentAnchor(), nullptr);
  const auto [x, y] = FreeCell();
  TapOn(CellCentre(x, y));
  // The same preview is carried over; a tap on a suitable cell makes no new one.
  ASSERT_EQ(preview->CurrentAnchor(), &CellAnchor(x, y)) << "the tap carried the preview there";
  Lines().clear();
  Manager().Build();
  EXPECT_FALSE(CellEmpty(x, y));
  EXPECT_TRUE(preview->IsBuilt());
  ASSERT_NE(Manager().ActualPreBuild(), nullptr);
  // The object that was the preview is now the built unit, so the one that follows has to be
  // another object.
  EXPECT_NE(Manager().ActualPreBuild(), preview);
  EXPECT_EQ(Manager().LastPrebuildId().value_or(""), "building_tier2_base");
  // The old preview is given up before the new one is announced, so listeners do not have two at
  // once.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"RemovePrebuildEvent", "GenerateNewPrebuildEvent building_tier2_base"}));

  // Down to the price of one more: that one is built, and no preview follows.
  const int32_t wood = MemberOf<StoragesModuleCmd>(Cmd())->Count(0, "wood");
  // Leaves exactly 4 wood, the price of one floor: from 50, for example, 46 would be removed. The
  // next build uses up the rest.
  MemberOf<StoragesModuleCmd>(Cmd()).Remove(0, "wood", wood - 4);
  Step();
  // Searched again, because the first free cell now holds the floor just built.
  const auto [x2, y2] = FreeCell();
  TapOn(CellCentre(x2, y2));
  Manager().Build();
  EXPECT_FALSE(CellEmpty(x2, y2));
  EXPECT_EQ(Manager().ActualPreBuild(), nullptr);
  // The id outlives the preview here, unlike after a build refused by the limit, which clears it.
  EXPECT_EQ(Manager().LastPrebuildId().value_or(""), "building_tier2_base") << "kept after a build";
}

TEST_F(BuildManagerTest, ABuildPastTheLimitRemovesThePreviewAndSaysWhy) {
  Manager().Activate(BuildMode::Home);
  // Two are added: one may be used up to reach the limit, and the other still leaves a preview to
  // be refused.
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "pet_enclosure_lvl_1", 2, 0, 1.0f);
  Manager().GenerateNewPrebuild("pet_enclosure_lvl_1");
  Settle();
  // The base may already hold its enclosure. If it does not, one is built first, so that both
  // cases reach the refusal below with the limit met.
  if (!MemberOf<BuildingModuleCmd>(Cmd())->IsBuildLimitReached("pet_enclosure_lvl_1")) {
    const auto [x, y] = FreeCell();
    TapOn(CellCentre(x, y));
    Manager().Build();
    ASSERT_TRUE(MemberOf<BuildingModuleCmd>(Cmd())->IsBuildLimitReached("pet_enclosure_lvl_1")) << "one enclosure only";
    Settle();
  }
  ASSERT_NE(Manager().ActualPreBuild(), nullptr);
  Lines().clear();
  // Counted after the preparation, which may have sent commands of its own.
  const int before = commands;
  Manager().Build();
  EXPECT_EQ(Manager().ActualPreBuild(), nullptr);
  EXPECT_FALSE(Manager().LastPrebuildId().has_value());
  // The preview goes first and the reason follows; the journal shows the reason as its number,
  // here 5.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"RemovePrebuildEvent", "CanNotBuildOnCurrentAnchorEvent 5"}));
  EXPECT_EQ(commands, before);
}

TEST_F(BuildManagerTest, RemovingIntoAFullInventoryIsRefusedWithoutACommand) {
  Manager().Activate(BuildMode::Home);
  const auto [x, y] = FreeCell();
  BuildUnit& floor = Built("building_tier2_base", CellAnchor(x, y));
  Manager().SelectBuiltObject(&floor);
  // Stone is added 50 at a time until no floor fits any more. The bound of 200 rounds keeps the
  // loop from running on, and the assertion after it makes sure the inventory really is full.
  for (int i = 0; i < 200 && MemberOf<StoragesModuleCmd>(Cmd())->GetItemCountCanBeStoraged(0, "building_tier2_base") > 0; ++i) {
    MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "stone", 50, 0, 1.0f);
  }
  ASSERT_EQ(MemberOf<StoragesModuleCmd>(Cmd())->GetItemCountCanBeStoraged(0, "building_tier2_base"), 0);
  Lines().clear();
  // Filling the inventory was itself done by commands, so the count is taken only now.
  const int before = commands;
  Manager().Remove();
  EXPECT_EQ(Lines(), std::vector<std::string>{"NotEnoughPlaceInInventoryEvent"});
  EXPECT_EQ(commands, before);
  EXPECT_FALSE(CellEmpty(x, y));
  // A refused removal leaves everything as it was: the floor stands, and it is still the selected
  // unit.
  EXPECT_EQ(Manager().ActualBuild(), &floor);
}

TEST_F(BuildManagerTest, TappingTheSelectedUnitAgainClearsItAndAMovingUnitKeepsTheSelection) {
  Manager().Activate(BuildMode::Home);
  const auto [x, y] = FreeCell();
  BuildUnit& first = Built("building_tier2_base", CellAnchor(x, y));
  BuildUnit* second = CellAnchor(5, 7).CurrentUnit();
  ASSERT_NE(second, nullptr);
  Step();
  Lines().clear();
  const Vector3 aside(0.9f, 0.0f, 0.9f);  // beside the floor's centre anchor
  TapOn(CellCentre(x, y) + aside);
  // A tap on a built unit first drops the preview, and then selects the unit.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"RemovePrebuildEvent", "OnSelectNewActualBuild building_tier2_base"}));
  Lines().clear();
  TapOn(CellCentre(x, y) + aside);
  EXPECT_EQ(Manager().ActualBuild(), nullptr);
  // Clearing the selection sends no event of its own; only the preview's removal is seen.
  EXPECT_EQ(Lines(), std::vector<std::string>{"RemovePrebuildEvent"});

  TapOn(CellCentre(x, y) + aside);
  Manager().SetMoveMode();
  ASSERT_TRUE(first.IsMoving());
  Lines().clear();
  TapOn(CellCentre(5, 7) + aside);
  EXPECT_EQ(Manager().ActualBuild(), &first) << "the selection is locked during a move";
  // The tap still drops the preview, but no selection event follows for the second floor.
  EXPECT_EQ(Lines(), std::vector<std::string>{"RemovePrebuildEvent"});
}

TEST_F(BuildManagerTest, ProductionAndDecorShareTheirUnitsAndHomeDropsThem) {
  Manager().Activate(BuildMode::Production);
  Manager().GenerateNewPrebuild("decor_lantern");
  Settle();
  ASSERT_NE(Manager().ActualPreBuild(), nullptr);
  // The mode is changed without leaving build mode, so the preview disappears only if the new mode
  // does not accept it.
  Manager().SetBuildMode(BuildMode::Decor);
  EXPECT_NE(Manager().ActualPreBuild(), nullptr) << "decor and production accept each other's units";
  Manager().SetBuildMode(BuildMode::Home);
  EXPECT_EQ(Manager().ActualPreBuild(), nullptr);

  // In home mode the furniture of the base is see-through and cannot be selected.
  BuildUnit* floor = CellAnchor(4, 6).CurrentUnit();
  ASSERT_NE(floor, nullptr);
  Manager().SelectBuiltObject(floor);
  ASSERT_EQ(Manager().ActualBuild(), floor);
  // Decor does not accept a floor, so the change clears the selection just as the change to Home
  // cleared the lantern's preview.
  Manager().SetBuildMode(BuildMode::Decor);
  EXPECT_EQ(Manager().ActualBuild(), nullptr);
}

TEST_F(BuildManagerTest, AWallPreviewTappedOntoACellIsTheWrongAnchorAndOntoAFloorSideGoesThere) {
  Manager().Activate(BuildMode::Home);
  const auto [x, y] = FreeCell();
  BuildUnit& floor = Built("building_tier2_base", CellAnchor(x, y));
  Step();
  // Starts one row further on, so the cell cannot be the one that holds the new floor.
  const auto [fx, fy] = FreeCell(x + 1);
  BuildUnit* wall = NewPreview("building_tier2_wall");
  ASSERT_NE(wall, nullptr);
  // Remembered to show that a wrong tap leaves the preview where it had settled.
  Anchor* before = wall->CurrentAnchor();
  Lines().clear();
  TapOn(CellCentre(fx, fy));
  EXPECT_EQ(Lines(), std::vector<std::string>{"WrongAnchorClickEvent"});
  EXPECT_EQ(wall->CurrentAnchor(), before);

  Building::SubAnchor* side = floor.GetAnchor("anchor_2_Wall");
  ASSERT_NE(side, nullptr);
  Lines().clear();
  // The side anchor's own position is used: a point above the cell's middle would reach the floor
  // and not its side.
  TapOn(side->GetTransform().Position());
  EXPECT_EQ(wall->CurrentAnchor(), side);
  // Going to a suitable anchor is silent; only a refusal is reported.
  EXPECT_TRUE(Lines().empty());
  Manager().Build();
  EXPECT_TRUE(wall->IsBuilt());
  // The logic is asked as well, by region, container and anchor name: the wall must belong to this
  // floor and not merely be drawn beside it.
  EXPECT_FALSE(MemberOf<BuildingModuleCmd>(Cmd())->IsAnchorEmpty(kHome, floor.BuildContainerId(), "anchor_2_Wall"));
}

TEST_F(BuildManagerTest, ATapKeepsTheFirstVerdictOverALaterWrongKindAndABlockedAnchorKeepsThePreview) {
  Manager().Activate(BuildMode::Home);
  const auto [x, y] = FreeCell();
  BuildUnit& floor = Built("building_tier2_base", CellAnchor(x, y));
  // Takes the side beforehand, so the second wall's tap meets an anchor of the right kind that is
  // already in use.
  Built("building_tier2_wall", *floor.GetAnchor("anchor_2_Wall"));
  Step();
  BuildUnit* wall = NewPreview("building_tier2_wall");
  ASSERT_NE(wall, nullptr);
  Anchor* before = wall->CurrentAnchor();
  // Down through the taken side (not empty), then the cell below (the wrong kind for a wall):
  // the first verdict stands, and a taken side is no wrong kind.
  Lines().clear();
  TapOn(floor.GetAnchor("anchor_2_Wall")->GetTransform().Position());
  EXPECT_TRUE(Lines().empty()) << Lines().front();
  EXPECT_EQ(wall->CurrentAnchor(), before);

  // A floor preview and a crate on a free cell: the cell suits the floor, its volume does not.
  BuildUnit* preview = NewPreview("building_tier2_base");
  ASSERT_NE(preview, nullptr);
  before = preview->CurrentAnchor();
  const auto [cx, cy] = FreeCell(x + 1);
  engine::GameObject& crate = world.CreateObject("Crate");
  crate.GetTransform().SetPosition(CellCentre(cx, cy));
  // The crate reaches 0.5 from the middle of the cell, inside the space a floor would need.
  crate.AddComponent<engine::BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
  Step();
  Lines().clear();
  // One unit aside on both axes, past the crate's 0.5, so the tap reaches the cell and not the
  // crate.
  TapOn(CellCentre(cx, cy) + Vector3(1.0f, 0.0f, 1.0f));
  // The volume is checked after the anchor's kind: the answer is a refusal with reason 1, not a
  // wrong anchor.
  EXPECT_EQ(Lines(), std::vector<std::string>{"CanNotBuildOnCurrentAnchorEvent 1"});
  EXPECT_EQ(preview->CurrentAnchor(), before) << "the preview stays where it was";
}

TEST_F(BuildManagerTest, AnUpgradeByContainerIdReachesTheBuiltUnitNotAPreviewOfTheSameId) {
  ASSERT_TRUE(MemberOf<BuildingModuleCmd>(Cmd())->IsBuildContainerExists(0));
  BuildUnit* built = nullptr;
  for (BuildUnit* unit : BuildUnit::BuildUnits(world)) {
    // Both conditions are needed, since an unbuilt unit may also carry container id 0, as the
    // preview made below does.
    if (unit->IsBuilt() && unit->BuildContainerId() == 0) built = unit;
  }
  ASSERT_NE(built, nullptr);
  ASSERT_EQ(built->GetConfigId(), "building_tier2_base");
  // The anchor is kept because the unit itself is destroyed further down, while the cell stays and
  // shows what stands there afterwards.
  const Anchor* on = built->CurrentAnchor();
  Manager().Activate(BuildMode::Home);
  Manager().GenerateNewPrebuild("building_tier2_base");  // a preview: container id 0 as well
  Settle();
  BuildUnit* preview = Manager().ActualPreBuild();
  ASSERT_NE(preview, nullptr);
  ASSERT_EQ(preview->BuildContainerId(), 0);
  // The floor's unit made again after the preview, so that the preview comes first in the registry.
  Anchor* anchor = built->CurrentAnchor();
  // Destroyed at once, so that the old unit has left its cell before the new one is set there.
  // From here on, built points at a destroyed object and must not be used.
  world.DestroyImmediate(built->GetGameObject());
  // Made from the logic's own container 0, so the scene matches the logic again although no
  // command was sent.
  ASSERT_NE(BuildHelper::TryInstantiateLoadedBuildUnit(world, MemberOf<BuildingModuleCmd>(Cmd())->GetBuildContainer(0), anchor),
            nullptr);
  Step();
  EXPECT_TRUE(Manager().TryUpgrade(0));
  Step();
  // Container 0 keeps its id and changes its config, from the tier 2 floor to the tier 3 one.
  EXPECT_EQ(MemberOf<BuildingModuleCmd>(Cmd())->GetBuildContainer(0).ItemConfigID, "building_tier3_base");
  EXPECT_EQ(Manager().ActualPreBuild(), preview) << "the preview is untouched";
  // The anchor was kept under its base type; the cast also confirms that the floor stood on a
  // foundation cell.
  const auto* cell = dynamic_cast<const FoundationAnchor*>(on);
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->CurrentUnit(), nullptr);
  EXPECT_EQ(cell->CurrentUnit()->GetConfigId(), "building_tier3_base") << "the upgraded floor stands where the old one stood";
}

}  // namespace
}  // namespace cairn
