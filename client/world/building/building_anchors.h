#pragma once
// The anchors everything built stands on: one foundation anchor per grid cell, and the named
// sub-anchors that built objects carry (a wall's side, a floor's centre). Each answers whether a
// unit may go there (a CanBuildResult, first failing step wins), and issues the building
// module's command when a unit is built on it or moved onto it. The logic holds occupancy, so
// every verdict ends in a building-module read.
//
//   if (anchor.CanBuildOnAnchor(unit) == CanBuildResult::CanBuild) unit.TryBuild();
//
// Anchors join the world's registry when they wake (in wake order) and leave when destroyed;
// the build manager shows and enables them only in build mode (SetActive).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/layers.h"

namespace cairn {

namespace engine {
class BoxCollider;
class MeshRenderer;
class World;
}  // namespace engine

class BuildUnit;
class Commands;
class FoundationCell;
enum class BuildingAnchorType : int32_t;
enum class SubAnchorType : int32_t;
enum class CanBuildResult : int32_t;

class Anchor : public engine::Behaviour {
 public:
  // Every anchor that has woken and is not destroyed, in wake order.
  static std::vector<Anchor*> Anchors(engine::World& world);

  virtual std::string RegionId() const = 0;
  // The unit now standing on (or shown on) the anchor; null to clear.
  virtual void HandleBuildUnit(BuildUnit* unit) = 0;
  // The build command; the new container id, or -1 when it failed.
  virtual int32_t ApplyBuild(BuildUnit& unit) = 0;
  // The build and save test.
  virtual CanBuildResult CanBuildOnAnchor(BuildUnit& unit) = 0;
  // The automatic placement filter.
  virtual bool IsCorrectAnchor(BuildUnit& unit) = 0;
  // The tap test.
  virtual CanBuildResult CompareCorrectAnchor(BuildUnit& unit) = 0;
  // The move command for a built unit; false for a preview.
  virtual bool MoveBuiltContainerToThisAnchor(BuildUnit& unit) = 0;

  BuildingAnchorType Type() const { return _type; }
  engine::Vector3 GetBuildObjectPositionOffset() const { return _buildObjectPositionOffset; }
  const std::string& GetAnchorId() const { return _anchorID; }
  // Enables or disables the anchor's collider and mesh renderer, each when present.
  void SetActive(bool state);
  // Nothing (triggers aside) overlaps a box 90 % of the anchor's collider; free without one.
  bool IsFreeVolume();
  bool IsCorrectAnchorType(const BuildUnit& unit) const;
  // The anchor's world Euler angles plus its up axis times (local + the anchor's own angle).
  engine::Vector3 GetUnitRotationOnAnchor(int32_t localUnitRotation) const;

  // Authored values.
  BuildingAnchorType _type{};
  engine::LayerMask _checkVolumeLayers = engine::LayerMask::Everything();
  std::string _anchorID = "anchor_0";
  int32_t _buildUnitRotationAngle = 0;
  engine::Vector3 _buildObjectPositionOffset;

 protected:
  Anchor() = default;
  Anchor(const Anchor&) = default;
  void Awake() override;
  void OnDestroy() override;

  engine::Ref<engine::BoxCollider> _collider;
  engine::Ref<engine::MeshRenderer> _meshRend;
};

// The anchor of one grid cell.
class FoundationAnchor final : public Anchor {
 public:
  FoundationAnchor() = default;
  FoundationAnchor(const FoundationAnchor&) = default;

  std::string RegionId() const override;
  void HandleBuildUnit(BuildUnit* unit) override;
  int32_t ApplyBuild(BuildUnit& unit) override;
  CanBuildResult CanBuildOnAnchor(BuildUnit& unit) override;
  bool IsCorrectAnchor(BuildUnit& unit) override;
  CanBuildResult CompareCorrectAnchor(BuildUnit& unit) override;
  bool MoveBuiltContainerToThisAnchor(BuildUnit& unit) override;

  // Free of creatures with no unit; with one, while that unit is a preview or moving.
  bool IsBuildAllowed() const;
  BuildUnit* CurrentUnit() const;
  FoundationCell* Cell() const { return _foundationCell.Get(); }

  engine::Ref<FoundationCell> _foundationCell;

 protected:
  // The cell's highlight follows IsBuildAllowed every frame.
  void Update() override;

 private:
  bool IsCorrect(BuildUnit& unit) const;
  engine::Ref<BuildUnit> _currentUnit;
};

namespace Building {

// A named attachment point carried by a built object (its owner unit).
class SubAnchor final : public Anchor {
 public:
  SubAnchor() = default;
  SubAnchor(const SubAnchor&) = default;

  // The sub-anchors of the first built unit with that container id; empty when none.
  static std::vector<SubAnchor*> GetSubAnchors(engine::World& world, int32_t buildContainerId);
  static SubAnchor* GetSubAnchor(engine::World& world, int32_t buildContainerId, const std::string& anchorId);

  std::string RegionId() const override;
  void HandleBuildUnit(BuildUnit*) override {}  // sub-anchor occupancy lives in the logic only
  int32_t ApplyBuild(BuildUnit& unit) override;
  CanBuildResult CanBuildOnAnchor(BuildUnit& unit) override;
  bool IsCorrectAnchor(BuildUnit& unit) override;
  CanBuildResult CompareCorrectAnchor(BuildUnit& unit) override;
  bool MoveBuiltContainerToThisAnchor(BuildUnit& unit) override;
  bool IsAnchorEmpty() const;

  void SetBuildUnit(BuildUnit* owner);
  BuildUnit* OwnerUnit() const;

  SubAnchorType _subAnchorType{};

 private:
  bool IsCorrectSubAnchorType(const BuildUnit& unit) const;
  bool IsCorrectSize(const BuildUnit& unit) const;
  bool IsCorrectBuildUnitLevel(const BuildUnit& unit) const;
  // The logic's move check. A unit without a container (a preview's id 0 names none) has
  // nothing to move: the check then answers by whether the anchor is empty.
  CanBuildResult CheckMove(Commands& c, const BuildUnit& unit) const;
  bool OwnerBuilt(Commands& c) const;

  engine::Ref<BuildUnit> _buildUnit;
};

}  // namespace Building

}  // namespace cairn
