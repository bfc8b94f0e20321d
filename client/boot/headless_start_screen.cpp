/*
 * Signs a headless run in through the start screen's own buttons and records the outcome in the
 * world's HeadlessSignIn. Update does the pressing: frame by frame it subscribes to the sign-in
 * events when it can, accepts the terms, then presses the device's button once. The handlers take
 * over from there, OnAuthFail writing Failure and OnAuthSuccess starting AskForToken when an
 * account service is named. That routine ends by writing either Told or Failure.
 */
#include "client/boot/headless_start_screen.h"

#include "client/character/player_template.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/client_scenes.h"
#include "client/resources/scene_names.h"
#include "client/ui/shell/start_scene_ui.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/ui/button.h"
#include "net/auth/identity_provider.h"
#include "net/auth/social_manager.h"

namespace cairn {

namespace {

constexpr const char* kPlayerObject = "HeadlessStartScreenPlayer";

std::string Where(const HeadlessSignIn& state) {
  return state.AccountService.empty() ? std::string("the game server") : "the account service " + state.AccountService;
}

}  // namespace

HeadlessSignIn& HeadlessSignIn::Of(engine::World& world) { return world.Statics().Get<HeadlessSignIn>(); }

// The object is looked up by name and must also carry the component, so a second call hands back
// the same player, with its subscription and its press remembered.
HeadlessStartScreen& HeadlessStartScreen::Ensure(engine::World& world) {
  if (engine::GameObject* there = world.Find(kPlayerObject)) {
    if (auto* player = there->GetComponent<HeadlessStartScreen>()) return *player;
  }
  engine::GameObject& object = world.CreateObject(kPlayerObject);
  world.KeepAcrossSceneLoads(object);
  return object.AddComponent<HeadlessStartScreen>();
}

void HeadlessStartScreen::Update() {
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  // The core or its event manager may not be there in the first frames, so this is tried until it
  // succeeds; the flag then keeps the handlers from being registered twice.
  if (!subscribed_ && core != nullptr && core->HasGameEvents()) {
    subscribed_ = true;
    core->GameEvents().SubscribeTo(BindEventHandler<&HeadlessStartScreen::OnAuthSuccess>(this));
    core->GameEvents().SubscribeTo(BindEventHandler<&HeadlessStartScreen::OnAuthFail>(this));
  }
  // Comes after the subscribing, so the outcome is still heard when the bot does the tapping.
  if (HeadlessSignIn::Of(world).PlayedByTheBot) return;
  auto* screen = world.FindObjectOfType<ui::StartSceneUI>();
  if (screen == nullptr) return;
  // Returning here leaves the sign-in button for a later frame, when the stage has moved on from
  // the terms.
  if (screen->CurrentStage() == ui::StartSceneUI::Stage::TermsPending) {
    ui::TermsOfServiceAcceptWindow* terms = screen->termsOfServiceAcceptWindow.Get();
    if (terms != nullptr && terms->GetGameObject().ActiveInHierarchy() && terms->_acceptButton) terms->_acceptButton->Press();
    return;
  }
  if (screen->CurrentStage() != ui::StartSceneUI::Stage::Ready || pressed_) return;
  // The screen waits for a button: the device's, once.
  engine::Button* device = screen->ButtonOf(auth::SocialType::None);
  // pressed_ stays false on this path, so the button is looked for again on the next frame.
  if (device == nullptr || !device->GetGameObject().ActiveInHierarchy()) {
    HeadlessSignIn::Of(world).Failure = "the start screen offers no sign-in with this device";
    return;
  }
  pressed_ = true;
  device->Press();
}

void HeadlessStartScreen::OnAuthFail(const start_scene_ui_events::AuthFailEvent& e) {
  // Not a final refusal: Update accepts the terms when the screen asks for them, so no Failure is
  // recorded that would end the run.
  if (e.ReasonOfFail == start_scene_ui_events::AuthFailReason::TermOfServiceNotAccepted) return;
  HeadlessSignIn& state = HeadlessSignIn::Of(GetWorld());
  state.Failure = e.ReasonOfFail == start_scene_ui_events::AuthFailReason::NotEnoughSpace
                      ? "this device has too little free storage to sign in"
                      : "this device cannot sign in at " + Where(state);
}

void HeadlessStartScreen::OnAuthSuccess(const start_scene_ui_events::AuthSuccessEvent&) {
  if (!HeadlessSignIn::Of(GetWorld()).AccountService.empty()) StartRoutine(AskForToken());
}

async::Task<void> HeadlessStartScreen::AskForToken() {
  engine::World& world = GetWorld();
  HeadlessSignIn& state = HeadlessSignIn::Of(world);
  GameCore* core = GameCore::Instance(world);
  const std::shared_ptr<auth::ISocialManager> social = core ? core->SocialsManager() : nullptr;
  const std::shared_ptr<auth::IdentityProviderBase> identity = social ? social->Identity() : nullptr;
  if (!identity) {
    state.Failure = "this device cannot sign in at " + Where(state);
    co_return;
  }
  // One attempt for the server token: the run ends with the reason rather than retrying.
  Nullable<std::string> token;
  try {
    token = co_await identity->GetServerToken();
  } catch (...) {
  }
  // A thrown error leaves token null, so it ends here with the same Failure as a missing or empty
  // token.
  if (!token || token->empty()) {
    state.Failure = "the account service " + state.AccountService + " gave this device no server token";
    co_return;
  }
  state.Told = "signed in at the account service " + state.AccountService;
}

void RegisterHeadlessStartScene(engine::World& world) {
  ui::RegisterStartScene(world);
  HeadlessStartScreen::Ensure(world);
}

void RegisterHeadlessPlayerBody(engine::World& world) {
  world.App().Resources().AddTemplate(kPlayerTemplatePath, [](engine::GameObject& root) { root.SetTag("Player"); });
}

}  // namespace cairn
