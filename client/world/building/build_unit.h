#pragma once
// The scene object of one buildable thing (a floor, a wall, a box, a factory, a decoration):
// a preview that follows the player's choice of anchor and shows whether it could be built
// there, or a built object bound to a building-module container id. It places itself on
// anchors (rotation, size offset), tests its free volume, builds, commits a move, upgrades and
// switches its looks. The build manager decides when; the unit decides how.
//
//   BuildUnit& unit = BuildHelper::InstantiateBuildUnit(world, "building_tier2_base");
//   unit.GoToAnchor(anchor);
//   if (unit.CanBuildOnCurrentAnchor() == CanBuildResult::CanBuild) unit.TryBuild();

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/world/building/furniture_initializer.h"
#include "client/world/objects/usable_interactions.h"
#include "core/events/lifetime.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/layers.h"

namespace cairn {

namespace engine {
class BoxCollider;
class GameObject;
class Material;
class MeshRenderer;
class Renderer;
class World;
}  // namespace engine

class Anchor;
class BuildableObject;
namespace Building {
class SubAnchor;
}
enum class CanBuildResult : int32_t;
struct FabriqueContainer;
struct ActivateBuildMode;
struct DeactivateBuildMode;

// The preview look: one object while it could be built here, another while not.
struct PrebuildStates {
  engine::Ref<engine::GameObject> _canBuildObj;
  engine::Ref<engine::GameObject> _cantBuildObj;
  void SetState(bool isActive, bool canBuild) const;
};

// The built look: the default object, or the marked one while selected.
struct BuiltStates {
  engine::Ref<engine::GameObject> _defaultObj;
  engine::Ref<engine::GameObject> _markedObj;
  engine::GameObject* DefaultObj() const { return _defaultObj.Get(); }
  void SetState(bool isActive, bool isMarked) const;
};

class BuildUnit final : public engine::Behaviour, public IBuildContainerHolder {
 public:
  enum class VisibleMode : int32_t { Normal = 0, Translucent = 1 };

  BuildUnit() = default;
  BuildUnit(const BuildUnit& original);

  // Every unit that has woken and is not destroyed, in wake order.
  static std::vector<BuildUnit*> BuildUnits(engine::World& world);

  void SetConfigId(const std::string& configId);
  const std::string& GetConfigId() const { return _configId; }
  const BuildableObject* Item() const { return item_; }

  // ---- placement ----
  void GoToAnchor(Anchor* anchor);
  void SetRotation(int32_t rotation);
  void NextRotation();
  void MoveToNextSubAnchor();
  void ResetRotation();
  // The nearest suitable anchor, or CanNotAutoFindPrebuildAnchor and the unit goes.
  void GoToNearestAnchor();

  // ---- free volume ----
  bool IsFreeVolumeOnAnchor(Anchor& anchor);
  bool IsFreeVolumeOnCurrentPosition();
  bool IsFreeVolumeOnCurrentPosition(engine::Vector3 estimatedPosition, engine::Quaternion estimatedRotation);

  // ---- building ----
  CanBuildResult CanBuildOnCurrentAnchor();
  bool TryBuild();
  void SetupAfterLoad(Anchor* anchor, int32_t containerId, int32_t rotation);

  // ---- committing a move ----
  void SaveRotation();
  // The move command when the anchor check passes. When it fails on another anchor than the
  // stored one, the unit goes back to the stored anchor and the refusal is announced, so the
  // scene never shows it where the logic does not hold it.
  void SaveAnchor();
  // The anchor the logic holds the container on: its cell's foundation anchor, or its owner's
  // sub-anchor; null when the scene has none.
  Anchor* GetAnchorForBuilt() const;

  // ---- upgrading ----
  bool TryUpgrade();
  void MoveChildrenToOtherUnit(BuildUnit& otherUnit);

  // ---- looks ----
  void SetBuild(bool state);
  void SetMarked(bool state);
  void SetVisibleMode(VisibleMode mode, const std::shared_ptr<engine::Material>& translucentMaterial);
  void DisableMeshBuildings(bool value);

  Building::SubAnchor* GetAnchor(const std::string& anchorId) const;
  std::vector<Building::SubAnchor*> SubAnchors() const;
  // Leaves the targets of a furniture with an initializer to that initializer.
  void TrySetAimingTargetEnabled(bool enabled);

  bool IsBuilt() const { return isBuilt_; }
  Anchor* CurrentAnchor() const;
  int32_t Rotation() const { return rotation_; }
  int32_t BuildContainerId() const override { return buildContainerId_; }
  bool IsMoving() const { return _isMoving; }
  // Always announces OnSetMoveMode.
  void SetIsMoving(bool value);
  float WorldDiameter() const { return _worldDiameter; }
  uint32_t Level() const;
  std::string RegionId() const;

  // Build mode switches the aiming target off; leaving it switches it back on.
  void OnActivateBuildMode(const ActivateBuildMode&);
  void OnDeactivateBuildMode(const DeactivateBuildMode&);
  const Lifetime& GetLifetime() const { return _lifetime; }

  // Authored values.
  float _worldDiameter = 5.0f;
  std::vector<engine::Ref<engine::Renderer>> _builtRenderers;
  std::vector<engine::Ref<engine::MeshRenderer>> _meshBuildings;
  std::vector<engine::Ref<engine::GameObject>> _hiddenObjectsInTranslucentMode;
  PrebuildStates _prebuildStates;
  BuiltStates _builtStates;
  engine::LayerMask _checkVolumeLayers = engine::LayerMask::Everything();
  engine::Ref<engine::BoxCollider> _checkVolumeCollider;
  float _checkVolumeColliderSizeMult = 0.5f;
  std::vector<engine::Ref<Building::SubAnchor>> _subAnchors;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool IsFreeVolumeAt(engine::Vector3 position, engine::Quaternion rotation);
  // A preview waits one frame, then goes to the nearest anchor.
  async::Task<void> PlaceNextFrame(async::CancellationToken stop);
  void Push(const auto& event);

  std::string _configId;
  const BuildableObject* item_ = nullptr;
  bool isBuilt_ = false;
  engine::Ref<Anchor> currentAnchor_;
  int32_t rotation_ = 0;
  int32_t buildContainerId_ = 0;
  bool _isMoving = false;
  std::map<const engine::Renderer*, std::vector<std::shared_ptr<engine::Material>>> _builtRenderersDefaultMaterials;
  Lifetime _lifetime;  // last
};

namespace BuildableObjectExtensions {
// Accepts exactly one anchor type, OnFoundation.
bool OnlyFoundation(const BuildableObject& item);
bool IsWall(const BuildableObject& item);
// Furniture (boxes, factories, decorations, single furniture); false for none.
bool IsFurn(const BuildableObject* item);
}  // namespace BuildableObjectExtensions

// What a built factory shows once its container is known: a result shower set up with it, the
// minimap icon switcher (added when missing) given its bench, the broken/repaired switcher (when
// present) started on the bench and playing the unit's build effect when it turns repaired, and
// Setup on every progress visual below the unit.
void ConfigureBuiltFactoryLooks(BuildUnit& unit, const FabriqueContainer& container);

}  // namespace cairn
