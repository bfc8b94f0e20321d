// The tutorial's reactions to locations, trips and items over a local game with steps named by
// their kinds: entering home or another island, the map's restart-or-start, the run and enter
// steps finishing a trip or starting their needed steps over, and the weapon's selection and
// equipping.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/boot/singleton_component.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/tutorial/animated_hand_tutorial_ui.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "client/ui/global_map/global_map_ui_helper.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/prefs/player_prefs.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/equipment_events.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/travel_events.h"
#include "tests/client/tutorial/tutorial_test_kit.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using testsupport::StepRow;

// Records starts, restarts, breaks and analytics reports in one list, so their order relative to
// each other can be checked too.
struct Told {
  const Lifetime& GetLifetime() const { return lifetime; }
  void Start(const TutorialStartEvent& e) { said.push_back("start " + e.TutorialId); }
  void Restart(const TutorialRestartEvent& e) { said.push_back("restart " + e.TutorialId); }
  void Break(const TutorialBreakEvent& e) { said.push_back("break " + e.TutorialId); }
  void Report(const TutorialAnalyticsCompletedEvent& e) {
    // Anything but a skip is written as passed. The id in a report is the analytics id, so the
    // step ItemSelected appears as item_selected.
    said.push_back("report " + e.TutorialId + (e.TutorialCompletedType == CompletedType::Skip ? " skip" : " passed"));
  }
  std::vector<std::string> Take() { return std::exchange(said, {}); }
  std::vector<std::string> said;
  Lifetime lifetime;
};

class TutorialTravelReactionsTest : public engine::test::EngineTest {
 protected:
  // The links between rows carry the tests: IslandRunButtonPressed needs IslandSelected, which a
  // failed trip starts over; EnemyQuestLocationPath needs HomeExitPath, and ExcellentChestPath
  // needs Last. Last is the one row whose id is not its kind.
  TutorialTravelReactionsTest() {
    client::InstallTutorialWindows(world);
    // Each step's id is its kind's name; the analytics ids are the kinds in lower case.
    game = std::make_unique<testsupport::LocalGame>(
        world, testsupport::DefinitionsWithSteps({
                   {"HomeExitPath", "HomeExitPath", {}, {"IslandSelected"}},
                   {"IslandSelected", "IslandSelected", {}, {"IslandRunButtonPressed"}},
                   {"IslandRunButtonPressed", "IslandRunButtonPressed", {"IslandSelected"}, {"IslandEnter"}},
                   {"IslandEnter", "IslandEnter", {}, {}},
                   {"QuestLocationExitsPath", "QuestLocationExitsPath", {}, {}},
                   {"HomeIslandSelected", "HomeIslandSelected", {}, {}},
                   {"HomeIslandEnter", "HomeIslandEnter", {}, {}},
                   {"MotoPrebuildPath", "MotoPrebuildPath", {}, {}},
                   {"ItemSelected", "ItemSelected", {}, {}, {}, "item_selected"},
                   {"ItemEquipped", "ItemEquipped", {}, {}},
                   {"InventoryClosed", "InventoryClosed", {}, {}},
                   {"Last", "CraftClosed", {}, {}, {}, "last"},
                   {"FirstChestPath", "FirstChestPath", {}, {}},
                   {"SimpleChestsPath", "SimpleChestsPath", {}, {}},
                   {"EnemyQuestLocationPath", "EnemyQuestLocationPath", {"HomeExitPath"}, {}},
                   {"ExcellentChestPath", "ExcellentChestPath", {"Last"}, {}},
               }));
    // Subscribed before the controller is created, so events from its creation are recorded as
    // well. Tests that compare whole lists call Take first to drop them.
    InGameEventManager& events = game->Root().GameEvents();
    events.SubscribeTo(BindEventHandler<&Told::Start>(&told));
    events.SubscribeTo(BindEventHandler<&Told::Restart>(&told));
    events.SubscribeTo(BindEventHandler<&Told::Break>(&told));
    events.SubscribeTo(BindEventHandler<&Told::Report>(&told));
    controller = &SingletonComponents::Create<client::TutorialController>(world);
  }
  client::TutorialStepData& Step(const std::string& id) { return *controller->GetTutorialWithId(id); }
  void Push(const auto& e) { game->Root().GameEvents().PushEvent(e); }
  // Only announces the arrival; the logic's current location does not change. A test that needs
  // the player to be there runs the EnterLocation command instead.
  void Enter(const std::string& location) {
    OnEnterLocationEvent e;
    e.ID = location;
    Push(e);
  }

  // Declared before the recorder, so it is destroyed after it: the recorder goes while the event
  // manager it subscribed to still exists.
  std::unique_ptr<testsupport::LocalGame> game;
  client::TutorialController* controller = nullptr;
  Told told;
};

// The reaction depends on how far the player has come, so the same event is sent at different
// stages: before the island is selected, while the home selection runs, and after it is done.
TEST_F(TutorialTravelReactionsTest, EnteringAnIslandStartsOrBreaksTheIslandSteps) {
  ASSERT_TRUE(controller->IsWorking());
  const std::string home = controller->HomeLocationId();
  ASSERT_EQ(controller->TravelLocationId(), "driftwood_isle");

  // Home with the island not yet selected: leaving home is played again, even when done.
  Step("HomeExitPath").SetPhase(client::TutorialStepData::TutorialPhase::Completed);
  Enter(home);
  EXPECT_TRUE(Step("HomeExitPath").IsExecuting());
  // The default is -1, so a 0 can only come from a flag that was really written.
  EXPECT_EQ(app.Prefs().GetInt("HomeExitPath", -1), 0) << "its flag cleared";
  EXPECT_FALSE(Step("QuestLocationExitsPath").IsExecuting());

  // An island but the quest's breaks the home selection back to the queue; the quest island
  // starts its exits.
  Step("HomeIslandSelected").StartTutorial();
  // Drops the start of the home selection, so the break has to be the only event of the next
  // arrival.
  told.Take();
  Enter("some_other_isle");
  EXPECT_EQ(told.Take(), std::vector<std::string>{"break HomeIslandSelected"});
  EXPECT_TRUE(Step("HomeIslandSelected").IsInQueue());
  Enter("driftwood_isle");
  EXPECT_TRUE(Step("QuestLocationExitsPath").IsExecuting());

  // Once the home selection is done, entering islands leaves the later steps alone.
  Step("QuestLocationExitsPath").SetPhase(client::TutorialStepData::TutorialPhase::Queue);
  // This completion is what closes the reaction. The exits step was put back in the queue just
  // before, so a wrong start on the same island would show.
  Step("HomeIslandSelected").CompleteTutorial(CompletedType::Passed, false);
  Enter("driftwood_isle");
  EXPECT_TRUE(Step("QuestLocationExitsPath").IsInQueue());
}

// Four path steps in different states meet one arrival: one already running, one queued with no
// needs, one whose needed step is done, and one whose needed step is not.
TEST_F(TutorialTravelReactionsTest, ArrivingOnTheQuestIslandStartsItsQueuedPathStepsWhoseNeededStepsAreDone) {
  testsupport::CountingStep firstView("FirstChestPath");
  controller->RegisterTutorial(Step("FirstChestPath").Item(), firstView);
  Step("FirstChestPath").StartTutorial();
  // The step is already running when this is read, so the count is a baseline; a second start on
  // arrival would raise it.
  const int shownBefore = firstView.starts;
  // Meets the need of EnemyQuestLocationPath. Last is deliberately left undone and holds
  // ExcellentChestPath back.
  Step("HomeExitPath").CompleteTutorial(CompletedType::Passed, false);
  MemberOf<LocationsGeneratorModuleCmd>(game->Facade()).EnterLocation("driftwood_isle");
  ASSERT_EQ(*MemberOf<LocationsGeneratorModuleCmd>(game->Facade())->GetCurrentLocationId(), "driftwood_isle");

  EXPECT_EQ(firstView.starts, shownBefore) << "already running: not started again";
  EXPECT_TRUE(Step("FirstChestPath").IsExecuting());
  EXPECT_TRUE(Step("SimpleChestsPath").IsExecuting());
  EXPECT_TRUE(Step("EnemyQuestLocationPath").IsExecuting()) << "its needed step is done";
  EXPECT_TRUE(Step("ExcellentChestPath").IsInQueue()) << "its needed step is not";
  EXPECT_TRUE(game->CoresAgree());
  // The view is a local object while the controller belongs to the fixture and outlives it, so it
  // has to be taken out before it goes out of scope.
  controller->UnRegisterTutorial(firstView);
}

TEST_F(TutorialTravelReactionsTest, TripsFinishTheRunAndEnterStepsOrStartWhatTheyNeedOver) {
  MemberOf<QuestModuleCmd>(game->Facade()).TakeQuest("quest_first_trip");
  ASSERT_TRUE(MemberOf<QuestModuleCmd>(game->Facade())->IsQuestActive("quest_first_trip"));

  // The map: a selection done with its follower not yet is restarted; an unfinished step starts.
  Step("IslandSelected").CompleteTutorial(CompletedType::Passed, false);
  told.Take();
  // IslandSelected is done but the step it starts, IslandRunButtonPressed, is not, so the
  // selection is played again. IslandEnter is simply unfinished and is started. The order of the
  // two is part of the check.
  controller->GlobalMapEntered();
  EXPECT_EQ(told.Take(), (std::vector<std::string>{"restart IslandSelected", "start IslandEnter"}));

  // The said field lists only the restarts expected from the trip; other events are filtered out
  // before the comparison.
  struct Case {
    const char* name;
    std::string to;
    bool passes;
    std::vector<std::string> said;
  };
  const std::vector<Case> cases{
      {"a trip elsewhere starts the needed steps over", "some_other_isle", false, {"restart IslandSelected"}},
      {"a trip to the quest island passes both", "driftwood_isle", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both steps are put back to awaiting in each pass, so the result depends on this trip alone
    // and not on what the previous case left behind.
    Step("IslandRunButtonPressed").SetPhase(client::TutorialStepData::TutorialPhase::Awaiting);
    Step("IslandEnter").SetPhase(client::TutorialStepData::TutorialPhase::Awaiting);
    told.Take();
    StartTravelEvent trip;
    trip.To = c.to;
    Push(trip);
    EXPECT_EQ(Step("IslandRunButtonPressed").IsCompleted(), c.passes);
    EXPECT_EQ(Step("IslandEnter").IsCompleted(), c.passes);
    std::vector<std::string> restarts;
    // A trip elsewhere leaves both steps unfinished but gives one restart: IslandRunButtonPressed
    // needs IslandSelected, while IslandEnter needs nothing and so has nothing to start over.
    for (const std::string& line : told.Take()) {
      if (line.starts_with("restart")) restarts.push_back(line);
    }
    EXPECT_EQ(restarts, c.said);
  }

  // The quest island's enter button passes the enter step once.
  Step("IslandEnter").SetPhase(client::TutorialStepData::TutorialPhase::Awaiting);
  Push(ui::EnterLocationButtonClickEvent{"driftwood_isle"});
  EXPECT_TRUE(Step("IslandEnter").IsCompleted());
  told.Take();
  // The step is completed by now, so a second press must report nothing at all, not even another
  // completion.
  Push(ui::EnterLocationButtonClickEvent{"driftwood_isle"});
  EXPECT_EQ(told.Take(), std::vector<std::string>{});
}

TEST_F(TutorialTravelReactionsTest, EquippingTheWeaponAtOnceSkipsItsSelectionAndSelectingItPassesOnlyTheSelection) {
  // Equipped without selecting first: the selection is skipped, reported as passed since it ran,
  // and the inventory's closing starts.
  Step("ItemSelected").StartTutorial();
  Commands& facade = game->Facade();
  MemberOf<StoragesModuleCmd>(facade).Add(0, "wooden_club", 1, 0, 1.0f);
  // Cleared after the weapon is added, so the lines checked below come from equipping it.
  told.Take();
  // The slot is looked up by item, so the test does not depend on where the storage put the
  // weapon.
  MemberOf<EquipmentModuleCmd>(facade).EquipWeapon(0, MemberOf<PlayerInventoryModuleCmd>(facade)->GetIndexOf("wooden_club"));
  EXPECT_TRUE(Step("ItemSelected").IsCompleted());
  const std::vector<std::string> said = told.Take();
  EXPECT_NE(std::find(said.begin(), said.end(), "report item_selected passed"), said.end());
  EXPECT_NE(std::find(said.begin(), said.end(), "start InventoryClosed"), said.end());
  EXPECT_TRUE(game->CoresAgree());

  // Equipped while the equip step runs: it passes.
  Step("ItemEquipped").StartTutorial();
  // Pushed by hand, without the command, because the weapon is already equipped and only the
  // step's reaction to the event matters here.
  Push(EquipEvent{"wooden_club"});
  EXPECT_TRUE(Step("ItemEquipped").IsCompleted());

  const GameItemDef* weapon = nullptr;
  const GameItemDef* other = nullptr;
  ASSERT_TRUE(game->Root().GetDefinitions()->TryGetValue(std::string_view("wooden_club"), weapon));
  ASSERT_TRUE(game->Root().GetDefinitions()->TryGetValue(std::string_view("res_wood"), other));
  Step("ItemSelected").SetPhase(client::TutorialStepData::TutorialPhase::Awaiting);
  Step("ItemEquipped").SetPhase(client::TutorialStepData::TutorialPhase::Awaiting);
  // Any item but the weapon brings the awaiting selection step back to running without passing it.
  // Both steps were set to awaiting above, so executing here means that this call started them.
  controller->CheckSelectedItem(other);
  EXPECT_TRUE(Step("ItemSelected").IsExecuting()) << "another item";
  EXPECT_TRUE(Step("ItemEquipped").IsExecuting()) << "the inventory is not open: nothing to start over";
  // The weapon completes the selection. The equip step is running too, but selecting is not
  // equipping, so it must go on.
  controller->CheckSelectedItem(weapon);
  EXPECT_TRUE(Step("ItemSelected").IsCompleted());
  EXPECT_TRUE(Step("ItemEquipped").IsExecuting()) << "only the selection passes";
}

}  // namespace
}  // namespace cairn
