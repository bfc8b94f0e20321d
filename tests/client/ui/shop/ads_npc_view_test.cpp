// The advert character's window: three cells of what its advert gives, a fourth only below 80 %
// health; the watch button watches a ready advert (the watch counted by the logic) and otherwise
// shows the sleep dialog; cells the drop has no item for stay hidden.

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shop/ads_npc_view.h"
#include "client/ui/shop/offer_windows_install.h"
#include "client/ui/ui_window.h"
#include "client/ui/yes_no_dialog.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/ads_npc_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/player_health_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/progression/ads_npc_module.h"
#include "logic/survival/player_health_module.h"
#include "logic/survival/player_stats.h"
#include "services/advertisements/advertisement_service.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/scripted_adverts.h"
#include "tests/support/client/ui_fixture.h"
#include "tests/support/services/scripted_advert_behaviour.h"

namespace cairn::ads_npc_view_test {

// Drives the window the way a player does: taps go to the button's rectangle, while health and the
// count of watches are read through the game's command facade. The scripted advert service is a
// member but does nothing until a test starts it, so by default no advert is ready.
class AdsNpcViewTest : public testsupport::UiTest {
 protected:
  // Delegates to the constructor below, which lets a derived fixture run the same setup over
  // changed definitions.
  AdsNpcViewTest() : AdsNpcViewTest(testsupport::BundledGameDefinitions()) {}
  explicit AdsNpcViewTest(std::shared_ptr<Definitions> definitions) : testsupport::UiTest(std::move(definitions)) {
    testsupport::UseEnglishTextsWith(world, "\"ads_fixture_key\": \"\"");
    // The icons come from the bundled definitions because the parameter was already handed to the
    // base with std::move and must not be read here.
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    ui::InstallOfferWindows(world);
  }
  Commands& Cmd() { return game.Facade(); }
  // The reference holds only while the window lives. A tap on the watch button or a Destroy ends
  // it, so each use needs a fresh Open.
  ui::AdsNpcView& Open() {
    Windows().Show<ui::AdsNpcView>();
    StepFrames(3);
    return *Windows().Get<ui::AdsNpcView>();
  }
  bool Shown(const engine::Ref<ui::RewardElement>& cell) { return cell->GetGameObject().ActiveSelf(); }
  float Health() { return MemberOf<PlayerHealthModuleCmd>(Cmd())->GetHealth(); }
  float MaxHealth() { return MemberOf<PlayerStatModuleCmd>(Cmd())->GetStatValue(Stats::MaxHealth); }
  // Takes the wanted health, not the damage: from 100, a call with 80 deals 100 - 80 = 20. It is
  // meant for going down, since a target above the present health would give a negative damage.
  void SetHealth(float health) { MemberOf<PlayerDamageReceiveModuleCmd>(Cmd()).ProceedCrystalDamage(Health() - health, "test"); }
  // The button may be gone when this returns, because its click can destroy the window it belongs
  // to.
  void TapButton(engine::Button& button) {
    TapOn(*button.GetComponent<engine::RectTransform>());
    StepFrames(5);
  }

  testsupport::ScriptedAdverts adverts;
};

TEST_F(AdsNpcViewTest, ThreeCellsShowTheAdvertsDropAndTheFourthOnlyBelowEightyPercentHealth) {
  // The shares run downwards because SetHealth lowers health by damage. Exactly 0.8 is the edge of
  // the rule and must still hide the fourth cell; 0.79 is the first share that shows it.
  const struct {
    float Share;
    bool FourthShown;
  } cases[] = {{1.0f, false}, {0.8f, false}, {0.79f, true}};
  for (const auto& c : cases) {
    SetHealth(MaxHealth() * c.Share);
    ui::AdsNpcView& view = Open();
    ASSERT_EQ(view._rewards.size(), 4u);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(Shown(view._rewards[k])) << k;
    EXPECT_EQ(view._rewards[0]->_countLabel->GetText(), "2") << "two coconuts";
    EXPECT_EQ(Shown(view._rewards[3]), c.FourthShown) << "health share " << c.Share;
    if (c.FourthShown) std::cout << "the advert character: " << SavePicture("ads_npc_view") << "\n";
    // Each share gets a newly opened window, so the fourth cell is judged from the health at
    // opening.
    Windows().Destroy<ui::AdsNpcView>();
    StepFrames(2);
  }
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(AdsNpcViewTest, TheWatchButtonWatchesAReadyAdvertAndOtherwiseShowsTheSleepDialog) {
  // No advert service yet: nothing is ready.
  ui::AdsNpcView& view = Open();
  // From here on `view` is not used again: the next line checks that the window is gone.
  TapButton(*view._showAdsButton);
  EXPECT_EQ(Windows().Get<ui::AdsNpcView>(), nullptr) << "the button destroys the window";
  EXPECT_TRUE(ui::YesNoDialog::IsActive(world)) << "no advert ready: the sleep dialog";
  // The dialog has to go before the second half, which asserts that no dialog is active after the
  // tap.
  ui::YesNoDialog::DestroyCurrent(world);

  ASSERT_TRUE(adverts.Start(world, engine.driver));
  adverts.SetAllLoaded(true);
  // Read before the tap, so that the drop in the count can be put down to this one watch.
  const uint32_t watches = MemberOf<AdsNpcModuleCmd>(Cmd())->GetAvailableWatches();
  adverts.behaviour->Answer("AdsNpc", ads::AdsResult::Finished, 0.2);
  ui::AdsNpcView& again = Open();
  TapButton(*again._showAdsButton);
  EXPECT_FALSE(ui::YesNoDialog::IsActive(world));
  // The count falls only some time after the tap, so the test waits for it, up to the given limit,
  // instead of checking at once.
  ASSERT_TRUE(RunUntil([&] { return MemberOf<AdsNpcModuleCmd>(Cmd())->GetAvailableWatches() < watches; }, 240));
  EXPECT_TRUE(game.Failures().empty());
  EXPECT_TRUE(game.CoresAgree());
}

// An advert drop of one item.
std::shared_ptr<Definitions> OneItemAdvertDrop() {
  // Built once and shared by later calls. Each entry names the drop line to change, the text in it
  // and its replacement: the rope and sand lines move to another block id, which leaves the
  // advert's block with one item.
  static const std::shared_ptr<Definitions> defs = testsupport::BundledDefinitionsWith(
      {}, {{R"({"blockId": "\"advert_food_block\"", "id": "\"rope\"")", R"("\"advert_food_block\"")", R"("\"unused_block\"")"},
           {R"({"blockId": "\"advert_food_block\"", "id": "\"sand\"")", R"("\"advert_food_block\"")", R"("\"unused_block\"")"}});
  return defs;
}

class OneItemAdsNpcViewTest : public AdsNpcViewTest {
 protected:
  OneItemAdsNpcViewTest() : AdsNpcViewTest(OneItemAdvertDrop()) {}
};

// The one item takes the first cell, so the drop fills cells from the front and the rest are
// hidden rather than shown empty.
TEST_F(OneItemAdsNpcViewTest, CellsWithoutADropStayHidden) {
  ui::AdsNpcView& view = Open();
  EXPECT_TRUE(Shown(view._rewards[0]));
  EXPECT_FALSE(Shown(view._rewards[1]));
  EXPECT_FALSE(Shown(view._rewards[2]));
}

}  // namespace cairn::ads_npc_view_test
