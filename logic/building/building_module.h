/*
 * Keeps placed buildables as containers grouped by region and answers questions about them. Calls
 * arrive at BuildingModule, which forwards nearly all of them to the controller it owns; the
 * controller edits one shared BuildingModuleState and finds containers by id through an index that
 * is not part of the saved data. The state has to exist before the module can be constructed, so a
 * separate builder with its own set of services supplies the default one. The controller also
 * holds lookup tables of definition records, which is why a change of definitions is passed on to
 * it. Other modules reach a few counts and limits through a small adapter.
 */
#pragma once
// The home base: foundation regions on islands, each a grid of cells on which the player places
// floor tiles and furniture, walls and objects standing on anchors of what is placed already.
// BuildModuleStateController holds the rules (where a buildable may go), the changes (placing,
// paying, moving, upgrading, removing, opening a region), the ownership limits and the default
// layout of a new game; BuildingModule is the thin front the core registers and the facade calls.
//
// The commands check their own preconditions before anything is paid or changed: a build into a
// closed region, onto taken cells or anchors, or past the ownership limit is refused (-1), as is
// a move the container may not make or onto a taken place (false), turning a wall or a container
// on the grid, or turning to an anchor the owner lacks or another holds, an upgrade that was not
// paid for or goes past the last grade or above the player's or the parent's level, a removal whose
// refund would not fit, and opening a region that is open already or whose conditions are not
// met. A refusal changes nothing, pushes no event (but the unpaid upgrade's unsuccessful
// SpendForUpgradeEvent) and logs a warning. A paid upgrade stays paid (a second payment takes
// nothing) until the container is upgraded or removed.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event_manager.h"
#include "core/logic/definitions_change_handler.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "logic/building/build_container_controllers.h"
#include "logic/building/building_counts.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_state.h"
#include "logic/survival/experience_access.h"
#include "logic/common/module_lists.h"

namespace cairn {

// Below, these classes appear just as pointers, references and template arguments until defined,
// so a declaration is enough. A source file that calls into one of the modules not defined here
// has to include its header itself.
class BrokenFactoriesModule;
class BuildingModule;
class LocationsGeneratorModule;
class QuestModule;
class RecipesModule;
class ResourcesSpendModule;
class StoragesModule;
class WorkBenchesModule;

// What the controller works with; the module and the state builder fill it from the core.
struct BuildingServices {
  // The raw pointers are borrowed: nothing here deletes them, and the objects behind them must
  // outlive each copy of this struct. They start as null, so whoever fills the struct has to set
  // the ones the controller will use.
  EventManager* Events = nullptr;
  const IDefinitions* Definitions = nullptr;
  ILogger* Log = nullptr;
  StoragesModule* Storages = nullptr;
  WorkBenchesModule* WorkBenches = nullptr;
  BrokenFactoriesModule* BrokenFactories = nullptr;
  LocationsGeneratorModule* Locations = nullptr;
  RecipesModule* Recipes = nullptr;
  // An optional starts empty and reading an empty one is undefined behaviour, so these must be
  // filled before the controller asks for a level, a quest or a payment.
  std::optional<di::LazyDependency<IExperienceModule>> Experience;
  std::optional<di::LazyDependency<QuestModule>> Quests;
  std::optional<di::LazyDependency<ResourcesSpendModule>> Spending;
  std::optional<LazyServices<IFurnitureTypeLimitModifier>> LimitModifiers;  // none: no bonuses
  // The list is borrowed too: copying the struct copies the pointers, and both copies then share
  // the same controller objects.
  std::vector<IBuildContainerController*> Controllers;
};

// Const on this class does not reach the saved state, because the state and its containers are
// held through pointers. Region and GetBuildContainer are const and still return references that
// can be written to, so a const method of the controller can change a container without the
// compiler objecting.
class BuildModuleStateController {
 public:
  // The ids here are string_views while the methods below take const std::string&. That conversion
  // is not implicit, so a caller has to build the std::string itself, as in
  // std::string(StartRegionId).
  static constexpr std::string_view StartRegionId = "location_home_opened_region";
  static constexpr std::string_view _defaultFloor = "building_tier2_base";
  static constexpr std::string_view _defaultWall = "building_tier2_wall";
  static constexpr std::string_view _defaultWalWithWindow = "building_tier2_wall_window";
  static constexpr std::string_view _defaultDoor = "building_tier2_door";
  static constexpr std::string_view _stableFloor = "building_tier3_base";
  static constexpr std::string_view _stableWall = "building_tier3_wall";
  static constexpr std::string_view _stableWallWithWindow = "building_tier3_wall_window";
  // An anchor is known by its name as text, the same kind of key that GetSubAchors returns. A name
  // that differs in a single letter or in case is a different anchor, and the compiler cannot
  // notice it.
  static constexpr std::string_view _leftWallAnchor = "anchor_1_Wall";
  static constexpr std::string_view _topWallAnchor = "anchor_2_Wall";
  static constexpr std::string_view _rightWallAnchor = "anchor_3_Wall";
  static constexpr std::string_view _floorStuffAnchor = "anchor_0_FloorStuff";
  static constexpr std::string_view _furnitureAlchemyTable = "factory_alchemy_table_lvl_1";
  static constexpr std::string_view _furnitureWellId = "factory_well_lvl_1";
  static constexpr std::string_view _furnitureFire = "factory_fire_lvl_1";
  static constexpr std::string_view _factoryBike = "factory_motorbike_lvl_0";
  static constexpr std::string_view _furnitureBoxCopperOld = "furniture_box_copper_old";

  // The state is taken by reference and kept as a pointer, so it must outlive the controller. The
  // services come by value: changing the caller's struct afterwards has no effect on this
  // controller.
  BuildModuleStateController(BuildingModuleState& state, BuildingServices services);

  // Grid arithmetic.
  static int32_t GetMax(int32_t startIndex, int32_t size) { return startIndex + size - 1; }
  // Negative minimums do not exist: no cell lies below 0.
  static bool IsSectorExists(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY, int32_t rowsCount,
                             int32_t columnsCount);
  static List<Vector2Int> GetSector(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY);
  // Corners are inclusive on both ends. For minX 2, minY 3 and size 2, GetMax gives 2 + 2 - 1 = 3
  // and 3 + 2 - 1 = 4, so the sector runs from (2, 3) to (3, 4), four cells in all. Size 0 would
  // put the maximum one below the minimum.
  static List<Vector2Int> GetSector(int32_t minX, int32_t minY, int32_t size) {
    return GetSector(minX, minY, GetMax(minX, size), GetMax(minY, size));
  }
  static Vector2IntSector MakeGridSector(int32_t x, int32_t y, int32_t size);

  // The state and its index.
  int32_t GetNewBuildContainerId() const;
  // Gives a writable reference to the container itself, not to a copy. Do not keep it across a
  // removal, since the object it refers to goes away with the container.
  MultitypeBuildContainer& GetBuildContainer(int32_t containerId) const;
  // Looks in the index and not in the regions, so a container that sits in the state but was not
  // indexed counts as missing.
  bool IsBuildContainerExists(int32_t containerID) const { return AllContainers.ContainsKey(containerID); }
  // Goes to GetBuildContainer without testing the id first; a caller that is not sure of the id
  // asks IsBuildContainerExists beforehand.
  bool HasSubcontainer(int32_t containerID) const { return !GetBuildContainer(containerID).SubContainers.Empty(); }
  const SortedMap<int32_t, Poly<MultitypeBuildContainer>>& GetContainers(const std::string& regionID) const;
  // The map is built for the caller, but its pointers lead to the live containers. After a removal
  // the map still lists the removed id with a pointer that is no longer valid, so ask again after
  // a change instead of keeping the result.
  SortedMap<int32_t, const MultitypeBuildContainer*> GetOnFoundContainers(const std::string& regionID) const;
  SortedMap<int32_t, const MultitypeBuildContainer*> GetSubContainers(const std::string& regionID) const;
  const List<std::string>& GetFurnitureByType(FurnitureType type) const { return _furnitureByType.At(type); }
  Poly<MultitypeBuildContainer> Copy(const MultitypeBuildContainer& other) const;
  void AddFoundationState(bool isOpened, const std::string& regionId);
  void AddOrUpdateFoundationState(bool isOpened, const std::string& regionId);
  // The index is not saved, so after a state has been loaded the lookups by id depend on it having
  // been filled from the regions.
  void FillAllContainers();
  // The tables below point at definition records, and the regions in the state follow the
  // definitions as well. Both have to be brought up to date here before code relies on a record or
  // a region that the new definitions brought in.
  void HandleDefsChange();
  const Dictionary<int32_t, MultitypeBuildContainer*>& All() const { return AllContainers; }
  const Dictionary<std::string, const BuildableObject*>& BuildableObjects() const { return _buildableObjects; }

  // Placement rules (read-only).
  // Whether the state holds the region: one the definitions just added is only there once the
  // definitions change has been handled.
  bool HasRegion(const std::string& regionID) const { return state_->FoundationStates.ContainsKey(regionID); }
  // Reads the region directly, without the test HasRegion makes. For an id that may have just come
  // from new definitions, ask HasRegion first.
  bool IsRegionOpened(const std::string& regionID) const { return Region(regionID).IsOpened; }
  const FoundationRegionDef& GetRegionDef(const std::string& regionID) const;
  // The comparison is strict. With a NeededLevel of 4, a player of level 4 does not pass this test
  // and level 5 is the first that does.
  bool CanOpenByLevel(const std::string& regionID) const { return PlayerLevel() > GetRegionDef(regionID).NeededLevel; }
  bool CanOpenByResources(const std::string& regionID) const;
  bool CanOpenByQuest(const std::string& regionID) const;
  bool CanOpenByOtherRegionOpened(const std::string& regionID) const;
  bool CanOpen(const std::string& regionID) const;
  bool IsSectorExists(const std::string& regionID, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) const;
  bool IsSectorExists(const std::string& regionID, int32_t minX, int32_t minY, int32_t size) const {
    // Turns the square into corners before asking: size 3 at (4, 0) becomes minimum (4, 0) and
    // maximum (6, 2).
    return IsSectorExists(regionID, minX, minY, GetMax(minX, size), GetMax(minY, size));
  }
  // Null means that no container was found in the cell, and IsRegionCellEmpty rests on exactly
  // that, so test the result before using it. Whether the cell lies on the grid at all is a
  // separate question, put to IsSectorExists.
  const MultitypeBuildContainer* GetBuildContainerInCell(const std::string& regionID, int32_t x, int32_t y) const;
  bool IsRegionCellEmpty(const std::string& regionID, int32_t x, int32_t y) const {
    return GetBuildContainerInCell(regionID, x, y) == nullptr;
  }
  bool IsSectorEmpty(const std::string& regionID, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) const;
  bool IsSectorEmpty(const std::string& regionID, int32_t minX, int32_t minY, int32_t size) const {
    return IsSectorEmpty(regionID, minX, minY, GetMax(minX, size), GetMax(minY, size));
  }
  // Lets a container's own cells count as free, which a short move needs. A container of size 2 at
  // (3, 3) covers columns and rows 3 to 4; moved to (4, 3) it would again cover (4, 3) and (4, 4).
  // With a plain emptiness test it would block itself.
  bool IsRegionCellEmptyOrContainsBuild(const std::string& regionID, int32_t x, int32_t y, int32_t containerId) const;
  // The anchors come from the definition and not from a placed container, so the result says which
  // anchors a buildable has and of what type, not which are taken. IsAnchorEmpty answers the
  // latter for one container.
  const Dictionary<std::string, BuildingAnchorType>& GetSubAchors(const std::string& configId) const {
    return Def(configId).SubAnchors;
  }
  bool IsAnchorEmpty(const std::string& regionId, int32_t containerId, const std::string& anchorID) const;
  // Not the opposite of HasEmptyAnchorOfType. With two anchors of the type and one of them taken,
  // this is false while HasEmptyAnchorOfType is true.
  bool AllAnchorsOfTypeEmpty(const std::string& regionId, int32_t containerID, BuildingAnchorType anchorType) const;
  bool HasEmptyAnchorOfType(const std::string& regionId, int32_t containerId, BuildingAnchorType anchorType) const;
  // An empty optional stands for no fitting anchor at these coordinates, so check it before
  // reading the anchor.
  std::optional<SubAnchor> GetCorrectAnchor(const std::string& regionId, int32_t x, int32_t y,
                                            BuildingAnchorType anchorType) const;
  bool CanBuildOnSubAnchor(const std::string& regionId, int32_t parentContainerId, const std::string& configId,
                           const std::string& anchorId) const;
  bool CanChangeSubAnchorForContainer(int32_t containerId) const;
  CanBuildResult CheckCanMoveObjectToAnchor(int32_t containerId, const std::string& anchorId,
                                            int32_t containerToBuildId) const;
  CanBuildResult CanMoveObjToCoordinates(int32_t x, int32_t y, int32_t containerToMoveId,
                                         const std::string& neededAnchorId, int32_t neededParentLvl) const;

  // Changes.
  Poly<MultitypeBuildContainer> RegisterContainer(const std::string& regionId, const std::string& configId,
                                                  int32_t localRotationY);
  // Has no place in the command list; the matching command is SpendAndApplyOnFoundationBuild,
  // which also takes payment. Code that calls this one directly has to see to any payment itself.
  int32_t ApplyOnFoundationBuild(const std::string& regionId, const std::string& configId, int32_t localRotationY,
                                 int32_t x, int32_t y);
  int32_t ApplyBuildOnSubAnchor(const std::string& regionId, const std::string& configId, int32_t rotation,
                                int32_t anchorBuildContainerId, const std::string& anchorId);
  // A container with a size above one can need several anchors, possibly on different owners, so
  // the whole sector is worked out first and SectorAnchorsFree then judges it anchor by anchor.
  SubAnchorSector GetSubAchorSector(const std::string& regionID, int32_t anchorBuildContainerID,
                                    const std::string& anchorID, int32_t size) const;
  int32_t Apply(const std::string& regionId, Poly<MultitypeBuildContainer> container);
  // The container is handed over by value. Go on with the returned reference, or with the id that
  // Apply returns: the caller's own Poly is not the object the state holds, so later changes to it
  // would be lost.
  MultitypeBuildContainer& ApplyBuild(const std::string& regionId, Poly<MultitypeBuildContainer> container);
  void AddSubContainer(const std::string& regionId, int32_t containerId, const std::string& anchorName,
                       int32_t subContainerId);
  void RemoveSubContainer(const std::string& regionID, int32_t containerID, const std::string& anchorName);
  // The result has to be tested before anything is placed. Going on after false would give the
  // player an unpaid building and break the rule that a refusal changes nothing.
  bool SpendResourcesForBuild(const std::string& configId);
  bool SpendForBuild(const std::string& configID);
  bool CanSpendResourcesForBuild(const std::string& configId) const;
  bool CanSpend(const Dictionary<std::string, int32_t>& resources) const;
  // The checks have to come before the payment, since a refusal found afterwards would already
  // have cost resources. Test the returned id for -1 before handing it to GetBuildContainer.
  int32_t SpendAndApplyOnFoundationBuild(const std::string& regionID, const std::string& configID,
                                         int32_t localRotationY, int32_t x, int32_t y);
  int32_t SpendAndApplyBuildOnSubAnchor(const std::string& regionID, const std::string& configID, int32_t rotation,
                                        int32_t anchorBuildContainerID, const std::string& anchorID);
  bool MoveToFoundationAnchor(const std::string& regionId, int32_t x, int32_t y, int32_t containerId);
  bool MoveToSubAnchor(const std::string& regionId, int32_t anchorBuildContainerId, const std::string& anchorId,
                       int32_t containerToMoveId);
  // Returns nothing, so the caller learns of a refusal just from the log and the unchanged
  // container. Ask CanChangeSubAnchorForContainer beforehand where the answer matters.
  void ChangeSubAnchor(int32_t containerId, const std::string& newAnchor);
  void SetRotation(int32_t containerId, int32_t rotation);
  void SetItemID(int32_t containerID, const std::string& itemID);
  Dictionary<std::string, int32_t> GetUpgradePrice(int32_t containerId) const;
  BuildObjectUpgradeState GetUpgradeState(int32_t containerID) const;
  // Takes a config id, unlike the other upgrade methods here, which take the id of a placed
  // container.
  bool CanSpendResourcesForUpgrade(const std::string& configID) const;
  bool SpendResourcesForUpgrade(int32_t containerId);
  // The first of two steps. It leaves the container at its grade and marks the upgrade as paid;
  // Upgrade then needs that mark, so the two calls must come in this order and may lie apart in
  // time.
  bool SpendForUpgrade(int32_t containerID);
  bool CanUpgrade(int32_t containerId) const;
  // Upgrades a container whose upgrade was paid for (SpendForUpgrade), else refuses with an
  // unsuccessful SpendForUpgradeEvent.
  void Upgrade(int32_t containerId);
  // Paid for and not yet upgraded.
  bool IsUpgradePaid(int32_t containerId) const;
  bool CanRemove(int32_t containerId) const;
  bool CanMove(int32_t containerId) const;
  void RemoveBuild(const std::string& regionID, int32_t containerID, bool needReward);
  // Needs just the config id and no live container. Whether the refund fits must still be settled
  // before the container is taken out, because a refused removal has to leave everything as it
  // was.
  void ApplyBuildDestructionRefund(const std::string& itemConfigID);
  void OpenRegion(const std::string& regionID);
  void SpendResourcesForOpenRegion(const std::string& regionID);
  bool CanPlaceToInventory(int32_t containerId) const;

  // Ownership limits and counts.
  int32_t GetBuiltCount(const std::string& configId, bool excludeBroken, bool includeGrades) const;
  int32_t GetBuiltCount(const List<std::string>& configIds, bool excludeBroken) const;
  // Without the flag, broken ones are left out. For three placed containers of which one is
  // broken, this gives 2, while passing false for excludeBroken gives 3.
  int32_t GetBuiltCount(const List<std::string>& configIds) const { return GetBuiltCount(configIds, true); }
  // Turns the type into its list of config ids and then uses the overload above, so broken ones
  // are left out here as well.
  int32_t GetBuiltCount(FurnitureType furnitureType) const { return GetBuiltCount(GetFurnitureByType(furnitureType)); }
  int32_t GetUnlimitedBuiltCount(const List<std::string>& configIds) const;
  int32_t GetUnlimitedBuiltCount(FurnitureType furnitureType) const {
    return GetUnlimitedBuiltCount(GetFurnitureByType(furnitureType));
  }
  int32_t GetBuiltCountForBox() const;
  int32_t GetBuiltCountByType(const FurnitureDef& productDef) const;
  // Refers to the controller's own list. Copy it if it has to last beyond a change of definitions.
  const List<std::string>& GetFactoryGrades(const std::string& factoryType) const;
  int32_t GetOwnLimit(const std::string& configId) const;
  int32_t GetTypeOwnLimit(const std::string& configId) const;
  bool IsBuildLimitReached(const std::string& configId) const;
  bool IsBrokenFactory(int32_t containerId) const;

  // The default layout of a new game.
  void ConfigureDefault();

  // Returns a reference, so there is no null to signal an unknown id, and GetSubAchors reads
  // straight from the result. Pass ids that are known to be in the definitions.
  const BuildableObject& Def(const std::string& configId) const;
  int32_t PlayerLevel() const;
  const BuildingServices& Services() const { return s_; }

 private:
  FoundationState& Region(const std::string& regionID) const;
  // Calls f(controller, container) with the controller of the container's kind, the kinds
  // tried in the order box, factory, simple, decor, single furniture.
  template <class F>
  decltype(auto) Dispatch(MultitypeBuildContainer& c, F&& f) const;
  // Like Dispatch, a template without a body here, so it can be used just where its definition is
  // visible. Dispatch also deduces its return type, so f should give the same type for each kind
  // of container.
  template <class T>
  BuildContainerController<T>& ControllerFor() const;
  bool IsBrokenContainer(const MultitypeBuildContainer& c) const;
  bool HaveAll(const Dictionary<std::string, int32_t>& resources) const;
  // False means the price was not paid, and the caller must stop there. HaveAll merely asks, and
  // its answer is good only until something else spends.
  bool TrySpend(const Dictionary<std::string, int32_t>& resources);
  // Every anchor of the sector is free on its owner, or held by the container itself.
  bool SectorAnchorsFree(const SubAnchorSector& sector, int32_t self) const;
  void Warn(const std::string& text) const;
  void RegisterBroken(int32_t containerId);
  // Must follow both an upgrade and a removal. If the mark stayed after an upgrade, IsUpgradePaid
  // would still be true and the next grade would be handed out without payment.
  void ForgetUpgradePayment(int32_t containerId);

  BuildingModuleState* state_;
  BuildingServices s_;
  // Every container of every region by id, in the order they were added (not saved).
  Dictionary<int32_t, MultitypeBuildContainer*> AllContainers;
  ControllersByType<IBuildContainerController> controllers_;
  // This table, the furniture map and the furniture types point at records and do not copy them,
  // so they are good only as long as those records live.
  Dictionary<std::string, const BuildableObject*> _buildableObjects;
  Dictionary<std::string, const FurnitureDef*> _furnitureMap;
  Dictionary<FurnitureType, List<std::string>> _furnitureByType;
  Dictionary<FurnitureType, const FurnitureTypes*> _allFurnitureTypes;
  Dictionary<std::string, List<std::string>> _factoriesGrades;
  Dictionary<std::string, List<std::string>> _singleFurnitureGroups;
};

// Works without the module: BuildingModule takes a finished state in its constructor, so it cannot
// be the one to create the default.
class BuildingModuleStateBuilder final : public StateBuilder<BuildingModuleState> {
 public:
  using CairnInject = di::Inject<EventManager&, const IDefinitions&, Logger<BuildingModule>, StoragesModule&,
                                 WorkBenchesModule&, BrokenFactoriesModule&, LocationsGeneratorModule&, RecipesModule&,
                                 std::vector<IBuildContainerController*>, di::IServiceProvider&>;
  // The parameters repeat the CairnInject list above one for one, so change both together. The
  // order is not that of BuildingModule, where definitions come before events and benches before
  // storages.
  BuildingModuleStateBuilder(EventManager& events, const IDefinitions& definitions, Logger<BuildingModule> logger,
                             StoragesModule& storages, WorkBenchesModule& benches, BrokenFactoriesModule& broken,
                             LocationsGeneratorModule& locations, RecipesModule& recipes,
                             std::vector<IBuildContainerController*> controllers, di::IServiceProvider& services);

 protected:
  std::shared_ptr<BuildingModuleState> GetDefaultState() override;

 private:
  Logger<BuildingModule> logger_;
  BuildingServices services_;
};

class BuildingModule final : public SerializableModuleBase<BuildingModuleState>, public IDefinitionsChangeHandler {
 public:
  CAIRN_MODULE(BuildingModule, "CommonModules.BuildingModule");
  using CairnStateBuilder = BuildingModuleStateBuilder;
  using CairnInterfaces = di::Interfaces<IDefinitionsChangeHandler>;
  using CairnInject = di::Inject<std::shared_ptr<BuildingModuleState>, const IDefinitions&, EventManager&,
                                 Logger<BuildingModule>, WorkBenchesModule&, StoragesModule&, BrokenFactoriesModule&,
                                 LocationsGeneratorModule&, RecipesModule&, std::vector<IBuildContainerController*>,
                                 di::IServiceProvider&>;
  // This list names the same eleven methods that stand under the commands heading below. A new
  // command needs an entry here as well as the method; methods left out, such as the reads, are
  // reached by direct calls.
  CAIRN_COMMANDS(CAIRN_COMMAND(OpenRegion), CAIRN_COMMAND(SpendAndApplyBuildOnSubAnchor),
                 CAIRN_COMMAND(SpendAndApplyOnFoundationBuild), CAIRN_COMMAND(MoveToFoundationAnchor),
                 CAIRN_COMMAND(ChangeSubAnchor), CAIRN_COMMAND(SpendForUpgrade),
                 CAIRN_COMMAND(ProcessBoxContainerInteraction), CAIRN_COMMAND(MoveToSubAnchor),
                 CAIRN_COMMAND(RemoveBuild), CAIRN_COMMAND(SetRotation), CAIRN_COMMAND(Upgrade));

  BuildingModule(std::shared_ptr<BuildingModuleState> state, const IDefinitions& definitions, EventManager& events,
                 Logger<BuildingModule> logger, WorkBenchesModule& benches, StoragesModule& storages,
                 BrokenFactoriesModule& broken, LocationsGeneratorModule& locations, RecipesModule& recipes,
                 std::vector<IBuildContainerController*> controllers, di::IServiceProvider& services);

  // Commands.
  void OpenRegion(const std::string& regionID) { c_->OpenRegion(regionID); }
  int32_t SpendAndApplyBuildOnSubAnchor(const std::string& regionID, const std::string& configID, int32_t rotation,
                                        int32_t anchorBuildContainerID, const std::string& anchorID) {
    return c_->SpendAndApplyBuildOnSubAnchor(regionID, configID, rotation, anchorBuildContainerID, anchorID);
  }
  int32_t SpendAndApplyOnFoundationBuild(const std::string& regionID, const std::string& configID,
                                         int32_t localRotationY, int32_t x, int32_t y) {
    return c_->SpendAndApplyOnFoundationBuild(regionID, configID, localRotationY, x, y);
  }
  bool MoveToFoundationAnchor(const std::string& regionId, int32_t x, int32_t y, int32_t containerId) {
    return c_->MoveToFoundationAnchor(regionId, x, y, containerId);
  }
  void ChangeSubAnchor(int32_t containerId, const std::string& newAnchor) { c_->ChangeSubAnchor(containerId, newAnchor); }
  bool SpendForUpgrade(int32_t containerID) { return c_->SpendForUpgrade(containerID); }
  // The one command that is not a plain forward to the controller method of the same name, since
  // the controller has none.
  void ProcessBoxContainerInteraction(int32_t containerID);
  bool MoveToSubAnchor(const std::string& regionId, int32_t anchorBuildContainerId, const std::string& anchorId,
                       int32_t containerId) {
    return c_->MoveToSubAnchor(regionId, anchorBuildContainerId, anchorId, containerId);
  }
  void RemoveBuild(const std::string& regionID, int32_t containerID, bool needReward) {
    c_->RemoveBuild(regionID, containerID, needReward);
  }
  void SetRotation(int32_t containerId, int32_t rotation) { c_->SetRotation(containerId, rotation); }
  void Upgrade(int32_t containerID) { c_->Upgrade(containerID); }

  // Direct reads.
  bool CanOpen(const std::string& regionID) const { return c_->CanOpen(regionID); }
  bool HasRegion(const std::string& regionID) const { return c_->HasRegion(regionID); }
  bool IsRegionOpened(const std::string& regionID) const { return c_->IsRegionOpened(regionID); }
  bool IsSectorExists(const std::string& regionID, int32_t minX, int32_t minY, int32_t size) const {
    return c_->IsSectorExists(regionID, minX, minY, size);
  }
  bool IsSectorEmpty(const std::string& regionID, int32_t minX, int32_t minY, int32_t size) const {
    return c_->IsSectorEmpty(regionID, minX, minY, size);
  }
  bool IsRegionCellEmpty(const std::string& regionID, int32_t x, int32_t y) const {
    return c_->IsRegionCellEmpty(regionID, x, y);
  }
  bool IsRegionCellEmptyOrContainsBuild(const std::string& regionId, int32_t x, int32_t y, int32_t containerId) const {
    return c_->IsRegionCellEmptyOrContainsBuild(regionId, x, y, containerId);
  }
  bool IsAnchorEmpty(const std::string& regionId, int32_t containerId, const std::string& anchorID) const {
    return c_->IsAnchorEmpty(regionId, containerId, anchorID);
  }
  bool CanBuildOnSubAnchor(const std::string& regionID, int32_t parentContainerID, const std::string& configID,
                           const std::string& anchorID) const {
    return c_->CanBuildOnSubAnchor(regionID, parentContainerID, configID, anchorID);
  }
  bool CanChangeSubAnchorForContainer(int32_t containerID) const { return c_->CanChangeSubAnchorForContainer(containerID); }
  CanBuildResult CheckCanMoveObjectToAnchor(int32_t containerId, const std::string& anchorID,
                                            int32_t containerToBuildId) const {
    return c_->CheckCanMoveObjectToAnchor(containerId, anchorID, containerToBuildId);
  }
  bool CanSpendResourcesForBuild(const std::string& configID) const { return c_->CanSpendResourcesForBuild(configID); }
  bool CanSpendResourcesForUpgrade(const std::string& configID) const {
    return c_->CanSpendResourcesForUpgrade(configID);
  }
  Dictionary<std::string, int32_t> GetUpgradePrice(int32_t containerID) const { return c_->GetUpgradePrice(containerID); }
  BuildObjectUpgradeState GetUpgradeState(int32_t containerID) const { return c_->GetUpgradeState(containerID); }
  bool CanRemove(int32_t containerID) const { return c_->CanRemove(containerID); }
  bool CanMove(int32_t containerId) const { return c_->CanMove(containerId); }
  bool CanUpgrade(int32_t containerId) const { return c_->CanUpgrade(containerId); }
  bool IsUpgradePaid(int32_t containerId) const { return c_->IsUpgradePaid(containerId); }
  bool IsBuildLimitReached(const std::string& configID) const { return c_->IsBuildLimitReached(configID); }
  int32_t GetOwnLimit(const std::string& configID) const { return c_->GetOwnLimit(configID); }
  int32_t GetTypeOwnLimit(const std::string& configId) const { return c_->GetTypeOwnLimit(configId); }
  int32_t GetBuiltCount(const std::string& configID, bool excludeBroken, bool includeGrades) const {
    return c_->GetBuiltCount(configID, excludeBroken, includeGrades);
  }
  int32_t GetBuiltCount(FurnitureType furnitureType) const { return c_->GetBuiltCount(furnitureType); }
  int32_t GetUnlimitedBuiltCount(FurnitureType furnitureType) const { return c_->GetUnlimitedBuiltCount(furnitureType); }
  int32_t GetBuiltCount(const List<std::string>& configIds, bool excludeBroken) const {
    return c_->GetBuiltCount(configIds, excludeBroken);
  }
  int32_t GetBuiltCount(const List<std::string>& configIds) const { return c_->GetBuiltCount(configIds); }
  const List<std::string>& GetFactoryGrades(const std::string& factoryType) const {
    return c_->GetFactoryGrades(factoryType);
  }
  // Narrows the controller's writable reference to a const one, so callers of the module can look
  // at a container but change it only through the commands or the controller.
  const MultitypeBuildContainer& GetBuildContainer(int32_t containerID) const {
    return c_->GetBuildContainer(containerID);
  }
  bool IsBuildContainerExists(int32_t containerID) const { return c_->IsBuildContainerExists(containerID); }
  SortedMap<int32_t, const MultitypeBuildContainer*> GetOnFoundContainers(const std::string& regionID) const {
    return c_->GetOnFoundContainers(regionID);
  }
  SortedMap<int32_t, const MultitypeBuildContainer*> GetSubContainers(const std::string& regionID) const {
    return c_->GetSubContainers(regionID);
  }
  const Dictionary<std::string, const BuildableObject*>& GetBuildableObjectsDefs() const {
    return c_->BuildableObjects();
  }
  // Unlike the overload above, which refers to the controller's whole table, this builds a new
  // dictionary for one mode. The records in it are still shared pointers to the definitions, not
  // copies.
  Dictionary<std::string, const BuildableObject*> GetBuildableObjectsDefs(BuildMode buildMode) const;
  // Containers, factories and storages are all numbered with int32_t, so the compiler does not
  // catch a mix-up. These methods translate between the numberings: GetFactoryContainerId takes a
  // factory id and gives the container id that CanMove, CanUpgrade and similar calls expect.
  int32_t GetFabriqueId(const std::string& configId) const;
  int32_t GetFactoryContainerId(int32_t factoryId) const;
  int32_t GetSingleFurnitureContainerId(const std::string& groupId) const;
  // Takes a factory id, whereas GetUpgradeState takes a container id; the same number passed to
  // both can mean two different things.
  BuildObjectUpgradeState GetFactoryUpgradeState(int32_t factoryId) const;
  bool IsStorageUpgradeable(int32_t storageId) const;
  bool IsBrokenFactory(int32_t containerId) const { return c_->IsBrokenFactory(containerId); }
  bool CanPlaceToInventory(int32_t containerId) const { return c_->CanPlaceToInventory(containerId); }
  // The pointers lead to live containers, so use the list at once and do not keep it across a
  // removal.
  List<const BoxContainer*> GetAllBoxContainersOnCurrentLocation() const;
  List<const BoxContainer*> GetAllBoxContainersOnHomeLocation() const;
  List<int32_t> GetAllBoxesStorages(const std::string& locationID) const;
  bool IsStorageBox(int32_t containerId) const;
  List<const DecorDef*> GetAllDecorsOnHomeLocation() const;
  std::string GetMaxFactoryGradeOnHomeLocation(const std::string& factoryId) const;

  // IDefinitionsChangeHandler.
  void HandleDefsChange() override { c_->HandleDefsChange(); }

  // Opens the whole controller for writing, including changes that are not commands, such as
  // SetItemID or RegisterContainer. The reference is valid as long as the module lives.
  BuildModuleStateController& Controller() { return *c_; }

 private:
  List<const BoxContainer*> BoxesOn(const std::string& locationId) const;

  Logger<BuildingModule> logger_;
  // The inline methods above use this pointer without a test, so the constructor has to set it
  // before any call can come in.
  std::unique_ptr<BuildModuleStateController> c_;
};

// The building module's answers to the modules that reach it through IBuildingCounts.
class BuildingCounts final : public IBuildingCounts {
 public:
  using CairnInterfaces = di::Interfaces<IBuildingCounts>;
  using CairnInject = di::Inject<BuildingModule&>;
  explicit BuildingCounts(BuildingModule& building) : building_(&building) {}

  // The module's method of the same name returns container pointers; here plain numbers are handed
  // out, so the receiving modules need not know the container types.
  List<int32_t> GetAllBoxContainersOnCurrentLocation() const override;
  List<int32_t> GetAllBoxContainersOnHomeLocation() const override;
  int32_t GetOwnLimit(const std::string& configId) const override { return building_->GetOwnLimit(configId); }
  int32_t GetBuiltCount(const std::string& configId, bool excludeBroken, bool includeGrades) const override {
    return building_->GetBuiltCount(configId, excludeBroken, includeGrades);
  }
  // The interface returns by value, so the module's list is copied and the caller's result stays
  // good after a change of definitions.
  List<std::string> GetFactoryGrades(const std::string& factoryType) const override {
    return building_->GetFactoryGrades(factoryType);
  }

 private:
  // Borrowed, and set from a reference in the constructor. The module must outlive this object.
  BuildingModule* building_;
};

class BuildingCountsInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override;
};

// Refuses definitions the home base would fail on later, naming the record. Only a document
// that defines the start region has a home base: there a furniture needs the FurnitureTypes
// record of its type (or to ignore the type limit), and the default layout needs every record
// it names, its broken factories a PreBuilds each and without their own needRepair.
void CheckBuildingDefinitions(const IDefinitions& definitions);

}  // namespace cairn
