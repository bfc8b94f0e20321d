// The scene's step views over a local game with steps of the test's own: a view names its step
// by the prefix and its number, registers while active, skips on start what the scene names,
// shows the hand while its step runs; an aiming view shows while the player aims at its target
// and reports each change; a view of a step stored as completed hears nothing; touch elements
// pass running steps and skip queued ones only when asked. The tree, motorbike and moto-chest
// watchers the bundled tutorial does not use: the aims that show and hide their steps, the quest
// and the hand-in that pass them, the wood gone that skips one.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/boot/singleton_component.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/selector.h"
#include "client/character/components/world_object_contracts.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/tutorial/animated_hand_tutorial_ui.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "client/tutorial/tutorial_step_views.h"
#include "client/tutorial/ui_tutorial.h"
#include "client/ui/template_parts.h"
#include "client/world/building/build_unit.h"
#include "client/world/objects/island_resources.h"
#include "client/world/objects/object_visuals.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/items_trade_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/items/storages_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/statistic_module.h"
#include "tests/client/tutorial/tutorial_test_kit.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn {
namespace {

using client::InteractiveTutorialStep;
using client::UITutorial;
using testsupport::StandInBot;
using testsupport::StepRow;
using Phase = client::TutorialStepData::TutorialPhase;

// A view holds only a number, and its Id() is compared with StepId below, so this text has to be
// the same prefix the view puts before its index. Number 4, for example, becomes tutorial_click_4.
constexpr const char* kPrefix = "tutorial_click_";
std::string StepId(int n) { return kPrefix + std::to_string(n); }

// No row needs, starts or skips another, so when a second step changes phase in a test the cause
// is the view or touch element being tested and not the definitions. The kind is what decides
// which action completes a step: 1 goes by the player's movement, 2 by an attack, 3 by the weapon
// reaching the inventory.
std::shared_ptr<Definitions> ViewSteps() {
  return testsupport::DefinitionsWithSteps({
      {StepId(1), "JoystickMoved", {}, {}},
      {StepId(2), "Attack", {}, {}},
      {StepId(3), "StorageSearched", {}, {}},
      {StepId(4), "InventoryClosed", {}, {}},
      {StepId(5), "InventoryOpened", {}, {}},
      {StepId(6), "CraftClosed", {}, {}},
      {StepId(7), "HomeChestClosed", {}, {}},
  });
}

// Writes down start and break events as text in the order they arrive, so a test can compare the
// whole sequence and not just the phase the step ended in.
struct Said {
  const Lifetime& GetLifetime() const { return lifetime; }
  void Start(const TutorialStartEvent& e) { said.push_back("start " + e.TutorialId); }
  void Break(const TutorialBreakEvent& e) { said.push_back("break " + e.TutorialId); }
  // Hands over the lines and leaves the list empty, so each check sees only what was pushed since
  // the previous Take. Calling it without using the result drops the noise of the setup.
  std::vector<std::string> Take() { return std::exchange(said, {}); }
  std::vector<std::string> said;
  // Declared after the list, so it is destroyed before it. The whole recorder is a member of the
  // fixture and therefore goes before the game, which belongs to the base class.
  Lifetime lifetime;
};

// Steps of the watchers the bundled tutorial does not use: a tree to cut, the motorbike to aim
// at, two moto-chest hand-ins and the chest's close that follows a skipped one.
std::shared_ptr<Definitions> WatcherSteps() {
  // Steps 3 and 5 share one kind on purpose: the first is passed by a full hand-in, and the second
  // is then still fresh for the case in which the wood runs out. A single step could not show
  // both, as it would already be completed.
  return testsupport::DefinitionsWithSteps({
      {StepId(1), "CutTree", {}, {}},
      {StepId(2), "MotoPrebuildPath", {}, {}},
      {StepId(3), "MotoChestItemAdded", {}, {}},
      {StepId(4), "MotoChestClosed", {}, {}},
      {StepId(5), "MotoChestItemAdded", {}, {}},
  });
}

class TutorialStepViewsTest : public testsupport::UiTest {
 protected:
  // The steps have to reach the base constructor because the game is built there from the
  // definitions; by the time this body runs they can no longer be swapped. A derived fixture
  // passes its own list here and gets the rest of the setup unchanged.
  explicit TutorialStepViewsTest(std::shared_ptr<Definitions> steps = ViewSteps()) : UiTest(std::move(steps)) {
    client::InstallTutorialWindows(world);
    InstallSelectorTemplates(world);
    // Written before the controller is created on the next line, so step 6 counts as stored from
    // the very beginning. The test of a completed step relies on this flag.
    app.Prefs().SetInt(StepId(6), 1);
    controller = &SingletonComponents::Create<client::TutorialController>(world);
    // The recorder subscribes after the controller exists, so events pushed while the controller
    // is being created are not in its list.
    InGameEventManager& events = game.Root().GameEvents();
    events.SubscribeTo(BindEventHandler<&Said::Start>(&said));
    events.SubscribeTo(BindEventHandler<&Said::Break>(&said));
    canvas = &engine::ui::CreateElement(world, "Canvas", nullptr);
    canvas->GetGameObject().AddComponent<engine::Canvas>();
  }

  // Makes a view under the canvas as a scene would deliver it: fully set up by the time it becomes
  // active. It can be called again for the same number once the earlier view is gone, as the touch
  // test does.
  UITutorial& View(int number, UITutorial::AimingType aiming = UITutorial::AimingType::None) {
    engine::RectTransform& at = engine::ui::CreateElement(*canvas, "Step" + std::to_string(number));
    // A view registers when it becomes active, and it needs its index for that. The object is
    // switched off while the component is added and its fields are filled, then switched on;
    // without this the view would come up before it knew which step it stands for.
    at.GetGameObject().SetActive(false);
    auto& view = at.GetGameObject().AddComponent<UITutorial>();
    view._tutorialIndex = number;
    view._aimingType = aiming;
    // The hand points at the step's own element, which saves each test from making a separate
    // anchor.
    view._handTransform = &at;
    at.GetGameObject().SetActive(true);
    return view;
  }
  // Dereferences the controller's answer without a check, so the number must be one of the
  // fixture's steps. The test with number 99 goes through the view's Data() for that reason.
  client::TutorialStepData& Step(int number) { return *controller->GetTutorialWithId(StepId(number)); }
  void Push(const auto& e) { game.Root().GameEvents().PushEvent(e); }
  // Asks the window system and not a view. The hand is one window for all steps, so false means
  // that no step is showing it.
  bool HandShown() { return Windows().IsActive<client::AnimatedHandTutorialUI>(); }

  client::TutorialController* controller = nullptr;
  engine::RectTransform* canvas = nullptr;
  Said said;
};

// Follows two steps whose runs overlap: step 4 starts while step 1 is still running. Step 1 is
// completed by the player's movement before the view of step 4 is switched off and on, so from
// there on the hand depends on step 4 alone.
TEST_F(TutorialStepViewsTest, AViewNamesItsStepRegistersWhileActiveAndShowsTheHandWhileItRuns) {
  ASSERT_TRUE(controller->IsWorking());
  UITutorial& move = View(1);
  // Set after View() has already activated the object. That is early enough because the id is used
  // when the step starts, not when the view registers.
  move._skipOnStartingTutorial = StepId(5);
  UITutorial& blank = View(4);
  // Two spaces and not an empty string: the text has a length but names no step, so a check for
  // emptiness alone would let it through.
  blank._skipOnStartingTutorial = "  ";
  UITutorial& missing = View(99);
  EXPECT_EQ(move.Id(), StepId(1));
  EXPECT_TRUE(Step(1).IsTutorial(move));
  EXPECT_EQ(missing.Data(), nullptr) << "no such step: never registered";

  Push(TutorialStartEvent{StepId(1)});
  EXPECT_EQ(Step(1).Phase(), Phase::Executing);
  EXPECT_TRUE(Step(5).IsCompleted()) << "skipped as the step started";
  EXPECT_TRUE(HandShown());
  EXPECT_EQ(controller->AnimatedUITutorial(), Windows().Get<client::AnimatedHandTutorialUI>());

  Push(TutorialStartEvent{StepId(4)});
  EXPECT_EQ(Step(4).Phase(), Phase::Executing);
  EXPECT_FALSE(Step(7).IsCompleted()) << "a blank id skips nothing";

  controller->PlayerMoved();
  EXPECT_TRUE(Step(1).IsCompleted()) << "the player moved";
  EXPECT_EQ(app.Prefs().GetInt(StepId(1), 0), 1);

  // Switching the object off unregisters the view, but the step is neither completed nor put back
  // in the queue. It is left awaiting, and that is what lets the same view resume it below without
  // a new start event.
  blank.GetGameObject().SetActive(false);
  EXPECT_TRUE(Step(4).IsAwaiting()) << "its view went: the step waits for another";
  EXPECT_FALSE(Step(4).IsTutorial(blank));
  blank.GetGameObject().SetActive(true);
  EXPECT_EQ(Step(4).Phase(), Phase::Executing) << "back, the waiting step shows again";
  EXPECT_TRUE(HandShown());
  // With step 1 completed earlier, this ends the last running step, so the hand has to disappear.
  Step(4).CompleteTutorial(CompletedType::Passed, true);
  EXPECT_FALSE(HandShown());
}

// Only a bot that is not neutral counts as an enemy. The test gives the view one such target and
// three that must hide it: a neutral bot, an object with no bot at all, and no target.
TEST_F(TutorialStepViewsTest, AnAimingViewShowsWhileTheEnemyIsAimedAtAndReportsEachChange) {
  UITutorial& attack = View(2, UITutorial::AimingType::Attack);
  const auto enemy = [&](bool neutral) -> AimingTarget* {
    engine::GameObject& body = world.CreateObject(neutral ? "Neutral" : "Crab");
    body.AddComponent<StandInBot>().neutral = neutral;
    return &body.AddComponent<AimingTarget>();
  };
  AimingTarget* crab = enemy(false);
  AimingTarget* neutral = enemy(true);
  engine::GameObject& stone = world.CreateObject("Stone");
  AimingTarget* notABot = &stone.AddComponent<AimingTarget>();
  // Drops whatever the setup reported, so the exact comparison below starts from an empty list.
  said.Take();

  Push(SetCurrentEnemyAimingTarget(crab));
  EXPECT_EQ(said.Take(), (std::vector<std::string>{"start " + StepId(2), "start " + StepId(2)}))
      << "queued with its conditions met, then shown";
  EXPECT_EQ(Step(2).Phase(), Phase::Executing);
  EXPECT_TRUE(attack.IsAiming());
  EXPECT_TRUE(HandShown());

  // The same target is pushed a second time. Reports are tied to a change of the aiming state, not
  // to each event, so a repeated event must not start the step again.
  Push(SetCurrentEnemyAimingTarget(crab));
  EXPECT_EQ(said.Take(), std::vector<std::string>{}) << "still aimed at: nothing changes";

  // Each pass aims at the crab first, so the break is measured from a shown step. In the first
  // pass the step is already running and that push changes nothing; in the second and third it
  // brings the awaiting step back.
  for (AimingTarget* away : {neutral, notABot, static_cast<AimingTarget*>(nullptr)}) {
    Push(SetCurrentEnemyAimingTarget(crab));
    said.Take();
    Push(SetCurrentEnemyAimingTarget(away));
    // Compared as a whole list: exactly one break, and no start slipping in beside it.
    EXPECT_EQ(said.Take(), std::vector<std::string>{"break " + StepId(2)});
    EXPECT_TRUE(Step(2).IsAwaiting()) << "an aiming step waits instead of queueing";
    EXPECT_FALSE(attack.IsAiming());
    EXPECT_FALSE(HandShown());
  }

  // The loop ended with no target, so the step is awaiting. It has to be shown again before the
  // attack can count as one made while aiming.
  Push(SetCurrentEnemyAimingTarget(crab));
  controller->PlayerAttacked();
  EXPECT_TRUE(Step(2).IsCompleted()) << "the player attacked while aiming";
}

// Step 6 was stored as completed by the fixture. Its view is given the Attack aiming type so that
// an enemy is something it would react to if it were listening.
TEST_F(TutorialStepViewsTest, AStepStoredAsCompletedHearsNothingAndASearchedStorageStepPassesOnTheWeapon) {
  UITutorial& done = View(6, UITutorial::AimingType::Attack);
  EXPECT_FALSE(done.IsSubscribed());
  engine::GameObject& body = world.CreateObject("Crab");
  body.AddComponent<StandInBot>();
  said.Take();
  // This kind of target started step 2 in the aiming test. Here the list stays empty because the
  // view never subscribed.
  Push(SetCurrentEnemyAimingTarget(&body.AddComponent<AimingTarget>()));
  EXPECT_EQ(said.Take(), std::vector<std::string>{});
  // Switching off a view that was never subscribed must be harmless and leave it unsubscribed.
  done.GetGameObject().SetActive(false);
  EXPECT_FALSE(done.IsSubscribed());

  UITutorial& search = View(3);
  EXPECT_TRUE(search.IsSubscribed());
  Push(TutorialStartEvent{StepId(3)});
  // The item is added by a command and no tutorial event is pushed by hand, so the step has to
  // complete from the change in the storage itself.
  MemberOf<StoragesModuleCmd>(game.Facade()).Add(0, "wooden_club", 1, 0, 1.0f);
  EXPECT_TRUE(Step(3).IsCompleted()) << "the weapon reached the inventory";
  EXPECT_TRUE(game.CoresAgree());
}

class TutorialWatchersTest : public TutorialStepViewsTest {
 protected:
  // The base constructor still stores the flag of step 6, but this list ends at 5, so the flag
  // matches no step here.
  TutorialWatchersTest() : TutorialStepViewsTest(WatcherSteps()) {}
  // A target of the island's kind, as the island's objects make them: a resource of that record
  // (left standing: no state of its own), or a building object.
  AimingTarget& Resource(const std::string& configId) {
    engine::GameObject& body = world.CreateObject(configId);
    AimingTarget& target = body.AddComponent<AimingTarget>();
    body.AddComponent<SimpleIslandObjectDestroyer>()._destroyOnDie = false;
    IslandResource& resource = body.AddComponent<IslandResource>();
    resource.Init(0, "home_location", "home_location", configId, "");
    // The target is given its resource after Init, so the resource already carries the config id
    // by which a saxaul is told from a palm.
    target.SetAsIslandRes(&resource);
    return target;
  }
  // The config id is the only thing that differs between the two buildings of the test, so it
  // alone decides whether the motorbike step shows.
  AimingTarget& Building(const std::string& configId) {
    engine::GameObject& body = world.CreateObject(configId);
    body.AddComponent<BuildUnit>().SetConfigId(configId);
    return body.AddComponent<AimingTarget>();
  }
};

// The tree step shows while the player's use aims at a saxaul tree during the tree quest and hides
// on anything else; the quest's completion passes it. The motorbike step shows while the use aims
// at the motorbike's building object.
TEST_F(TutorialWatchersTest, TheTreeAndMotorbikeStepsShowWhileTheirTargetIsAimedAt) {
  // A precondition from the bundled game, asserted and not set up: the tree step shows only during
  // this quest, so without it the failures below would point at the wrong place.
  ASSERT_TRUE(MemberOf<QuestModuleCmd>(game.Facade())->IsQuestActive("quest_gather_wood")) << "the bundled trees quest";
  // One step with the target that shows it and a target of the same sort that must not: a tree
  // against another tree, a building against another building.
  struct Case {
    int Step;
    UITutorial::AimingType Aiming;
    AimingTarget* Target;
    AimingTarget* Other;
  };
  // All four objects are created while the list is built and stay in the world through both cases;
  // the rows only point to them.
  const std::vector<Case> cases{
      {1, UITutorial::AimingType::Tree, &Resource("tree_saxaul"), &Resource("palm_tree")},
      {2, UITutorial::AimingType::MotorbikeFactory, &Building("factory_motorbike_lvl_0"), &Building("furniture_box_copper_old")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Step);
    // The view is left in place after its pass. The view of step 1 therefore still exists when the
    // quest completes after the loop.
    UITutorial& view = View(c.Step, c.Aiming);
    said.Take();
    Push(SetCurrentUseAimingTarget(c.Target));
    EXPECT_EQ(Step(c.Step).Phase(), Phase::Executing);
    EXPECT_TRUE(view.IsAiming());
    EXPECT_TRUE(HandShown());
    // Aims at the right target before each wrong one, so both ways of losing it, another object
    // and nothing, are tested from a running step.
    for (AimingTarget* away : {c.Other, static_cast<AimingTarget*>(nullptr)}) {
      Push(SetCurrentUseAimingTarget(c.Target));
      said.Take();
      Push(SetCurrentUseAimingTarget(away));
      // Searched and not compared as a whole: the break must be among the events and a start of
      // this step must not, whatever else was reported.
      const std::vector<std::string> told = said.Take();
      EXPECT_NE(std::find(told.begin(), told.end(), "break " + StepId(c.Step)), told.end());
      EXPECT_EQ(std::find(told.begin(), told.end(), "start " + StepId(c.Step)), told.end());
      EXPECT_TRUE(Step(c.Step).IsAwaiting());
      EXPECT_FALSE(view.IsAiming());
      EXPECT_FALSE(HandShown());
    }
  }
  // Twenty wood counted as gathered completes the quest. Step 1 is awaiting at this point because
  // nothing is aimed at, so the completion passes it even while it is hidden. Step 2 is awaiting
  // as well and must stay untouched.
  MemberOf<StatisticModuleCmd>(game.Facade()).StoreStatitic(ActionType::Get, Nullable<std::string>("wood"), 20);
  EXPECT_TRUE(Step(1).IsCompleted()) << "the trees quest completed";
  EXPECT_FALSE(Step(2).IsCompleted());
  EXPECT_TRUE(game.CoresAgree());
}

// The moto chest's hand-in step passes once the trade has all the wood it asks for; when the
// player's bag no longer holds any wood it is skipped and the chest's close step starts instead.
TEST_F(TutorialWatchersTest, TheMotoChestStepPassesOnAFullHandInAndGivesWayWhenTheWoodIsGone) {
  // The views of all three steps are up before anything starts, including that of step 4, which no
  // event here starts directly; it comes in when step 5 is skipped.
  View(3);
  View(4);
  View(5);
  StoragesModuleCmd& storages = MemberOf<StoragesModuleCmd>(game.Facade());
  const int32_t trade = MemberOf<ItemsTradeModuleCmd>(game.Facade()).RegisterTrade("shop_wood_bundle");
  const TradeNeeds* needs = MemberOf<ItemsTradeModuleCmd>(game.Facade())->GetInfo(trade);
  ASSERT_TRUE(needs != nullptr && needs->size() == 1u);
  // Taken from the trade before the hand-in, so the amounts below fit whatever the bundled record
  // asks for.
  const int needed = needs->begin()->Value.Needed;
  ASSERT_GT(needed, 0);
  // Three more than the trade takes. If it needed 10, 13 would go in, the hand-in would take 10,
  // and the 3 left would be removed below as 1 and then 2.
  storages.Add(0, "wood", needed + 3, 0, 1.0f);
  Push(TutorialStartEvent{StepId(3)});
  ASSERT_EQ(Step(3).Phase(), Phase::Executing);
  MemberOf<ItemsTradeModuleCmd>(game.Facade()).AddItemsFromStorage(trade, 0, 0);
  EXPECT_TRUE(Step(3).IsCompleted()) << "every wood the hand-in asks for";
  EXPECT_EQ(app.Prefs().GetInt(StepId(3), 0), 1);
  // Passing the hand-in does not bring in the chest's close. Only the skip below does, which is
  // why step 4 is checked in both places.
  EXPECT_FALSE(Step(4).IsExecuting());

  // A full hand-in has already completed step 3, so step 5 of the same kind takes over for the
  // case in which the wood runs out.
  Push(TutorialStartEvent{StepId(5)});
  ASSERT_EQ(Step(5).Phase(), Phase::Executing);
  storages.Remove(0, "wood", 1);
  EXPECT_EQ(Step(5).Phase(), Phase::Executing) << "wood still in the bag";
  // Removes the last wood: 3 were left, 1 went before, and these 2 bring the bag to zero. The step
  // gives way at zero and not at the first loss.
  storages.Remove(0, "wood", 2);
  EXPECT_TRUE(Step(5).IsCompleted()) << "skipped";
  EXPECT_EQ(Step(4).Phase(), Phase::Executing) << "the chest's close comes instead";
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(TutorialStepViewsTest, TouchElementsPassRunningStepsAndSkipQueuedOnesOnlyWhenAsked) {
  // The phase expected of step 4 after a single tap on the element, given the element's action,
  // its skip setting and whether the step was running.
  struct Case {
    const char* name;
    InteractiveTutorialStep::ActionType action;
    bool skipOnClick;
    bool running;
    Phase expected;
  };
  const std::vector<Case> cases{
      {"a tap passes a running step", InteractiveTutorialStep::ActionType::Click, false, true, Phase::Completed},
      {"a press element passes it too", InteractiveTutorialStep::ActionType::Down, false, true, Phase::Completed},
      {"a queued step is left alone", InteractiveTutorialStep::ActionType::Click, false, false, Phase::Queue},
      {"or skipped when asked", InteractiveTutorialStep::ActionType::Click, true, false, Phase::Completed},
      {"a drag element ignores a tap", InteractiveTutorialStep::ActionType::Drag, true, true, Phase::Executing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UITutorial& view = View(4);
    engine::RectTransform& button = engine::ui::CreateElement(*canvas, "Button");
    // The tap goes to the element on the canvas, so it is given an area and an image to be hit.
    button.SetSizeDelta({200, 120});
    ui::FlatImage(button, {1, 1, 1, 1}, true);
    auto& touch = button.GetGameObject().AddComponent<InteractiveTutorialStep>();
    // The same numbering as the views' index, but a list, as one element may serve several steps.
    touch._tutorialsIndex = {4};
    touch._actionType = c.action;
    touch._skipOnClick = c.skipOnClick;
    // Without this event the step stays in the queue, which is the state the two queued cases
    // need.
    if (c.running) Push(TutorialStartEvent{StepId(4)});
    // A tap presses and releases without moving. That is why both the Down and the Click element
    // act on it, while the Drag element does nothing even though its skip setting is on.
    TapOn(button);
    EXPECT_EQ(Step(4).Phase(), c.expected);
    // Completion stores a flag, and a view of a step stored as completed does not subscribe. Left
    // at 1, it would make the view of the next case deaf, so it is cleared after the check.
    if (c.expected == Phase::Completed) {
      EXPECT_EQ(app.Prefs().GetInt(StepId(4), 0), 1);
      app.Prefs().SetInt(StepId(4), 0);
    }
    // Returns the step to the queue for the next case, whichever phase this one ended in. Both
    // objects are destroyed at once so that the next pass has a single button and a single view of
    // step 4.
    Step(4).SetPhase(Phase::Queue);
    world.DestroyImmediate(button.GetGameObject());
    world.DestroyImmediate(view.GetGameObject());
  }
}

// Calls the handlers directly, so no canvas, hit test or real pointer is involved and the exact
// movement can be chosen.
TEST_F(TutorialStepViewsTest, ADragActsFromAMovementOfATenthAndAWeaponElementWaitsForTheWeapon) {
  UITutorial& view = View(4);
  engine::GameObject& element = world.CreateObject("Joystick");
  auto& touch = element.AddComponent<InteractiveTutorialStep>();
  touch._tutorialsIndex = {4};
  touch._actionType = InteractiveTutorialStep::ActionType::Drag;
  Push(TutorialStartEvent{StepId(4)});
  engine::PointerEventData drag;
  drag.Delta = {0.05f, 0.0f};
  touch.OnDrag(drag);
  EXPECT_EQ(Step(4).Phase(), Phase::Executing) << "moved 0.05";
  // Downward, and exactly a tenth: the size of the movement counts whatever its sign or axis, and
  // the limit itself is enough.
  drag.Delta = {0.0f, -0.1f};
  touch.OnDrag(drag);
  EXPECT_TRUE(Step(4).IsCompleted()) << "moved 0.1";

  // Back to the queue so that the event can start the completed step again. The view is kept and
  // not made anew, so its stored flag needs no clearing as in the loop above.
  Step(4).SetPhase(Phase::Queue);
  Push(TutorialStartEvent{StepId(4)});
  // The same element becomes a Click one, so the movement limit no longer matters and only the
  // weapon condition can hold the step back.
  touch._actionType = InteractiveTutorialStep::ActionType::Click;
  touch._executionCondition = InteractiveTutorialStep::ExecutionCondition::TutorialWeaponSelected;
  touch.OnPointerClick(drag);
  EXPECT_EQ(Step(4).Phase(), Phase::Executing) << "the tutorial weapon is not equipped";
  (void)view;
}

}  // namespace
}  // namespace cairn
