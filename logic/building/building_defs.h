#pragma once
// The balance records of the home base: what can be placed (building parts, boxes, factories,
// decor, single furniture), the foundation regions, the ownership limits per furniture type and
// the broken-factory records. The building logic and the work benches only read them.

#include <cstdint>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/item_defs.h"
#include "core/records/enum.h"
#include "core/records/value_types.h"
#include "logic/items/item_interfaces.h"

namespace cairn {

enum class BuildableObjectType : int32_t { Foundation = 0, Box = 1, Factory = 2, Decor = 3, Single = 4 };
CAIRN_ENUM(BuildableObjectType, "CommonModules.BuildableObjectType", Foundation, Box, Factory, Decor, Single)

enum class BuildingAnchorType : int32_t { OnFoundation = 0, Wall = 1, FloorStuff = 2, WallStuff = 3, TableStuff = 4 };
CAIRN_ENUM(BuildingAnchorType, "CommonModules.BuildingAnchorType", OnFoundation, Wall, FloorStuff, WallStuff,
           TableStuff)

enum class SubAnchorType : int32_t { Side = 0, Center = 1 };
CAIRN_ENUM(SubAnchorType, "CommonModules.SubAnchorType", Side, Center)

enum class BuildMode : int32_t { Home = 0, Production = 1, Decor = 2 };
CAIRN_ENUM(BuildMode, "CommonModules.BuildMode", Home, Production, Decor)

enum class FurnitureType : uint8_t {
  box = 0,
  oven = 1,
  factory = 2,
  decor = 3,
  preBuild = 4,
  mailStorageBox = 5,
  stable = 6,
  unique = 7
};
CAIRN_ENUM(FurnitureType, "CommonModules.FurnitureType", box, oven, factory, decor, preBuild, mailStorageBox, stable,
           unique)

// A bonus to the limits of some furniture types (premium, say).
class IFurnitureTypeLimitModifier {
 public:
  virtual ~IFurnitureTypeLimitModifier() = default;
  virtual const Dictionary<FurnitureType, int32_t>& Modifiers() const = 0;
};

// The limit a threshold map gives at a player level: walked in document order from -1, each
// threshold at or below the level gives its limit, the first above it ends the walk.
int32_t LimitByLevelThresholds(const Dictionary<int32_t, int32_t>& thresholds, int32_t playerLevel);

// Anything that can be placed.
class BuildableObject : public GameItemDef, public IWithIconItem {
 public:
  int32_t PlayerLvl = 0;
  int32_t Size = 0;
  cairn::BuildMode BuildMode = cairn::BuildMode::Home;
  std::string UpgradeItem;  // empty: no upgrade
  Dictionary<std::string, BuildingAnchorType> SubAnchors;
  List<int32_t> RotationVariants;
  List<BuildingAnchorType> BuildingAnchorTypes;
  List<cairn::SubAnchorType> SubAnchorTypes;
  Dictionary<std::string, int32_t> Resources;
  std::string PrefabName;
  int32_t ParentContainerLvl = 0;
  bool NeedRepair = false;
  Dictionary<int32_t, int32_t> OwnLimitByLevelTrasholds;
  uint32_t Level = 0;
  bool IgnoreTypeOwnLimit = false;
  std::string OverrideSelectorColorValue;

  virtual const std::string& OverrideSelectorColor() const { return OverrideSelectorColorValue; }
  virtual BuildableObjectType ElementType() const = 0;
  std::string GetIconName() const override { return Id + "_icon"; }

  bool CanUpgradeToOtherItem() const { return !UpgradeItem.empty(); }
  int32_t GetOwnLimit(int32_t playerLevel) const { return LimitByLevelThresholds(OwnLimitByLevelTrasholds, playerLevel); }
  // The price list entry for the level; null when the record lists none.
  const Dictionary<std::string, int32_t>* GetUpgradePrice(uint32_t currentLvl) const {
    return GetByLvl(upgradeItemPrice_, currentLvl);
  }
  // The first entry for level 0, the entry at the level's index below the count, else the last;
  // null for an empty list.
  template <class T>
  static const T* GetByLvl(const List<T>& collection, uint32_t lvl) {
    if (collection.empty()) return nullptr;
    if (lvl == 0) return &collection.front();
    if (lvl < collection.size()) return &collection[lvl];
    return &collection.back();
  }

 protected:
  List<Dictionary<std::string, int32_t>> upgradeItemPrice_;
};

// A plain building part: floor tiles, walls, windows, doors.
class BuildItem : public BuildableObject {
 public:
  // The refund map; the building logic returns the item itself instead.
  Dictionary<std::string, int32_t> DestructionRefund;

  BuildableObjectType ElementType() const override { return BuildableObjectType::Foundation; }

  CAIRN_CLONE(BuildItem)
  // The document spells the refund key with a Cyrillic es (U+0441) in place of the c of
  // "destruction", so it is written here as bytes.
  using CairnDefinitionSelf = BuildItem;
  static constexpr std::string_view CairnDefinitionName = "CommonModules.BuildItem";
  static constexpr auto CairnConstructorParameters() {
    return std::make_tuple(
        MakeConstructorParameter("id", &BuildItem::Id), MakeConstructorParameter("rarity", &BuildItem::Rarity),
        MakeConstructorParameter("stackSize", &BuildItem::StackSize),
        MakeConstructorParameter("playerLvl", &BuildItem::PlayerLvl), MakeConstructorParameter("size", &BuildItem::Size),
        MakeConstructorParameter("upgradeItem", &BuildItem::UpgradeItem),
        MakeConstructorParameter("level", &BuildItem::Level),
        MakeConstructorParameter("resources", &BuildItem::Resources),
        MakeConstructorParameter("destru\xd1\x81tionRefund", &BuildItem::DestructionRefund),
        MakeConstructorParameter("upgradeItemPrice", &BuildItem::upgradeItemPrice_),
        MakeConstructorParameter("buildMode", &BuildItem::BuildMode),
        MakeConstructorParameter("subAnchors", &BuildItem::SubAnchors),
        MakeConstructorParameter("rotationVariants", &BuildItem::RotationVariants),
        MakeConstructorParameter("buildingAnchorTypes", &BuildItem::BuildingAnchorTypes),
        MakeConstructorParameter("subAnchorTypes", &BuildItem::SubAnchorTypes),
        MakeConstructorParameter("parentContainerLvl", &BuildItem::ParentContainerLvl),
        MakeConstructorParameter("prefabName", &BuildItem::PrefabName),
        MakeConstructorParameter("needRepair", &BuildItem::NeedRepair),
        MakeConstructorParameter("ownLimitByLevelTrasholds", &BuildItem::OwnLimitByLevelTrasholds),
        MakeConstructorParameter("ignoreTypeOwnLimit", &BuildItem::IgnoreTypeOwnLimit),
        MakeConstructorParameter("overrideSelectorColor", &BuildItem::OverrideSelectorColorValue));
  }
};

// Furniture: something the player interacts with.
class FurnitureDef : public BuildableObject {
 public:
  float InteractionDelayValue = 0;
  std::string InteractionIconValue;

  virtual float InteractionDelay() const { return InteractionDelayValue; }
  virtual const std::string& InteractionIcon() const { return InteractionIconValue; }
  virtual FurnitureType Type() const = 0;
};

#define CAIRN_BUILDABLE_PARAMETERS_                                                                        \
  (id, Id), (resources, Resources), (rarity, Rarity), (stackSize, StackSize), (playerLvl, PlayerLvl),      \
      (size, Size), (upgradeItem, UpgradeItem), (buildMode, BuildMode), (upgradeItemPrice, upgradeItemPrice_), \
      (subAnchors, SubAnchors), (rotationVariants, RotationVariants), (buildingAnchorTypes, BuildingAnchorTypes), \
      (subAnchorTypes, SubAnchorTypes), (parentContainerLvl, ParentContainerLvl), (prefabName, PrefabName),   \
      (needRepair, NeedRepair), (level, Level), (ignoreTypeOwnLimit, IgnoreTypeOwnLimit),                     \
      (overrideSelectorColor, OverrideSelectorColorValue)

class BoxDef : public FurnitureDef {
 public:
  int32_t Slots = 0;
  std::string OverrideIconName;

  BuildableObjectType ElementType() const override { return BuildableObjectType::Box; }
  FurnitureType Type() const override { return FurnitureType::box; }
  std::string GetIconName() const override { return OverrideIconName.empty() ? Id + "_icon" : OverrideIconName; }

  CAIRN_CLONE(BoxDef)
  CAIRN_DEFINITION(BoxDef, "CommonModules.BoxDef", CAIRN_BUILDABLE_PARAMETERS_, (slots, Slots),
                   (ownLimitByLevelTrasholds, OwnLimitByLevelTrasholds), (overrideIconName, OverrideIconName),
                   (interactionDelay, InteractionDelayValue), (interactionIcon, InteractionIconValue))
};

// A factory: a work bench once placed.
class FactoryDef : public FurnitureDef {
 public:
  static constexpr std::string_view ParsingTableFactoryType = "ParsingTable";

  FurnitureType TypeValue = FurnitureType::box;
  std::string FactoryType;  // the family of grades this factory belongs to
  int32_t FactoryLvl = 0;
  bool SendToMailIfMissing = false;
  int64_t LifeTimeInMail = 0;
  int32_t MaxSendToMailCount = 0;
  int32_t AvailableCraftResultSlotsCount = 0;  // result slots at or above this index are locked
  std::string OverrideWhatCreateUIView;
  bool ShowResultCompareData = false;
  bool SaveDurability = false;
  bool IsParsingTable = false;  // set from FactoryType

  BuildableObjectType ElementType() const override { return BuildableObjectType::Factory; }
  FurnitureType Type() const override { return TypeValue; }

  void CairnOnAfterDeserialize() { IsParsingTable = FactoryType == ParsingTableFactoryType; }

  CAIRN_CLONE(FactoryDef)
  CAIRN_DEFINITION(FactoryDef, "CommonModules.FactoryDef", CAIRN_BUILDABLE_PARAMETERS_,
                   (ownLimitByLevelTrasholds, OwnLimitByLevelTrasholds), (type, TypeValue),
                   (factoryType, FactoryType), (interactionDelay, InteractionDelayValue),
                   (interactionIcon, InteractionIconValue), (factoryLvl, FactoryLvl),
                   (sendToMailIfMissing, SendToMailIfMissing), (lifeTimeInMail, LifeTimeInMail),
                   (maxSendToMailCount, MaxSendToMailCount),
                   (availableCraftResultSlotsCount, AvailableCraftResultSlotsCount),
                   (overrideWhatCreateUIView, OverrideWhatCreateUIView),
                   (showResultCompareData, ShowResultCompareData), (saveDurability, SaveDurability))
};

class DecorDef : public FurnitureDef {
 public:
  List<std::string> SpecialBuffs;

  BuildableObjectType ElementType() const override { return BuildableObjectType::Decor; }
  FurnitureType Type() const override { return FurnitureType::decor; }

  CAIRN_CLONE(DecorDef)
  CAIRN_DEFINITION(DecorDef, "CommonModules.DecorDef", CAIRN_BUILDABLE_PARAMETERS_,
                   (ownLimitByLevelTrasholds, OwnLimitByLevelTrasholds), (specialBuffs, SpecialBuffs))
};

// One piece of a furniture group, of which one may be owned.
class SingleFurnitureDef : public FurnitureDef {
 public:
  std::string GroupId;
  std::string ImageName;

  SingleFurnitureDef() { OwnLimitByLevelTrasholds.Add(0, 1); }

  BuildableObjectType ElementType() const override { return BuildableObjectType::Single; }
  FurnitureType Type() const override { return FurnitureType::unique; }
  std::string GetIconName() const override { return ImageName.empty() ? Id + "_icon" : ImageName; }

  CAIRN_CLONE(SingleFurnitureDef)
  CAIRN_DEFINITION(SingleFurnitureDef, "CommonModules.SingleFurnitureDef", CAIRN_BUILDABLE_PARAMETERS_,
                   (interactionDelay, InteractionDelayValue), (interactionIcon, InteractionIconValue),
                   (groupId, GroupId), (imageName, ImageName))
};

#undef CAIRN_BUILDABLE_PARAMETERS_

// One buildable region of an island.
class FoundationRegionDef : public WithIdItemDef {
 public:
  std::string IslandID;
  int32_t RowsCount = 0;
  int32_t ColumnsCount = 0;
  bool IsOpened = false;
  int32_t NeededLevel = 0;
  Nullable<Dictionary<std::string, int32_t>> NeededResources;
  std::string NeededQuest;
  std::string NeededOpenedRegion;

  FoundationRegionDef() = default;
  // A region laid out in a scene.
  FoundationRegionDef(std::string id, std::string islandId, int32_t rows, int32_t columns, bool isOpened)
      : WithIdItemDef(std::move(id)), IslandID(std::move(islandId)), RowsCount(rows), ColumnsCount(columns),
        IsOpened(isOpened) {}

  CAIRN_DEFINITION(FoundationRegionDef, "CommonModules.FoundationRegionDef", (id, Id), (islandId, IslandID),
                   (rowsCount, RowsCount), (columnsCount, ColumnsCount), (isOpened, IsOpened),
                   (neededLevel, NeededLevel), (neededResources, NeededResources), (neededQuest, NeededQuest),
                   (neededOpenedRegion, NeededOpenedRegion))
};

// The ownership limits of one furniture type.
class FurnitureTypes : public IDefinition {
 public:
  FurnitureType Type = FurnitureType::box;

  // The threshold walk, then every modifier's bonus for this type (also onto -1).
  int32_t GetOwnLimit(int32_t level, const List<const IFurnitureTypeLimitModifier*>& modifiers) const;

  CAIRN_DEFINITION(FurnitureTypes, "CommonModules.FurnitureTypes", (type, Type),
                   (buildLimitByLevelTrasholds, buildLimitByLevelTrasholds_))

 private:
  Dictionary<int32_t, int32_t> buildLimitByLevelTrasholds_;
};

// A broken factory: the factory it describes and the drop of the items its repair wants.
class PreBuilds : public LocalizableBaseItemDef, public IWithIconItem {
 public:
  std::string DropID;
  std::string ProductID;  // the factory definition id
  std::string Icon;
  bool CanRemoveAfterRepair = false;

  std::string GetIconName() const override { return Icon.empty() ? Id + "_icon" : Icon; }
  std::string GetCompleteBtnKey() const {
    return completeBtnKeyOverride_.empty() ? Id + "_apply_key" : completeBtnKeyOverride_;
  }

  CAIRN_DEFINITION(PreBuilds, "CommonModules.PreBuilds", (id, Id), (dropId, DropID), (productId, ProductID),
                   (icon, Icon), (canRemoveAfterRepair, CanRemoveAfterRepair),
                   (completeBtnKeyOverride, completeBtnKeyOverride_))

 private:
  std::string completeBtnKeyOverride_;
};

class DefinitionCatalogue;
void RegisterBuildingDefinitionTypes(DefinitionCatalogue& catalogue);

}  // namespace cairn
