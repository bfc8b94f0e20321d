/*
 * Runs the two name-entry windows, the button that opens the nickname window and the label that
 * shows the nickname. In both windows, typing leads to CheckText, which enables the change button
 * only for an accepted text that differs from _currentName. ChangeNameView passes the confirmed
 * name to its callback, while ChangeNickNameView asks the identity provider in a coroutine and
 * handles a refusal. The label loads the name once the core is ready and then follows the
 * cached-nickname event.
 */
#include "client/ui/shell/profile_views.h"

#include <exception>
#include <vector>

#include "client/core/core_start.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/ui/yes_no_dialog.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "platform/errors/error_text.h"

namespace cairn::ui {

namespace {

// Shows the change button, enabled with its active look exactly when enabled.
void ShowChangeButton(NameEntryParts& parts, bool enabled) {
  engine::Button* button = parts._changeButton.Get();
  if (button == nullptr) return;
  // Switched on even when disabled, which brings the button back after a refused nickname without
  // alternatives has hidden it.
  button->GetGameObject().SetActive(true);
  button->SetInteractable(enabled);
  if (auto* image = button->GetComponent<engine::Image>()) {
    image->SetSprite(enabled ? parts._buttonActiveSprite : parts._buttonInActiveSprite);
  }
}

std::string InputOf(const NameEntryParts& parts) {
  const engine::InputField* input = parts._inputText.Get();
  return input == nullptr ? std::string() : input->GetText();
}

}  // namespace

const std::regex& NameValidator() {
  // Compiled once, on the first call. The lookaheads refuse two dots in a row, a leading dot, a
  // trailing dot and digits alone, in that order; the last part sets characters and length. So
  // "ann.b" and "1234_" pass, while "12345", ".anna" and "ann" do not.
  static const std::regex validator(R"(^(?!.*\.\.)(?!\.)(?!.*\.$)(?!\d+$)[a-zA-Z0-9._]{5,19}$)");
  return validator;
}

bool IsValidName(std::string_view name) { return std::regex_match(name.begin(), name.end(), NameValidator()); }

std::string WithoutQuotes(std::string_view text) {
  std::string clean;
  for (const char c : text) {
    if (c != '"') clean.push_back(c);
  }
  return clean;
}

// ---- the name entry ----

ChangeNameView::ChangeNameView(const ChangeNameView& original) = default;

void ChangeNameView::Wire() {
  // Both Start and SetName come here, in either order; the flag keeps the listeners from being
  // added twice, which would call NameChanged twice for one press.
  if (_initialized) return;
  _initialized = true;
  if (engine::Button* close = _closeButton.Get()) {
    close->OnClick().AddListener([this] { UiWindowsManager::Instance(GetWorld()).Hide<ChangeNameView>(); });
  }
  if (engine::InputField* input = _inputText.Get()) {
    input->OnValueChanged().AddListener([this](const std::string& text) { CheckText(text); });
  }
  if (engine::Button* change = _changeButton.Get()) change->OnClick().AddListener([this] { TryChangeName(); });
  ShowChangeButton(*this, false);
}

void ChangeNameView::SetName(const std::string& newName) {
  // Lets a caller set the name before Start has run, with the listeners already in place.
  Wire();
  // Stored before the input is filled, so a change reported by SetText finds the text equal to the
  // current name and leaves the change button disabled.
  _currentName = WithoutQuotes(newName);
  if (engine::InputField* input = _inputText.Get()) input->SetText(_currentName);
}

void ChangeNameView::CheckText(const std::string& text) {
  // OverrideValidator replaces the common rule entirely; its pattern must match the whole text,
  // not a part of it.
  const std::regex& rule = OverrideValidator ? *OverrideValidator : NameValidator();
  ShowChangeButton(*this, std::regex_match(text, rule) && text != _currentName);
}

void ChangeNameView::TryChangeName() {
  _currentName = InputOf(*this);
  if (NameChanged) NameChanged(_currentName);
  // The confirmed name is now the current one, so this disables the change button until the input
  // differs again.
  CheckText(_currentName);
}

// ---- the nickname ----

ChangeNickNameView::ChangeNickNameView(const ChangeNickNameView& original) = default;

void ChangeNickNameView::Start() {
  if (engine::Button* close = _closeButton.Get()) {
    close->OnClick().AddListener([this] { UiWindowsManager::Instance(GetWorld()).Hide<ChangeNickNameView>(); });
  }
  if (engine::InputField* input = _inputText.Get()) {
    input->OnValueChanged().AddListener([this](const std::string& text) { CheckText(text); });
  }
  if (engine::Button* change = _changeButton.Get()) {
    // The input's text is copied into the coroutine's parameter, so typing during the request does
    // not alter the name being sent.
    change->OnClick().AddListener([this] { StartRoutine(TryChangeNickName(InputOf(*this))); });
  }
  ShowChangeButton(*this, false);
  if (engine::GameObject* notice = _canNotUseThisNickNameObject.Get()) notice->SetActive(false);
  StartRoutine(LoadName());
}

std::shared_ptr<auth::IdentityProviderBase> ChangeNickNameView::Identity() {
  // A provider given through UseIdentity takes precedence over the core's; the result is null when
  // there is neither, and both callers then stop.
  if (identity_) return identity_;
  GameCore* core = GameCore::Instance(GetWorld());
  return core ? core->Identity() : nullptr;
}

async::Task<void> ChangeNickNameView::LoadName() {
  const std::shared_ptr<auth::IdentityProviderBase> identity = Identity();
  if (!identity) co_return;
  const std::string name = co_await identity->GetNickName();
  _currentName = WithoutQuotes(name);
  if (engine::InputField* input = _inputText.Get()) input->SetText(_currentName);
}

void ChangeNickNameView::CheckText(const std::string& text) {
  // The notice belongs to the refused text, so an edit takes it away.
  if (engine::GameObject* notice = _canNotUseThisNickNameObject.Get()) notice->SetActive(false);
  ShowChangeButton(*this, IsValidName(text) && text != _currentName);
}

async::Task<void> ChangeNickNameView::TryChangeNickName(std::string text) {
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  const std::shared_ptr<auth::IdentityProviderBase> identity = Identity();
  // These exits come before the wait window is shown, so they have nothing to hide.
  if (core == nullptr || !identity || !core->CheckNetworkConnection(true)) co_return;
  ShowWindowByKey(world, window_keys::kWaitView, "the nickname's change");
  try {
    if (co_await identity->SetNickName(text)) {
      _currentName = text;
      ShowChangeButton(*this, false);
      auth::ChangeNickNameEvent changed;
      changed.NewNickName = text;
      // The NickName label in this code listens for UpdateCachedNicknameEvent, not for this event.
      if (core->HasGameEvents()) core->GameEvents().PushEvent(changed);
      UiWindowsManager::Instance(world).Hide<ChangeNickNameView>();
    } else {
      const std::vector<std::string> free = co_await identity->GetUniqueNickNames(text);
      if (!free.empty()) {
        GameLocalization& texts = GameLocalization::Of(world);
        // Copied because the dialog's callback can run after the list of alternatives is gone.
        const std::string first = free.front();
        YesNoDialog::Show(
            world, texts.Localize("nickname_is_busy"), texts.Localize("nickname_can_use_variant") + "\n" + first,
            texts.Localize("Use"),
            [this, first] {
              // Accepting only fills the input; the player still confirms the alternative with the
              // change button, which sends a new request.
              if (engine::InputField* input = _inputText.Get()) input->SetText(first);
            },
            texts.Localize("Cancel"));
      } else {
        // With no alternative to offer, the notice takes the button's place until the next edit,
        // when CheckText reverses both.
        if (engine::Button* change = _changeButton.Get()) change->GetGameObject().SetActive(false);
        if (engine::GameObject* notice = _canNotUseThisNickNameObject.Get()) notice->SetActive(true);
      }
    }
  } catch (...) {
    world.Log().LogError("[ChangeNickNameView] the nickname could not be changed: " + ErrorText(std::current_exception()));
  }
  // Success, refusal and a caught exception all arrive here, so the wait window does not outlast
  // the request. The key is looked up again because it may have no window behind it.
  const WindowType wait = WindowTypes::Of(world).Find(window_keys::kWaitView);
  if (wait.IsWindow()) UiWindowsManager::Instance(world).Hide(wait);
}

void ChangeNameBtn::Awake() {
  if (!_changeNameButton) _changeNameButton = GetComponent<engine::Button>();
  engine::Button* button = _changeNameButton.Get();
  if (button == nullptr) return;
  // Clears listeners added to the button earlier, so one press opens the window once.
  button->OnClick().RemoveAllListeners();
  button->OnClick().AddListener([this] { ShowWindowByKey(GetWorld(), window_keys::kChangeNickNameView, "the change-name button"); });
}

// ---- the nickname label ----

void NickName::Start() {
  // The name is asked for once the core can answer; a rename later arrives as its event.
  if (SetUpNowOrOnCoreInitialize<&NickName::OnGameCoreInitialize>(*this, [this] { StartRoutine(SetUp()); }) ==
      CoreStart::NoCore) {
    return;
  }
  // The NoCore case has returned above, so the core is used here without a null test.
  GameCore::Instance(GetWorld())->GameEvents().SubscribeTo(BindEventHandler<&NickName::OnNicknameUpdated>(this));
}

void NickName::OnDestroy() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->HasGameEvents()) return;
  // Harmless to ask for in both start cases: this handler may already have been removed by
  // OnGameCoreInitialize.
  core->GameEvents().UnSubscribeTo(BindEventHandler<&NickName::OnGameCoreInitialize>(this));
  core->GameEvents().UnSubscribeTo(BindEventHandler<&NickName::OnNicknameUpdated>(this));
}

void NickName::OnGameCoreInitialize(const GameCoreInitializeEvent&) {
  if (GameCore* core = GameCore::Instance(GetWorld())) {
    // Needed once only; left subscribed, a repeated event would load the name again.
    core->GameEvents().UnSubscribeTo(BindEventHandler<&NickName::OnGameCoreInitialize>(this));
  }
  StartRoutine(SetUp());
}

void NickName::OnNicknameUpdated(const auth::UpdateCachedNicknameEvent& e) { Show(e.NewNickName); }

async::Task<void> NickName::SetUp() {
  GameCore* core = GameCore::Instance(GetWorld());
  const std::shared_ptr<auth::IdentityProviderBase> identity = core ? core->Identity() : nullptr;
  // Without a provider the label keeps the text it had.
  if (!identity) co_return;
  const std::string name = co_await identity->GetNickName();
  Show(name);
}

void NickName::Show(std::string_view text) {
  // Both the loaded name and the event's name pass through here, so quotes are removed in one
  // place.
  if (auto* label = GetComponent<engine::Text>()) label->SetText(WithoutQuotes(text));
}

}  // namespace cairn::ui
