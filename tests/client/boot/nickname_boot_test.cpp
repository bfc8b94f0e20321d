// The player's nickname in the game as it ships: the settings window reads it, and its change
// button opens the nickname window, where a name typed and changed becomes the one the settings
// read and the device keeps; each is drawn on the screen's picture. Both cores agree throughout.

#include <gtest/gtest.h>

#include <string>

#include "client/ui/shell/profile_views.h"
#include "client/ui/shell/settings_ui.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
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
  testsupport::ShippedGame game{engine};
};

TEST_F(NicknameBootTest, TheSettingsReadTheNicknameTheirButtonOpensItsWindowAndANameChangedThereIsRead) {
  ASSERT_TRUE(game.BootToHome());
  ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world);
  ASSERT_NE(ui::ShowWindowByKey(world, ui::window_keys::kSettingsUI, "the test"), nullptr);
  StepFrames(30);
  engine::GameObject& settings = windows.Get<ui::SettingsUI>()->GetGameObject();
  engine::GameObject* label = Named(settings, "NickName");
  engine::GameObject* change = Named(settings, "ChangeNickNameButton");
  ASSERT_TRUE(label != nullptr && label->ActiveInHierarchy()) << "the settings show the nickname";
  ASSERT_TRUE(change != nullptr && change->ActiveInHierarchy());
  EXPECT_EQ(Reads(*label), "") << "a new player has none yet";
  EXPECT_GT(engine::test::PixelsDrawnBy(world, *change), 2000) << "the settings draw the change button";

  engine::test::Tap(world, engine.driver, Centre(*change));
  StepFrames(30);
  ASSERT_TRUE(windows.IsActive<ui::ChangeNickNameView>()) << "the button opens the nickname window";
  auto& window = *windows.Get<ui::ChangeNickNameView>();
  EXPECT_GT(engine::test::PixelsDrawnBy(world, window._inputText->GetGameObject()), 5000) << "its field is drawn";
  engine::InputField& field = *window._inputText.Get();
  engine::test::Tap(world, engine.driver, Centre(field.GetGameObject()));
  engine::Input::Of(world).Play(engine::InputScript().Type(1, "Castaway.Fern"));
  StepFrames(3);
  ASSERT_EQ(field.GetText(), "Castaway.Fern");
  ASSERT_TRUE(window._changeButton->IsInteractable()) << "a valid new name may be changed to";
  engine::test::Tap(world, engine.driver, Centre(window._changeButton->GetGameObject()));
  StepFrames(10);
  EXPECT_FALSE(windows.IsActive<ui::ChangeNickNameView>()) << "taken: the window goes";
  EXPECT_EQ(Reads(*label), "Castaway.Fern") << "the settings read the new name";
  EXPECT_GT(engine::test::PixelsDrawnBy(world, *label), 200) << "and draw it";
  engine::ui::SaveUiPicture(world, testsupport::BuildDir() / "ui_pictures" / "shipped_settings_nickname.png");
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);
}

}  // namespace
}  // namespace cairn
