/*
 * Draws the account button's label and icon and handles its sign-out question. The label is the
 * localized prefix followed by the bracketed user name, which gets the units the prefix leaves of
 * the budget. Name and icon are asked of the social manager at each drawing, so nothing drawn is
 * cached here. Enabling draws everything and listens for language changes, which redraw the label
 * alone; disabling ends the listening.
 */
#include "client/ui/shell/social_button.h"

#include <algorithm>

#include "client/core/game_core.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/yes_no_dialog.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "net/auth/social_manager.h"

namespace cairn::ui {

namespace {

// The byte length of the UTF-8 character that starts with lead (1 for a stray byte).
std::size_t CharacterBytes(unsigned char lead) {
  // The tests must run from the highest bound down, as a lead of 0xF0 would pass the lower ones
  // too.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

int Utf16Length(std::string_view text) {
  int units = 0;
  for (std::size_t i = 0; i < text.size();) {
    // A character cut off at the end of the text counts only the bytes that are left, so the index
    // never passes the end.
    const std::size_t bytes = std::min(CharacterBytes(static_cast<unsigned char>(text[i])), text.size() - i);
    // A four-byte character lies outside the 16-bit range and takes a surrogate pair, hence two
    // units.
    units += bytes == 4 ? 2 : 1;
    i += bytes;
  }
  return units;
}

std::string Utf16Prefix(std::string_view text, int units) {
  int taken = 0;
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t bytes = std::min(CharacterBytes(static_cast<unsigned char>(text[end])), text.size() - end);
    const int width = bytes == 4 ? 2 : 1;
    // With 3 units, two ASCII letters and a four-byte character give 2 + 2 > 3, so only the
    // letters are returned.
    if (taken + width > units) break;
    taken += width;
    end += bytes;
  }
  return std::string(text.substr(0, end));
}

SocialButton::SocialButton(const SocialButton& original) = default;

std::shared_ptr<auth::ISocialManager> SocialButton::Manager() {
  // The fallback is not stored, so a drawing done before Start can still find the core's manager.
  if (_socialsManager) return _socialsManager;
  GameCore* core = GameCore::Instance(GetWorld());
  return core ? core->SocialsManager() : nullptr;
}

void SocialButton::Start() {
  if (!_socialsManager) {
    if (GameCore* core = GameCore::Instance(GetWorld())) _socialsManager = core->SocialsManager();
  }
  if (engine::Button* button = _disconnectButton.Get()) {
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] { OnClickDisconnect(); });
  }
}

void SocialButton::OnEnable() {
  Draw();
  // A connection of 0 means not listening, which keeps a repeated enabling from adding a second
  // listener.
  if (languageListener_ == 0) {
    languageListener_ = GameLocalization::Of(GetWorld()).OnLocalizationChanged().Add([this] { DrawName(); });
  }
}

void SocialButton::OnDisable() {
  if (languageListener_ != 0) GameLocalization::Of(GetWorld()).OnLocalizationChanged().Remove(languageListener_);
  languageListener_ = 0;
}

void SocialButton::Draw() {
  DrawName();
  DrawSocialImage();
}

void SocialButton::DrawName() {
  if (engine::Text* text = _nameText.Get()) text->SetText(GetDisconnectBtnText());
}

void SocialButton::DrawSocialImage() {
  if (engine::Image* image = _socialImage.Get()) image->SetSprite(GetSocialSprite());
}

std::string SocialButton::GetDisconnectBtnText() {
  const std::string prefix = GameLocalization::Of(GetWorld()).Localize("disconnect_social_btn_key");
  // A prefix of 11 units leaves 25 - 11 = 14 for the name. The brackets and dots are not counted,
  // and a prefix over the budget passes a negative number.
  return prefix + GetShortUserName(_maxDisconnectBtnCharacterCount - Utf16Length(prefix));
}

std::string SocialButton::GetShortUserName(int charactersCount) {
  const std::string name = GetUserName();
  if (name.empty()) return name;
  const int length = Utf16Length(name);
  // The clamp turns a negative count into 0, which shows a name as "(...)"; an empty name has
  // already returned without brackets.
  const int count = std::clamp(charactersCount, 0, length);
  if (count == length) return "(" + name + ")";
  return "(" + Utf16Prefix(name, count) + "...)";
}

std::string SocialButton::GetUserName() {
  const std::shared_ptr<auth::ISocialManager> social = Manager();
  const std::shared_ptr<auth::ISocialClient> client = social ? social->GetCurrentClient() : nullptr;
  return client ? client->GetUserName() : std::string("NA");
}

std::shared_ptr<const engine::Sprite> SocialButton::GetSocialSprite() {
  const std::shared_ptr<auth::ISocialManager> social = Manager();
  const std::optional<auth::SocialType> saved = social ? social->GetCurrentSocialType() : std::nullopt;
  // No saved sign-in equals neither value, so it ends without a sprite, as does any other network.
  if (saved == auth::SocialType::GoogleMobile) return _gpSprite;
  if (saved == auth::SocialType::FacebookMobile) return _fbSprite;
  return nullptr;
}

void SocialButton::OnClickDisconnect() {
  engine::World& world = GetWorld();
  GameLocalization& texts = GameLocalization::Of(world);
  YesNoDialog::Show(
      world, texts.Localize("disconnect_social_title_key"),
      texts.Localize("you_connected_with_name_key") + " " + GetUserName() + ". " + texts.Localize("disconnect_social_descr_key"),
      texts.Localize("yes_button_key"),
      [&world] {
        // The callback holds the world and not this button, and looks the core up only when the
        // player agrees.
        if (GameCore* core = GameCore::Instance(world)) core->ExitSocialAndReload();
      },
      texts.Localize("no_button_key"));
}

}  // namespace cairn::ui
