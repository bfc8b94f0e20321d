/*
 * Takes the player from the start screen through the terms and the sign-in to the next scene. The
 * start routine shows the buttons of the available networks, then goes on if the terms are
 * accepted, or opens the panel and subscribes to the acceptance event. The panel stores the
 * acceptance and pushes that event, which brings control back to the screen. A stored or sole
 * sign-in then starts by itself, otherwise a button does it. Attempts all run through Connect,
 * which ends in a scene load, a return to the terms, or a dialog; stage_ records how far it got.
 */
#include "client/ui/shell/start_scene_ui.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/boot/app_settings.h"
#include "client/boot/config.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/client_scenes.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/outside_links.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/ui/yes_no_dialog.h"
#include "client/util/device_utils.h"
#include "engine/app/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "net/auth/social_manager.h"
#include "platform/errors/error_text.h"

namespace cairn::ui {

namespace {

using start_scene_ui_events::AuthFailEvent;
using start_scene_ui_events::AuthSuccessEvent;
using start_scene_ui_events::ClickAuthEvent;
using start_scene_ui_events::FirstTimeAuth;

// Without a game core, or before it has its events, the event is dropped silently, so callers must
// not depend on its delivery.
template <class E>
void PushOnBridge(engine::World& world, const E& event) {
  GameCore* core = GameCore::Instance(world);
  if (core != nullptr && core->HasGameEvents()) core->GameEvents().PushEvent(event);
}

// A world in which no window type is registered under the key has nothing to hide.
void HideWaitView(engine::World& world) {
  const WindowType wait = WindowTypes::Of(world).Find(window_keys::kWaitView);
  if (wait.IsWindow()) UiWindowsManager::Instance(world).Hide(wait);
}

}  // namespace

// ---- the terms panel ----

TermsOfServiceAcceptWindow::TermsOfServiceAcceptWindow(const TermsOfServiceAcceptWindow& original) = default;

// The key's presence alone means acceptance; the stored value is not looked at.
bool TermsOfServiceAcceptWindow::IsAccepted(engine::World& world) {
  return world.App().Prefs().HasKey(POLICY_PLAYER_PREFS_KEY);
}

void TermsOfServiceAcceptWindow::SetAccepted(engine::World& world, bool value) {
  engine::PlayerPrefs& prefs = world.App().Prefs();
  if (value) {
    prefs.SetString(POLICY_PLAYER_PREFS_KEY, "");
    // Pushed after the key is written: the screen's handler can lead to Connect, which asks
    // IsAccepted again and would reopen the panel if the key were not there.
    PushOnBridge(world, TermsOfServiceAcceptedEvent{});
  } else {
    prefs.DeleteKey(POLICY_PLAYER_PREFS_KEY);
    PushOnBridge(world, TermsOfServiceDeclineEvent{});
  }
  prefs.Save();
}

void TermsOfServiceAcceptWindow::Awake() {
  if (engine::Button* agreement = _agreementButton.Get()) {
    agreement->OnClick().AddListener([this] {
      engine::World& world = GetWorld();
      // The address itself is a localized text, so each language can lead to its own page.
      OpenWebPage(world, GameLocalization::Of(world).Localize(AGREEMENT_PAGE_URL_KEY), "the terms' agreement button");
    });
  }
  if (engine::Button* accept = _acceptButton.Get()) {
    accept->OnClick().AddListener([this] {
      // Hidden before the acceptance is announced, so whatever the event sets going finds the
      // panel closed.
      GetGameObject().SetActive(false);
      SetAccepted(GetWorld(), true);
    });
  }
}

// The texts are looked up at each enabling, so a panel opened later shows the language of that
// moment.
void TermsOfServiceAcceptWindow::OnEnable() {
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  const auto label = [&texts](engine::Ref<engine::Text>& text, std::string_view key) {
    if (engine::Text* shown = text.Get()) shown->SetText(texts.TryLocalize(key));
  };
  label(_titleText, TITLE_KEY);
  label(_contentText, CONTENT_TEXT_KEY);
  label(_agreementButtonText, AGREEMENT_BUTTON_KEY);
  label(_acceptButtonText, ACCEPT_BUTTON_KEY);
  PushOnBridge(GetWorld(), terms_of_service_accept_window_events::TermsOfServiceAcceptWindowShowEvent{});
}

// ---- the screen ----

StartSceneUI::StartSceneUI(const StartSceneUI& original) = default;

// Null stands both for a button that is not set and for a value outside the list, so callers check
// the result. None is the device's own sign-in, not the lack of one.
engine::Button* StartSceneUI::ButtonOf(auth::SocialType type) const {
  switch (type) {
    case auth::SocialType::None: return _connectOverDevice.Get();
    case auth::SocialType::GoogleMobile: return _connectOverGp.Get();
    case auth::SocialType::FacebookMobile: return _connectOverFb.Get();
    case auth::SocialType::AppleMobile: return _connectOverAppleButton.Get();
    case auth::SocialType::AppleGameCenter: return _connectGameCenterAppleButton.Get();
  }
  return nullptr;
}

void StartSceneUI::Start() { StartRoutine(StartScreen()); }

// The subscription is bound to this object and must not outlive it.
void StartSceneUI::OnDestroy() { UnsubscribeFromAcceptance(); }

async::Task<void> StartSceneUI::StartScreen() {
  engine::World& world = GetWorld();
  if (engine::Text* version = _version.Get()) version->SetText("v." + world.App().Version());
  if (engine::GameObject* blocker = _modalBlocker.Get()) blocker->SetActive(false);
  // A manager given beforehand is kept, and the wait of one frame is skipped with it.
  if (!_socialManager) {
    if (GameCore* core = GameCore::Instance(world)) _socialManager = core->SocialsManager();
    co_await WaitNextFrame();
  }
  constexpr auth::SocialType kKinds[] = {auth::SocialType::None, auth::SocialType::GoogleMobile,
                                         auth::SocialType::FacebookMobile, auth::SocialType::AppleMobile,
                                         auth::SocialType::AppleGameCenter};
  // The template builds the buttons visible, so all are hidden first and only the available ones
  // come back. With None and GoogleMobile available, two are shown.
  for (const auth::SocialType kind : kKinds) {
    if (engine::Button* button = ButtonOf(kind)) button->GetGameObject().SetActive(false);
  }
  const std::vector<auth::SocialType> available =
      _socialManager ? _socialManager->GetAvailableSocialTypes() : std::vector<auth::SocialType>{};
  for (const auth::SocialType kind : kKinds) {
    engine::Button* button = ButtonOf(kind);
    if (button == nullptr || std::find(available.begin(), available.end(), kind) == available.end()) continue;
    button->GetGameObject().SetActive(true);
    // Earlier listeners go first, so that one press starts one attempt.
    button->OnClick().RemoveAllListeners();
    // The true marks a choice made by the player; attempts the screen starts by itself pass false.
    button->OnClick().AddListener([this, kind] { TryConnect(kind, true); });
  }
  if (TermsOfServiceAcceptWindow::IsAccepted(world)) {
    AfterTermsOfServiceAccepted();
  } else {
    stage_ = Stage::TermsPending;
    if (TermsOfServiceAcceptWindow* terms = termsOfServiceAcceptWindow.Get()) terms->GetGameObject().SetActive(true);
    SubscribeToAcceptance();
  }
}

void StartSceneUI::SubscribeToAcceptance() {
  // Both the start routine and Connect come here, and a second subscription would handle one
  // acceptance twice.
  if (subscribed_) return;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->HasGameEvents()) return;
  // The cast picks the overload that takes the event. Unsubscribing must bind the same overload
  // and object to name the same handler.
  core->GameEvents().SubscribeTo(BindEventHandler<static_cast<void (StartSceneUI::*)(const TermsOfServiceAcceptedEvent&)>(
      &StartSceneUI::AfterTermsOfServiceAccepted)>(this));
  // Set only after a real subscription, so a call made before the events exist can be repeated
  // later.
  subscribed_ = true;
}

void StartSceneUI::UnsubscribeFromAcceptance() {
  if (!subscribed_) return;
  // Cleared before the core is looked up, so the flag is right even when the core has already
  // gone.
  subscribed_ = false;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->HasGameEvents()) return;
  core->GameEvents().UnSubscribeTo(BindEventHandler<static_cast<void (StartSceneUI::*)(const TermsOfServiceAcceptedEvent&)>(
      &StartSceneUI::AfterTermsOfServiceAccepted)>(this));
}

void StartSceneUI::AfterTermsOfServiceAccepted(const TermsOfServiceAcceptedEvent&) {
  // Unsubscribing first makes this a one-time handler; a later acceptance would otherwise start
  // another sign-in.
  UnsubscribeFromAcceptance();
  AfterTermsOfServiceAccepted();
}

void StartSceneUI::AfterTermsOfServiceAccepted() {
  stage_ = Stage::Ready;
  // Without a manager there is nothing to sign in with, and the start routine has shown no buttons
  // either.
  if (!_socialManager) return;
  // A stored sign-in wins over the list of available ones and is tried without a press.
  if (const std::optional<auth::SocialType> stored = _socialManager->GetCurrentSocialType()) {
    TryConnect(*stored, false);
    return;
  }
  const std::vector<auth::SocialType> available = _socialManager->GetAvailableSocialTypes();
  // A single choice needs no press: if only None is available, the device sign-in starts at once.
  // With none or several, the screen stays as it is.
  if (available.size() == 1) TryConnect(available.front(), false);
}

void StartSceneUI::TryConnect(auth::SocialType typeOfSocial, bool isFirstTime) {
  StartRoutine(Connect(typeOfSocial, isFirstTime));
}

async::Task<void> StartSceneUI::Connect(auth::SocialType type, bool isFirstTime) {
  engine::World& world = GetWorld();
  GameLocalization& texts = GameLocalization::Of(world);
  // Pushed before the checks, so an attempt stopped by the terms or by lack of space is reported
  // too, followed by its failure.
  PushOnBridge(world, ClickAuthEvent{isFirstTime});
  // Asked anew for each attempt, because SetAccepted can also take the acceptance back.
  if (!TermsOfServiceAcceptWindow::IsAccepted(world)) {
    PushOnBridge(world, AuthFailEvent{AuthFailEvent::Reason::TermOfServiceNotAccepted});
    stage_ = Stage::TermsPending;
    if (TermsOfServiceAcceptWindow* terms = termsOfServiceAcceptWindow.Get()) terms->GetGameObject().SetActive(true);
    SubscribeToAcceptance();
    co_return;
  }
  // Checked before the wait view is shown, so this early return leaves nothing to hide.
  if (!AvailableSpaceUtil::Of(world).IsEnoughSpace()) {
    PushOnBridge(world, AuthFailEvent{AuthFailEvent::Reason::NotEnoughSpace});
    YesNoDialog::Show(world, texts.TryLocalize("error_title_key"), texts.TryLocalize("not_enough_free_space_description_key"),
                      texts.TryLocalize("ok_key"));
    co_return;
  }
  stage_ = Stage::Attempting;
  ShowWindowByKey(world, window_keys::kWaitView, "the start screen's sign-in");
  bool signedIn = false;
  try {
    // A missing manager counts as a refused sign-in and takes the same way out as a failed one.
    signedIn = _socialManager ? co_await _socialManager->Auth(type) : false;
  } catch (...) {
    // Ended as a refusal: the player keeps the buttons and the offline road.
    world.Log().LogError("[StartSceneUI] the sign-in with " + auth::SocialTypeName(type) +
                         " threw: " + ErrorText(std::current_exception()));
    signedIn = false;
  }
  if (signedIn) {
    stage_ = Stage::SignedIn;
    PushOnBridge(world, AuthSuccessEvent{});
    if (isFirstTime) PushOnBridge(world, FirstTimeAuth{type});
    // The wait view is left up on this path; here only a failed attempt hides it.
    SceneLoader::LoadSceneAsync(world, std::nullopt);
    co_return;
  }
  stage_ = Stage::Failed;
  PushOnBridge(world, AuthFailEvent{AuthFailEvent::Reason::AuthFail});
  // Taken down before the dialog comes up, so the player is not left waiting behind the question.
  HideWaitView(world);
  ShowAuthFailure(type);
}

bool StartSceneUI::HasOfflineRoad() const {
  // A value set here beforehand overrides the config. Otherwise only LoadModes::Network rules the
  // offline road out; a missing core or config allows it.
  if (offlineRoad_.has_value()) return *offlineRoad_;
  const GameCore* core = GameCore::Instance(GetWorld());
  return core == nullptr || core->GetConfig() == nullptr || core->GetConfig()->LoadMode() != LoadModes::Network;
}

void StartSceneUI::ShowAuthFailure(auth::SocialType type) {
  engine::World& world = GetWorld();
  GameLocalization& texts = GameLocalization::Of(world);
  if (HasOfflineRoad()) {
    // This dialog has a single answer, which goes on offline.
    YesNoDialog::Show(world, texts.TryLocalize("auth_fail_title_key"), texts.TryLocalize("auth_fail_desc_key"),
                      texts.TryLocalize("login_locally_btn_key"), [this] { LoginLocally(); });
    return;
  }
  // The game played on its server has no offline road: its sign-in step ends on a sign-in alone,
  // so playing offline would leave the player on a loading screen that never ends. The dialog
  // offers the attempt again, or the start screen's buttons back.
  YesNoDialog::Show(
      world, texts.TryLocalize("auth_fail_title_key"), texts.TryLocalize("auth_fail_retry_desc_key"),
      texts.TryLocalize("try_again_key"), [this, type] { StartRoutine(TryAgainOnceTheDialogIsGone(type)); },
      texts.TryLocalize("cancel_key"), [this] { stage_ = Stage::Ready; });
}

async::Task<void> StartSceneUI::TryAgainOnceTheDialogIsGone(auth::SocialType type) {
  // The dialog takes a moment to go, and drops any question asked meanwhile: an attempt that
  // failed at once would show nothing.
  while (YesNoDialog::IsActive(GetWorld())) co_await WaitNextFrame();
  // The retry passes through Connect from the top, so the terms and the free space are checked
  // again.
  TryConnect(type, false);
}

// Does not call the social manager: it announces the offline choice and loads the scene just as a
// successful sign-in does.
void StartSceneUI::LoginLocally() {
  stage_ = Stage::Offline;
  engine::World& world = GetWorld();
  PushOnBridge(world, auth::ContinueOfflineEvent{});
  SceneLoader::LoadSceneAsync(world, std::nullopt);
}

}  // namespace cairn::ui
