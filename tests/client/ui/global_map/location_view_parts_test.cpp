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

#include "client/ui/hud/hud_reach.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "client/ui/hints/hint_view.h"
#include "logic/commerce/shop_defs.h"
#include "client/ui/shop/shop_element_base.h"
#include "client/ui/shell/game_localization.h"
#include "client/core/game_core.h"
#include "client/ui/shop/shop_install.h"
#include "client/ui/shop/shop_pop_ups.h"
#include "client/ui/window_by_key.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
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
              edit("reef_isle", R"("shopResourceID": "{}")", R"("shopResourceID": "{\"shop_stone_axe\": 1}")"),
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
  // A long press on an entry tells of its resource; an id of no known kind has no hint and "#".
  const LocalizableBaseItemDef* wood = hud::Definitions(world)->Get<GameItemDef>(std::string_view("wood"));
  ASSERT_NE(wood, nullptr);
  EXPECT_EQ(base.Entries()[0]->_hint->_item, wood);
  SavePicture("location_panel_short_gear");
  base.Entries()[1]->Setup("no_such_thing");
  EXPECT_EQ(base.Entries()[1]->_hint->_item, nullptr);
  EXPECT_EQ(base.Entries()[1]->_name->GetText(), "#");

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

// "Renews in" and its timer lie side by side: the words never run under the figures.
TEST_F(LocationViewPartsTest, TheRenewalWordsAndTheirTimerShareNoPixel) {
  LocationPopUp& popUp = Open("reef_isle");
  LocationLifeTime& life = Part<LocationLifeTime>(popUp);
  const engine::Rect words = life._availability->GetGameObject().GetComponent<engine::RectTransform>()->WorldRect();
  const engine::Rect timer = life._timer->GetGameObject().GetComponent<engine::RectTransform>()->WorldRect();
  EXPECT_GT(words.width, 0.0f);
  EXPECT_GT(timer.width, 0.0f);
  EXPECT_LE(words.XMax(), timer.XMin()) << "the words end before the timer begins";
  EXPECT_TRUE(life._availability->ResizeTextForBestFit()) << "a long translation shrinks rather than reaching the timer";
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

struct OfferClicksHeard {
  void On(const ClickGlobalMapLocationOfferButtonEvent&) { ++Clicks; }
  const Lifetime& GetLifetime() const { return lifetime; }
  int Clicks = 0;
  Lifetime lifetime;
};

// Short gear on an island with a difficulty panel and travel open shows the island's shop entry
// (stored in the logic by one command); its buy button closes the pop-up, opens the entry's
// details and tells the map. A plain island shows no offer.
TEST_F(LocationViewPartsTest, ShortGearOffersTheIslandsShopEntryWhoseButtonOpensItsDetails) {
  // The shop's windows and pictures, which the shipped game has beside the map.
  testsupport::AddItemIcons(world, *GameCore::Instance(world)->GetDefinitions());
  InstallShop(world);
  EXPECT_FALSE(Shown(&Part<LocationOffer>(Open("driftwood_isle"))));
  Windows().Hide<LocationPopUp>();
  StepFrames(5);

  // The shop's entries are active as a session's start makes them.
  MemberOf<ShopModuleCmd>(game.Facade()).RefreshElementsActive();
  const std::size_t before = game.CommandsRun().size();
  LocationPopUp& popUp = Open("reef_isle");
  LocationOffer& offer = Part<LocationOffer>(popUp);
  ASSERT_TRUE(Shown(&offer));
  ASSERT_NE(offer.CurrentResource(), nullptr);
  EXPECT_EQ(offer.CurrentResource()->Id, "shop_stone_axe");
  EXPECT_EQ(game.CommandsRun().size(), before + 1) << "the pick is stored";
  EXPECT_EQ(offer._shopElement->_nameText->GetText(), GameLocalization::Of(world).TryLocalize("shop_stone_axe_key"));
  SavePicture("location_offer");

  OfferClicksHeard heard;
  hud::Events(world)->SubscribeTo(BindEventHandler<&OfferClicksHeard::On>(&heard));
  TapOn(*offer._shopElement->ClickButton()->GetComponent<engine::RectTransform>());
  StepFrames(20);
  EXPECT_FALSE(popUp.GetGameObject().ActiveSelf());
  EXPECT_EQ(heard.Clicks, 1);
  EXPECT_TRUE(Windows().IsActive<ConfirmBuyForInternalUi>()) << "the entry's details: its confirmation";
  EXPECT_TRUE(game.CoresAgree());
}

// A travel button writes line i into its label i; labels past the lines given keep their text.
TEST_F(LocationViewPartsTest, ATravelButtonsLinesFillItsLabelsInOrderAndLeaveTheOthersAlone) {
  CombinedTextButton& walk = *Part<LocationTravelButtons>(Open("driftwood_isle"))._walkButton;
  ASSERT_EQ(walk._texts.size(), 2u);
  EXPECT_EQ(walk._texts[0]->GetText(), "Walk") << "no raft to time the walk";
  const struct {
    std::vector<std::string> lines;
    const char* first;
    const char* second;
  } cases[] = {
      {{}, "old 1", "old 2"}, {{"a"}, "a", "old 2"}, {{"a", "b"}, "a", "b"}, {{"a", "b", "c"}, "a", "b"},
  };
  for (const auto& c : cases) {
    walk._texts[0]->SetText("old 1");
    walk._texts[1]->SetText("old 2");
    walk.SetTextLine(c.lines);
    EXPECT_EQ(walk._texts[0]->GetText(), c.first) << c.lines.size();
    EXPECT_EQ(walk._texts[1]->GetText(), c.second) << c.lines.size();
  }
  EXPECT_EQ(walk.GetRectTransform(), walk._button->GetComponent<engine::RectTransform>());
}

}  // namespace
}  // namespace cairn::ui
