// The tutorial's reactions to windows, heard on the client event bridge as the window manager
// tells them: the rule tables of opening and closing, the first step on the appearance window's
// close, and the hand pointer: its halo rule, its intro and endless loop, and its following of a
// moving element.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/boot/singleton_component.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/tutorial/animated_hand_tutorial_ui.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "client/tutorial/tutorial_window_controller.h"
#include "client/ui/build/building_ui.h"
#include "client/ui/craft/in_hand_craft_view.h"
#include "client/ui/items/player_inventory_ui.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_windows_manager.h"
#include "client/world/objects/object_windows.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "tests/client/tutorial/tutorial_test_kit.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn {
namespace {

using testsupport::CountingStep;
using testsupport::StepRow;
using Phase = client::TutorialStepData::TutorialPhase;

// The tests push events on the game's event bridge and check which tutorial events come back, then
// drive the hand pointer directly against plain screen elements. The step table built here feeds
// the window tests' fixture, whose listener turns each start, restart and complete event into a
// short string. A window test starts a step, optionally registers a view for it, empties the
// listener, and only then pushes the window event under test. The hand tests work without the
// controller, reading sizes, alpha and positions from the pointer itself.
const std::vector<StepRow>& WindowSteps() {
  static const std::vector<StepRow> steps{
      {"JoystickMoved", "JoystickMoved", {}, {}},
      {"StorageOpened", "StorageOpened", {}, {}},
      {"InventoryOpened", "InventoryOpened", {}, {}},
      {"FirstChestPath", "FirstChestPath", {}, {}},
      {"FirstChestOpened", "FirstChestOpened", {}, {}},
      {"FirstChestSearched", "FirstChestSearched", {"FirstChestPath"}, {}},
      {"MotoPrebuildPath", "MotoPrebuildPath", {}, {}},
      {"HomeChestPath", "HomeChestPath", {}, {}},
      {"CraftOpened", "CraftOpened", {}, {}},
      {"StorageSearched", "StorageSearched", {}, {}},
      {"ItemEquipped", "ItemEquipped", {}, {}},
      {"ItemCrafted", "ItemCrafted", {}, {}},
      {"MotoChestItemAdded", "MotoChestItemAdded", {}, {}},
      {"StorageClosed", "StorageClosed", {}, {}},
      {"InventoryClosed", "InventoryClosed", {}, {}},
      {"CraftClosed", "CraftClosed", {}, {}},
      {"MotoChestClosed", "MotoChestClosed", {}, {}},
      {"End", "HomeChestClosed", {}, {}, {}, "tut_end"},
  };
  return steps;
}

// Writes down tutorial events in the order they arrive, so one comparison covers the kind, the id
// and the number of events. The lifetime is declared last and is therefore destroyed first, before
// the vector that the handlers write to.
struct Heard {
  const Lifetime& GetLifetime() const { return lifetime; }
  void Start(const TutorialStartEvent& e) { said.push_back("start " + e.TutorialId); }
  void Restart(const TutorialRestartEvent& e) { said.push_back("restart " + e.TutorialId); }
  void Complete(const TutorialCompleteEvent& e) { said.push_back("complete " + e.TutorialId); }
  // Hands over what was heard and leaves the list empty, so the next check sees only events pushed
  // after this call.
  std::vector<std::string> Take() { return std::exchange(said, {}); }
  std::vector<std::string> said;
  Lifetime lifetime;
};

class TutorialWindowsTest : public testsupport::UiTest {
 protected:
  // The steps have to go through the base constructor, because the world is already built when
  // this body runs. The body then installs the tutorial windows, subscribes the listener, and
  // creates the controller last, so the listener is in place for anything said from then on.
  TutorialWindowsTest() : UiTest(testsupport::DefinitionsWithSteps(WindowSteps())) {
    client::InstallTutorialWindows(world);
    InGameEventManager& events = game.Root().GameEvents();
    events.SubscribeTo(BindEventHandler<&Heard::Start>(&heard));
    events.SubscribeTo(BindEventHandler<&Heard::Restart>(&heard));
    events.SubscribeTo(BindEventHandler<&Heard::Complete>(&heard));
    controller = &SingletonComponents::Create<client::TutorialController>(world);
  }
  // The id must be one from WindowSteps(), as the result is dereferenced unchecked. This overload
  // also hides the inherited Step() without arguments, which the hand test uses to advance a
  // frame.
  client::TutorialStepData& Step(const std::string& id) { return *controller->GetTutorialWithId(id); }
  template <class E>
  void Push(const E& e) {
    game.Root().GameEvents().PushEvent(e);
  }
  client::TutorialController* controller = nullptr;
  Heard heard;
};

TEST_F(TutorialWindowsTest, WindowsCompleteOrRestartTheRunningStepByTheRuleTables) {
  // RestartNeeded expects a restart of the steps this one depends on, while RestartExceptionCase
  // expects a restart of the step itself. Both come from closing a window too early.
  enum class Act { Nothing, Complete, RestartNeeded, RestartExceptionCase };
  struct Case {
    bool open;
    ui::WindowType window;
    const char* step;
    bool withView;  // without one the step waits (Awaiting)
    Act act;
  };
  const auto storage = ui::WindowType::Of<OtherStorageUI>();
  const auto inventory = ui::WindowType::Of<ui::PlayerInventoryUI>();
  const auto craft = ui::WindowType::Of<ui::InHandCraftView>();
  const auto trade = ui::WindowType::Of<TradeCompleteView>();
  // The rows share one controller and one set of preferences. The first row leaves StorageOpened
  // stored as 1, yet the second starts that step again, so a row depends on the phases being reset
  // and not on cleared preferences.
  const std::vector<Case> cases{
      {true, storage, "StorageOpened", true, Act::Complete},
      {true, storage, "StorageOpened", false, Act::Nothing},
      {true, inventory, "InventoryOpened", false, Act::Complete},
      {true, storage, "FirstChestPath", true, Act::Nothing},  // its chest step is not showing
      {true, storage, "FirstChestOpened", true, Act::Complete},
      {true, trade, "MotoPrebuildPath", false, Act::Complete},
      {true, storage, "HomeChestPath", true, Act::Complete},
      {true, craft, "CraftOpened", false, Act::Complete},
      {true, inventory, "StorageOpened", true, Act::Nothing},
      {false, storage, "FirstChestSearched", true, Act::RestartNeeded},
      {false, storage, "StorageSearched", true, Act::RestartExceptionCase},
      {false, inventory, "ItemEquipped", true, Act::RestartExceptionCase},
      {false, craft, "ItemCrafted", true, Act::RestartExceptionCase},
      {false, trade, "MotoChestItemAdded", true, Act::RestartExceptionCase},
      {false, storage, "StorageClosed", true, Act::Complete},
      {false, inventory, "InventoryClosed", true, Act::Complete},
      {false, craft, "CraftClosed", true, Act::Complete},
      {false, trade, "MotoChestClosed", true, Act::Complete},
      {false, storage, "InventoryClosed", true, Act::Nothing},
  };
  ASSERT_TRUE(controller->IsWorking());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.open ? "open " : "close ") + c.window.Name() + " during " + c.step);
    CountingStep view(c.step);
    // FirstChestSearched is the one step in the table with a prerequisite. Marking FirstChestPath
    // completed first puts the step in the state a player would reach it in, and gives the later
    // restart something to go back to.
    for (const std::string& needed : Step(c.step).Item().NeededId) Step(needed).SetPhase(Phase::Completed);
    Push(TutorialStartEvent{c.step});
    // Registering the view is what moves a started step from Awaiting to Executing; the next check
    // pins this down before the window event is pushed.
    if (c.withView) controller->RegisterTutorial(Step(c.step).Item(), view);
    ASSERT_EQ(Step(c.step).Phase(), c.withView ? Phase::Executing : Phase::Awaiting);
    // Drops the start event just caused, which would otherwise be compared as if the window had
    // caused it.
    heard.Take();
    if (c.open) {
      Push(ui::WindowOpenEvent{c.window});
    } else {
      Push(ui::WindowCloseEvent{c.window});
    }
    const std::vector<std::string> said = heard.Take();
    switch (c.act) {
      case Act::Nothing:
        EXPECT_TRUE(said.empty());
        // The second row gets here with a step that has no view and is only Awaiting, so
        // IsExecuting() has to hold for a waiting step too.
        EXPECT_TRUE(Step(c.step).IsExecuting());
        break;
      case Act::Complete:
        EXPECT_EQ(said, std::vector<std::string>{"complete " + std::string(c.step)});
        EXPECT_TRUE(Step(c.step).IsCompleted());
        // Completion is also stored, under the step's own id as the key.
        EXPECT_EQ(app.Prefs().GetInt(c.step, 0), 1);
        break;
      case Act::RestartNeeded:
        EXPECT_EQ(said, std::vector<std::string>{"restart FirstChestPath"}) << "the steps it needs, not itself";
        // The step goes back to the queue instead of running on: closing the storage during
        // FirstChestSearched restarts FirstChestPath, and the search has to wait its turn again.
        EXPECT_TRUE(Step(c.step).IsInQueue());
        break;
      case Act::RestartExceptionCase:
        EXPECT_EQ(said, std::vector<std::string>{"restart " + std::string(c.step)});
        EXPECT_TRUE(Step(c.step).IsExecuting()) << "started again";
        break;
    }
    // The view is local to this pass of the loop, so it must be unregistered before it is
    // destroyed. The phases then go back to Queue for all steps, because the row may have left its
    // step, or a prerequisite, completed.
    controller->UnRegisterTutorial(view);
    for (client::TutorialStepData& step : controller->Steps()) step.SetPhase(Phase::Queue);
  }
}

TEST_F(TutorialWindowsTest, TheAppearanceWindowsCloseStartsTheFirstStepOrEndsATutorialNotThisPlayers) {
  Push(CustomizationViewClosed{true});
  EXPECT_EQ(heard.Take(), std::vector<std::string>{"start JoystickMoved"});
  // No view is registered in this test, so the started step stays Awaiting. Having left the queue
  // is enough to make the second close below do nothing.
  EXPECT_TRUE(Step("JoystickMoved").IsAwaiting());
  Push(CustomizationViewClosed{true});
  EXPECT_TRUE(heard.Take().empty()) << "only from the queue";

  // Zero reads as false, so the same event now takes the other path: it stores the whole tutorial
  // as completed and starts no step.
  app.Prefs().SetInt("firstTutorialLaunch", 0);
  Push(CustomizationViewClosed{true});
  EXPECT_EQ(app.Prefs().GetInt("TutorialCompleted", 0), 1);
  EXPECT_TRUE(controller->IsCompleted());
  Push(ui::WindowOpenEvent{ui::WindowType::Of<ui::PlayerInventoryUI>()});
  EXPECT_TRUE(heard.Take().empty()) << "over: windows change nothing";
}

class AnimatedHandTest : public testsupport::UiTest {
 protected:
  AnimatedHandTest() { client::InstallTutorialWindows(world); }
  client::AnimatedHandTutorialUI& Hand() { return Windows().Show<client::AnimatedHandTutorialUI>(); }
  engine::RectTransform& Element(engine::Vector2 at, engine::Vector2 size) {
    engine::RectTransform& rect = ui::Anchored(Windows().SafeTransform(), "Target", {0.5f, 0.5f}, at, size);
    // The colour is deliberately not white. A tint found white after the hand is hidden was
    // therefore set by the hand, not left untouched.
    ui::FlatImage(rect, {0.25f, 0.55f, 0.3f, 1.0f});
    return rect;
  }
};

TEST_F(AnimatedHandTest, TheHaloIsACircleForSquareishElementsAndGrowsEquallyOnBothAxes) {
  struct Case {
    engine::Vector2 size;
    float glowScale;
    bool circle;
    engine::Vector2 start;
    engine::Vector2 end;
  };
  // A circle takes the height for both axes, 80 x 80, and grows by the scale: 80 * 1.5 = 120. With
  // a height of 0 it takes the width, 100. A wide halo first adds a quarter of the height to both
  // axes: 100 x 65 gives 116.25 x 81.25. The height then grows to 81.25 * 1.5 = 121.875, and the
  // same 40.625 is added to the width, giving 156.875.
  const std::vector<Case> cases{
      {{100, 80}, 1.5f, true, {80, 80}, {120, 120}},
      {{300, 100}, 1.2f, false, {325, 125}, {350, 150}},
      {{100, 0}, 1.5f, true, {100, 100}, {150, 150}},
      {{100, 65}, 1.5f, false, {116.25f, 81.25f}, {156.875f, 121.875f}},  // a difference of 35 is wide
  };
  client::AnimatedHandTutorialUI& hand = Hand();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.x) + " x " + std::to_string(c.size.y));
    // The scale has to be set before the call below, which derives the end size from it.
    hand._glowScale = c.glowScale;
    engine::RectTransform& element = Element({0, 0}, c.size);
    hand.InitStartHandTransform(&element);
    EXPECT_EQ(hand.UsesCircleGlow(), c.circle);
    EXPECT_FLOAT_EQ(hand.StartSize().x, c.start.x);
    EXPECT_FLOAT_EQ(hand.StartSize().y, c.start.y);
    EXPECT_FLOAT_EQ(hand.EndSize().x, c.end.x);
    EXPECT_FLOAT_EQ(hand.EndSize().y, c.end.y);
  }
}

TEST_F(AnimatedHandTest, TheHandPlaysItsIntroThenLoopsFollowsItsElementAndNeverCountsForTheBackKey) {
  engine::RectTransform& button = Element({0, -200}, {300, 110});
  client::AnimatedHandTutorialUI& hand = Hand();  // in front of the button
  EXPECT_TRUE(hand.IgnoreAsSibling());
  engine::Image& tint = *button.GetGameObject().GetComponent<engine::Image>();
  hand.InitAnimationFinger("tutorial_inventory_open", &button, &tint,
                           {true, true, true, client::AnimatedHandTutorialUI::PointerDirection::South}, false);
  EXPECT_TRUE(hand.IsShowing());
  EXPECT_FALSE(hand.IsLooping());
  // The extra tenth of a second carries the run past the end of the intro, so the check does not
  // fall on the frame of the handover.
  RunFor(hand._startShowDuration + 0.1f);
  EXPECT_TRUE(hand.IsLooping()) << "the intro hands over to the loop";
  // The press of a cycle: the halo bright, the button tinted.
  for (int frame = 0; frame < 120 && hand._glowCanvasGroup->GetAlpha() < hand._maxGlowAlpha * 0.9f; ++frame) Step();
  EXPECT_GE(hand._glowCanvasGroup->GetAlpha(), hand._maxGlowAlpha * 0.9f) << "the halo pulses";
  SavePicture("tutorial_hand_on_button");
  RunFor(hand._defaultDuration * 3.0f);
  EXPECT_TRUE(hand.IsLooping()) << "without end";

  // The anchor follows its element as it moves.
  button.SetAnchoredPosition({150, 100});
  StepFrames(2);
  EXPECT_EQ(hand._parentTransform->GetTransform().Position(), button.GetTransform().Position());

  // Hidden: the tint is white again and forgotten.
  Windows().Hide<client::AnimatedHandTutorialUI>();
  EXPECT_EQ(tint.GetColor(), (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(hand.GlowImage(), nullptr);
  EXPECT_TRUE(hand.IsShowing()) << "only a step's close says it is not";
  // Hiding the window and closing the tutorial are separate steps: the hide above reset the tint
  // but left IsShowing() true, and only this call clears it.
  hand.CloseTutorial();
  EXPECT_FALSE(hand.IsShowing());
}

TEST_F(AnimatedHandTest, ADirectionOutsideTheSixLeavesHandAndPanelWhereTheyAre) {
  client::AnimatedHandTutorialUI& hand = Hand();
  hand.FlipTutorialPanel(static_cast<int32_t>(client::AnimatedHandTutorialUI::PointerDirection::North));
  engine::RectTransform& handRect = *hand._handImageCanvasGroup->GetGameObject().GetComponent<engine::RectTransform>();
  const engine::Vector2 north = handRect.GetAnchoredPosition();
  // Confirms that the first flip really moved the hand to the north pose. Without it, the last
  // check could pass on a position that was never set.
  EXPECT_EQ(north, hand._northDirection._handRectTransform->GetAnchoredPosition());
  // Six directions are numbered from 0 to 5, so 6 and -1 are the nearest values outside on either
  // side.
  hand.FlipTutorialPanel(6);
  hand.FlipTutorialPanel(-1);
  EXPECT_EQ(handRect.GetAnchoredPosition(), north);
}

}  // namespace
}  // namespace cairn
