/*
 * Turns pet and travel events into timed requests for a remark about missing provision. Setup
 * subscribes once the game core is ready, and the handlers lead to CheckNeedToSendRequests, which
 * starts a routine when there is a need. Update counts the routine's wait down, and SendRequest
 * pushes NoPetsProvisionEvent. Two flags share the work: _isChecking holds the last check's
 * answer, while running_ says that the countdown is alive.
 */
#include "client/world/leave/pets_enclosure_controller.h"

#include "client/core/core_reach.h"
#include "client/core/core_start.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_names.h"
#include "client/ui/pets/new_pet_pop_ups.h"
#include "client/ui/ui_window.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/pets/pet_defs.h"
#include "logic/pets/pets_module.h"
#include "logic/pets/pets_state.h"

namespace cairn::client {
PetsEnclosureController::~PetsEnclosureController() = default;

void PetsEnclosureController::OnAwake() {
  SetUpNowOrOnCoreInitialize<&PetsEnclosureController::OnGameCoreInitialize>(*this, [this] { Setup(); });
}

void PetsEnclosureController::Setup() {
  // OnAwake and the core's event can both lead here, so the flag keeps the handlers from being
  // subscribed twice. It is set only after the core proves ready, which lets an early call be
  // repeated.
  if (setUp_) return;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->IsInitialized()) return;
  setUp_ = true;
  // The first PetsConstants found gives both waits. With none they stay 0, and a running routine
  // then wakes on each frame.
  for (const PetsConstants* constants : core->GetDefinitions()->GetAll<PetsConstants>()) {
    delaySeconds_ = constants->NoProvisionPhrasesDelay;
    cooldownSeconds_ = constants->NoProvisionPhrasesCooldown;
    break;
  }
  InGameEventManager& events = core->GameEvents();
  events.SubscribeTo(BindEventHandler<&PetsEnclosureController::OnEnclosureExhaustion>(this));
  events.SubscribeTo(BindEventHandler<&PetsEnclosureController::OnEnterLocation>(this));
  events.SubscribeTo(BindEventHandler<&PetsEnclosureController::OnGlobalMapEnter>(this));
  events.SubscribeTo(BindEventHandler<&PetsEnclosureController::OnNewPet>(this));
  events.SubscribeTo(BindEventHandler<&PetsEnclosureController::OnReleasePet>(this));
}

void PetsEnclosureController::OnNewPet(const NewPetEvent& e) {
  CheckNeedToSendRequests(false);
  // The pop-up is the pets' screens', asked for by key once they registered it: a game without
  // them (the headless one catches pets in its script) says nothing of a window it never shows.
  if (ui::WindowTypes::Of(GetWorld()).Find(ui::window_keys::kNewPetPopUp).IsWindow())
    ui::ShowWindowByKey(GetWorld(), ui::NewPetPopUpData{e.PetId}, true, "a new pet");
}

bool PetsEnclosureController::NeedToSendRequests() const {
  Commands* commands = reach::Facade(GetWorld());
  if (commands == nullptr) return false;
  return MemberOf<PetsModuleCmd>(*commands)->GetProvisionInfoProvider().HasLackOfProvisionWithConsumers() &&
         SceneNames::Of(GetWorld()).IsOnLocationScene() &&
         MemberOf<LocationsGeneratorModuleCmd>(*commands)->IsOnHomeLocation();
}

void PetsEnclosureController::CheckNeedToSendRequests(bool withDelay) {
  // While _isChecking holds, further events start nothing, so a burst of them cannot cut the
  // cooldown short.
  if (!_isChecking && NeedToSendRequests()) StartRoutine(withDelay);
  // A check that finds no more need stops a running routine at its next wake-up.
  _isChecking = NeedToSendRequests();
}

// With a delay of 10 and a cooldown of 60, a delayed start asks at about 10, 70 and 130 seconds,
// an immediate one at 0, 60 and 120.
void PetsEnclosureController::StartRoutine(bool withDelay) {
  _isChecking = true;
  running_ = true;
  if (withDelay) {
    waitLeftMs_ = static_cast<double>(delaySeconds_) * 1000.0;
    return;
  }
  SendRequest();
  waitLeftMs_ = static_cast<double>(cooldownSeconds_) * 1000.0;
}

void PetsEnclosureController::Update() {
  if (!running_) return;
  waitLeftMs_ -= static_cast<double>(GetWorld().Time().DeltaTime()) * 1000.0;
  if (waitLeftMs_ > 0) return;
  // The flag is read only when the wait runs out, so running_ can outlive the need by up to one
  // wait.
  if (!_isChecking) {
    running_ = false;
    return;
  }
  SendRequest();
  waitLeftMs_ = static_cast<double>(cooldownSeconds_) * 1000.0;
}

void PetsEnclosureController::SendRequest() {
  // The need is tested again because supply or scene may have changed during the wait. A true
  // answer also proves that the facade used below is not null.
  if (!NeedToSendRequests()) return;
  Commands* commands = reach::Facade(GetWorld());
  const auto& provision = MemberOf<PetsModuleCmd>(*commands)->GetProvisionInfoProvider();
  GameCore::Instance(GetWorld())->GameEvents().PushEvent(
      NoPetsProvisionEvent{!provision.HasSupply(PetsProvisionType::Food), !provision.HasSupply(PetsProvisionType::Water)});
}

}  // namespace cairn::client
