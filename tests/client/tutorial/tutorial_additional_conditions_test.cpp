// What fits the tutorial to what the player has done, over a local game: the two ids read from
// quests, and each step kind's own check, on a start request and on the per-frame check of a
// running step without a view.

#include "client/tutorial/tutorial_additional_conditions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/boot/singleton_component.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/tutorial/animated_hand_tutorial_ui.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "client/ui/craft/in_hand_craft_view.h"
#include "client/ui/ui_windows_manager.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/storages_module.h"
#include "logic/progression/action_types.h"
#include "tests/client/tutorial/tutorial_test_kit.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using testsupport::StepRow;

// Drives a tutorial controller over a local game and checks which events it pushes and which phase
// its steps end in. The recorder turns start, break, complete, restart and report events into
// short lines, and the fixture subscribes it before it creates the controller, so events pushed
// during set-up are recorded too. A test arranges items, statistics or the craft window, empties
// the recorder, sends one request or lets frames pass, then compares the lines. Report lines carry
// the analytics id, the others the step id.
struct ConditionsHeard {
  const Lifetime& GetLifetime() const { return lifetime; }
  void Start(const TutorialStartEvent& e) { said.push_back("start " + e.TutorialId); }
  void Break(const TutorialBreakEvent& e) { said.push_back("break " + e.TutorialId); }
  void Complete(const TutorialCompleteEvent& e) { said.push_back("complete " + e.TutorialId); }
  void Restart(const TutorialRestartEvent& e) { said.push_back("restart " + e.TutorialId); }
  void Analytics(const TutorialAnalyticsCompletedEvent& e) { said.push_back("report " + e.TutorialId); }
  // Hands the lines over and leaves the list empty, so a check sees just what came since the
  // previous call. A bare call throws away what the arranging pushed.
  std::vector<std::string> Take() { return std::exchange(said, {}); }
  std::vector<std::string> said;
  Lifetime lifetime;
};

class TutorialConditionsTest : public engine::test::EngineTest {
 public:
  // Builds the game from the given rows, then the controller over it. The assertion at the end
  // only returns from this helper: the calling test carries on after a failure.
  void Start(const std::vector<StepRow>& steps) {
    // The table tests call this once per case on the same world, while the windows are installed
    // once in it. The flag lives as long as the fixture, which gtest makes anew for each test.
    if (!installed_) {
      client::InstallTutorialWindows(world);
      ui::InstallInHandCraft(world);
    }
    installed_ = true;
    game = std::make_unique<testsupport::LocalGame>(world, testsupport::DefinitionsWithSteps(steps));
    InGameEventManager& events = game->Root().GameEvents();
    // Subscribed again on each call, because the event manager is reached through the game just
    // built.
    events.SubscribeTo(BindEventHandler<&ConditionsHeard::Start>(&heard));
    events.SubscribeTo(BindEventHandler<&ConditionsHeard::Break>(&heard));
    events.SubscribeTo(BindEventHandler<&ConditionsHeard::Complete>(&heard));
    events.SubscribeTo(BindEventHandler<&ConditionsHeard::Restart>(&heard));
    events.SubscribeTo(BindEventHandler<&ConditionsHeard::Analytics>(&heard));
    controller = &SingletonComponents::Create<client::TutorialController>(world);
    ASSERT_TRUE(controller->IsWorking());
  }
  // Dereferences the lookup, so the id must be one of the rows given to Start.
  client::TutorialStepData& StepOf(const std::string& id) { return *controller->GetTutorialWithId(id); }
  void Push(const TutorialStartEvent& e) { game->Root().GameEvents().PushEvent(e); }
  // Fills storage 0, the same one the tests remove wood from and count free stacks in.
  void Give(const std::string& item, int count) { MemberOf<StoragesModuleCmd>(game->Facade()).Add(0, item, count, 0, 1.0f); }
  std::unique_ptr<testsupport::LocalGame> game;
  // Borrowed from the singletons: it dangles from DestroyAll until the next Start sets it again.
  client::TutorialController* controller = nullptr;
  ConditionsHeard heard;
  bool installed_ = false;
};

TEST_F(TutorialConditionsTest, TheToolAndTheFirstTripsIslandComeFromTheirQuests) {
  Start({{"a", "JoystickMoved", {}, {}, {}, "t"}});
  EXPECT_EQ(controller->AdditionalConditions()->ToolId(), "wooden_club");
  EXPECT_EQ(controller->ToolRecipeId(), "recipe_wooden_club");
  EXPECT_EQ(controller->TravelLocationId(), "driftwood_isle");
  EXPECT_EQ(controller->TravelStepIds().TravelLocationId, "driftwood_isle");
  EXPECT_EQ(controller->TravelStepIds().HomeLocationId, "home_location");
  EXPECT_FALSE(controller->AdditionalConditions()->IsTutorialToolSelected()) << "no craft window";
}

TEST_F(TutorialConditionsTest, ACompletedStoryQuestSkipsTheCraftStepsAndStartsLeavingHome) {
  // The bag step starts the craft step, and the craft step skips the crafted one. No row leads to
  // "exit", so its waiting at the end can come only from the check on the craft step.
  Start({{"inventory", "InventoryOpened", {}, {"craft"}, {}, "tut_inventory"},
         {"craft", "CraftOpened", {}, {}, {}, "tut_craft", {"crafted"}},
         {"crafted", "ItemCrafted", {}, {}, {}, "tut_crafted"},
         {"exit", "HomeExitPath", {}, {}},
         {"end", "HomeChestClosed", {}, {}, {}, "tut_end"}});
  // Counts one crafted club, which is what completes the quest. It has to be stored before the bag
  // step completes, since that is when the craft step is checked.
  MemberOf<StatisticModuleCmd>(game->Facade()).StoreStatitic(ActionType::Craft, "wooden_club", 1);
  Give("wooden_club", 1);
  Push(TutorialStartEvent{"inventory"});
  heard.Take();
  StepOf("inventory").CompleteTutorial(CompletedType::Passed, true);
  // Skipped steps send their report but no complete event, hence one "complete" line beside three
  // reports.
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"complete inventory", "report tut_inventory", "report tut_craft",
                                                     "report tut_crafted"}))
      << "no start asked for the craft step";
  EXPECT_TRUE(StepOf("craft").IsCompleted());
  EXPECT_TRUE(StepOf("crafted").IsCompleted());
  // It waits although no start event was recorded for it: the check changes the phase itself.
  EXPECT_TRUE(StepOf("exit").IsAwaiting()) << "leaving home starts";
}

TEST_F(TutorialConditionsTest, ARunningCraftStepWithoutItsViewBreaksOnTheNextFrameWhenTheToolCannotBeMade) {
  Start({{"craft", "CraftOpened", {}, {}}, {"end", "HomeChestClosed", {}, {}, {}, "tut_end"}});
  // Enough wood to make the club, so the check on each frame has no reason to break the step.
  Give("wood", 3);
  Push(TutorialStartEvent{"craft"});
  heard.Take();
  StepFrames(2);
  EXPECT_TRUE(heard.Take().empty()) << "with the wood: nothing, and no start asked for";
  EXPECT_TRUE(StepOf("craft").IsAwaiting());

  // Takes away all the wood. The club is not in the bag either, so the next frame finds nothing to
  // craft with.
  MemberOf<StoragesModuleCmd>(game->Facade()).Remove(0, "wood", 3);
  Step();
  EXPECT_EQ(heard.Take(), std::vector<std::string>{"break craft"});
  // A broken step goes back to the queue rather than to completed, so it can be started again.
  EXPECT_TRUE(StepOf("craft").IsInQueue());
}

TEST_F(TutorialConditionsTest, EachKindsOwnCheckOnAStartRequest) {
  struct Case {
    const char* name;
    const char* step;
    // Receives the fixture as an argument because it runs after Start and must act on the game
    // built for its own case.
    std::function<void(TutorialConditionsTest&)> arrange;
    std::vector<std::string> said;
    const char* alsoStarted;  // a step started instead, or null
  };
  const std::vector<Case> cases{
      {"the chest step is skipped once the resources path is done", "storage",
       [](TutorialConditionsTest& t) { t.StepOf("path").SetPhase(client::TutorialStepData::TutorialPhase::Completed); }, {},
       nullptr},
      {"the bag steps are skipped without the tutorial weapon", "inventory", [](TutorialConditionsTest&) {}, {}, nullptr},
      {"the bag step starts with the weapon", "inventory", [](TutorialConditionsTest& t) { t.Give("wooden_club", 1); },
       {"start inventory"}, nullptr},
      {"the crafted step completes with the tool already in the bag", "crafted",
       [](TutorialConditionsTest& t) {
         t.Give("wood", 3);
         t.Give("wooden_club", 1);
       },
       {"complete crafted", "report tut_crafted"}, nullptr},
      {"the crafted step completes when the tool cannot be made", "crafted", [](TutorialConditionsTest&) {},
       {"complete crafted", "report tut_crafted"}, nullptr},
      {"the chest search is skipped with a full bag and the chests path starts", "search",
       [](TutorialConditionsTest& t) {
         // Read once before the loop, as each club takes a stack and lowers the count. Asked again
         // in the loop condition, 10 free stacks would stop it after 5 clubs.
         const int32_t free = MemberOf<StoragesModuleCmd>(t.game->Facade())->GetFreeStacksCount(0);
         for (int32_t i = 0; i < free; ++i) t.Give("wooden_club", 1);
       },
       {"report tut_search"}, "chests"},
      {"the home chest step starts while no home chest is built", "homechest", [](TutorialConditionsTest&) {},
       {"start homechest"}, nullptr},
  };
  // Rows without an analytics id report nothing, which is why a skipped "storage" or "inventory"
  // leaves no line at all. The closing "end" row is the last one with an analytics id, so skipping
  // "search" does not end the whole tutorial.
  const std::vector<StepRow> steps{{"path", "ResourcesPath", {}, {}},
                                   {"storage", "StorageOpened", {}, {}},
                                   {"inventory", "InventoryOpened", {}, {}},
                                   {"crafted", "ItemCrafted", {}, {}, {}, "tut_crafted"},
                                   {"search", "FirstChestSearched", {}, {}, {}, "tut_search"},
                                   {"chests", "SimpleChestsPath", {}, {}},
                                   {"homechest", "HomeChestAdded", {}, {}},
                                   {"end", "HomeChestClosed", {}, {}, {}, "tut_end"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Everything of the previous case goes before the next Start: objects, game, then singletons,
    // with a frame to let the removal finish.
    world.DestroyAllObjects();
    game.reset();
    SingletonComponents::DestroyAll(world);
    StepFrames(1);
    // Step flags are kept in the preferences, and set-up reads them. Left in place, a step
    // completed by one case would come up completed in the next.
    app.Prefs().DeleteAll();
    Start(steps);
    c.arrange(*this);
    heard.Take();
    controller->CheckAdditionalConditions(c.step, true);
    EXPECT_EQ(heard.Take(), c.said);
    // A step stays open only when its start is the single line expected. An empty list means a
    // silent skip: for "storage" it differs from {"start storage"}, so the step must be completed.
    EXPECT_EQ(StepOf(c.step).IsCompleted(), c.said != std::vector<std::string>{"start " + std::string(c.step)});
    // Looked up by phase, because the step started instead sends no start event.
    if (c.alsoStarted != nullptr) {
      EXPECT_TRUE(StepOf(c.alsoStarted).IsExecuting());
    }
  }
}

// The craft window's steps by the club's wood and the recipe the window has selected: the
// craft's opening drops a running bag step, the recipe step is done once the club's recipe is
// selected, the crafted step goes back to the recipe while another is, and without the wood both
// go back to the steps they need.
TEST_F(TutorialConditionsTest, TheCraftWindowsStepsByTheWoodAndTheSelectedRecipe) {
  struct Case {
    const char* name;
    const char* step;
    // Whether three wood are given before the request, enough for the club.
    bool wood;
    const char* selected;  // the recipe the open craft window selects; null: no window
    std::vector<std::string> said;
    bool completed;
  };
  // The first row has the right recipe selected and still goes back, so the wood is checked before
  // the selection.
  const std::vector<Case> cases{
      {"the recipe step without the wood restarts the craft's opening", "select", false, "recipe_wooden_club",
       {"restart open"}, false},
      {"the recipe step is done with the club's recipe selected", "select", true, "recipe_wooden_club",
       {"complete select", "report tut_select", "start crafted"}, true},
      {"the recipe step waits while another recipe is selected", "select", true, "rope_craft", {"start select"}, false},
      {"the recipe step waits without the craft window", "select", true, nullptr, {"start select"}, false},
      {"the crafted step goes back to the recipe while another is selected", "crafted", true, "rope_craft",
       {"restart select"}, false},
      {"the crafted step goes back to the recipe without the craft window", "crafted", true, nullptr, {"restart select"},
       false},
      {"the crafted step waits with the club's recipe selected", "crafted", true, "recipe_wooden_club",
       {"start crafted"}, false},
      {"the craft's opening drops the running bag step and asks to start", "open", true, nullptr, {"start open"}, false},
  };
  // The restarted step is the one named as needed: "crafted" goes back to "select", and "select"
  // to "open".
  const std::vector<StepRow> steps{{"inventory", "InventoryOpened", {}, {}},
                                   {"open", "CraftOpened", {}, {"select"}},
                                   {"select", "ItemCraftSelected", {"open"}, {"crafted"}, {}, "tut_select"},
                                   {"crafted", "ItemCrafted", {"select"}, {}, {}, "tut_crafted"},
                                   {"end", "HomeChestClosed", {}, {}, {}, "tut_end"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Also removes the craft window an earlier case opened, on which the rows without a window
    // depend.
    world.DestroyAllObjects();
    game.reset();
    SingletonComponents::DestroyAll(world);
    StepFrames(1);
    app.Prefs().DeleteAll();
    Start(steps);
    // The bag step is running in every case, so the last check can tell which request drops it.
    Push(TutorialStartEvent{"inventory"});
    ASSERT_TRUE(StepOf("inventory").IsExecuting());
    if (c.wood) Give("wood", 3);
    if (c.selected != nullptr) {
      ui::InHandCraftView& craft = ui::UiWindowsManager::Instance(world).GetOrCreate<ui::InHandCraftView>();
      craft.Show();
      ASSERT_TRUE(craft.SelectRecipe(c.selected));
      TakeErrors();  // the cells ask for item icons, which this fixture installs none of
    }
    heard.Take();
    controller->CheckAdditionalConditions(c.step, true);
    EXPECT_EQ(heard.Take(), c.said);
    EXPECT_EQ(StepOf(c.step).IsCompleted(), c.completed);
    // Made a std::string because comparing the two character pointers would compare addresses, not
    // text.
    EXPECT_EQ(StepOf("inventory").IsCompleted(), std::string(c.step) == "open") << "only the craft's opening drops the bag";
  }
}

}  // namespace
}  // namespace cairn
