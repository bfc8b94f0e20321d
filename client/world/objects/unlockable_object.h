#pragma once
// The shared piece of a chest or a door locked on a key: a use of the locked object opens the
// unlock-for-key window, and once the key is spent the window calls Unlock, which restores the
// object's own interaction icon, tells the logic the object is open and pushes
// UnlockableObjectUnlock (the player's interaction controller then starts the use).
//
// Made by the owner only while it is locked; lives as long as the owner.

#include <cstdint>
#include <string>

#include "engine/scene/engine_object.h"

namespace cairn {

class AimingTarget;

// A scene object that a key unlocks.
class IUnlockableObject {
 public:
  static constexpr const char* InteractionIconIfLocked = "Inventory_Icons_OpenLock_Interaction";
  virtual ~IUnlockableObject() = default;
  virtual void Unlock() = 0;
};

class UnlockableObjectBehaviour {
 public:
  UnlockableObjectBehaviour(IUnlockableObject& unlockable, AimingTarget* aiming, int32_t objectId, std::string islandName,
                            std::string defaultAimingTargetIconName);

  // The unlock window for the object's state on the scene now loaded.
  void ShowUnlockUI();
  void Unlock();

 private:
  IUnlockableObject* _unlockable;
  engine::Ref<AimingTarget> _aiming;
  int32_t _objectId;
  std::string _islandName;
  std::string _defaultAimingTargetIconName;
};

}  // namespace cairn
