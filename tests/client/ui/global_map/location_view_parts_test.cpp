// The location pop-up's info parts over the bundled game with three islands edited: a plain one
// (driftwood) tells its description only; one with a difficulty panel whose gear is short (reef)
// shows the shortfall, its resources capped at two entries and its renewal row; one whose level is
// out of reach (lagoon) warns of the level and hides every travel button. Through the real
// window system; both flags are written before they are read.

#include "client/ui/global_map/location_view_parts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/ui/window_by_key.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/items/equipment_module.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

std::shared_ptr<Definitions> EditedIslands() {
  using testsupport::RecordEdit;
  const auto edit = [](const char* id, const char* from, const char* to) {
    return RecordEdit{std::string("{\"id\": \"\\\"") + id + "\\\"\", \"sceneName\"", from, to};
  };
  static const std::shared_ptr<Definitions> defs = testsupport::BundledDefinitionsWith(
      {}, {
              edit("reef_isle", R"("showDifficultPanel": "false")", R"("showDifficultPanel": "true")"),
              edit("reef_isle", R"("resources": "[]")", R"("resources": "[\"wood\", \"stone\", \"rope\"]")"),
              edit("reef_isle", R"("resetOnLeave": "false")", R"("resetOnLeave": "true")"),
              edit("lagoon_isle", R"("showDifficultPanel": "false")", R"("showDifficultPanel": "true")"),
              edit("lagoon_isle", R"("resources": "[]")", R"("resources": "[\"wood\"]")"),
              edit("lagoon_isle", R"("playerLvl": "0")", R"("playerLvl": "50")"),
              edit("cannibal_isle", R"("lifeTime": "-1")", R"("lifeTime": "3600")"),
          });
  return defs;
}

class LocationViewPartsTest : public testsupport::UiTest {
 protected:
  LocationViewPartsTest() : UiTest(EditedIslands()) {
    testsupport::UseEnglishTextsWith(world, "\"x_key\": \"x\"");
    InstallLocationPopUp(world);
  }
  LocationPopUp& Open(const std::string& id) {
    EXPECT_TRUE(ShowWindowByKey(world, LocationPopUpData{id}, true, "the test"));
    StepFrames(20);
    return *Windows().Get<LocationPopUp>();
  }
  template <class T>
  T& Part(LocationPopUp& popUp) {
    for (auto& element : popUp._elements)
      if (auto* part = dynamic_cast<T*>(element.Get())) return *part;
    throw std::logic_error("no such part");
  }
  static bool Shown(const engine::Component* c) { return c != nullptr && c->GetGameObject().ActiveInHierarchy(); }
};

TEST_F(LocationViewPartsTest, APlainIslandShowsItsDescriptionAndNoneOfTheDifficultyParts) {
  LocationPopUp& popUp = Open("driftwood_isle");
  EXPECT_TRUE(Shown(&Part<LocationDescription>(popUp)));
  EXPECT_FALSE(Shown(&Part<LocationDifficulty>(popUp)));
  EXPECT_FALSE(Shown(&Part<LocationGearScore>(popUp)));
  EXPECT_FALSE(Shown(&Part<LocationResourcesGroup>(popUp)));
  EXPECT_FALSE(Shown(&Part<LocationWarning>(popUp)));
  EXPECT_TRUE(Shown(&Part<LocationResetOnLeave>(popUp))) << "it never hides itself";
  EXPECT_FALSE(Part<LocationResetOnLeave>(popUp)._cross->ActiveSelf());
  EXPECT_EQ(Part<LocationResetOnLeave>(popUp)._label->GetText(), "Keeps its state when you leave");
  EXPECT_TRUE(popUp.TravelEnabled());
  EXPECT_TRUE(popUp.HasEnoughGearScore());
}

TEST_F(LocationViewPartsTest, ShortGearShowsTheShortfallAndTwoOfThreeResourcesAndALaterOpeningReusesTheEntries) {
  ASSERT_EQ(MemberOf<EquipmentModuleCmd>(game.Facade())->GetEquipmentGearScore(), 0);
  LocationPopUp& popUp = Open("reef_isle");
  EXPECT_FALSE(Shown(&Part<LocationDescription>(popUp)));
  LocationGearScore& gear = Part<LocationGearScore>(popUp);
  ASSERT_TRUE(Shown(&gear));
  EXPECT_FALSE(popUp.HasEnoughGearScore());
  EXPECT_EQ(gear._label->GetText(), "Gear score");
  EXPECT_NE(gear._symbols->GetText().find(">0</color>/25"), std::string::npos) << gear._symbols->GetText();
  EXPECT_TRUE(Part<LocationResetOnLeave>(popUp)._cross->ActiveSelf());
  EXPECT_EQ(Part<LocationResetOnLeave>(popUp)._label->GetText(), "Resets when you leave");

  LocationResources& base = *Part<LocationResourcesGroup>(popUp)._base;
  ASSERT_TRUE(Shown(&base));
  ASSERT_EQ(base.Entries().size(), 2u) << "three ids, two at most";
  EXPECT_EQ(base.Entries()[0]->_name->GetText(), "Wood");
  EXPECT_FALSE(Shown(Part<LocationResourcesGroup>(popUp)._rare.Get())) << "no rare resources";
  SavePicture("location_panel_short_gear");

  popUp.Close();
  StepFrames(30);
  Open("lagoon_isle");
  ASSERT_EQ(base.Entries().size(), 2u);
  EXPECT_TRUE(base.Entries()[0]->GetGameObject().ActiveSelf());
  EXPECT_FALSE(base.Entries()[1]->GetGameObject().ActiveSelf()) << "one id now";
}

TEST_F(LocationViewPartsTest, ALevelOutOfReachWarnsOfItAndHidesEveryTravelButton) {
  LocationPopUp& popUp = Open("lagoon_isle");
  LocationWarning& warning = Part<LocationWarning>(popUp);
  ASSERT_TRUE(Shown(&warning));
  EXPECT_EQ(warning._label->GetText(), "Reach level 50 to travel here");
  EXPECT_FALSE(warning._showButton->GetGameObject().ActiveSelf());
  EXPECT_FALSE(popUp.TravelEnabled());
  EXPECT_FALSE(Shown(&Part<LocationTravelButtons>(popUp)));
  // A gear score equal to the recommendation (0) is enough: no shortfall shown.
  EXPECT_FALSE(Shown(&Part<LocationGearScore>(popUp)));
  EXPECT_TRUE(popUp.HasEnoughGearScore());
  // Recommending nothing is level 1: the first image in the first colour, the others dim.
  LocationDifficulty& difficulty = Part<LocationDifficulty>(popUp);
  ASSERT_TRUE(Shown(&difficulty));
  EXPECT_EQ(difficulty._elements[0]->GetColor(), difficulty._colors[0]);
  for (size_t i = 1; i < difficulty._elements.size(); ++i) EXPECT_EQ(difficulty._elements[i]->GetColor(), difficulty._inactiveColor);
  SavePicture("location_panel_level_warning");
}

TEST_F(LocationViewPartsTest, ARenewalTimerRunOutOnlyHidesItsRowWhileALifetimeRunOutClosesThePopUp) {
  // The reef has not come up in this game: no time is left on its renewal clock.
  LocationPopUp& popUp = Open("reef_isle");
  LocationLifeTime& life = Part<LocationLifeTime>(popUp);
  EXPECT_TRUE(Shown(&life)) << "a renewal timer";
  EXPECT_EQ(life._timer->GetText(), "");
  EXPECT_FALSE(life._background->ActiveSelf());
  EXPECT_FALSE(life._availability->GetGameObject().ActiveSelf());
  EXPECT_TRUE(popUp.GetGameObject().ActiveSelf()) << "it stays open";
  popUp.Close();
  StepFrames(30);
  // An island whose lifetime is over (the lifetime wins over its renewal): the pop-up closes.
  Open("cannibal_isle");
  EXPECT_EQ(life._availability->GetText(), "Disappears in");
  EXPECT_EQ(life._timer->GetText(), "");
  EXPECT_FALSE(popUp.GetGameObject().ActiveSelf()) << "closed on its first frame";
}

TEST_F(LocationViewPartsTest, DifficultyColoursThatDoNotMatchItsImagesAreLoggedAndLeaveItHidden) {
  LocationPopUp& popUp = Open("driftwood_isle");
  popUp.Close();
  StepFrames(30);
  Part<LocationDifficulty>(popUp)._colors.pop_back();
  TakeErrors();
  Open("lagoon_isle");
  EXPECT_FALSE(Shown(&Part<LocationDifficulty>(popUp)));
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Colors and elements for location difficulty don't match"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace cairn::ui
