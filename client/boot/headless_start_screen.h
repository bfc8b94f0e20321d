#pragma once
// The player on the start screen when the game runs headless: nobody is there to tap, so on
// "StartScene" it accepts the terms of service and, when the screen does not sign in by itself,
// presses the device's sign-in button (SocialType::None), as a person would; where the bot plays,
// the bot taps them. What came of the
// sign-in is kept for the main job (HeadlessSignIn::Of), which ends the run with a failure; with
// an account service it then asks for the account's server token once.
//
//   HeadlessStartScreen::Ensure(world);   // once; it lives across scene loads

#include <string>

#include "client/events/heard_client_events.h"
#include "core/events/lifetime.h"
#include "engine/async/task.h"
#include "engine/scene/component.h"

namespace cairn {

namespace engine {
class World;
}  // namespace engine

// The world's: how the headless player signs in and what came of it.
struct HeadlessSignIn {
  // Empty: the account is a given token.
  std::string AccountService;
  // "signed in at the account service ..." once the token came.
  std::string Told;
  // Why the sign-in failed; the run ends with it.
  std::string Failure;
  // The bot plays the screen through the engine's input as a person would: this player only
  // hears what came of the sign-in.
  bool PlayedByTheBot = false;

  static HeadlessSignIn& Of(engine::World& world);
};

class HeadlessStartScreen final : public engine::Behaviour {
 public:
  // The world's one player, made (kept across scene loads) when there is none.
  static HeadlessStartScreen& Ensure(engine::World& world);

  void OnAuthSuccess(const start_scene_ui_events::AuthSuccessEvent& e);
  void OnAuthFail(const start_scene_ui_events::AuthFailEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Update() override;

 private:
  async::Task<void> AskForToken();

  bool subscribed_ = false;
  bool pressed_ = false;
  Lifetime lifetime_;
};

// "StartScene" with the game's start screen, and the headless player for it.
void RegisterHeadlessStartScene(engine::World& world);
// For a run that steers no body (the scripted game, tests of scene changes): the player template
// the islands' spawns place ("MainCharacterNew") as a bare "Player"-tagged root. A person
// playing gets the full player instead (player_template.h).
void RegisterHeadlessPlayerBody(engine::World& world);

}  // namespace cairn
