// The player's effects on the HUD over the bundled player on the character test island: a buff
// command puts a draining icon in the HUD's effect row, a tap on it through the event system
// opens the buff pop-up, and starving adds the hunger icon. Both cores agree after every command;
// a picture of the HUD with the row and the pop-up is saved for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "client/resources/scene_loader.h"
#include "client/ui/hud/buff_pop_up.h"
#include "client/ui/hud/game_hud.h"
#include "client/ui/hud/hud_scene_windows.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/hud/temporary_effects_ui.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_keys.h"
#include "client/ui/window_system.h"
#include "client/core/game_core.h"
#include "core/executors/action.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/buffs_module_cmd.h"
#include "logic/commands/members/temporary_stats_resolver_cmd.h"
#include "logic/survival/stats.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/source_paths.h"

namespace cairn::ui {
namespace {

using testsupport::CharacterIsland;

class HudEffectsOnIslandTest : public engine::test::EngineTest {
 protected:
  HudEffectsOnIslandTest() : isle(world) {
    FacadeBase(Cmd()).OnCommandEnd() += Action<>([this] {
      if (!isle.Game.CoresAgree()) ++disagreements;
    });
    testsupport::AddItemIcons(world, *isle.Game.Root().GetDefinitions());
    hud::AddPlaceholderEffectIcons(world, *isle.Game.Root().GetDefinitions());
    GameLocalization::Of(world).SetTexts(GameLocalization::LanguageType::en,
                                         {{"poison_description", "Poison: loses health every few seconds"},
                                          {"Hunger_buff_description", "Starving: you lose health until you eat"},
                                          {"sec_timer_key", "{0}s"}});
    InstallWindowSystem(world);
    InstallHud(world, &AddHudWidgets);
    isle.MakeControlledPlayer(CharacterIsland::kStart);
    // As the scene loader does on a location scene.
    UseWindowsForSceneLoader(world);
    SceneLoaderServices::Of(world).ShowWindow(window_keys::kPlayerDamageLight);
    SceneLoaderServices::Of(world).ShowWindow(window_keys::kHUDView);
    view = UiWindowsManager::Instance(world).Get<HUDView>();
    StepFrames(2);
    row = view->GetGameObject().GetComponentInChildren<hud::PlayerTemporaryEffectsUIContainer>();
    // The row's own pop-up (the target panels' rows have theirs).
    popUp = row != nullptr ? row->_popUp.Get() : nullptr;
  }

  Commands& Cmd() { return isle.Game.Facade(); }

  CharacterIsland isle;
  HUDView* view = nullptr;
  hud::PlayerTemporaryEffectsUIContainer* row = nullptr;
  hud::BuffPopUp* popUp = nullptr;
  int disagreements = 0;
};

TEST_F(HudEffectsOnIslandTest, ABuffDrainsOnTheHudItsTapOpensThePopUpAndStarvingAddsTheHungerIcon) {
  ASSERT_NE(row, nullptr);
  ASSERT_NE(popUp, nullptr);
  EXPECT_TRUE(row->ShownIds().empty());

  ASSERT_TRUE(MemberOf<BuffsModuleCmd>(Cmd()).AddBuffForPlayer(WithIdItemHashName("poison")));
  Step();
  ASSERT_EQ(row->ShownIds(), std::vector<std::string>{"poison"});
  hud::EffectView& poison = *row->View("poison");
  RunFor(3.0f);
  EXPECT_LT(poison._backgroundView->GetFillAmount(), 0.75f) << "the ring drains";
  EXPECT_GT(poison._backgroundView->GetFillAmount(), 0.6f);

  engine::test::Tap(world, engine.driver, poison.GetComponent<engine::RectTransform>()->WorldRect().Center());
  Step();
  ASSERT_TRUE(popUp->IsShown()) << "the tap opens the pop-up";
  ASSERT_EQ(popUp->Rows().size(), 1u);
  EXPECT_EQ(popUp->Rows()[0]->_descriptionText->GetText(), "Poison: loses health every few seconds");

  MemberOf<TemporaryStatsResolverCmd>(Cmd()).ChangeTemporaryStat(Stats::Hunger, -97.0f);
  Step();
  EXPECT_EQ(row->ShownIds(), (std::vector<std::string>{"poison", "Hunger_buff"}));
  EXPECT_TRUE(popUp->IsShown()) << "another effect leaves the open description alone";

  const std::filesystem::path path = std::filesystem::path(testsupport::BuildDir()) / "ui_pictures" / "hud_effects_on_island.png";
  engine::ui::SaveUiPicture(world, path);
  std::cout << "the HUD with the effect row and the buff pop-up: " << path << "\n";
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  EXPECT_EQ(disagreements, 0);
  EXPECT_TRUE(isle.Game.CoresAgree());
  EXPECT_TRUE(isle.Game.Failures().empty());
}

}  // namespace
}  // namespace cairn::ui
