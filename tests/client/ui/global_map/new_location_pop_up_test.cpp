// The new-island announcement over the bundled game with two islands given a lifetime: while the
// tutorial runs its close button is hidden on every opening; an island that will disappear shows
// its timer row (empty, and so hidden, once the time is up), a renewable one with a lifetime none.

#include "client/ui/global_map/new_location_pop_up.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/tutorial/tutorial_controller.h"
#include "client/ui/window_by_key.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

class WorkingTutorial final : public ITutorialController {
 public:
  void CheckSelectedItem(const GameItemDef*) override {}
  void PlayerMoved() override {}
  void PlayerAttacked() override {}
  bool IsWorking() const override { return working; }
  bool working = true;
};

std::shared_ptr<Definitions> IslandsWithLifetimes() {
  const auto edit = [](const char* id, const char* from, const char* to) {
    return testsupport::RecordEdit{std::string("{\"id\": \"\\\"") + id + "\\\"\", \"sceneName\"", from, to};
  };
  static const std::shared_ptr<Definitions> defs = testsupport::BundledDefinitionsWith(
      {}, {edit("lagoon_isle", R"("lifeTime": "-1")", R"("lifeTime": "3600")"),
           edit("reef_isle", R"("lifeTime": "-1")", R"("lifeTime": "3600")")});
  return defs;
}

class NewLocationPopUpTest : public testsupport::UiTest {
 protected:
  NewLocationPopUpTest() : UiTest(IslandsWithLifetimes()) {
    testsupport::UseEnglishTextsWith(world, "\"reef_isle_show_title\": \"Reef Isle is on the map\"");
    InstallNewLocationPopUp(world);
    TutorialController::Set(world, tutorial);
  }
  NewLocationPopUp& Announce(const std::string& id) {
    EXPECT_TRUE(ShowWindowByKey(world, NewLocationPopUpData{id}, true, "the test"));
    StepFrames(20);
    return *Windows().Get<NewLocationPopUp>();
  }
  static bool TimerRowShown(NewLocationPopUp& popUp) {
    return popUp._timerText->GetTransform().Parent()->GetGameObject().ActiveSelf();
  }
  std::shared_ptr<WorkingTutorial> tutorial = std::make_shared<WorkingTutorial>();
};

TEST_F(NewLocationPopUpTest, WhileTheTutorialRunsTheCloseButtonIsHiddenOnEveryOpening) {
  NewLocationPopUp& popUp = Announce("reef_isle");
  EXPECT_EQ(popUp._titleText->GetText(), "Reef Isle is on the map");
  EXPECT_FALSE(popUp._closeBtn->GetGameObject().ActiveSelf());
  EXPECT_TRUE(popUp._showBtn->GetGameObject().ActiveSelf());
  popUp.Show();
  StepFrames(30);
  tutorial->working = false;
  Announce("lagoon_isle");
  EXPECT_FALSE(popUp._closeBtn->GetGameObject().ActiveSelf()) << "nothing here shows it again";
}

TEST_F(NewLocationPopUpTest, OnlyAnIslandThatWillDisappearAndIsNotRenewableGetsATimer) {
  tutorial->working = false;
  NewLocationPopUp& popUp = Announce("reef_isle");  // renewable, with a lifetime
  EXPECT_FALSE(TimerRowShown(popUp));
  EXPECT_EQ(popUp._timerText->GetText(), "");
  popUp.Close();
  StepFrames(30);
  // The lagoon will disappear but has not come up in this game: its time is up, the row hidden,
  // and the pop-up stays.
  Announce("lagoon_isle");
  EXPECT_FALSE(TimerRowShown(popUp));
  EXPECT_TRUE(popUp.GetGameObject().ActiveSelf());
  SavePicture("new_location_pop_up");
}

}  // namespace
}  // namespace cairn::ui
