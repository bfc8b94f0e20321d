// The location pop-up over the bundled game, through the real event system: its parts run in list
// order after both flags were set true again, the title and parts follow the location shown, and
// the close button and the back key restart the tutorial's run steps while a travel button's
// close restarts nothing.

#include "client/ui/global_map/location_pop_up.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/ui/window_by_key.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/locations/location_defs.h"
#include "logic/progression/tutorial_quest_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

// A part that notes the flags it met, and may clear travel.
class NotingPart final : public LocationViewElement {
 public:
  NotingPart() = default;
  NotingPart(const NotingPart& original) = default;
  void Setup(ILocationView& view) override {
    Seen->push_back(Name + ":" + view.GetLocation().Id + (view.TravelEnabled() ? " travel" : " no travel") +
                    (view.HasEnoughGearScore() ? " gear" : " no gear"));
    if (ClearsTravel) view.SetTravelEnabled(false);
    if (ClearsGear) view.SetHasEnoughGearScore(false);
  }
  std::string Name;
  bool ClearsTravel = false;
  bool ClearsGear = false;
  std::shared_ptr<std::vector<std::string>> Seen;
};

class RecordingTutorial final : public ITutorialController {
 public:
  void CheckSelectedItem(const GameItemDef*) override {}
  void PlayerMoved() override {}
  void PlayerAttacked() override {}
  bool IsWorking() const override { return true; }
  bool IsStepExecuting(int) const override { return true; }
  void RestartNeededTutorial(int step) override { Restarted.push_back(step); }
  TravelSteps TravelStepIds() const override { return {"quest_gather_wood", "driftwood_isle", "quest_crab_hunt", "home_location"}; }
  std::vector<int> Restarted;
};

class LocationPopUpTest : public testsupport::UiTest {
 protected:
  LocationPopUpTest() {
    testsupport::UseEnglishTextsWith(world, "\"driftwood_isle_key\": \"Driftwood Isle\", \"reef_isle_key\": \"Reef Isle\"");
    InstallLocationPopUp(world);
    TutorialController::Set(world, tutorial);
  }
  LocationPopUp& Open(const std::string& id) {
    EXPECT_TRUE(ShowWindowByKey(world, LocationPopUpData{id}, true, "the test"));
    StepFrames(20);
    return *Windows().Get<LocationPopUp>();
  }
  // Two noting parts ahead of the pop-up's own: the first clears travel and the gear flag.
  void AddNotingParts(LocationPopUp& popUp) {
    for (int i = 0; i < 2; ++i) {
      engine::GameObject& object = world.CreateObject("Noting" + std::to_string(i), &popUp.GetTransform());
      object.AddComponent<engine::RectTransform>();
      auto& part = object.AddComponent<NotingPart>();
      part.Name = i == 0 ? "first" : "second";
      part.ClearsTravel = part.ClearsGear = i == 0;
      part.Seen = seen;
      popUp._elements.insert(popUp._elements.begin() + i, &part);
    }
  }
  LocationTravelButtons& Buttons(LocationPopUp& popUp) {
    for (auto& element : popUp._elements)
      if (auto* buttons = dynamic_cast<LocationTravelButtons*>(element.Get())) return *buttons;
    throw std::logic_error("no travel buttons");
  }
  std::shared_ptr<RecordingTutorial> tutorial = std::make_shared<RecordingTutorial>();
  std::shared_ptr<std::vector<std::string>> seen = std::make_shared<std::vector<std::string>>();
};

TEST_F(LocationPopUpTest, PartsRunInListOrderAfterBothFlagsAreTrueAgainForEachLocation) {
  LocationPopUp& popUp = Open("driftwood_isle");
  EXPECT_EQ(popUp._titleText->GetText(), "Driftwood Isle");
  AddNotingParts(popUp);
  Open("driftwood_isle");
  Open("reef_isle");
  EXPECT_EQ(*seen, (std::vector<std::string>{"first:driftwood_isle travel gear", "second:driftwood_isle no travel no gear",
                                             "first:reef_isle travel gear", "second:reef_isle no travel no gear"}));
  EXPECT_EQ(popUp._titleText->GetText(), "Reef Isle");
  // The travel buttons read the cleared flag: hidden.
  EXPECT_FALSE(Buttons(popUp).GetGameObject().ActiveSelf());
}

TEST_F(LocationPopUpTest, TheTravelButtonsOfferTheLocationsTravelTypesWhileTravelIsEnabled) {
  LocationPopUp& popUp = Open("reef_isle");
  LocationTravelButtons& buttons = Buttons(popUp);
  EXPECT_TRUE(buttons.GetGameObject().ActiveSelf());
  EXPECT_TRUE(buttons._walkButton->GetGameObject().ActiveSelf());
  EXPECT_TRUE(buttons._runButton->GetGameObject().ActiveSelf());
  EXPECT_FALSE(buttons._transportButton->GetGameObject().ActiveSelf()) << "the bundled islands take no transport";
  SavePicture("location_pop_up");
}

TEST_F(LocationPopUpTest, CloseAndBackRestartTheHomeRunStepAndATravelButtonsCloseRestartsNothing) {
  const int homeRun = static_cast<int>(CompleteConditions::HomeIslandRunButtonPressed);
  LocationPopUp& popUp = Open("reef_isle");
  TapOn(*popUp._closeBtn->GetComponent<engine::RectTransform>());
  StepFrames(20);
  EXPECT_FALSE(popUp.GetGameObject().ActiveSelf());
  EXPECT_EQ(tutorial->Restarted, std::vector<int>{homeRun});

  // The tutorial's travel location while its quest is active: its island run step as well.
  const int islandRun = static_cast<int>(CompleteConditions::IslandRunButtonPressed);
  Open("driftwood_isle");
  PressBack();
  StepFrames(20);
  EXPECT_FALSE(popUp.GetGameObject().ActiveSelf());
  EXPECT_EQ(tutorial->Restarted, (std::vector<int>{homeRun, islandRun, homeRun}));

  Open("reef_isle");
  static_cast<ILocationView&>(popUp).Close();
  StepFrames(20);
  EXPECT_FALSE(popUp.GetGameObject().ActiveSelf());
  EXPECT_EQ(tutorial->Restarted.size(), 3u);
}

}  // namespace
}  // namespace cairn::ui
