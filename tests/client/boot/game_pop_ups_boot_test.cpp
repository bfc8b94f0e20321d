// The level-up pop-up, the death pop-up and the energy dialog in the game as it ships: the game's
// own content and start-up chain take the player home; a level-up to 6 plays the HUD's banner and
// shows the new-level button, whose tap opens the pop-up listing what opened above the last seen
// level and marks it seen; a death shows the death pop-up through the player's seam
// and its respawn loads home again through the loading scene; a want of energy opens the real
// energy dialog. Both cores agree after every command.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/character/player_seams.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/ui/craft/product_toggle_element.h"
#include "client/ui/hud/game_pop_ups.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/hud/level_up_notification.h"
#include "client/ui/shell/common_dialogs.h"
#include "client/ui/special_views_shower.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/customization_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/level_up_module_cmd.h"
#include "logic/survival/experience_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"

namespace cairn::ui {
namespace {

class GamePopUpsBootTest : public engine::test::EngineTest {
 protected:
  void TapOn(const engine::Component& c) {
    const engine::Rect r = c.GetComponent<engine::RectTransform>()->WorldRect();
    engine::test::Tap(world, engine.driver, {r.x + r.width / 2, r.y + r.height / 2});
    StepFrames(2);
  }
  bool Home() { return SceneNames::Of(world).CurrentSceneName() == SceneNames::HomeScene && game.Player() != nullptr; }

  testsupport::ShippedGame game{engine};
};

TEST_F(GamePopUpsBootTest, TheShippedGameShowsTheLevelUpTheDeathAndTheEnergyPopUps) {
  ASSERT_TRUE(game.BootToHome());
  UiWindowsManager& windows = UiWindowsManager::Instance(world);

  HUDView* hud = windows.Get<HUDView>();
  ASSERT_NE(hud, nullptr);
  auto* banner = hud->GetComponentInChildren<LevelUpUINotification>(true);
  auto* newLevel = hud->GetComponentInChildren<NewLevelBtn>(true);
  ASSERT_NE(banner, nullptr) << "the game's HUD builder places the level-up banner";
  ASSERT_NE(newLevel, nullptr);
  EXPECT_FALSE(banner->IsShow());
  EXPECT_FALSE(newLevel->_root->GetGameObject().ActiveSelf());
  const int seen = MemberOf<LevelUpModuleCmd>(*game.cmd)->GetLastLvlUpSeenLvl();
  MemberOf<ExperienceModuleCmd>(*game.cmd).AddExp(80, ExperienceModule::XPReason::Quest);
  ASSERT_EQ(MemberOf<ExperienceModuleCmd>(*game.cmd)->GetLvl(), 6);
  StepFrames(2);
  EXPECT_TRUE(banner->IsShow());
  EXPECT_EQ(banner->_lvlText->GetText(), "6");
  ASSERT_TRUE(newLevel->_root->GetGameObject().ActiveInHierarchy());
  StepFrames(200);
  EXPECT_FALSE(banner->IsShow());
  TapOn(*newLevel->_root);
  StepFrames(20);
  auto* levelUp = dynamic_cast<LevelUpProductsPopUp*>(windows.Get<LevelUpPopUp>());
  ASSERT_NE(levelUp, nullptr);
  std::vector<std::string> listed;
  for (const auto& cell : levelUp->Elements())
    if (cell->GetGameObject().ActiveSelf()) listed.push_back(cell->Product->Id);
  // From level 1: the open in-hand recipe of level 2 (the vest's of 3 needs its blueprint).
  ASSERT_EQ(seen, 1);
  EXPECT_EQ(listed, (std::vector<std::string>{"leather_cap"}));
  EXPECT_FALSE(MemberOf<LevelUpModuleCmd>(*game.cmd)->NeedSeeLvlUp());
  TapOn(*levelUp->_closeButton);
  StepFrames(20);
  EXPECT_FALSE(levelUp->GetGameObject().ActiveSelf());

  ASSERT_NE(PlayerSeams::Of(world).DeathPopUp, nullptr);
  PlayerSeams::Of(world).DeathPopUp->Show("");
  StepFrames(20);
  DeadPopUp* dead = windows.Get<DeadPopUp>();
  ASSERT_NE(dead, nullptr);
  ASSERT_TRUE(windows.IsActive<DeadPopUp>());
  EXPECT_EQ(dead->_killerText->GetText(), "");
  TapOn(*dead->_freeButton);
  bool loaderSeen = false;
  for (int i = 0; i < 600 && !(loaderSeen && Home()); ++i) {
    StepFrames(1);
    loaderSeen = loaderSeen || SceneNames::Of(world).CurrentSceneName() == SceneNames::LoadingScene;
  }
  EXPECT_TRUE(loaderSeen);
  EXPECT_TRUE(Home());

  YesNoDialogNotEnoughMoney::ShowForNotEnoughEnergy(world, 500, "");
  StepFrames(20);
  EXPECT_EQ(world.FindObjectsOfType<NotEnoughEnergyDialog>().size(), 1u);

  EXPECT_EQ(game.disagreements, 0);
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}), std::vector<std::string>{});
}

TEST_F(GamePopUpsBootTest, TheLoadingSceneRunsTheStartSequenceOnTheFirstLoadOfHomeWithoutTheCustomization) {
  ASSERT_TRUE(game.BootToHome());
  const SpecialViewsShower& flags = SpecialViewsShower::Of(world);
  // A new game's first load shows the customization instead; once it was seen, home again.
  EXPECT_FALSE(flags.AlreadyShown);
  MemberOf<CustomizationModuleCmd>(*game.cmd).SetAsSeenOnStart();
  SceneLoader::LoadSceneByLocationId(world, "home_location", false);
  bool loaderSeen = false;
  for (int i = 0; i < 600 && !(loaderSeen && Home()); ++i) {
    StepFrames(1);
    loaderSeen = loaderSeen || SceneNames::Of(world).CurrentSceneName() == SceneNames::LoadingScene;
  }
  ASSERT_TRUE(Home());
  StepFrames(2);
  EXPECT_TRUE(flags.AlreadyShown);
  EXPECT_FALSE(flags.IsShowProcess());
  EXPECT_TRUE(world.FindObjectsOfType<SessionStartWindowsShower>().empty());
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}), std::vector<std::string>{});
}

}  // namespace
}  // namespace cairn::ui
