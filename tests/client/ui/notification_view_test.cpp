/*
 * Runs a NotificationView toast through simulated time and checks its visibility, background
 * alpha, position and completion callback. The fixture builds the scene objects, wires them into
 * the view's fields and fills the timing data that the tests pass to Show. A test then advances
 * the clock with RunFor and reads the view back, while a shared counter tells which callbacks ran.
 * A separate test checks the names of notification types.
 */
#include "client/ui/notification_view.h"

#include <gtest/gtest.h>

#include <iostream>

#include "engine/resources/asset.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

class NotificationViewTest : public testsupport::UiTest {
 protected:
  NotificationViewTest() {
    engine::Canvas& canvas = engine::ui::CreateCanvas(world);
    engine::Image& back = engine::test::Box(canvas.Rect(), "Hud", {0, 0}, {1080, 1920}, engine::Color{0.25f, 0.45f, 0.35f, 1});
    engine::RectTransform& root = engine::test::Placed(back.Rect(), "Toast", {140, 1500}, {800, 120});
    // The part that slides: at local zero when at rest.
    engine::RectTransform& body = engine::test::Placed(root, "Body", {0, 0}, {800, 120});
    engine::Image& bg = body.GetGameObject().AddComponent<engine::Image>();
    bg.SetColor(engine::Color{0.1f, 0.1f, 0.12f, 1});
    engine::Image& icon = engine::test::Box(body, "Icon", {20, 20}, {80, 80});
    engine::RichText& label = engine::test::Placed(body, "Label", {120, 0}, {660, 120}).GetGameObject().AddComponent<engine::RichText>();
    label.SetFontSize(40);
    label.SetAlignment(engine::TextAnchor::MiddleLeft);
    toast = &root.GetGameObject().AddComponent<NotificationView>();
    // The view sits on the root but moves the body, so the slide offsets are relative to the
    // toast's own place.
    toast->_transformToMove = &body.GetTransform();
    toast->_bgImage = &bg;
    toast->_icon = &icon;
    toast->_label = &label;
    // Differs from the alpha of 1 set on the image above, so reading 0.85 later proves that the
    // view applied it.
    toast->_bgImageShowedAlpha = 0.85f;
    // The toast starts hidden, which the idle Cancel check relies on.
    root.GetGameObject().SetActive(false);
    // Fade in, stay and fade out add up to 0.3 + 2.0 + 0.5 = 2.8 seconds, so a check after 1
    // second falls within the stay and one after 3 seconds comes past the end.
    data.ShowTime = 0.3f;
    data.DelayTime = 2.0f;
    data.HideTime = 0.5f;
    data.MovementTime = 0.3f;
    data.MovementStartPos = {0, -80, 0};
  }

  std::shared_ptr<const engine::Sprite> Icon() const {
    return std::make_shared<engine::Sprite>("hammer_icon", nullptr, engine::Rect{0, 0, 64, 64});
  }

  NotificationView* toast = nullptr;
  NotificationViewData data;
  int completed = 0;
};

TEST_F(NotificationViewTest, AToastFadesInStaysFadesOutAndCallsBack) {
  toast->Show(data, "Craft completed: <color=#FFD24A>Stone axe</color>", NotificationType::CraftCompleted, Icon(),
              [&] { ++completed; });
  EXPECT_TRUE(toast->IsShowing());
  RunFor(1.0f);
  EXPECT_FLOAT_EQ(toast->_bgImage->GetColor().a, 0.85f);
  EXPECT_EQ(toast->_transformToMove->LocalPosition(), (engine::Vector3{0, 0, 0}));
  std::cout << "a toast on the HUD: " << SavePicture("notification_toast") << "\n";
  RunFor(2.0f);
  EXPECT_FALSE(toast->IsShowing());
  EXPECT_FALSE(toast->GetGameObject().ActiveSelf());
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(toast->GetNotificationType(), NotificationType::CraftCompleted);
}

TEST_F(NotificationViewTest, ARestartDropsTheFirstCallbackAndTheIconFollowsEachShow) {
  // Adds 10 rather than 1, so a first callback that still ran would leave 11 or 10 instead of 1.
  toast->Show(data, "First", NotificationType::MailStorageAdd, nullptr, [&] { completed += 10; });
  EXPECT_FALSE(toast->_icon->GetGameObject().ActiveSelf());
  RunFor(1.0f);
  toast->Show(data, "Second", NotificationType::QuestItemFound, Icon(), [&] { ++completed; });
  EXPECT_TRUE(toast->_icon->GetGameObject().ActiveSelf());
  // Read before any time runs: the second Show has put the body back at its start offset.
  EXPECT_EQ(toast->_transformToMove->LocalPosition(), (engine::Vector3{0, -80, 0}));
  RunFor(3.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(NotificationViewTest, CancelHidesWithoutTheCallbackAndAToastThatStaysStaysUntilCancelled) {
  toast->Cancel();  // idle: nothing
  EXPECT_FALSE(toast->GetGameObject().ActiveSelf());
  // With this off, the toast must outlast its 2.8 seconds, hence the 5 second run below.
  data.DeactivateOnComplete = false;
  toast->Show(data, "Build mode", NotificationType::None, nullptr, [&] { ++completed; });
  RunFor(5.0f);
  EXPECT_TRUE(toast->IsShowing());
  toast->Cancel();
  EXPECT_FALSE(toast->IsShowing());
  EXPECT_FALSE(toast->GetGameObject().ActiveSelf());
  // Cancel also has to leave the body at rest, not partway through a slide.
  EXPECT_EQ(toast->_transformToMove->LocalPosition(), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(completed, 0);
}

TEST(NotificationTypeTest, MemberNamesAreTheDefinitionIds) {
  EXPECT_EQ(NotificationTypeName(NotificationType::CraftCompleted), "CraftCompleted");
  EXPECT_EQ(NotificationTypeName(NotificationType::DailyQuestCompleted), "DailyQuestCompleted");
  // A value with no name gives an empty string.
  EXPECT_EQ(NotificationTypeName(static_cast<NotificationType>(12)), "");
}

}  // namespace
}  // namespace cairn::ui
