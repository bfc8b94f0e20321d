#pragma once
// The saved state of the home base: per foundation region whether it is opened and the
// containers placed in it. A container stands either on the region's grid (a square of cells)
// or on named anchors of other containers (walls on a floor tile, a lamp on a table); it is
// saved as a union of its kind, each kind adding what it owns (a work bench, a storage).

#include <cstdint>
#include <string>

#include "core/containers/dictionary.h"
#include "core/events/event.h"
#include "core/modules/module_state.h"
#include "core/records/enum.h"
#include "core/records/poly.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "logic/building/building_defs.h"

namespace cairn {

// A grid cell: X along a region's rows, Y along its columns.
struct Vector2Int {
  int32_t X = 0;
  int32_t Y = 0;

  static Vector2Int FromInt(int32_t x, int32_t y) { return {x, y}; }
  bool Compare(int32_t x, int32_t y) const { return X == x && Y == y; }
  friend bool operator==(const Vector2Int&, const Vector2Int&) = default;

  CAIRN_RECORD(Vector2Int, "CommonModules.Vector2Int", Struct, (0, X), (1, Y));
};

// A named anchor of a placed container.
struct SubAnchor {
  int32_t ContainerID = 0;
  std::string AnchorID;

  bool Compare(int32_t containerID, const std::string& anchorID) const {
    return ContainerID == containerID && AnchorID == anchorID;
  }
  friend bool operator==(const SubAnchor&, const SubAnchor&) = default;

  CAIRN_RECORD(SubAnchor, "CommonModules.SubAnchor", Class, (0, ContainerID), (1, AnchorID));
};

// Where a container stands: the element it was placed at and every element it takes.
template <class T>
struct Sector {
  T MainAnchor{};
  Nullable<List<T>> AllAnchors;
  BuildingAnchorType Type = BuildingAnchorType::OnFoundation;

  bool IsCorrectType(BuildingAnchorType type) const { return Type == type; }
};

struct Vector2IntSector : Sector<Vector2Int> {
  CAIRN_RECORD(Vector2IntSector, "CommonModules.Vector2IntSector", Class, (0, MainAnchor), (1, AllAnchors),
               (2, Type));
};

struct SubAnchorSector : Sector<SubAnchor> {
  CAIRN_RECORD(SubAnchorSector, "CommonModules.SubAnchorSector", Class, (0, MainAnchor), (1, AllAnchors),
               (2, Type));
};

enum class BuildContainerType : int32_t { Simple = 0, Fabrique = 1, Box = 2, Decor = 3, SingleFurniture = 4 };

struct MultitypeBuildContainer {
  virtual ~MultitypeBuildContainer() = default;
  virtual BuildContainerType Kind() const = 0;

  int32_t ContainerID = 0;
  std::string ItemConfigID;  // the buildable definition; changes on upgrade
  std::string RegionID;      // where it was placed or last moved
  int32_t LocalRotationY = 0;
  Dictionary<std::string, int32_t> SubContainers;  // own anchor id to the container standing there
  Nullable<Vector2IntSector> SectorVector2;        // set while it stands on the grid
  Nullable<SubAnchorSector> SectorSubAnchor;       // set once it stands on anchors

  bool IsOnFoundation() const { return SectorVector2.has_value(); }

  CAIRN_RECORD(MultitypeBuildContainer, "CommonModules.MultitypeBuildContainer", Class, (0, ContainerID),
               (1, ItemConfigID), (2, RegionID), (3, LocalRotationY), (4, SubContainers), (5, SectorVector2),
               (6, SectorSubAnchor));
};

struct SimpleBuildContainer final : MultitypeBuildContainer {
  BuildContainerType Kind() const override { return BuildContainerType::Simple; }
  CAIRN_RECORD_DERIVED(SimpleBuildContainer, MultitypeBuildContainer, "CommonModules.SimpleBuildContainer", Class);
};

struct FabriqueContainer final : MultitypeBuildContainer {
  int32_t FabriqueID = 0;  // its work bench
  BuildContainerType Kind() const override { return BuildContainerType::Fabrique; }
  CAIRN_RECORD_DERIVED(FabriqueContainer, MultitypeBuildContainer, "CommonModules.FabriqueContainer", Class,
                       (7, FabriqueID));
};

struct BoxContainer final : MultitypeBuildContainer {
  int32_t StorageId = 0;  // its storage
  BuildContainerType Kind() const override { return BuildContainerType::Box; }
  CAIRN_RECORD_DERIVED(BoxContainer, MultitypeBuildContainer, "CommonModules.BoxContainer", Class, (7, StorageId));
};

struct DecorContainer final : MultitypeBuildContainer {
  BuildContainerType Kind() const override { return BuildContainerType::Decor; }
  CAIRN_RECORD_DERIVED(DecorContainer, MultitypeBuildContainer, "CommonModules.DecorContainer", Class);
};

struct SingleFurnitureContainer final : MultitypeBuildContainer {
  BuildContainerType Kind() const override { return BuildContainerType::SingleFurniture; }
  CAIRN_RECORD_DERIVED(SingleFurnitureContainer, MultitypeBuildContainer, "CommonModules.SingleFurnitureContainer",
                       Class);
};

CAIRN_UNION(MultitypeBuildContainer, (0, SimpleBuildContainer), (1, FabriqueContainer), (2, BoxContainer),
            (3, DecorContainer), (4, SingleFurnitureContainer))

struct FoundationState {
  bool IsOpened = false;
  // An unknown kind reads as an absent value; every reader skips it.
  SortedMap<int32_t, Poly<MultitypeBuildContainer>> Containers;
  CAIRN_RECORD(FoundationState, "CommonModules.FoundationState", Class, (0, IsOpened), (1, Containers));
};

struct BuildingModuleState final : ModuleState<BuildingModuleState> {
  Dictionary<std::string, FoundationState> FoundationStates;  // region id to its state
  // The containers whose next grade is paid for and not yet built, in the order paid; absent
  // while there is none, so a state without one keeps the form it always had.
  Nullable<List<int32_t>> PaidUpgrades;
  static constexpr int CairnPresentOnlyFrom = 1;
  CAIRN_RECORD(BuildingModuleState, "CommonModules.BuildingModuleState", Class, (0, FoundationStates),
               (1, PaidUpgrades));
};

enum class CanBuildResult : int32_t {
  CanBuild = 0,
  NotFreeVolume = 1,
  RegionClosed = 2,
  NotEmpty = 3,
  NoAnchor = 4,
  BuildLimitReached = 5,
  NotEnoughResources = 6,
  NotCorrectParentLvl = 7,
  NotCorrectAnchorType = 8,
  NotCorrectSize = 9,
  NotCorrectSubAnchorType = 10
};

enum class BuildObjectUpgradeState : int32_t {
  CanUpgrade = 0,
  FullUpgrade = 1,
  RequiresHigherPlayerLevel = 2,
  NotEnoughResources = 3,
  NeedHigherParentContainerLvl = 4
};

struct ApplyBuildEvent {
  int32_t ContainerID = 0;
  std::string ItemID;
  CAIRN_EVENT(ApplyBuildEvent, "CommonModules");
};
struct RemoveBuildEvent {
  int32_t ContainerID = 0;
  std::string ItemID;
  CAIRN_EVENT(RemoveBuildEvent, "CommonModules");
};
struct SpendForBuildEvent {
  std::string ConfigID;
  bool IsSuccess = false;
  CAIRN_EVENT(SpendForBuildEvent, "CommonModules");
};
struct SpendForUpgradeEvent {
  std::string ConfigID;
  bool IsSuccess = false;
  CAIRN_EVENT(SpendForUpgradeEvent, "CommonModules");
};
struct RegionOpenedEvent {
  std::string RegionName;
  CAIRN_EVENT(RegionOpenedEvent, "CommonModules");
};
struct ChangeBuildContainerRotationEvent {
  int32_t ContainerID = 0;
  int32_t OldRotation = 0;
  int32_t NewRotation = 0;
  CAIRN_EVENT(ChangeBuildContainerRotationEvent, "CommonModules");
};
struct ChangeBuildContainerConfigIDEvent {
  int32_t ContainerID = 0;
  std::string OldConfigID;
  std::string NewConfigID;
  CAIRN_EVENT_STORED_AS(ChangeBuildContainerConfigIDEvent, "CommonModules",
                        "ChangeBuildContainerCofigIDEvent");
};
struct UpgradeBuildEvent {
  int32_t ContainerID = 0;
  std::string ItemID;  // the new config id
  CAIRN_EVENT_STORED_AS(UpgradeBuildEvent, "CommonModules", "UpgrageBuildEvent");
};
struct UpgradeFactoryEvent {
  int32_t FactoryId = 0;  // the work bench
  CAIRN_EVENT_STORED_AS(UpgradeFactoryEvent, "CommonModules", "UpgrageFactoryEvent");
};
struct OnBoxContainerInteractionEvent {
  std::string ConfigId;
  CAIRN_EVENT(OnBoxContainerInteractionEvent, "CommonModules");
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(BuildingModuleState);

}  // namespace cairn
