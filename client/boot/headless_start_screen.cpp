#include "client/boot/headless_start_screen.h"

#include "client/character/player_template.h"
#include "client/core/game_core.h"
#include "client/resources/client_scenes.h"
#include "client/resources/scene_names.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "net/auth/identity_provider.h"
#include "net/auth/social_manager.h"
#include "platform/errors/error_text.h"

namespace cairn {

HeadlessSignIn& HeadlessSignIn::Of(engine::World& world) { return world.Statics().Get<HeadlessSignIn>(); }

void HeadlessStartScreen::Start() { StartRoutine(SignIn()); }

async::Task<void> HeadlessStartScreen::SignIn() {
  engine::World& world = GetWorld();
  HeadlessSignIn& state = HeadlessSignIn::Of(world);
  GameCore* core = GameCore::Instance(world);
  const std::shared_ptr<auth::ISocialManager> social = core ? core->SocialsManager() : nullptr;
  const std::string where = state.AccountService.empty() ? std::string("the game server")
                                                         : "the account service " + state.AccountService;
  if (!social) {
    state.Failure = "the start screen has no sign-in to use";
    co_return;
  }
  bool signedIn = false;
  try {
    signedIn = co_await social->Auth(auth::SocialType::None);
  } catch (...) {
    state.Failure = "this device cannot sign in at " + where + ": " + ErrorText(std::current_exception());
    co_return;
  }
  const std::shared_ptr<auth::IdentityProviderBase> identity = social->Identity();
  if (!signedIn || !identity) {
    state.Failure = "this device cannot sign in at " + where;
    co_return;
  }
  if (state.AccountService.empty()) co_return;
  // One attempt for the server token: the run ends with the reason rather than retrying.
  Nullable<std::string> token;
  try {
    token = co_await identity->GetServerToken();
  } catch (...) {
  }
  if (!token || token->empty()) {
    state.Failure = "the account service " + state.AccountService + " gave this device no server token";
    co_return;
  }
  state.Told = "signed in at the account service " + state.AccountService;
}

void RegisterHeadlessStartScene(engine::World& world) {
  world.RegisterScene(std::string(SceneNames::StartScene), [](engine::World& w) {
    w.CreateObject(kStartScreenObject).AddComponent<HeadlessStartScreen>();
  });
}

void RegisterHeadlessPlayerBody(engine::World& world) {
  world.App().Resources().AddTemplate(kPlayerTemplatePath, [](engine::GameObject& root) { root.SetTag("Player"); });
}

}  // namespace cairn
