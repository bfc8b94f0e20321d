#pragma once
// The island objects the player harvests, picks up or loots, each the one component on the root
// of its template (the contract in island_object.h):
//
// - IslandResource: a tree, a rock or a bush hit with its tool (or picked by hand). Each
//   completed use sends the gather command with the weapon in hand; its pieces fall away with
//   the drops given and its die controller plays its death. After each hit, when the logic says
//   the next one finishes it, the engine's random may make that hit a finishing kick.
// - CollectableResource: a pick-up that only counts; once taken its parts are hidden.
// - IslandChest: a container filled from its drop table when first opened; opened in the
//   storage window while the HUD is front-most, maybe locked on a key, and with a single-use
//   chest switched inactive once it was emptied and its window closed.
//
// An object whose definition id names a record of another class logs an error naming it and
// stays inert.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/character/components/world_object_contracts.h"
#include "client/world/objects/island_object.h"
#include "client/world/objects/object_windows.h"
#include "client/world/objects/unlockable_object.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "logic/items/drop_module.h"

namespace cairn {

class AimingTarget;
class IIslandObjectDieController;
class IIslandObjectVisual;
class IslandChests;
class IslandPrefabs;
class Location;
class ResourceInteraction;

// Shared by the kinds: the ids of the binding and the sibling components.
class IslandObjectBase : public engine::Behaviour, public IIslandObject {
 public:
  engine::Vector3 Position() const override;
  bool IsAlive() const override;
  engine::GameObject& GetSceneObject() override { return GetGameObject(); }
  int32_t ObjectId() const { return _objectId; }
  const std::string& IslandName() const { return _islandName; }

 protected:
  void Bind(int32_t objectId, const std::string& islandName, const std::string& locationId, const std::string& configId);
  const LocationObjectState* GetState() const;
  // Logs that the object's definition id names no record of the kind's class.
  void ReportWrongDefinition(const char* kind) const;

  int32_t _objectId = 0;
  std::string _islandName;
  std::string _locationId;
  std::string _configId;
  engine::Ref<AimingTarget> _aiming;
  engine::Ref<MiniMapReceiver> _miniMapReceiver;
  engine::Ref<ResourceInteraction> _interaction;
};

class IslandResource final : public IslandObjectBase, public IIslandResource {
 public:
  void Init(int32_t objectId, const std::string& islandName, const std::string& locationId, const std::string& configId,
            const std::string& overrideSpawnBehaviourId) override;
  bool IsDead() const override { return _isDead; }
  const IslandPrefabs* Def() const { return _config; }
  const std::string& GetConfigId() const { return _configId; }
  bool IsBrokenWallResource() const;
  // The next hit is a finishing kick.
  bool IsSpecialUse() const { return _isSpecialUse; }

 private:
  void SetDeadState(bool immediately);
  void OnUse();
  void RefreshState();
  void CheckLastUse();
  std::string CurrentWeaponId() const;

  const IslandPrefabs* _config = nullptr;
  const Location* _location = nullptr;
  engine::Ref<engine::Component> _dieOwner;
  IIslandObjectDieController* _dieController = nullptr;
  engine::Ref<engine::Component> _visualOwner;
  IIslandObjectVisual* _visual = nullptr;
  bool _isSpecialUse = false;
  bool _isDead = false;
};

class CollectableResource final : public IslandObjectBase {
 public:
  void Init(int32_t objectId, const std::string& islandName, const std::string& locationId, const std::string& configId,
            const std::string& overrideSpawnBehaviourId) override;

  std::vector<engine::Ref<engine::GameObject>> _toDisable;

 private:
  void UpdateData();
  void ProcessUse();
};

class IslandChest final : public IslandObjectBase, public IIslandChest, public IUnlockableObject {
 public:
  static constexpr const char* kMiniMapIcon = "minimap_chest_icon";
  static constexpr const char* kMiniMapIconOpenFull = "minimap_chest_openfull_icon";
  static constexpr const char* kMiniMapIconOpenEmpty = "minimap_chest_openempty_icon";

  IslandChest() = default;
  IslandChest(const IslandChest& original);
  ~IslandChest() override;

  void Init(int32_t objectId, const std::string& islandName, const std::string& locationId, const std::string& configId,
            const std::string& overrideSpawnBehaviourId) override;

  bool AutoInteraction() const override { return _autoInteraction; }
  void SetAutoInteraction(bool value) override { _autoInteraction = value; }
  bool CanAutoInteract() const override;
  bool IsInteracted() const;
  int32_t GetInventoryId() const;
  bool IsEmpty() const;
  bool IsInteractedAndEmpty() const override { return IsInteracted() && IsEmpty(); }
  // What the chest's drop table can give.
  const std::vector<DropModule::DropResult>& GetPossibleDrop() const;
  void Unlock() override;
  // Locked on a key.
  bool IsLocked() const { return _unlockableObjectBehaviour != nullptr; }

  // The state's ConfigID.
  std::string Id;
  std::string OverrideStorageIcon;

 protected:
  void Update() override;

 private:
  void ConfigureInteraction();
  void RefreshState();
  void OnStartUse(float duration);
  void OnUse();
  void OnFailUse();
  void TryTakeAll();
  void RefreshMiniMapIcon();
  std::string GetMiniMapIcon() const;
  void SetInactiveState();

  const IslandChests* _config = nullptr;
  bool _needCheckDeactivation = false;
  bool _needRefreshMiniMapIcon = false;
  StartItems _startItems;
  std::unique_ptr<UnlockableObjectBehaviour> _unlockableObjectBehaviour;
  bool _autoInteraction = false;
};

}  // namespace cairn
