/*
 * Drives small shell components through simulated input and frame steps, and checks what they
 * leave in positions, texts, flags and events. Each test builds its own widgets under the
 * fixture's canvas or straight in the world, so no state passes from one test to the next. Played
 * input takes effect as frames run, so the checks on it follow a step, a tap or a drag helper. The
 * goods timer test also boots a local game and ends its open requests before it finishes.
 */
#include "client/ui/shell/small_components.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "core/defs/definitions.h"
#include "engine/input/input.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/resources_trader_module_cmd.h"
#include "logic/commerce/trader_defs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "tests/client/ui/shell/shell_test_support.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"

namespace cairn {
namespace {

using engine::Vector2;

// A panel's own drag handling, to see that every ancestor hears a handed-on drag.
class DragRecorder final : public engine::Behaviour,
                           public engine::BeginDragHandler,
                           public engine::DragHandler,
                           public engine::EndDragHandler {
 public:
  void OnBeginDrag(engine::PointerEventData&) override { Heard.push_back("begin"); }
  void OnDrag(engine::PointerEventData&) override {
    // Runs of drag events collapse into one entry, so the expected list does not depend on how
    // many steps the gesture takes: begin, drag, drag, end is kept as begin, drag, end.
    if (Heard.empty() || Heard.back() != "drag") Heard.push_back("drag");
  }
  void OnEndDrag(engine::PointerEventData&) override { Heard.push_back("end"); }
  std::vector<std::string> Heard;
};

class SmallComponentsTest : public engine::test::EngineTest {
 protected:
  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
};

TEST_F(SmallComponentsTest, ADragAlongTheAxisAViewDoesNotScrollGoesToEveryAncestor) {
  // A vertical list of ten rows of 100 in a 400 x 400 view, inside a panel that records drags;
  // its top row is a horizontal strip 1200 wide.
  engine::RectTransform& panel = engine::test::Placed(canvas.Rect(), "Panel", {0, 0}, {1080, 1920});
  auto& panelDrags = panel.GetGameObject().AddComponent<DragRecorder>();
  engine::test::ScrollList outer = engine::test::MakeScrollList(panel, "List", {100, 100}, {400, 400}, 10, {400, 100});
  outer.View->SetMovementType(engine::ScrollRect::MovementType::Clamped);
  // Without inertia the content does not glide on after release, so the position read later comes
  // from the drag alone.
  outer.View->SetInertia(false);
  engine::RectTransform& strip = *outer.Rows[0];
  auto& inner = strip.GetGameObject().AddComponent<ScrollRectExtension>();
  // The content is 1200 wide in a strip of 400, which leaves 800 units to scroll sideways.
  engine::RectTransform& innerContent = engine::test::Placed(strip, "Strip content", {0, 0}, {1200, 100});
  inner.SetContent(&innerContent);
  inner.SetVertical(false);
  inner.SetMovementType(engine::ScrollRect::MovementType::Clamped);
  inner.SetInertia(false);
  engine::test::Box(innerContent, "Cell", {0, 0}, {1200, 100}, engine::Color::Green());

  struct Case {
    const char* name;
    Vector2 move;
    bool outerMoves;
    bool innerMoves;
  };
  // The larger component decides: (-60, 200) goes out to the list, (-200, 60) stays with the
  // strip, and at (-150, 150) neither is larger, so the strip keeps the drag.
  for (const Case& c : {Case{"mostly vertical goes to the lists around it", {-60, 200}, true, false},
                        Case{"mostly horizontal stays with the strip", {-200, 60}, false, true},
                        Case{"a perfect diagonal stays with the strip", {-150, 150}, false, true}}) {
    SCOPED_TRACE(c.name);
    // Both views go back to their start, or the movement of one case would count in the next.
    outer.Content->SetAnchoredPosition({0, 0});
    innerContent.SetAnchoredPosition({0, 0});
    panelDrags.Heard.clear();
    // The start point (400, 450) is on the top row, which spans 400 to 500 in height, so the strip
    // is the first to receive the drag.
    engine::test::Drag(world, engine.driver, {400, 450}, {400 + c.move.x, 450 + c.move.y}, 5);
    EXPECT_EQ(outer.Content->GetAnchoredPosition().y > 1.0f, c.outerMoves);
    EXPECT_EQ(innerContent.GetAnchoredPosition().x < -1.0f, c.innerMoves);
    // The list lies between the strip and the panel and handles drags itself, so entries from the
    // panel show that the drag went on past it.
    const std::vector<std::string> expected =
        c.outerMoves ? std::vector<std::string>{"begin", "drag", "end"} : std::vector<std::string>{};
    EXPECT_EQ(panelDrags.Heard, expected) << "not only the nearest handler";
    EXPECT_FALSE(inner.routeToParent) << "cleared at the end of the drag";
  }
}

TEST_F(SmallComponentsTest, AButtonIsDownAndUpOnlyInTheFrameAfterAndTheLastStartedHoldsItsName) {
  engine::RectTransform& area = engine::test::Placed(canvas.Rect(), "Jump", {100, 100}, {200, 200});
  engine::test::Box(area, "Face", {0, 0}, {200, 200});
  auto& first = area.GetGameObject().AddComponent<custom_input::CustomButton>();
  first.SetInitialName("Jump");
  Step();
  EXPECT_EQ(custom_input::CustomButton::Find(world, "Jump"), &first);

  // Down in one frame, up in the next (the tap's frames), read frame by frame.
  engine::EventSystem::Of(world);
  engine::Input::Of(world).Play(engine::InputScript().Tap(1, 0, {200, 200}));
  std::vector<std::string> frames;
  // The flags are read after each step because a down or up lasts a single frame and a later look
  // would miss it.
  for (int frame = 0; frame < 4; ++frame) {
    Step();
    frames.push_back(std::string(first.GetButton() ? "held" : "-") + (first.GetButtonDown() ? " down" : "") +
                     (first.GetButtonUp() ? " up" : ""));
  }
  // Frame 1: pressed; 2: released (and the press's next frame); 3: the release's next frame.
  EXPECT_EQ(frames, (std::vector<std::string>{"held", "- down", "- up", "-"}));

  engine::GameObject& other = world.CreateObject("Second jump");
  auto& second = other.AddComponent<custom_input::CustomButton>();
  second.SetInitialName("Jump");
  Step();
  EXPECT_EQ(custom_input::CustomButton::Find(world, "Jump"), &second) << "the one that started last";
  second.SetName("Crouch");
  // The name is not handed back to the first button, although that one is still there and was
  // named Jump too.
  EXPECT_EQ(custom_input::CustomButton::Find(world, "Jump"), nullptr);
  EXPECT_EQ(custom_input::CustomButton::Find(world, "Crouch"), &second);

  first.Press();
  Step();
  EXPECT_TRUE(first.GetButtonDown());
  area.GetGameObject().SetActive(false);
  // No step runs between switching off and this check, so the release happens during SetActive
  // itself.
  EXPECT_FALSE(first.GetButton()) << "switched off, it lets go";
}

TEST_F(SmallComponentsTest, ClickForwarderCooldownAndAdvertResults) {
  engine::RectTransform& area = engine::test::Placed(canvas.Rect(), "Slot", {100, 100}, {200, 200});
  engine::Image& fill = engine::test::Box(area, "Fill", {0, 0}, {200, 200});
  int clicks = 0;
  area.GetGameObject().AddComponent<utils::PointerClickHandler>();
  engine::test::Tap(world, engine.driver, {200, 200});  // no callback set: nothing happens
  area.GetGameObject().GetComponent<utils::PointerClickHandler>()->OnClick = [&] { ++clicks; };
  engine::test::Tap(world, engine.driver, {200, 200});
  EXPECT_EQ(clicks, 1);

  auto& cooldown = area.GetGameObject().AddComponent<ui::CooldownIndicator>();
  engine::RichText& counter = world.CreateObject("Counter", &area.GetTransform()).AddComponent<engine::RichText>();
  cooldown.SetUp(&fill, &counter);
  cooldown.SetValue(0.25f, 12);
  EXPECT_FLOAT_EQ(fill.GetFillAmount(), 0.25f);
  EXPECT_EQ(counter.GetText(), "12");
  // Zero is written out as a figure and does not blank the counter.
  cooldown.SetValue(0.5f, 0);
  EXPECT_EQ(counter.GetText(), "0");
  cooldown.SetColor(engine::Color::Red());
  EXPECT_EQ(fill.GetColor(), engine::Color::Red());
  auto& bare = world.CreateObject("Bare").AddComponent<ui::CooldownIndicator>();
  bare.SetUp(&fill, nullptr);
  // The fill was left at 0.5 above, so reading 1 afterwards shows that this call wrote it even
  // without a counter.
  bare.SetValue(1.0f, 3);
  EXPECT_FLOAT_EQ(fill.GetFillAmount(), 1.0f) << "the counter is optional";

  EXPECT_TRUE(static_cast<bool>(ShowRewardedResult{true, true}));
  EXPECT_FALSE(static_cast<bool>(ShowRewardedResult{true, false})) << "shown is not rewarded";
}

TEST_F(SmallComponentsTest, TheGoodsTimerShowsTheTitleWhileARefreshIsDueThenTheTimer) {
  ui::test::AddBuiltInLanguageDocuments(world);
  testsupport::LocalGame game(world);
  const auto* type = game.Root().GetDefinitions()->Get<ResourcesTraderType>("beach_trader");
  ASSERT_NE(type, nullptr);
  auto& label = world.CreateObject("Timer").AddComponent<engine::RichText>();
  auto& timer = label.GetGameObject().AddComponent<RefreshGoodsTimerUI>();
  timer.SetLabel(&label);
  timer.Initialize(*type, game.Facade());
  int ended = 0;
  // The listener is added before the first frame, so both frames below are counted.
  static_cast<void>(timer.TimerEnded.Add([&] { ++ended; }));
  StepFrames(2);
  EXPECT_EQ(label.GetText(), "New goods!");
  EXPECT_EQ(ended, 2) << "raised in every frame while the refresh is due";

  MemberOf<ResourcesTraderModuleCmd>(game.Facade()).TryRefreshTrader("beach_trader");
  Step();
  // The count stays at 2 through this step: once the trader is refreshed nothing is due and the
  // event stays silent.
  EXPECT_EQ(ended, 2);
  // Only the beginning is compared, since the remaining time follows it; rfind from position 0
  // finds a match only at the very start.
  EXPECT_EQ(label.GetText().rfind("New goods in ", 0), 0u) << label.GetText();
  ui::test::RefuseOpenRequests(engine);
}

}  // namespace
}  // namespace cairn
