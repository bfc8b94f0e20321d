/*
 * Reports a collider tagged "Player" that enters the volume as an event with the volume's
 * _triggerId; without a core that has game events, nothing is sent.
 */
#include "client/world/leave/player_collider_trigger.h"

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"

namespace cairn {

void PlayerColliderTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetGameObject().CompareTag("Player")) return;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core != nullptr && core->HasGameEvents()) core->GameEvents().PushEvent(PlayerColliderTriggerEvent{_triggerId});
}

}  // namespace cairn
