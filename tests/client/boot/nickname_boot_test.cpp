// The player's nickname in the game as it ships: the settings window reads it, and its change
// button opens the nickname window, where a name typed and changed becomes the one the settings
// read and the device keeps; each is drawn on the screen's picture. Both cores agree throughout.
// After the app's in-process reload the nickname and the player's animations start again with
// the new core.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "client/character/animation/animation_switchers.h"
#include "client/resources/scene_names.h"
#include "client/ui/shell/profile_views.h"
#include "client/ui/shell/settings_ui.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/world/population/island_map_tool.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_picture.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/drawn_pixels.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

class NicknameBootTest : public engine::test::EngineTest {
 protected:
  static engine::Vector2 Centre(const engine::GameObject& object) {
    return object.GetComponent<engine::RectTransform>()->WorldRect().Center();
  }
  // The object of that name below the root, or null.
  static engine::GameObject* Named(engine::GameObject& root, const std::string& name) {
    for (engine::RectTransform* rect : root.GetComponentsInChildren<engine::RectTransform>()) {
      if (rect->GetGameObject().Name() == name) return &rect->GetGameObject();
    }
    return nullptr;
  }
  static std::string Reads(engine::GameObject& object) {
    const auto* text = object.GetComponentInChildren<engine::Text>();
    return text == nullptr ? std::string() : text->GetText();
  }
  // The nickname window opened by the settings' button, the name typed into it and changed: the
  // window goes (false, with the test failed, where a step did not come).
  bool ChangeNameTo(engine::GameObject& change, const std::string& name) {
    engine::test::Tap(world, engine.driver, Centre(change));
    StepFrames(30);
    ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world);
    EXPECT_TRUE(windows.IsActive<ui::ChangeNickNameView>()) << "the button opens the nickname window";
    if (!windows.IsActive<ui::ChangeNickNameView>()) return false;
    auto& window = *windows.Get<ui::ChangeNickNameView>();
    EXPECT_GT(engine::test::PixelsDrawnBy(world, window._inputText->GetGameObject()), 5000) << "its field is drawn";
    engine::InputField& field = *window._inputText.Get();
    engine::test::Tap(world, engine.driver, Centre(field.GetGameObject()));
    engine::Input::Of(world).Play(engine::InputScript().Type(1, name));
    StepFrames(3);
    EXPECT_EQ(field.GetText(), name);
    EXPECT_TRUE(window._changeButton->IsInteractable()) << "a valid new name may be changed to";
    engine::test::Tap(world, engine.driver, Centre(window._changeButton->GetGameObject()));
    StepFrames(10);
    EXPECT_FALSE(windows.IsActive<ui::ChangeNickNameView>()) << "taken: the window goes";
    return !windows.IsActive<ui::ChangeNickNameView>();
  }
  // The settings window shown, or null (with the test failed).
  engine::GameObject* OpenSettings() {
    EXPECT_NE(ui::ShowWindowByKey(world, ui::window_keys::kSettingsUI, "the test"), nullptr);
    StepFrames(30);
    auto* settings = ui::UiWindowsManager::Instance(world).Get<ui::SettingsUI>();
    EXPECT_NE(settings, nullptr);
    return settings == nullptr ? nullptr : &settings->GetGameObject();
  }
  testsupport::ShippedGame game{engine};
};

TEST_F(NicknameBootTest, TheSettingsReadTheNicknameTheirButtonOpensItsWindowAndANameChangedThereIsRead) {
  ASSERT_TRUE(game.BootToHome());
  engine::GameObject* settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  engine::GameObject* label = Named(*settings, "NickName");
  engine::GameObject* change = Named(*settings, "ChangeNickNameButton");
  ASSERT_TRUE(label != nullptr && label->ActiveInHierarchy()) << "the settings show the nickname";
  ASSERT_TRUE(change != nullptr && change->ActiveInHierarchy());
  EXPECT_EQ(Reads(*label), "") << "a new player has none yet";
  EXPECT_GT(engine::test::PixelsDrawnBy(world, *change), 2000) << "the settings draw the change button";

  ASSERT_TRUE(ChangeNameTo(*change, "Castaway.Fern"));
  EXPECT_EQ(Reads(*label), "Castaway.Fern") << "the settings read the new name";
  EXPECT_GT(engine::test::PixelsDrawnBy(world, *label), 200) << "and draw it";
  engine::ui::SaveUiPicture(world, testsupport::BuildDir() / "ui_pictures" / "shipped_settings_nickname.png");
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);
}

// Every start hook runs again after the in-process reload (a sign-out's, a reset's): the
// settings' nickname label, made in the new world, asks the new core for the name the device
// keeps, and the player's animation switcher builds the rig from the new core's logic.
TEST_F(NicknameBootTest, AfterAnInProcessReloadTheNicknameAndThePlayersAnimationsStartWithTheNewCore) {
  ASSERT_TRUE(game.BootToHome());
  const auto runClip = [&] {
    engine::GameObject* player = game.Player();
    auto* switcher = player == nullptr ? nullptr : player->GetComponentInChildren<MainGameAnimationSwitcher>();
    if (switcher == nullptr) return std::string("(no switcher)");
    const engine::ClipPtr clip = switcher->GetOverrider().Get("RunForward");
    return clip ? clip->Name : std::string("(none)");
  };
  const std::string ranBefore = runClip();
  ASSERT_EQ(ranBefore.rfind("Hands_Run_", 0), 0u) << ranBefore;
  engine::GameObject* settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  engine::GameObject* change = Named(*settings, "ChangeNickNameButton");
  ASSERT_NE(change, nullptr);
  ASSERT_TRUE(ChangeNameTo(*change, "Castaway.Fern"));

  world.App().Reload();
  // Each start that reaches the game says so once.
  const auto starts = [&] {
    const std::string said = game.out.str();
    const std::string line = "the game is yours to play";
    std::size_t n = 0;
    for (std::size_t at = said.find(line); at != std::string::npos; at = said.find(line, at + 1)) ++n;
    return n;
  };
  const bool home = engine.driver.RunUntilServed(
      [&] {
        IslandMapTool* tool = IslandMapTool::Get(world);
        return starts() == 2 && SceneNames::Of(world).CurrentSceneName() == SceneNames::HomeScene &&
               tool != nullptr && tool->IsLoaded() && game.Player() != nullptr;
      },
      std::chrono::seconds(60));
  ASSERT_TRUE(home) << game.out.str() << game.err.str();
  StepFrames(5);
  EXPECT_EQ(runClip(), ranBefore) << "the new player's rig is built from the new core's logic";

  settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  engine::GameObject* label = Named(*settings, "NickName");
  ASSERT_NE(label, nullptr);
  StepFrames(10);
  EXPECT_EQ(Reads(*label), "Castaway.Fern") << "the new label asked the new core for the name";
}

}  // namespace
}  // namespace cairn
