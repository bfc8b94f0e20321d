/*
 * Sets up what the building tests run in: a game on two cores, the scene templates, the home
 * region and a stock of materials. The constructor also hooks the end of commands, to count them
 * and compare the cores, and subscribes a journal that turns unit events into lines of text. Tests
 * then get their units from Preview, or from Built, which places a preview on an anchor and builds
 * it through the logic. The destructor fails the test if the cores ever disagreed, even when its
 * own expectations held.
 */
#include "tests/client/world/building/building_fixture.h"

#include <gtest/gtest.h>

#include "client/character/components/selector.h"
#include "client/character/components/world_object_indicators.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/world/building/build_unit.h"
#include "client/world/building/building_anchors.h"
#include "client/world/building/building_events.h"
#include "client/world/building/building_templates.h"
#include "client/world/building/foundation_region.h"
#include "client/world/objects/build_helper.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/executors/action.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_module.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"

namespace cairn::testsupport {

void BuildingJournal::OnRefused(const CanNotBuildOnCurrentAnchorEvent& e) {
  // Written as the enum's number; tests build the expected line with the same cast.
  Lines.push_back("CanNotBuildOnCurrentAnchorEvent " + std::to_string(static_cast<int>(e.Reason)));
}
void BuildingJournal::OnNoAnchor(const CanNotAutoFindPrebuildAnchor&) { Lines.push_back("CanNotAutoFindPrebuildAnchor"); }
void BuildingJournal::OnUpgradeRefused(const CanNotUpgradeBuildEvent& e) {
  Lines.push_back("CanNotUpgradeBuildEvent " + std::to_string(static_cast<int>(e.BuildObjectUpgradeState)));
}
void BuildingJournal::OnMove(const OnSetMoveMode& e) {
  Lines.push_back(std::string("OnSetMoveMode ") + (e.IsMoving ? "true" : "false"));
}

BuildingTest::BuildingTest(std::shared_ptr<Definitions> definitions)
    : game(world, std::move(definitions)), journal(std::make_unique<BuildingJournal>()) {
  // Hooked up before the stock is added, so the commands of the setup are compared too.
  FacadeBase(Cmd()).OnCommandEnd() += Action<>([this] {
    ++commands;
    if (!game.CoresAgree()) ++disagreements;
  });
  InstallSelectorTemplates(world);
  InstallBuildingTemplates(world, Defs());
  InstallWorldObjectIndicatorTemplates(world);  // a built factory's result icon
  ui::GameItemExtensions::AddPlaceholderIcons(world, Defs());  // a built factory's result icon
  InGameEventManager& events = game.Root().GameEvents();
  BuildingJournal* j = journal.get();
  events.SubscribeTo(BindEventHandler<&BuildingJournal::OnRefused>(j));
  events.SubscribeTo(BindEventHandler<&BuildingJournal::OnNoAnchor>(j));
  events.SubscribeTo(BindEventHandler<&BuildingJournal::OnUpgradeRefused>(j));
  events.SubscribeTo(BindEventHandler<&BuildingJournal::OnMove>(j));
  engine::GameObject& object = world.CreateObject("Home region");
  object.GetTransform().SetPosition({100, 0, 100});
  region = &object.AddComponent<FoundationRegion>();
  // Set before Setup, which lays out the region's cells from it.
  region->_cellTemplate = world.App().Resources().Load<FoundationCell>(kFoundationCellTemplate);
  region->Setup(*Defs().Get<FoundationRegionDef>(kHome));
  // Enough for a few floors and walls and an upgrade.
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "wood", 40, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "stone", 10, 0, 1.0f);
  Step();
  // Tests count from zero, without the setup's own commands. The disagreements are not reset, so
  // one during setup still fails the test.
  commands = 0;
}

BuildingTest::~BuildingTest() { EXPECT_EQ(disagreements, 0) << "the cores disagreed after a command"; }

const Definitions& BuildingTest::Defs() { return *GameCore::Instance(world)->GetDefinitions(); }

FoundationAnchor& BuildingTest::CellAnchor(int x, int y) {
  return *region->GetCell(x, y)->GetComponent<FoundationAnchor>();
}

BuildUnit& BuildingTest::Preview(const std::string& id) {
  // Created far below the region, so an unplaced preview does not overlap the cells.
  BuildUnit* unit = BuildHelper::InstantiateBuildUnit(world, id, {0, -100, 0}, engine::Quaternion::Identity());
  EXPECT_NE(unit, nullptr) << id;
  return *unit;
}

// The unit must be in its preview state and on the anchor before it is asked or built. The verdict
// is checked ahead of TryBuild so that a failure shows the reason and not just false.
BuildUnit& BuildingTest::Built(const std::string& id, Anchor& anchor) {
  BuildUnit& unit = Preview(id);
  unit.SetBuild(false);
  unit.GoToAnchor(&anchor);
  EXPECT_EQ(unit.CanBuildOnCurrentAnchor(), CanBuildResult::CanBuild) << id;
  EXPECT_TRUE(unit.TryBuild()) << id;
  return unit;
}

bool BuildingTest::CellEmpty(int x, int y) { return MemberOf<BuildingModuleCmd>(Cmd())->IsRegionCellEmpty(kHome, x, y); }

}  // namespace cairn::testsupport
