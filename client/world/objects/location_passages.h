/*
 * Declares three scene components, two of which are also island objects. The door and the elevator
 * receive their ids through Init and answer position and liveness queries through IIslandObject.
 * The dungeon door has no Init: it carries a trade id and a list of doors, and declares a
 * CompleteUniqueTrade handler next to its enable and disable hooks.
 */
#pragma once
// The passages that lead elsewhere: a door into a sub-location or back out of it
// (DoorToSubLocationBehaviour), the home dungeon's doors that open once the home altar's trade
// is done (HomeLocationDungeonDoor) and an elevator that opens its floor choice
// (LocationElevator).

#include <cstdint>
#include <string>
#include <vector>

#include "client/character/components/character_components.h"
#include "client/world/objects/island_object.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class AimingTarget;
class Door;
class DoorMoveVisualizer;
class LocationDoorDef;
class ResourceInteraction;
struct CompleteUniqueTrade;
// The underlying type here has to match the enum's full definition, or the two declarations
// conflict.
enum class DoorLoadLocationType : int32_t;

class DoorToSubLocationBehaviour final : public engine::Behaviour, public IIslandObject {
 public:
  void Init(int32_t objectId, const std::string& islandName, const std::string& locationId, const std::string& configId,
            const std::string& overrideSpawnBehaviourId) override;
  engine::Vector3 Position() const override;
  bool IsAlive() const override;
  engine::GameObject& GetSceneObject() override { return GetGameObject(); }

  // Set in the template.
  engine::Ref<AimingTarget> _aiming;
  engine::Ref<ResourceInteraction> _interaction;
  engine::Ref<UsableSoundController> _soundController;
  engine::Ref<DoorMoveVisualizer> _doorVisualizer;

 private:
  void OnUse();
  void GoToSubLocation();

  int32_t _objectId = 0;
  std::string _islandName;
  // Not owned, and null until set, so a use has to allow for a door without a definition.
  const LocationDoorDef* _definition = nullptr;
};

class HomeLocationDungeonDoor final : public engine::Behaviour {
 public:
  static constexpr const char* kHomeAltarTrade = "trade_location_home_altar";

  std::vector<engine::Ref<Door>> _doors;
  // Starts as the home altar's trade, but being a public field it can be set per instance to tie
  // the doors to another trade.
  std::string _tradeId = kHomeAltarTrade;

  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCompleteTrade(const CompleteUniqueTrade& e);
  // A coroutine, so the work can spread over several frames while Open is a plain call.
  async::Task<void> OpenInViewOfThePlayer();
  void Open();

  bool _subscribed = false;
  Lifetime _lifetime;
};

class LocationElevator final : public engine::Behaviour, public User::UsableCallbacks, public IIslandObject {
 public:
  void Init(int32_t objectId, const std::string& islandName, const std::string& locationId, const std::string& configId,
            const std::string& overrideSpawnBehaviourId) override;
  engine::Vector3 Position() const override;
  // Constant, with no state lookup: an elevator does not count as dead even when the logic holds
  // no state for it.
  bool IsAlive() const override { return true; }
  engine::GameObject& GetSceneObject() override { return GetGameObject(); }

  void Using(AnimatorSyncContext& anim, bool isUse, User::UseID type) override;
  void CancelUsing(AnimatorSyncContext& anim, User::UseID type) override;
  std::string GetUsableID() const override { return _elevatorId; }
  float ProceedTimer() const override { return _proceedTimer; }
  // Stored as given, without clamping, so ProceedTimer returns exactly the last value set.
  void SetProceedTimer(float value) override { _proceedTimer = value; }

  engine::Ref<UsableSoundController> _soundController;

 private:
  float _proceedTimer = 0.0f;
  std::string _elevatorId;
};

}  // namespace cairn
