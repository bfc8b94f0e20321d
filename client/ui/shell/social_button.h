#pragma once
// The signed-in account's button: "<sign-out prefix>(<user name>)", the name shortened to the
// label's budget of 25 characters with "...)", and the icon of the saved sign-in's network.
// Pressing it asks, then signs out of every social account and reloads the app. The label
// follows the language while the button is enabled.
//
// Lengths count 16-bit units, as the label's budget is set in them; a name is cut only between
// whole characters, never inside one that takes two units.

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace cairn::engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace cairn::engine

namespace cairn::auth {
class ISocialManager;
}

namespace cairn::ui {

// The 16-bit units of UTF-8 text.
int Utf16Length(std::string_view text);
// The longest start of the text of at most units 16-bit units that ends between characters.
std::string Utf16Prefix(std::string_view text, int units);

class SocialButton final : public engine::Behaviour {
 public:
  SocialButton() = default;
  SocialButton(const SocialButton& original);

  engine::Ref<engine::Image> _socialImage;
  std::shared_ptr<const engine::Sprite> _fbSprite;
  std::shared_ptr<const engine::Sprite> _gpSprite;
  engine::Ref<engine::Button> _disconnectButton;
  engine::Ref<engine::Text> _nameText;
  int _maxDisconnectBtnCharacterCount = 25;
  // The game core's when the button starts, unless one is given before.
  std::shared_ptr<auth::ISocialManager> _socialsManager;

  void Draw();
  void DrawName();
  void DrawSocialImage();
  void OnClickDisconnect();
  std::string GetDisconnectBtnText();
  std::string GetShortUserName(int charactersCount);
  std::string GetUserName();
  std::shared_ptr<const engine::Sprite> GetSocialSprite();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<auth::ISocialManager> Manager();
  engine::Signal<>::Connection languageListener_ = 0;
};

}  // namespace cairn::ui
