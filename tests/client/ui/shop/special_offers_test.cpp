// The special offers as a player meets them: trigger events become trigger commands by the
// definitions' kind, parameter and enemy radius; one wait shows the first unseen running offer
// once the right screen is in front; the offer pop-up records its first show once, asks before a
// disposable offer goes, and closes when its entry is used up; the offer cell draws the entry.

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/boot/singleton_component.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_names.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shop/offer_windows_install.h"
#include "client/ui/shop/shop_element_base.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_install.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/shop/special_offer_controller.h"
#include "client/ui/shop/special_offer_pop_up.h"
#include "client/ui/ui_window.h"
#include "client/ui/yes_no_dialog.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commands/members/special_offer_module_cmd.h"
#include "logic/commerce/shop_defs.h"
#include "logic/commerce/special_offer_module.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::special_offers_test {

// The map's screen and the HUD as the offers' wait looks for them, by their keys.
class GlobalMapUI final : public ui::UiWindow<GlobalMapUI> {
 public:
  GlobalMapUI() = default;
  GlobalMapUI(const GlobalMapUI& original) : UiWindow(original) {}
};
class HUDView final : public ui::UiWindow<HUDView> {
 public:
  HUDView() = default;
  HUDView(const HUDView& original) : UiWindow(original) {}
};

struct OffersHeard {
  const Lifetime& GetLifetime() const { return lifetime; }
  void OnFinished(const SpecialOffersAtSessionStartFinishedEvent&) { ++finished; }
  int finished = 0;
  Lifetime lifetime;
};

// The enter trigger answers for every location here; the leave-to-map one only for the
// cannibal isle.
std::shared_ptr<Definitions> OfferDefinitions() {
  static const std::shared_ptr<Definitions> defs = testsupport::BundledDefinitionsWith(
      {}, {{R"({"id": "\"trigger_enter_island\"")", R"("param": "\"reef_isle\"")", R"("param": "\"\"")"}});
  return defs;
}

class SpecialOffersTest : public testsupport::UiTest {
 protected:
  SpecialOffersTest() : testsupport::UiTest(OfferDefinitions()) {
    testsupport::UseEnglishTextsWith(world, "\"offers_fixture_key\": \"\"");
    testsupport::AddItemIcons(world, *OfferDefinitions());
    ui::InstallShop(world);
    ui::InstallOfferWindows(world);
    for (const char* key : {"GlobalMapUI", "HUDView"}) {
      app.Resources().AddTemplate(std::string("UI/") + key, [key](engine::GameObject& root) {
        auto& rect = root.AddComponent<engine::RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        if (std::string(key) == "GlobalMapUI") {
          root.AddComponent<GlobalMapUI>();
        } else {
          root.AddComponent<HUDView>();
        }
      });
    }
    ui::WindowTypes::Of(world).Register<GlobalMapUI>();
    ui::WindowTypes::Of(world).Register<HUDView>();
    game.Root().GameEvents().SubscribeTo(BindEventHandler<&OffersHeard::OnFinished>(&heard));
  }

  Commands& Cmd() { return game.Facade(); }
  client::SpecialOfferController& Controller() { return SingletonComponents::Create<client::SpecialOfferController>(world); }
  bool Active(const std::string& offer) { return MemberOf<SpecialOfferModuleCmd>(Cmd())->IsOfferActive(offer); }
  bool PopUpShown() { return Windows().IsActive<ui::SpecialOfferPopUp>(); }
  ui::SpecialOfferPopUp& PopUp() { return *Windows().Get<ui::SpecialOfferPopUp>(); }
  void OnTheMap() {
    SceneNames::Of(world);
    world.RegisterScene(std::string(SceneNames::GlobalMapScene), [](engine::World&) {});
    world.LoadScene(std::string(SceneNames::GlobalMapScene));
    StepFrames(2);
  }
  void TapButton(engine::Button& button) {
    TapOn(*button.GetComponent<engine::RectTransform>());
    StepFrames(15);
  }
  ui::YesNoDialog& Dialog() {
    EXPECT_TRUE(RunUntil([&] { return ui::YesNoDialog::Instance(world) != nullptr; }, 60));
    return *ui::YesNoDialog::Instance(world);
  }
  void ExpectCoresAgree(const std::string& step) {
    EXPECT_TRUE(game.Failures().empty()) << step;
    EXPECT_TRUE(game.CoresAgree()) << step;
  }

  OffersHeard heard;
};

TEST_F(SpecialOffersTest, ATriggerFiresForItsKindWhenItsParameterIsEmptyOrTheEventsAndEachFiringStartsOneWait) {
  client::SpecialOfferController& controller = Controller();
  struct Case {
    SpecialOfferTriggers Kind;
    const char* Param;
    const char* Offer;
    bool Fires;
  };
  // The leave-to-map trigger is for the cannibal isle only; the enter trigger has no parameter, and with
  // no player character its enemy radius holds nothing back.
  const Case cases[] = {
      {SpecialOfferTriggers::ExitFromLocationToGM, "reef", "castaway_offer", false},
      {SpecialOfferTriggers::FinishTravelToLocationOnGM, "cannibal_isle", "castaway_offer", false},
      {SpecialOfferTriggers::ExitFromLocationToGM, "cannibal_isle", "castaway_offer", true},
      {SpecialOfferTriggers::EnterToLocation, "any_island", "starter_offer", true},
  };
  for (const Case& c : cases) {
    const std::size_t before = game.CommandsRun().size();
    const bool wasWaiting = controller.IsWaiting();
    controller.Check(c.Kind, c.Param);
    EXPECT_EQ(game.CommandsRun().size() - before, c.Fires ? 1u : 0u) << c.Param;
    EXPECT_EQ(Active(c.Offer), c.Fires) << c.Param;
    // A check that fires nothing leaves a pending wait as it was.
    EXPECT_EQ(controller.IsWaiting(), c.Fires || wasWaiting) << c.Param;
  }
  ExpectCoresAgree("triggers");
}

TEST(SpecialOfferEnemyRadius, ALivingMobHoldsATriggerBackOnlyWhenNearerThanTheRadius) {
  const struct {
    float Distance;
    bool Holds;
  } cases[] = {{9.9f, true}, {10.0f, false}, {10.5f, false}, {0.0f, true}};
  for (const auto& c : cases) EXPECT_EQ(client::SpecialOfferController::HoldsBack(c.Distance, 10.0f), c.Holds) << c.Distance;
}

TEST_F(SpecialOffersTest, TheWaitShowsTheFirstUnseenOfferOfItsKindOnceTheMapIsInFrontAndTheFirstShowIsRecordedOnce) {
  client::SpecialOfferController& controller = Controller();
  OnTheMap();
  Windows().Show<HUDView>();
  controller.Check(SpecialOfferTriggers::EnterToLocation, "any_island");
  StepFrames(5);
  EXPECT_FALSE(PopUpShown()) << "on the map the wait is for the map's screen";
  EXPECT_TRUE(controller.IsWaiting());
  Windows().Show<GlobalMapUI>();
  StepFrames(20);
  ASSERT_TRUE(PopUpShown());
  EXPECT_FALSE(controller.IsWaiting());
  EXPECT_EQ(PopUp().Config()->Id, "starter_offer");
  EXPECT_TRUE(MemberOf<SpecialOfferModuleCmd>(Cmd())->IsOfferShowed("starter_offer"));
  EXPECT_EQ(controller.OpenPopupCount(), 1);

  // The offer's cell: the entry's name and description, a free price, its rewards.
  ui::ShopElementBase& cell = *PopUp()._shopElementBase;
  ASSERT_NE(cell.Resource(), nullptr);
  EXPECT_EQ(cell.Resource()->Id, "shop_starter_offer");
  ASSERT_NE(cell.SpecialOfferConfig(), nullptr);
  EXPECT_EQ(cell.SpecialOfferConfig()->Id, "starter_offer");
  EXPECT_EQ(cell._nameText->GetText(), "Starter offer");
  EXPECT_EQ(cell._descriptionText->GetText(), "A chest of beach finds");
  EXPECT_FALSE(cell.AllPossibleDrop().empty());
  EXPECT_TRUE(cell._rewardElements[0]->GetGameObject().ActiveSelf());
  EXPECT_TRUE(cell._ribbon->GetGameObject().ActiveSelf()) << "a limited entry's ribbon";
  std::cout << "the special offer: " << SavePicture("special_offer_pop_up") << "\n";

  // A second opening of a shown offer sends no first show again.
  const std::size_t before = game.CommandsRun().size();
  PopUp().Show();
  EXPECT_EQ(game.CommandsRun().size(), before);
  ExpectCoresAgree("shown");
}

// Every window that sells an entry asks one rule: the shop sells it and, for a special offer's
// entry, the offer it is shown for (its own bundled one when none is given) runs.
TEST_F(SpecialOffersTest, AnOfferEntryIsForSaleOnlyWhileTheOfferItIsShownForRuns) {
  const IDefinitions& defs = *game.Root().GetDefinitions();
  const ShopResource& offerEntry = *defs.Get<ShopResource>(std::string_view("shop_starter_offer"));
  // A plain entry the shop does not sell here (the fixture's shop has none on sale yet).
  const ShopResource& notSold = *defs.Get<ShopResource>(std::string_view("shop_stone_axe"));
  ASSERT_FALSE(MemberOf<ShopModuleCmd>(Cmd())->IsAvailable(notSold.Id));
  const SpecialOfferConfig* starter = defs.Get<SpecialOfferConfig>(std::string_view("starter_offer"));
  const SpecialOfferConfig* castaway = defs.Get<SpecialOfferConfig>(std::string_view("castaway_offer"));
  ASSERT_NE(starter, nullptr);
  ASSERT_NE(castaway, nullptr);
  struct Case {
    const char* Stage;
    const ShopResource& Entry;
    bool OwnOffer;  // the entry's bundled offer, else Given
    const SpecialOfferConfig* Given;
    bool ForSale;
  };
  const auto check = [&](const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      const bool forSale = c.OwnOffer ? ui::ShopUiExtensions::IsAvailable(world, c.Entry)
                                      : ui::ShopUiExtensions::IsAvailable(world, c.Entry, c.Given);
      EXPECT_EQ(forSale, c.ForSale) << c.Stage << ": " << c.Entry.Id << (c.OwnOffer ? " by its own offer" : "");
    }
  };
  check({{"before the offer", offerEntry, true, nullptr, false},
         {"before the offer", offerEntry, false, starter, false},
         {"before the offer", notSold, true, nullptr, false}});
  Controller().Check(SpecialOfferTriggers::EnterToLocation, "any_island");
  ASSERT_TRUE(Active("starter_offer"));
  ASSERT_FALSE(Active("castaway_offer"));
  check({{"while it runs", offerEntry, true, nullptr, true},
         {"while it runs", offerEntry, false, starter, true},
         {"while it runs", offerEntry, false, nullptr, false},
         {"while it runs", offerEntry, false, castaway, false},
         {"while it runs", notSold, false, starter, false}});
}

TEST_F(SpecialOffersTest, ADisposableOfferAsksBeforeItsPopUpClosesAndEndsWithIt) {
  OnTheMap();
  Windows().Show<GlobalMapUI>();
  Controller().Check(SpecialOfferTriggers::ExitFromLocationToGM, "cannibal_isle");
  ASSERT_TRUE(RunUntil([&] { return PopUpShown(); }, 60));
  StepFrames(20);
  ASSERT_EQ(PopUp().Config()->Id, "castaway_offer");

  TapButton(*PopUp()._closeBtn);
  ASSERT_NE(ui::YesNoDialog::Instance(world), nullptr) << "a disposable offer asks first";
  TapButton(*Dialog().GetParts().NoButton);
  StepFrames(40);
  EXPECT_TRUE(PopUpShown()) << "no keeps it";
  EXPECT_TRUE(Active("castaway_offer"));

  TapButton(*PopUp()._closeBtn);
  TapButton(*Dialog().GetParts().YesButton);
  StepFrames(60);
  EXPECT_FALSE(PopUpShown());
  EXPECT_FALSE(Active("castaway_offer")) << "closing a disposable offer ends it";
  ExpectCoresAgree("declined");
}

TEST_F(SpecialOffersTest, ClosingAPlainOfferLeavesItRunningAndBuyingItUpClosesThePopUp) {
  OnTheMap();
  Windows().Show<GlobalMapUI>();
  Controller().Check(SpecialOfferTriggers::EnterToLocation, "any_island");
  ASSERT_TRUE(RunUntil([&] { return PopUpShown(); }, 60));
  StepFrames(20);
  TapButton(*PopUp()._closeBtn);
  StepFrames(30);
  EXPECT_FALSE(PopUpShown());
  EXPECT_EQ(ui::YesNoDialog::Instance(world), nullptr);
  EXPECT_TRUE(Active("starter_offer"));

  // Opened again, its one purchase (free) uses it up: the pop-up closes.
  Windows().Show(ui::SpecialOfferConfigWindowParam{PopUp().Config()}, true);
  StepFrames(20);
  ASSERT_TRUE(PopUpShown());
  TapButton(*PopUp()._shopElementBase->ClickButton());
  StepFrames(30);
  EXPECT_EQ(MemberOf<ShopModuleCmd>(Cmd())->GetShopResourceData("shop_starter_offer")->PurchaseTimes, 1);
  EXPECT_FALSE(PopUpShown());
  ExpectCoresAgree("bought");
}

TEST_F(SpecialOffersTest, TheSessionStartEndIsReportedOnceAfterTheOffersOpenAtItStopped) {
  client::SpecialOfferController& controller = Controller();
  InGameEventManager& events = game.Root().GameEvents();
  // Two pop-ups shown, then the session starts: the end follows the second stop.
  events.PushEvent(SpecialOfferShownEvent{"starter_offer", {}});
  events.PushEvent(SpecialOfferShownEvent{"castaway_offer", {}});
  StepFrames(1);
  ASSERT_EQ(controller.OpenPopupCount(), 2);
  events.PushEvent(SessionStartEvent{});
  StepFrames(1);
  EXPECT_EQ(heard.finished, 0);
  controller.Check(SpecialOfferTriggers::ExitFromLocationToGM, "cannibal_isle");
  MemberOf<SpecialOfferModuleCmd>(Cmd()).StopOffer("castaway_offer");
  StepFrames(1);
  EXPECT_EQ(heard.finished, 0);
  controller.Check(SpecialOfferTriggers::EnterToLocation, "any_island");
  MemberOf<SpecialOfferModuleCmd>(Cmd()).StopOffer("starter_offer");
  StepFrames(1);
  EXPECT_EQ(heard.finished, 1);
  events.PushEvent(SessionStartEvent{});
  StepFrames(1);
  EXPECT_EQ(heard.finished, 1) << "reported once per controller";
  ExpectCoresAgree("session");
}

}  // namespace cairn::special_offers_test
