#pragma once
// The fixture of the building tests: a game on both cores over the bundled definitions (the
// home base's default layout in the logic), the building content, and the home region laid out
// in the scene at (100, 0, 100), away from anything else. Every command is counted and both
// cores are compared after it. Events the units push are journalled.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/character/components/selector.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/game_item_extentions.h"
#include "client/world/building/build_unit.h"
#include "client/world/building/building_anchors.h"
#include "client/world/building/building_events.h"
#include "client/world/building/building_templates.h"
#include "client/world/building/foundation_region.h"
#include "client/world/objects/build_helper.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/executors/action.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_module.h"
#include "logic/commands/commands.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::testsupport {

struct BuildingJournal {
  std::vector<std::string> Lines;
  void OnRefused(const CanNotBuildOnCurrentAnchorEvent& e) {
    Lines.push_back("CanNotBuildOnCurrentAnchorEvent " + std::to_string(static_cast<int>(e.Reason)));
  }
  void OnNoAnchor(const CanNotAutoFindPrebuildAnchor&) { Lines.push_back("CanNotAutoFindPrebuildAnchor"); }
  void OnUpgradeRefused(const CanNotUpgradeBuildEvent& e) {
    Lines.push_back("CanNotUpgradeBuildEvent " + std::to_string(static_cast<int>(e.BuildObjectUpgradeState)));
  }
  void OnMove(const OnSetMoveMode& e) { Lines.push_back(std::string("OnSetMoveMode ") + (e.IsMoving ? "true" : "false")); }
  const Lifetime& GetLifetime() const { return lifetime; }
  Lifetime lifetime;
};

class BuildingTest : public engine::test::EngineTest {
 protected:
  static constexpr const char* kHome = "location_home_opened_region";

  explicit BuildingTest(std::shared_ptr<Definitions> definitions = BundledGameDefinitions())
      : game(world, std::move(definitions)), journal(std::make_unique<BuildingJournal>()) {
    Cmd().OnCommandEnd() += Action<>([this] {
      ++commands;
      if (!game.CoresAgree()) ++disagreements;
    });
    InstallSelectorTemplates(world);
    InstallBuildingTemplates(world, Defs());
    ui::GameItemExtentions::AddPlaceholderIcons(world, Defs());  // a built factory's result icon
    InGameEventManager& events = game.Root().GameEvents();
    BuildingJournal* j = journal.get();
    events.SubscribeTo(BindEventHandler<&BuildingJournal::OnRefused>(j));
    events.SubscribeTo(BindEventHandler<&BuildingJournal::OnNoAnchor>(j));
    events.SubscribeTo(BindEventHandler<&BuildingJournal::OnUpgradeRefused>(j));
    events.SubscribeTo(BindEventHandler<&BuildingJournal::OnMove>(j));
    engine::GameObject& object = world.CreateObject("Home region");
    object.GetTransform().SetPosition({100, 0, 100});
    region = &object.AddComponent<FoundationRegion>();
    region->_cellTemplate = world.App().Resources().Load<FoundationCell>(kFoundationCellTemplate);
    region->Setup(*Defs().Get<FoundationRegionDef>(kHome));
    // Enough for a few floors and walls and an upgrade.
    Cmd().StoragesModuleCommands.Add(0, "wood", 40, 0, 1.0f);
    Cmd().StoragesModuleCommands.Add(0, "stone", 10, 0, 1.0f);
    Step();
    commands = 0;
  }
  ~BuildingTest() override { EXPECT_EQ(disagreements, 0) << "the cores disagreed after a command"; }

  Commands& Cmd() { return game.Facade(); }
  const Definitions& Defs() { return *GameCore::Instance(world)->GetDefinitions(); }
  FoundationAnchor& CellAnchor(int x, int y) { return *region->GetCell(x, y)->GetComponent<FoundationAnchor>(); }
  // A preview of the definition, not started yet (so it does not look for an anchor itself).
  BuildUnit& Preview(const std::string& id) {
    BuildUnit* unit = BuildHelper::InstantiateBuildUnit(world, id, {0, -100, 0}, engine::Quaternion::Identity());
    EXPECT_NE(unit, nullptr) << id;
    return *unit;
  }
  // A built unit on the anchor: the preview placed there and built through its command.
  BuildUnit& Built(const std::string& id, Anchor& anchor) {
    BuildUnit& unit = Preview(id);
    unit.SetBuild(false);
    unit.GoToAnchor(&anchor);
    EXPECT_EQ(unit.CanBuildOnCurrentAnchor(), CanBuildResult::CanBuild) << id;
    EXPECT_TRUE(unit.TryBuild()) << id;
    return unit;
  }
  bool CellEmpty(int x, int y) { return Cmd().BuildingModuleCommands->IsRegionCellEmpty(kHome, x, y); }

  LocalGame game;
  std::unique_ptr<BuildingJournal> journal;
  FoundationRegion* region = nullptr;
  int commands = 0;
  int disagreements = 0;
};

}  // namespace cairn::testsupport
