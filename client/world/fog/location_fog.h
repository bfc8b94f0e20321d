#pragma once
// Fog over parts of a location, location triggers and a developer's ray.
//
// LocationFogBehaviour: while the logic has the fog on, its visible part and minimap patch show
// and the objects the island map tool handed it (those inside its box at load) are not in the
// scene; when the logic lifts it (LocationFogHideEvent naming its definition) they are spawned
// again. An object whose state is no longer alive is neither hidden nor restored.
//
// LocationTriggerBehaviour: announces every entry of the player into its volume
// (CrossLocationTriggerEvent), marked for analytics at most once per AnalyticsCd seconds.
//
// LayersRayTest: every frame draws its ray, and what it hits on its layers, into the frame's
// debug drawing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/world/objects/island_object.h"
#include "client/world/population/island_map_tool.h"
#include "core/events/lifetime.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/layers.h"

namespace cairn {

class LocationFog;
class LocationTrigger;
struct LocationFogHideEvent;
namespace engine {
class BoxCollider;
class World;
}  // namespace engine

class LocationFogBehaviour final : public engine::Behaviour, public IIslandObject {
 public:
  using SpawnRecord = std::shared_ptr<IslandMapTool::SpawnData>;
  // The minimap patch's factor on the scenes whose fog patches are large.
  static constexpr float kLargeMinimapFactor = 12.0f;
  static constexpr float kMinimapFactor = 5.5f;

  LocationFogBehaviour() = default;
  LocationFogBehaviour(const LocationFogBehaviour& original);

  // Every enabled fog of the world, in the order they were enabled.
  static const std::vector<LocationFogBehaviour*>& AllFog(engine::World& world);

  void Init(int32_t objectId, const std::string& islandName, const std::string& locationId,
            const std::string& configId, const std::string& overrideSpawnBehaviourId) override;
  engine::Vector3 Position() const override;
  bool IsAlive() const override;
  engine::GameObject& GetSceneObject() override { return GetGameObject(); }

  bool IsOn() const;
  void AddObjectToFog(const SpawnRecord& record);
  // On and the position inside or on the box.
  bool IsObjectInBounds(engine::Vector3 position) const;
  static void RefreshObject(engine::World& world, IslandMapTool::SpawnData& record, bool isFogOn);
  void Refresh();

  const std::vector<SpawnRecord>& ObjectsInFog() const { return _objectsInFog; }
  // The minimap patch's size (x, z), set at Init.
  engine::Vector2 MiniMapPatchSize() const { return miniMapSize_; }
  const std::string& Id() const { return _id; }
  const Lifetime& GetLifetime() const { return lifetime_; }

  // Template values.
  engine::Ref<engine::GameObject> _fog;
  engine::Ref<engine::BoxCollider> _collider;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnFogHide(const LocationFogHideEvent& e);
  void Leave();
  void Listen(bool on);

  int32_t _objectId = 0;
  std::string _islandName;
  const LocationFog* _config = nullptr;
  std::vector<SpawnRecord> _objectsInFog;
  std::string _id;
  engine::Vector2 miniMapSize_{};
  bool listening_ = false;
  Lifetime lifetime_;  // last: the bus sees the fog gone before its parts
};

class LocationTriggerBehaviour final : public engine::Behaviour, public IIslandObject, public engine::PhysicsReceiver {
 public:
  LocationTriggerBehaviour() = default;
  LocationTriggerBehaviour(const LocationTriggerBehaviour& original) : engine::Behaviour(original) {}

  void Init(int32_t objectId, const std::string& islandName, const std::string& locationId,
            const std::string& configId, const std::string& overrideSpawnBehaviourId) override;
  engine::Vector3 Position() const override;
  bool IsAlive() const override;
  engine::GameObject& GetSceneObject() override { return GetGameObject(); }
  void OnTriggerEnter(engine::Collider& other) override;

  const std::string& Id() const { return _id; }

 private:
  int32_t _objectId = 0;
  std::string _islandName;
  std::string _locationId;
  std::string _id;
  const LocationTrigger* _locationTrigger = nullptr;
  float _lastAnalyticsTime = 0.0f;
};

class LayersRayTest final : public engine::Behaviour {
 public:
  static constexpr float kLength = 5.0f;
  static constexpr float kMarkRadius = 0.2f;

  LayersRayTest() = default;
  LayersRayTest(const LayersRayTest& original) = default;

  engine::Vector3 _offset{};
  engine::LayerMask _mask = engine::LayerMask::Everything();

 protected:
  void Update() override;
};

}  // namespace cairn
