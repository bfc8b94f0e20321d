// The tutorial's controller over a local game with steps of the test's own: the phases of a
// step, views coming and going, the chain of starts and completions with the flags it leaves in
// the player preferences, the steps reopened after an interruption, death on each part of the
// tutorial, and a set-up that cannot read its content.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/boot/singleton_component.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/tutorial/animated_hand_tutorial_ui.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "client/ui/shell/settings_controller.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/progression/action_types.h"
#include "logic/survival/player_health_module.h"
#include "tests/client/tutorial/tutorial_test_kit.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using testsupport::CountingStep;
using testsupport::StepRow;
using Phase = client::TutorialStepData::TutorialPhase;

// Runs the tutorial controller over a local game and checks step phases, calls to the views, flags
// in the player preferences and the order of events. The fixture builds the game, subscribes the
// recorder and creates the controller last, so whatever set-up pushes is recorded. Preferences
// belong to the app and outlive a game: values written before Start play a device with a history,
// and the table tests clear them between cases. Steps keep a pointer to a registered view, so a
// test takes its local views off again before they go out of scope.
struct Heard {
  const Lifetime& GetLifetime() const { return lifetime; }
  void Start(const TutorialStartEvent& e) { said.push_back("start " + e.TutorialId); }
  void Restart(const TutorialRestartEvent& e) { said.push_back("restart " + e.TutorialId); }
  void Break(const TutorialBreakEvent& e) { said.push_back("break " + e.TutorialId); }
  void Complete(const TutorialCompleteEvent& e) {
    // Adds how the step ended and whether its successors are to start, as in "complete move passed
    // next". Any type other than Skip reads as passed.
    said.push_back("complete " + e.TutorialId + (e.TutorialCompletedType == CompletedType::Skip ? " skip" : " passed") +
                   (e.StartNextTutorials ? " next" : ""));
  }
  void Analytics(const TutorialAnalyticsCompletedEvent& e) {
    said.push_back("report " + e.TutorialId + (e.TutorialCompletedType == CompletedType::Skip ? " skip" : " passed"));
  }
  void AllDone(const TutorialAnalyticsFullCompletedEvent&) { said.push_back("all reported"); }
  // Not subscribed by Listen; the test of unreadable content binds it by itself, after the
  // tutorial is created.
  void CoreUp(const GameCoreInitializeEvent&) { said.push_back("core up"); }
  std::vector<std::string> Take() { return std::exchange(said, {}); }
  std::vector<std::string> said;
  Lifetime lifetime;
};

class TutorialControllerTest : public engine::test::EngineTest {
 protected:
  // Edits are pairs of a text in the definitions and its replacement. Whether the controller works
  // is not asserted here, since some tests expect it to stay off.
  void Start(const std::vector<StepRow>& steps, const std::vector<std::pair<std::string, std::string>>& edits = {}) {
    if (!installed_) client::InstallTutorialWindows(world);
    installed_ = true;
    game = std::make_unique<testsupport::LocalGame>(world, testsupport::DefinitionsWithSteps(steps, edits));
    // Has to come before the controller is created, or events pushed by its set-up would be
    // missed.
    Listen();
    controller = &SingletonComponents::Create<client::TutorialController>(world);
  }
  void Listen() {
    InGameEventManager& events = game->Root().GameEvents();
    events.SubscribeTo(BindEventHandler<&Heard::Start>(&heard));
    events.SubscribeTo(BindEventHandler<&Heard::Restart>(&heard));
    events.SubscribeTo(BindEventHandler<&Heard::Break>(&heard));
    events.SubscribeTo(BindEventHandler<&Heard::Complete>(&heard));
    events.SubscribeTo(BindEventHandler<&Heard::Analytics>(&heard));
    events.SubscribeTo(BindEventHandler<&Heard::AllDone>(&heard));
  }
  // Dereferences the lookup, so an id without a row must not be asked for.
  client::TutorialStepData& Step(const std::string& id) { return *controller->GetTutorialWithId(id); }
  // The auto parameter makes this a template, so one helper pushes every event type.
  void Push(const auto& e) { game->Root().GameEvents().PushEvent(e); }
  // Usable before Start, which is how a test stores flags for set-up to read.
  engine::PlayerPrefs& prefs = app.Prefs();
  std::unique_ptr<testsupport::LocalGame> game;
  // Not owned. DestroyAll on the singletons leaves it dangling until a new controller is assigned.
  client::TutorialController* controller = nullptr;
  Heard heard;
  bool installed_ = false;
};

TEST_F(TutorialControllerTest, PhaseRequestsFollowTheTableAndTheFlagIsOneOnlyWhenCompleted) {
  // An aiming view shows only while it is aimed, so it appears both ways; a plain one shows at
  // once.
  enum class View { None, Plain, AimingNotAiming, AimingAiming };
  struct Case {
    const char* name;
    View view;
    Phase from;
    Phase requested;
    Phase expected;
    // Calls counted during the last request alone, not those made while reaching the first phase.
    int starts;
    int stops;
    int flag;
  };
  // A request is not always granted. Executing settles for Awaiting without a view or with one not
  // aimed at, and an aiming step asked to queue stays Awaiting. In the last row the flag was 1 on
  // completion and falls back to 0 when the step waits again.
  const std::vector<Case> cases{
      {"no view waits", View::None, Phase::Queue, Phase::Executing, Phase::Awaiting, 0, 0, 0},
      {"a view shows", View::Plain, Phase::Queue, Phase::Executing, Phase::Executing, 1, 0, 0},
      {"back to the queue stops the view", View::Plain, Phase::Executing, Phase::Queue, Phase::Queue, 0, 1, 0},
      {"an aiming view not aimed at waits", View::AimingNotAiming, Phase::Queue, Phase::Executing, Phase::Awaiting, 0, 0, 0},
      {"an aimed view shows", View::AimingAiming, Phase::Queue, Phase::Executing, Phase::Executing, 1, 0, 0},
      {"an aiming step never queues again", View::AimingNotAiming, Phase::Awaiting, Phase::Queue, Phase::Awaiting, 0, 0, 0},
      {"awaiting is awaiting", View::Plain, Phase::Queue, Phase::Awaiting, Phase::Awaiting, 0, 0, 0},
      {"completing a shown step stops its view", View::Plain, Phase::Executing, Phase::Completed, Phase::Completed, 0, 1, 1},
      {"completing a queued step leaves its view", View::Plain, Phase::Queue, Phase::Completed, Phase::Completed, 0, 0, 1},
      {"a completed step asked to wait loses its flag", View::None, Phase::Completed, Phase::Awaiting, Phase::Awaiting, 0, 0, 0},
  };
  std::vector<StepRow> steps;
  // One step per case, "s0" for the first row and so on, so the cases share a game without
  // touching each other's phase or flag.
  for (size_t i = 0; i < cases.size(); ++i) steps.push_back({"s" + std::to_string(i), "None", {}, {}});
  Start(steps);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    client::TutorialStepData& step = Step("s" + std::to_string(i));
    CountingStep view(step.Id(), c.view == View::AimingNotAiming || c.view == View::AimingAiming);
    view.aiming = c.view == View::AimingAiming;
    // The view goes in before the first phase: without one, a row that begins in Executing would
    // settle in Awaiting instead.
    if (c.view != View::None) step.SetTutorial(view);
    // A fresh step is already in the queue, so that phase needs no request.
    if (c.from != Phase::Queue) step.SetPhase(c.from);
    // Reaching Executing has already counted a start. Without the reset, "back to the queue" would
    // show one start where it expects none.
    view.starts = view.stops = 0;
    step.SetPhase(c.requested);
    EXPECT_EQ(step.Phase(), c.expected);
    EXPECT_EQ(view.starts, c.starts);
    EXPECT_EQ(view.stops, c.stops);
    EXPECT_EQ(prefs.GetInt(step.Id(), 0), c.flag);
    // The view lives for one turn of the loop, so the step must let go of it here.
    step.ResetTutorial(view);
  }
}

TEST_F(TutorialControllerTest, AViewForAnAwaitingStepShowsItTwiceAndAnAimingViewKeepsItWaiting) {
  Start({{"a", "JoystickMoved", {}, {}}, {"b", "Attack", {}, {}}});
  prefs.SetInt("firstTutorialLaunch", 1);
  Push(TutorialStartEvent{"a"});
  Push(TutorialStartEvent{"b"});
  // Neither step has a view yet, so both starts end in waiting.
  ASSERT_TRUE(Step("a").IsAwaiting());
  heard.Take();

  CountingStep plain("a");
  controller->RegisterTutorial(Step("a").Item(), plain);
  EXPECT_EQ(Step("a").Phase(), Phase::Executing);
  EXPECT_EQ(plain.starts, 2) << "through the phase change and once more";
  // It is on the exception list since it started: a view asks for it to be redone, which a
  // running step ignores; no start is asked for.
  EXPECT_EQ(heard.Take(), std::vector<std::string>{"restart a"});

  // Aiming by kind but not aimed at, so registering it must not show it.
  CountingStep aiming("b", true);
  controller->RegisterTutorial(Step("b").Item(), aiming);
  EXPECT_TRUE(Step("b").IsAwaiting());
  EXPECT_EQ(aiming.starts, 0);
  EXPECT_EQ(heard.Take(), std::vector<std::string>{"restart b"}) << "and no start";

  // A view that goes drops its step back to waiting; a break leaves an aiming step waiting.
  controller->UnRegisterTutorial(plain);
  EXPECT_TRUE(Step("a").IsAwaiting());
  // A plain step would go back to the queue on a break. This one has an aiming view, which keeps
  // it waiting.
  Push(TutorialBreakEvent{"b"});
  EXPECT_TRUE(Step("b").IsAwaiting());
  controller->UnRegisterTutorial(aiming);
}

TEST_F(TutorialControllerTest, AChainOfStepsLeavesItsFlagsAndTheLastStepEndsTheTutorial) {
  // A chain by both lists: each step names the one it needs and the one it starts. The middle row
  // is inactive and has no analytics id, so it completes by itself and reports nothing.
  Start({{"move", "JoystickMoved", {}, {"quiet"}, {}, "tut_move"},
         {"quiet", "Attack", {"move"}, {"last"}, {}, "", {}, false},
         {"last", "InventoryClosed", {"quiet"}, {}, {}, "tut_last"}});
  EXPECT_TRUE(controller->IsWorking()) << "a first launch: no session counted yet";
  EXPECT_EQ(prefs.GetInt("firstTutorialLaunch", 0), 1);
  EXPECT_EQ(controller->LastTutorialId(), "last");

  Push(TutorialStartEvent{"quiet"});
  EXPECT_TRUE(Step("quiet").IsInQueue()) << "its needed step is not done";
  Push(TutorialStartEvent{"move"});
  EXPECT_TRUE(Step("move").IsAwaiting());
  // The exception list is one string with a space after each id, so a single entry still ends in a
  // space.
  EXPECT_EQ(prefs.GetString("exceptionCaseTutorial"), "move ");
  CountingStep view("move");
  controller->RegisterTutorial(Step("move").Item(), view);
  heard.Take();

  // One call runs the whole chain: "move" completes and reports, "quiet" starts and completes at
  // once, and "last" is left waiting for its view.
  Step("move").CompleteTutorial(CompletedType::Passed, true);
  // The inactive step completes in the handler that starts it.
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"complete move passed next", "report tut_move passed", "start quiet",
                                                     "complete quiet passed next", "start last"}));
  EXPECT_EQ(view.completes, 1);
  EXPECT_EQ(prefs.GetInt("move", 0), 1);
  EXPECT_EQ(prefs.GetInt("quiet", 0), 1);
  EXPECT_TRUE(Step("last").IsAwaiting());
  // Completing a step takes its id off the list and starting one adds it, so only the waiting step
  // remains.
  EXPECT_EQ(prefs.GetString("exceptionCaseTutorial"), "last ");
  controller->UnRegisterTutorial(view);

  Step("last").CompleteTutorial(CompletedType::Passed, true);
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"complete last passed next", "report tut_last passed", "all reported"}));
  EXPECT_EQ(prefs.GetInt("last", 0), 1);
  EXPECT_EQ(prefs.GetInt("TutorialCompleted", 0), 1);
  // The default of -1 tells a stored 0 from a missing key; the "x" in the next check does the same
  // for an empty string.
  EXPECT_EQ(prefs.GetInt("firstTutorialLaunch", -1), 0);
  EXPECT_EQ(prefs.GetString("exceptionCaseTutorial", "x"), "");
  EXPECT_FALSE(controller->IsWorking());
  EXPECT_FALSE(controller->GetGameObject().ActiveSelf()) << "switched off, so it hears nothing more";
  // The recorder still hears the event, so its line appears, but the controller is inactive and
  // answers with nothing.
  Push(TutorialStartEvent{"move"});
  EXPECT_EQ(heard.Take(), std::vector<std::string>{"start move"});
  EXPECT_TRUE(Step("move").IsCompleted());
}

TEST_F(TutorialControllerTest, SetUpReopensTheStepsOfTheStoredExceptionListAndTheirViewsRestartThem) {
  prefs.SetInt("firstTutorialLaunch", 1);
  // Both steps are stored as completed, but only "b" is also on the exception list. Set-up
  // therefore keeps "a" and resets "b" to 0.
  prefs.SetInt("a", 1);
  prefs.SetInt("b", 1);
  prefs.SetString("exceptionCaseTutorial", "b ");
  // Only "c" has an analytics id, which makes it the last step. The stored flag of "b" therefore
  // does not end the tutorial.
  Start({{"a", "JoystickMoved", {}, {"b"}}, {"b", "Attack", {"a"}, {"c"}}, {"c", "InventoryClosed", {"b"}, {}, {}, "tut_c"}});
  EXPECT_TRUE(Step("a").IsCompleted());
  EXPECT_TRUE(Step("b").IsInQueue()) << "interrupted: played again from its start";
  EXPECT_EQ(prefs.GetInt("b", -1), 0);

  CountingStep view("b");
  // Registering the view is what asks for the restart, and the restart brings the queued step to
  // Executing.
  controller->RegisterTutorial(Step("b").Item(), view);
  EXPECT_EQ(heard.Take(), std::vector<std::string>{"restart b"});
  EXPECT_EQ(Step("b").Phase(), Phase::Executing);
  controller->UnRegisterTutorial(view);
}

TEST_F(TutorialControllerTest, AnExceptionCaseWhoseNeededStepsAreNotDoneIsDroppedFromTheList) {
  prefs.SetInt("firstTutorialLaunch", 1);
  // Listed as interrupted, yet "a", which it needs, has no stored flag.
  prefs.SetString("exceptionCaseTutorial", "b ");
  Start({{"a", "JoystickMoved", {}, {"b"}}, {"b", "Attack", {"a"}, {}, {}, "tut_b"}});
  CountingStep view("b");
  controller->RegisterTutorial(Step("b").Item(), view);
  // No restart is asked for: the entry is removed and the step left alone.
  EXPECT_TRUE(heard.Take().empty());
  EXPECT_EQ(prefs.GetString("exceptionCaseTutorial"), "");
  controller->UnRegisterTutorial(view);
}

TEST_F(TutorialControllerTest, AReportedLastStepCompletedEarlierEndsTheTutorialAtSetUp) {
  prefs.SetInt("firstTutorialLaunch", 1);
  prefs.SetInt("b", 1);
  // "c" comes later but has no analytics id, so "b" counts as the last step. Its stored flag is
  // enough to finish everything, "a" included.
  Start({{"a", "JoystickMoved", {}, {}, {}, "tut_a"}, {"b", "Attack", {}, {}, {}, "tut_b"}, {"c", "None", {}, {}}});
  EXPECT_EQ(controller->LastTutorialId(), "b");
  EXPECT_EQ(prefs.GetInt("TutorialCompleted", 0), 1);
  EXPECT_EQ(prefs.GetInt("a", 0), 1) << "every step is skipped";
  EXPECT_FALSE(controller->GetGameObject().ActiveSelf());
}

TEST_F(TutorialControllerTest, SkippingARunningStepWithAnalyticsCompletesItOnceAndReportsItPassed) {
  // "a" names "b" both as a step to start and as one to skip. The skip wins here: no start of "b"
  // is heard.
  Start({{"a", "JoystickMoved", {}, {"b"}, {}, "tut_a", {"b"}}, {"b", "Attack", {}, {}, {}, "tut_b"}, {"c", "None", {}, {}}});
  Push(TutorialStartEvent{"a"});
  heard.Take();
  controller->SkipTutorial("a", true, true);
  // The running step counts as passed and its complete line lacks "next", while the step skipped
  // along with it reports as a skip. "b" is the last step with an analytics id, so its report also
  // ends the tutorial.
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"complete a passed", "report tut_a passed", "report tut_b skip",
                                                     "all reported"}));
  EXPECT_EQ(prefs.GetInt("TutorialCompleted", 0), 1) << "b was the last reported step";
}

TEST_F(TutorialControllerTest, DeathTakesTheTutorialBackByThePartItHappenedOn) {
  const std::vector<StepRow> steps{{"move", "JoystickMoved", {}, {}},
                                   {"exit", "HomeExitPath", {}, {}},
                                   {"chest", "FirstChestPath", {}, {}},
                                   {"search", "FirstChestSearched", {}, {}},
                                   {"leave", "QuestLocationExitsPath", {}, {}},
                                   {"moto", "MotoPrebuildPath", {}, {}},
                                   {"home", "HomeChestClosed", {}, {}, {}, "tut_home"}};
  // Steps completed beforehand, steps started, then the phases wanted after death. Steps left out
  // of the last map are not checked.
  struct Case {
    const char* name;
    std::vector<std::string> done;
    std::vector<std::string> running;
    std::map<std::string, Phase> expected;
  };
  // In the first row "chest" is running: "exit" goes back from Completed to Awaiting, while
  // "move", which comes before it, is kept. In the second "leave" is completed as if the trip home
  // had been made, and "moto" waits next.
  const std::vector<Case> cases{
      {"on the quest island: back to leaving home",
       {"move", "exit"},
       {"chest"},
       {{"move", Phase::Completed}, {"exit", Phase::Awaiting}, {"chest", Phase::Queue}, {"search", Phase::Queue}}},
      {"on the way home: the trip counts as made",
       {"move", "exit", "chest", "search"},
       {"leave"},
       {{"leave", Phase::Completed}, {"moto", Phase::Awaiting}, {"home", Phase::Queue}}},
      {"at home after the trip: nothing", {"move", "exit", "chest", "search", "leave"}, {"moto"},
       {{"moto", Phase::Awaiting}, {"home", Phase::Queue}}},
      {"before the first trip: a step off the list breaks", {}, {"move"}, {{"move", Phase::Queue}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must happen before Start, or set-up would read the flags of the previous case.
    prefs.DeleteAll();
    world.DestroyAllObjects();
    game.reset();
    SingletonComponents::DestroyAll(world);
    StepFrames(1);
    Start(steps);
    // Set directly rather than through CompleteTutorial, so no successor starts and nothing is
    // reported.
    for (const std::string& id : c.done) Step(id).SetPhase(Phase::Completed);
    for (const std::string& id : c.running) Push(TutorialStartEvent{id});
    // Starting a step puts it on the exception list. Emptied, the list lets "move" break in the
    // last row; still listed, it would be kept waiting.
    prefs.SetString("exceptionCaseTutorial", "");
    controller->OnPlayerDied(PlayerStatsDieEvent{});
    for (const auto& [id, phase] : c.expected) EXPECT_EQ(Step(id).Phase(), phase) << id;
  }
}

// The edges of the three stretches: arriving on the quest island (21) is still before the trip,
// its last chest (28) is on it, and arriving home (32) is still on the way back.
TEST_F(TutorialControllerTest, DeathAtTheEdgeKindsTakesTheStretchItBelongsTo) {
  const std::vector<StepRow> steps{{"move", "JoystickMoved", {}, {}},
                                   {"exit", "HomeExitPath", {}, {}},
                                   {"arrive", "IslandEnter", {}, {}},
                                   {"chest", "FirstChestPath", {}, {}},
                                   {"excellent", "ExcellentChestPath", {}, {}},
                                   {"leave", "QuestLocationExitsPath", {}, {}},
                                   {"home_enter", "HomeIslandEnter", {}, {}},
                                   {"moto", "MotoPrebuildPath", {}, {}},
                                   {"home", "HomeChestClosed", {}, {}, {}, "tut_home"}};
  struct Case {
    const char* name;
    std::vector<std::string> done;
    std::string running;
    std::map<std::string, Phase> expected;
  };
  // The first two rows show the border: a death on "arrive" leaves "exit" completed, one on
  // "excellent" opens it again and queues everything after it. In the third, "leave" and
  // "home_enter" both end completed and "moto" waits.
  const std::vector<Case> cases{
      {"21, arriving on the quest island: only the running step breaks",
       {"move", "exit"},
       "arrive",
       {{"exit", Phase::Completed}, {"arrive", Phase::Queue}, {"chest", Phase::Queue}}},
      {"28, the quest island's last chest: back to leaving home",
       {"move", "exit", "arrive", "chest"},
       "excellent",
       {{"move", Phase::Completed},
        {"exit", Phase::Awaiting},
        {"arrive", Phase::Queue},
        {"chest", Phase::Queue},
        {"excellent", Phase::Queue},
        {"leave", Phase::Queue}}},
      {"32, arriving home: the trip counts as made",
       {"move", "exit", "arrive", "chest", "excellent", "leave"},
       "home_enter",
       {{"leave", Phase::Completed}, {"home_enter", Phase::Completed}, {"moto", Phase::Awaiting}, {"home", Phase::Queue}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs.DeleteAll();
    world.DestroyAllObjects();
    game.reset();
    SingletonComponents::DestroyAll(world);
    StepFrames(1);
    Start(steps);
    for (const std::string& id : c.done) Step(id).SetPhase(Phase::Completed);
    Push(TutorialStartEvent{c.running});
    prefs.SetString("exceptionCaseTutorial", "");
    // Sent as an event, so this also checks that the controller is subscribed to the player's
    // death.
    Push(PlayerStatsDieEvent{});
    for (const auto& [id, phase] : c.expected) EXPECT_EQ(Step(id).Phase(), phase) << id;
  }
}

TEST_F(TutorialControllerTest, DyingBeforeTheTripResetsAStepOnTheListAndKeepsItWaiting) {
  Start({{"move", "JoystickMoved", {}, {}}, {"attack", "Attack", {}, {}}, {"home", "HomeChestClosed", {}, {}, {}, "t"}});
  Push(TutorialStartEvent{"move"});
  Push(TutorialStartEvent{"attack"});
  // Both started steps were listed. Overwriting the list leaves "move" alone on it, so being
  // listed is what separates the two steps.
  prefs.SetString("exceptionCaseTutorial", "move ");
  CountingStep view("move");
  controller->RegisterTutorial(Step("move").Item(), view);
  // Clears the stops made so far, so the count below belongs to the death alone.
  view.stops = 0;
  heard.Take();
  controller->OnPlayerDied(PlayerStatsDieEvent{});
  EXPECT_TRUE(Step("move").IsAwaiting());
  // The reset drops the view, so the step holds no pointer to the local one when the test ends.
  EXPECT_EQ(Step("move").View(), nullptr);
  EXPECT_EQ(view.stops, 1);
  EXPECT_TRUE(Step("attack").IsInQueue());
  // The listed step is reset without any event; only the unlisted one breaks.
  EXPECT_EQ(heard.Take(), std::vector<std::string>{"break attack"});
}

TEST_F(TutorialControllerTest, ContentItCannotReadKeepsTheTutorialOffAndTheCoreStartGoesOn) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> edits;
    // Whether the tutorial windows, and the path line with them, are installed for the case.
    bool withPath;
    std::string error;
  };
  // The fragment to replace, which must match the text of the definitions exactly, escaped inner
  // quotes included.
  const std::string craft = R"("questId": "\"Quest_Story_2\"", "actionType": "\"Craft\"", "itemIds": "[\"wooden_club\"]")";
  // The row without the path line has to stay first: once installed, the windows remain for the
  // later cases. The other two edit the quest condition that names the tool, once to hold two
  // items and once to be no craft at all.
  const std::vector<Case> cases{
      {"no path line", {}, false, "WayShower Is NULL"},
      {"two tools", {{craft, R"("questId": "\"Quest_Story_2\"", "actionType": "\"Craft\"", "itemIds": "[\"wooden_club\", \"stone\"]")"}},
       true, "Incorrect configs"},
      {"no craft condition", {{craft, R"("questId": "\"Quest_Story_2\"", "actionType": "\"Get\"", "itemIds": "[\"wooden_club\"]")"}},
       true, "Result is not assigned"},
  };
  // A local flag, because this test builds its game itself instead of going through Start.
  bool installed = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.DestroyAllObjects();
    game.reset();
    SingletonComponents::DestroyAll(world);
    StepFrames(1);
    prefs.DeleteAll();
    if (c.withPath && !installed) client::InstallTutorialWindows(world);
    installed = installed || c.withPath;
    // The core is started later, so that the controller and the recorder are both listening when
    // it comes up.
    game = std::make_unique<testsupport::LocalGame>(world, testsupport::DefinitionsWithSteps({{"a", "JoystickMoved", {}, {}, {}, "t"}}, c.edits),
                                                    testsupport::CoreStart::Later);
    controller = &SingletonComponents::Create<client::TutorialController>(world);
    // A hearer subscribed after the tutorial still hears the core come up.
    game->Root().GameEvents().SubscribeTo(BindEventHandler<&Heard::CoreUp>(&heard));
    // Drops errors logged while building, so the one counted below comes from starting the core.
    TakeErrors();
    game->InitializeCore();
    EXPECT_EQ(heard.Take(), std::vector<std::string>{"core up"});
    const std::vector<std::string> errors = TakeErrors();
    // Asserted rather than expected, because front() on an empty list would be undefined.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
    EXPECT_FALSE(controller->IsWorking());
    EXPECT_FALSE(controller->GetGameObject().ActiveSelf());
  }
}

TEST_F(TutorialControllerTest, AnInactiveTutorialOrOneOfADeviceThatPlayedBeforeDoesNotRun) {
  // A stored 0 marks a device whose first launch is over, while a missing key is judged by the
  // session count instead.
  prefs.SetInt("firstTutorialLaunch", 0);
  Start({{"a", "JoystickMoved", {}, {}, {}, "t"}},
        {{R"({"isActive": "1", "tutorialPrefixKey")", R"({"isActive": "0", "tutorialPrefixKey")"}});
  EXPECT_FALSE(controller->IsWorking());
  EXPECT_FALSE(controller->GetGameObject().ActiveSelf());
}

TEST_F(TutorialControllerTest, ADeviceWithoutTheFirstLaunchFlagWhoseGameCountsASessionDoesNotRunIt) {
  // Built by hand rather than by Start, since the session must be counted after the game exists
  // and before the controller reads it.
  game = std::make_unique<testsupport::LocalGame>(world, testsupport::DefinitionsWithSteps({{"a", "JoystickMoved", {}, {}, {}, "t"}}));
  client::InstallTutorialWindows(world);
  MemberOf<StatisticModuleCmd>(game->Facade()).StoreStatitic(ActionType::SessionCount, "sessions", 1);
  controller = &SingletonComponents::Create<client::TutorialController>(world);
  EXPECT_FALSE(controller->IsWorking());
  EXPECT_FALSE(controller->GetGameObject().ActiveSelf());
  // On a first launch set-up stores 1 under this key. Here the default comes back, so the
  // controller left it unwritten.
  EXPECT_EQ(prefs.GetInt("firstTutorialLaunch", -1), -1) << "nothing stored";
}

}  // namespace
}  // namespace cairn

namespace cairn {
namespace {

TEST_F(TutorialControllerTest, TheGraphicsLevelStopsOrScrollsThePathLineAndIsRemembered) {
  Start({{"a", "JoystickMoved", {}, {}, {}, "t"}});
  ASSERT_NE(controller->WayShower(), nullptr);
  struct Case {
    float level;
    float speed;
    int animated;
  };
  // Only level 2 scrolls the line, at 0.5. The closing row goes from 2 to 0, which shows that a
  // moving line is stopped again and the stored 1 overwritten.
  for (const Case& c : {Case{1.0f, 0.0f, 0}, Case{2.0f, 0.5f, 1}, Case{0.0f, 0.0f, 0}}) {
    SCOPED_TRACE(c.level);
    Push(ui::SettingsController::SettingsChangeEvent{ui::SettingsController::SettingsType::GraphicSettings, 3.0f, c.level});
    // An exact comparison is fine, as 0 and 0.5 have exact float values.
    EXPECT_EQ(controller->WayShower()->GetMaterial()->GetFloat("_Speed"), c.speed);
    EXPECT_EQ(prefs.GetInt("AnimatedMaterial", -1), c.animated);
  }
}

}  // namespace
}  // namespace cairn
