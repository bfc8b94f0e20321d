#pragma once
// The balance records of crafting: recipes (in hand, on a work bench, and the parsing recipes
// that dismantle an item into random resources), the fuels that burn in a bench, and the
// recipe categories that level up as the player dismantles their items.
//
// Every recipe is also an item (a recipe item the player reads carries the recipe's id). The
// order of a recipe's requirements and products is the document's: the work bench matches its
// first and second ingredient slot against the first and second requirement, and a parsing
// table's result slots follow the order of the resources pull.

#include <cstdint>
#include <string>
#include <utility>

#include "core/containers/dictionary.h"
#include "core/defs/hashed_id.h"
#include "core/defs/item_defs.h"
#include "core/records/enum.h"
#include "core/records/value_types.h"
#include "logic/items/item_interfaces.h"

namespace cairn {

enum class RecipeType : int32_t {
  None = 0,
  Survival = 1,
  Armor = 2,
  Weapon = 3,
  Equip = 4,
  Factory = 5,
  Housing = 6,
  Transport = 7,
  Potions = 8,
  Stones = 9
};
CAIRN_ENUM(RecipeType, "CommonModules.RecipeType", None, Survival, Armor, Weapon, Equip, Factory, Housing, Transport,
           Potions, Stones)

enum class CraftProductType : int32_t { None = 0, Fish = 1, Meat = 2, Hide = 3, Soup = 4, Herb = 5, BlueHerb = 6, Skin = 7 };
CAIRN_ENUM(CraftProductType, "CommonModules.CraftProductType", None, Fish, Meat, Hide, Soup, Herb, BlueHerb, Skin)

class RecipeDef : public GameItemDef {
 public:
  using ItemCount = std::pair<std::string, int32_t>;

  List<ItemCount> Products;                  // one craft's yield, in document order
  Dictionary<std::string, int32_t> ProductsMap;  // the same, by id
  Dictionary<std::string, int32_t> Requirements;  // one craft's cost, in document order
  List<std::string> Factories;               // factory definition ids the recipe is made on
  bool NeedRecipe = false;
  int32_t LVL = 0;
  int32_t TimeInSeconds = 0;
  cairn::CraftProductType CraftProductType = cairn::CraftProductType::None;
  std::string OverrideInventoryIcon;
  cairn::RecipeType RecipeType = cairn::RecipeType::None;
  int32_t Exp = 0;
  bool HideRecipe = false;
  bool IsExperimental = false;
  std::string BackgroundIcon;

  bool CanCraftOnFactory(WithIdItemHashName factoryId) const;
  bool CanCraftOnFactories(const List<WithIdItemHashName>& factories) const;
  bool CanCraftProduct(const std::string& productId) const { return ProductsMap.ContainsKey(productId); }
  // The duration of one craft in milliseconds.
  int64_t TimeInMilliseconds() const { return static_cast<int64_t>(TimeInSeconds) * 1000; }

 protected:
  void ListProducts();
};

// Made in the player's hands, listed under the in-hand factory name.
class RecipeCraft final : public RecipeDef {
 public:
  static constexpr std::string_view InHandFactoryName = "Craft";

  void CairnOnAfterDeserialize();

  CAIRN_CLONE(RecipeCraft)
  CAIRN_DEFINITION(RecipeCraft, "CommonModules.RecipeCraft", (id, Id), (rarity, Rarity), (stackSize, StackSize),
                   (products, ProductsMap), (requirements, Requirements), (needRecipe, NeedRecipe), (lvl, LVL),
                   (timeInSeconds, TimeInSeconds), (overrideInventoryIcon, OverrideInventoryIcon), (exp, Exp),
                   (hideRecipe, HideRecipe), (backgroundIcon, BackgroundIcon), (recipeType, RecipeType))
};

// Made on a work bench.
class RecipeFactory final : public RecipeDef {
 public:
  bool CanAccelerationByAdv = false;

  void CairnOnAfterDeserialize() { ListProducts(); }

  CAIRN_CLONE(RecipeFactory)
  CAIRN_DEFINITION(RecipeFactory, "CommonModules.RecipeFactory", (id, Id), (rarity, Rarity), (stackSize, StackSize),
                   (products, ProductsMap), (requirements, Requirements), (needRecipe, NeedRecipe), (lvl, LVL),
                   (timeInSeconds, TimeInSeconds), (overrideInventoryIcon, OverrideInventoryIcon), (exp, Exp),
                   (hideRecipe, HideRecipe), (isExperimental, IsExperimental), (factories, Factories),
                   (craftProductType, CraftProductType), (canAccelerationForAdv, CanAccelerationByAdv))
};

// Dismantles the item of its single requirement into resources, each rolled on its own.
class ParsingRecipe final : public RecipeDef {
 public:
  // One entry of the resources pull: a resource id (empty for a position that yields nothing)
  // and its counts with their weights.
  struct PullEntry {
    std::string Id;
    Dictionary<int32_t, float> CountWeights;
  };

  List<PullEntry> ResourcesPull;
  Dictionary<float, float> DurabilityCoefficient;  // normalised durability threshold to multiplier
  std::string ParsingItemId;
  float RecipeExp = 0;

  // The products of a pull: each non-empty entry's resource with its largest count. Throws
  // std::invalid_argument for an entry with an id and no counts, and DuplicateKeyError for a
  // resource listed twice.
  static Dictionary<std::string, int32_t> ParseResourcesPullToProducts(const std::string& id,
                                                                      const List<PullEntry>& resourcesPull);
  // The value of the first threshold at or above the durability, else 1.
  float GetDurabilityCoefficient(float parsingItemDurabilityPercent) const;

  void CairnOnAfterDeserialize();

  CAIRN_CLONE(ParsingRecipe)
  CAIRN_DEFINITION(ParsingRecipe, "CommonModules.ParsingRecipe", (id, Id), (rarity, Rarity), (stackSize, StackSize),
                   (requirement, Requirements), (factories, Factories), (resourcesPull, rawResourcesPull_),
                   (durabilityCoefficient, DurabilityCoefficient), (timeInSeconds, TimeInSeconds),
                   (recipeExp, RecipeExp))

 private:
  List<Dictionary<std::string, Dictionary<int32_t, float>>> rawResourcesPull_;
};

// A category of parsing items with its own experience, levels and boost.
class RecipeCategory final : public LocalizableBaseItemDef, public IWithIconItem {
 public:
  List<std::string> Items;
  int64_t ExpBonusTime = 0;  // milliseconds
  uint32_t ChangePrice = 0;
  float BoostCoefficient = 0;
  float Weight = 0;
  // Level to [experience threshold, drop probability of pull position 0, of position 1, ...].
  Dictionary<int32_t, List<float>> CategoryLvlMap;

  std::string GetIconName() const override { return categoryIconName_; }

  void CairnOnAfterDeserialize();

  CAIRN_DEFINITION(RecipeCategory, "CommonModules.RecipeCategory", (id, Id), (items, Items),
                   (expBonusTime, ExpBonusTime), (changePrice, ChangePrice), (boostCoefficient, BoostCoefficient),
                   (weight, Weight), (categoryLvlMap, CategoryLvlMap),
                   (overrideCategoryIconName, overrideCategoryIconName_))

 private:
  std::string overrideCategoryIconName_;
  std::string categoryIconName_;
};

// An item that burns in a work bench's fuel slot.
class FuelDef final : public GameItemDef, public IWithRarityItem {
 public:
  int64_t FuelTime = 0;  // milliseconds per unit
  std::string RarityId;

  const std::string& GetRarityId() const override { return RarityId; }
  void CairnOnAfterDeserialize() { FuelTime *= 1000; }

  CAIRN_CLONE(FuelDef)
  CAIRN_DEFINITION(FuelDef, "CommonModules.FuelDef", (id, Id), (rarity, Rarity), (stackSize, StackSize),
                   (fuelTimeSeconds, FuelTime), (rarityId, RarityId))
};

class DefinitionCatalogue;
void RegisterCraftingDefinitionTypes(DefinitionCatalogue& catalogue);

}  // namespace cairn
