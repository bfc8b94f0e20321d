/*
 * Ties two scene controls to the game: build mode events switch the shadow bias through the render
 * manager, and a button click turns the camera to the player. The shadow controller listens only
 * while enabled, with a flag that pairs each subscription with one removal.
 */
#include "client/world/building/home_location_controls.h"

#include "client/core/core_reach.h"
#include "client/character/player_controller.h"
#include "client/character/rendering/render_manager.h"
#include "client/events/in_game_event_manager.h"
#include "client/world/objects/island_object.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"

namespace cairn {

void ShadowHomeLocationController::OnEnable() {
  // With no event manager the flag stays false, so a later enable tries again.
  if (InGameEventManager* events = reach::Events(GetWorld()); events != nullptr && !subscribed_) {
    events->SubscribeTo(BindEventHandler<&ShadowHomeLocationController::OnActivate>(this));
    events->SubscribeTo(BindEventHandler<&ShadowHomeLocationController::OnDeactivate>(this));
    subscribed_ = true;
  }
}

void ShadowHomeLocationController::OnDisable() {
  if (!subscribed_) return;
  // Cleared even if the event manager is already gone, so the next enable can subscribe afresh.
  subscribed_ = false;
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&ShadowHomeLocationController::OnActivate>(this));
    events->UnSubscribeTo(BindEventHandler<&ShadowHomeLocationController::OnDeactivate>(this));
  }
}

void ShadowHomeLocationController::OnActivate(const ActivateBuildMode&) {
  if (renderManager* lighting = _renderManager.Get()) lighting->SetBias(_buildModeBias);
}

void ShadowHomeLocationController::OnDeactivate(const DeactivateBuildMode&) {
  if (renderManager* lighting = _renderManager.Get()) lighting->ResetBias();
}

void AimOnPlayerButton::Awake() {
  _button = GetComponent<engine::Button>();
  if (engine::Button* button = _button.Get())
    button->OnClick().AddListener([self = engine::Ref<AimOnPlayerButton>(this)] {
      if (AimOnPlayerButton* me = self.Get()) me->OnClick();
    });
}

void AimOnPlayerButton::OnClick() {
  if (PlayerController* player = PlayerController::Instance(GetWorld())) player->AimOnPlayer();
}

}  // namespace cairn
