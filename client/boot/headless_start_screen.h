#pragma once
// The start screen as the headless game has it: on "StartScene" it signs in at once, as the
// player's tap would, with the device's own sign-in (SocialType::None): the account's given
// server token as it stands, or this device at the account service, whose token it then asks
// for. The start-up's sign-in step hears the sign-in through the social manager's event and goes
// on; what went wrong is kept for the main job (HeadlessSignIn::Of), which ends the run with it.

#include <string>

#include "engine/scene/component.h"

namespace cairn {

namespace engine {
class World;
}  // namespace engine

// The world's: how the stand-in signs in and what came of it.
struct HeadlessSignIn {
  // Empty: the account is a given token.
  std::string AccountService;
  // "signed in at the account service ..." once the token came.
  std::string Told;
  // Why the sign-in failed; the run ends with it.
  std::string Failure;

  static HeadlessSignIn& Of(engine::World& world);
};

class HeadlessStartScreen final : public engine::Behaviour {
 protected:
  void Start() override;

 private:
  async::Task<void> SignIn();
};

// "StartScene" with the stand-in on it (replacing the client's own registration).
void RegisterHeadlessStartScene(engine::World& world);
// For a run that steers no body (the scripted game, tests of scene changes): the player template
// the islands' spawns place ("MainCharacterNew") as a bare "Player"-tagged root. A person
// playing gets the full player instead (player_template.h).
void RegisterHeadlessPlayerBody(engine::World& world);

}  // namespace cairn
