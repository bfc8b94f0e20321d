#pragma once
// A mob of a location's object table in the scene: the component on the root of the mob's
// template, beside the enemy's body (BotController) and its AI. Init sets the body up from the
// mob's definition id and binds it to its table entry; the death goes to the logic, and the
// corpse lies where the logic stored the death:
//   - without loot it goes after _corpceDestroyDelay seconds (at once when the scene loads with
//     it dead; never when the delay is negative, it then only loses its minimap marker);
//   - with loot it can be searched (a box interaction over its loot storage); once the storage
//     is empty and the storage window closed, it waits _delayBeforeMovingDown seconds, sinks 2
//     units over 10 seconds and is destroyed 8 seconds into the sinking. A template without a
//     "Combined Mesh" child is destroyed without sinking.
// It also carries the mob's group membership and patrol route for the AI (IMobDataHandler).
//
//   mob.Init(objectId, "driftwood_isle", "driftwood_isle", "crab", "");
//   mob.SetGroupData(&point.MobData.Group, groups);
//   mob.SetPatrolData(&point.MobData.Patrol, spawnPosition);
//
// It keeps no copy of the state: each read asks the logic. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/ai/npc/mob_data_handler.h"
#include "client/character/components/world_object_contracts.h"
#include "client/world/objects/island_object.h"
#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "logic/items/item_types.h"

namespace cairn {

class AimingTarget;
class BotController;
class BoxInteraction;
class MobGroupComponent;
class PatrolProcessor;
struct LocationMobObjectState;

class IslandMob final : public engine::Behaviour, public IIslandObject, public IMob, public IMobDataHandler {
 public:
  static constexpr const char* kDeadMiniMapIcon = "minimap_enemy_dead_icon";
  static constexpr const char* kCombinedMeshName = "Combined Mesh";

  IslandMob();
  // A copy (a template's instance) starts unbound, with the template's delays.
  IslandMob(const IslandMob& original);
  ~IslandMob() override;

  // Template values.
  float _corpceDestroyDelay = 15.0f;
  float _delayBeforeMovingDown = 2.0f;

  void Init(int32_t objectId, const std::string& islandName, const std::string& locationId,
            const std::string& configId, const std::string& overrideSpawnBehaviourId) override;
  engine::Vector3 Position() const override;
  bool IsAlive() const override { return !_isDead; }
  engine::GameObject& GetSceneObject() override { return GetGameObject(); }

  // IMob
  bool IsDead() const override { return _isDead; }
  engine::Transform& Transform() const override { return GetTransform(); }
  std::string ConfigId() const override { return _configId; }
  const std::string& GetConfigId() const { return _configId; }

  // IMobDataHandler
  IGroupedMob* GroupedMob() const override;
  IMobPatrolProcessor* Patrol() const override;
  void SetGroupData(const MobGroupData* groupData, IMobsGroupsCollection& groups) override;
  void SetPatrolData(const MobPatrolData* patrolData, engine::Vector3 spawnPosition) override;

  bool NeedSkipDeadHiding() const { return _corpceDestroyDelay < 0; }
  // The loot storage of a searchable corpse; -1 without one.
  int32_t InventoryID() const;
  // The corpse may still start its removal (false once sinking began).
  bool DeadActive() const { return _deadActive; }
  int32_t ObjectId() const { return _objectId; }
  const std::string& IslandName() const { return _islandName; }

  // The storage window is open; a corpse is not removed meanwhile.
  static bool IsInventoryViewActive(engine::World& world);
  static bool CanRemoveDeadMobContainer(engine::World& world) { return !IsInventoryViewActive(world); }

 protected:
  void Start() override;
  void Update() override;

 private:
  void OnDie(const std::optional<std::string>& item, ItemType reason);
  void SetDeadState(bool isDeadOnStart);
  void MakeLootable(int32_t inventoryId);
  void RemoveMiniMapMarker();
  void CombineMeshes();
  async::Task<void> RemoveCorpse(async::CancellationToken stop);
  const LocationMobObjectState* GetState() const;

  engine::Ref<BotController> _botController;
  engine::Ref<BoxInteraction> _interaction;
  engine::Ref<AimingTarget> _aimingTarget;
  engine::Ref<MiniMapReceiver> _miniMapReceiver;
  engine::Ref<IBot> _ai;
  int32_t _objectId = 0;
  std::string _islandName;
  std::string _configId;
  bool _deadActive = true;
  bool _isDead = false;
  bool _removing = false;
  std::shared_ptr<MobGroupComponent> _groupedMob;
  std::unique_ptr<PatrolProcessor> _patrol;
};

}  // namespace cairn
