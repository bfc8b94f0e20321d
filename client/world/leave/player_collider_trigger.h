#pragma once
// A trigger volume that says, by its id, that the player stepped into it (the special offers
// listen for it).
//
//   volume.AddComponent<PlayerColliderTrigger>()._triggerId = "lagoon_shore";

#include <string>

#include "core/events/event.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"

namespace cairn {

class PlayerColliderTrigger final : public engine::Behaviour, public engine::PhysicsReceiver {
 public:
  struct PlayerColliderTriggerEvent {
    std::string Id;
    CAIRN_EVENT(PlayerColliderTriggerEvent, "Core.Triggers", PlayerColliderTrigger);
  };

  PlayerColliderTrigger() = default;
  PlayerColliderTrigger(const PlayerColliderTrigger& original) : engine::Behaviour(original), _triggerId(original._triggerId) {}

  std::string _triggerId;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace cairn
