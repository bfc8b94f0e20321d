#pragma once
// The player's corpse on an island: a container of what the player carried when they died. Each
// frame it asks the death module whether it is still the corpse of the last death (the death's
// time stamp, copied when it was set up, against the module's) and whether its storage was
// emptied; a corpse replaced by a newer death goes without unregistering anything, an emptied
// one unregisters itself once the other-storage window is closed. A corpse that goes can no
// longer be used or targeted (its colliders and aiming target switched off) and stays in the
// scene as scenery.

#include <cstdint>
#include <optional>

#include "core/time/shared_logic_time_stamp.h"
#include "engine/scene/component.h"

namespace cairn {

class DeadPlayer final : public engine::Behaviour {
 public:
  DeadPlayer() = default;
  DeadPlayer(const DeadPlayer& original) : engine::Behaviour(original) {}

  // Turns the spawned corpse template into the player's corpse of the storage inventoryId; the
  // island loader calls it when the death module reports the corpse on the current location.
  void Setup(int inventoryId);
  int InventoryId() const { return _inventoryId; }

 protected:
  void Update() override;

 private:
  void DestroyCorpse();

  int _inventoryId = -1;
  // The time stamp of the death this corpse is of, copied at set-up: the module's state is
  // live, so a reference to it would always match the newest death.
  std::optional<SharedLogicTimeStamp> _dieTimeStamp;
};

}  // namespace cairn
