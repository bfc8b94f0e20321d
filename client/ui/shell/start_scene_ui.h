#pragma once
// The start scene ("StartScene"): the build version, one button per sign-in kind the platform
// offers, and the terms-of-service panel, which holds every sign-in until the terms are
// accepted (the preference "POLICY_ACCEPTED" exists). Once they are, the screen signs in by
// itself with the kind of the last sign-in, else with the only kind offered; otherwise it waits
// for a button. A sign-in that succeeds loads the loading scene; one that fails (also by
// throwing, which is logged) hides the wait view and offers playing offline
// (ContinueOfflineEvent, then the loading scene) while the buttons stay live as the retry.
// Fewer than 256 MiB free refuse the attempt with a notice.
//
//   RegisterStartScene(world);          // the scene, built in code
//   world.LoadScene("StartScene");
//
// Main thread only; the only wait is the social manager's sign-in.

#include <memory>
#include <optional>
#include <string_view>

#include "core/events/client_events.h"
#include "core/events/lifetime.h"
#include "engine/async/task.h"
#include "engine/scene/component.h"
#include "net/auth/social_client.h"

namespace cairn::engine {
class Button;
class GameObject;
class Text;
class World;
}  // namespace cairn::engine

namespace cairn::auth {
class ISocialManager;
}

namespace cairn::ui {

class TermsOfServiceAcceptWindow final : public engine::Behaviour {
 public:
  static constexpr std::string_view POLICY_PLAYER_PREFS_KEY = "POLICY_ACCEPTED";
  static constexpr std::string_view TITLE_KEY = "policy_title";
  static constexpr std::string_view CONTENT_TEXT_KEY = "policy_content";
  static constexpr std::string_view AGREEMENT_BUTTON_KEY = "policy_rules_button";
  static constexpr std::string_view ACCEPT_BUTTON_KEY = "policy_accept_button";
  static constexpr std::string_view AGREEMENT_PAGE_URL_KEY = "privacy_url";

  TermsOfServiceAcceptWindow() = default;
  TermsOfServiceAcceptWindow(const TermsOfServiceAcceptWindow& original);

  static bool IsAccepted(engine::World& world);
  // Stores or removes the acceptance at once and tells the event bridge.
  static void SetAccepted(engine::World& world, bool value);

  engine::Ref<engine::Text> _titleText;
  engine::Ref<engine::Text> _contentText;
  engine::Ref<engine::Text> _agreementButtonText;
  engine::Ref<engine::Text> _acceptButtonText;
  engine::Ref<engine::Button> _agreementButton;
  engine::Ref<engine::Button> _acceptButton;

 protected:
  void Awake() override;
  void OnEnable() override;
};

class StartSceneUI final : public engine::Behaviour {
 public:
  // Where the screen stands; the failed one keeps its buttons live.
  enum class Stage { Starting, TermsPending, Ready, Attempting, SignedIn, Failed, Offline };

  StartSceneUI() = default;
  StartSceneUI(const StartSceneUI& original);

  engine::Ref<engine::Text> _version;
  engine::Ref<engine::Button> _connectOverDevice;
  engine::Ref<engine::Button> _connectOverGp;
  engine::Ref<engine::Button> _connectOverFb;
  engine::Ref<engine::Button> _connectOverAppleButton;
  engine::Ref<engine::Button> _connectGameCenterAppleButton;
  engine::Ref<engine::GameObject> _modalBlocker;
  engine::Ref<TermsOfServiceAcceptWindow> termsOfServiceAcceptWindow;

  // One attempt, started now and left to run; isFirstTime: a button started it.
  void TryConnect(auth::SocialType typeOfSocial, bool isFirstTime);
  void LoginLocally();
  void AfterTermsOfServiceAccepted();
  void AfterTermsOfServiceAccepted(const TermsOfServiceAcceptedEvent& e);

  // The social manager to sign in with, instead of the game core's; before the screen starts.
  void UseSocialManager(std::shared_ptr<auth::ISocialManager> social) { _socialManager = std::move(social); }
  // Whether a failed sign-in may go on offline, instead of what the game core's load mode says
  // (the network mode's sign-in step ends on a sign-in alone); before a sign-in fails.
  void UseOfflineRoad(bool offline) { offlineRoad_ = offline; }
  Stage CurrentStage() const { return stage_; }
  // The button of a sign-in kind (the fixed mapping), or null.
  engine::Button* ButtonOf(auth::SocialType type) const;
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  async::Task<void> StartScreen();
  async::Task<void> Connect(auth::SocialType type, bool isFirstTime);
  // A failed sign-in's dialog: play offline where the game has an offline road, else try again
  // or back to the buttons.
  void ShowAuthFailure(auth::SocialType type);
  bool HasOfflineRoad() const;
  async::Task<void> TryAgainOnceTheDialogIsGone(auth::SocialType type);
  void SubscribeToAcceptance();
  void UnsubscribeFromAcceptance();

  std::shared_ptr<auth::ISocialManager> _socialManager;
  Stage stage_ = Stage::Starting;
  std::optional<bool> offlineRoad_;
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the handlers are forgotten before the rest goes
};

// "StartScene" built in code with the screen and its terms panel.
void RegisterStartScene(engine::World& world);

}  // namespace cairn::ui
