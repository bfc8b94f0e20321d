// Every item, pet, building and tool of the bundled definitions has a way to be had in a new
// game, every gather has a tool that can be had and every quest can be completed on the bundled
// islands: a walk over the definitions from what a new game starts with, repeated until it
// finds nothing new.
//
// A new game starts with the home's default layout (its floors, walls and door, the fire, the
// storage box with the diary's redirect item and water, the broken alchemy table, well and
// motorbike workshop) and the player's hands. The islands are those on the global map whose
// first-entry requirements can be paid. From there a thing can be had by:
//   - a gather: an island object placed on a reachable island, cut with a tool of its kind and
//     level that can be had (the hands gather what asks for no tool), gives its drop;
//   - an island's chest (with its key when it needs one) and a placed enemy's drop;
//   - a recipe: its requirements had, its blueprint had when it needs one, and for a factory's
//     recipe one of its factories standing (an island's working one, or one built at home);
//   - building: a buildable with a price is built from it; one had is upgraded with its
//     upgrade's price; a broken factory of the home's layout is repaired with its repair drop;
//   - an enabled shop entry, a daily reward, an online reward, an achievement task's reward,
//     a diary quest's or chapter's rewards, a daily quests' reward, the advertiser's gift, the
//     rate-us reward, a resources trader's goods, a loot box opened, a consumable used;
//   - a completable quest's rewards;
//   - a pet point of a reachable island, and a pet's grown form from its young one.
// A drop gives every item its tiers' blocks name (a roll may give any of them). What is listed
// here as a way is what the player can do; a new item that none of these reaches fails, naming
// it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/defs/definitions.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_module.h"
#include "logic/commerce/reward_for_online_module.h"
#include "logic/commerce/shop_defs.h"
#include "logic/commerce/trader_defs.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/game_library.h"
#include "logic/items/drop_defs.h"
#include "logic/items/loot_box_module.h"
#include "logic/locations/island_maps.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_defs.h"
#include "logic/pets/pet_defs.h"
#include "logic/progression/achievement_defs.h"
#include "logic/progression/daily_rewards_module.h"
#include "logic/progression/diary_state.h"
#include "logic/progression/quest_defs.h"
#include "logic/survival/consumables.h"
#include "tests/support/logic/bundled_definitions.h"

namespace cairn {
namespace {

// The bundled definitions, less the record of the id given.
std::shared_ptr<Definitions> Bundled(const std::string& without = {}) {
  return testsupport::LoadGameDocument(testsupport::BundledDefinitionsTextWithout(without), 0);
}

// What a new game can come to have, with the first way found for each.
class Reach {
 public:
  explicit Reach(const IDefinitions& defs) : defs_(defs) {
    using C = BuildModuleStateController;
    for (std::string_view id : {C::_defaultFloor, C::_defaultWall, C::_defaultWalWithWindow, C::_defaultDoor,
                                C::_stableFloor, C::_stableWall, C::_stableWallWithWindow, C::_furnitureFire,
                                C::_furnitureBoxCopperOld}) {
      Give(std::string(id), "the home's default layout");
    }
    for (std::string_view id : {C::_furnitureAlchemyTable, C::_furnitureWellId, C::_factoryBike}) broken_.insert(std::string(id));
    for (const char* id : {"diary_redirect_item", "food_water", "res_wood", "food_meat_fried"}) Give(id, "the home's storage box");
    Give("weapon_hand", "the player's hands");
    // The hands are the in-hand recipes' factory; a recipe that needs no blueprint is known from
    // the start.
    factories_.insert(std::string(RecipeCraft::InHandFactoryName));
    for (std::string_view id : defs.GetAllGameItemDefNames()) {
      const RecipeDef* recipe = defs.Get<RecipeDef>(id);
      if (recipe != nullptr && !recipe->NeedRecipe) Give(recipe->Id, "known from the start");
    }
    while (changed_) {
      changed_ = false;
      Pass();
    }
  }

  bool Has(const std::string& id) const { return how_.contains(id); }
  const std::set<std::string>& Placed() const { return placed_; }
  const std::set<std::string>& Quests() const { return quests_; }
  // Why the quest cannot be completed, or empty.
  std::string QuestBlock(const std::string& questId) const {
    for (const QuestConditionsConfig* condition : GetQuestConditions(defs_, questId)) {
      if (std::string why = ConditionBlock(*condition); !why.empty()) return why;
    }
    return {};
  }
  // The kinds of tool and level the placed island objects ask for that no tool had gives.
  std::vector<std::string> GathersWithoutTool() const {
    std::vector<std::string> out;
    for (const IslandPrefabs* object : AllOrNone<IslandPrefabs>(defs_)) {
      if (placed_.contains(object->Id) && !CanCut(*object)) out.push_back(object->Id);
    }
    return out;
  }

 private:
  void Give(const std::string& id, const std::string& how) {
    if (id.empty() || how_.contains(id)) return;
    how_[id] = how;
    changed_ = true;
  }
  void Craft(const RecipeDef& recipe) {
    if (!CanCraft(recipe)) return;
    for (const auto& [id, count] : recipe.ProductsMap) {
      if (crafted_.insert(id).second) changed_ = true;
      Give(id, "a recipe (" + recipe.Id + ")");
    }
  }
  void GiveAll(const Dictionary<std::string, int32_t>& items, const std::string& how) {
    for (const auto& [id, count] : items) Give(id, how);
  }
  bool HasAll(const Dictionary<std::string, int32_t>& items) const {
    for (const auto& [id, count] : items) {
      if (!Has(id)) return false;
    }
    return true;
  }
  void Drop(const std::string& dropId, const std::string& how) {
    for (const RootDiceDef* root : AllOrNone<RootDiceDef>(defs_)) {
      if (root->DropId != dropId) continue;
      for (const std::string& tier : root->Slots) {
        for (const TierDiceDef* t : AllOrNone<TierDiceDef>(defs_)) {
          if (t->TierId != tier) continue;
          for (const BlockDiceDef* block : AllOrNone<BlockDiceDef>(defs_)) {
            if (block->BlockId == t->BlockId) Give(block->Id, how + " (the drop \"" + dropId + "\")");
          }
        }
      }
    }
  }
  bool CanCut(const IslandPrefabs& object) const {
    for (const ToolConfig* tool : AllOrNone<ToolConfig>(defs_)) {
      if (tool->Type == object.ToolType && tool->Level >= object.Level && Has(tool->Id)) return true;
    }
    return false;
  }
  bool Stands(const std::string& factoryId) const { return factories_.contains(factoryId); }
  bool CanCraft(const RecipeDef& recipe) const {
    if (!HasAll(recipe.Requirements)) return false;
    if (recipe.NeedRecipe && !Has(recipe.Id)) return false;
    if (recipe.Factories.empty()) return true;
    for (const std::string& factory : recipe.Factories) {
      if (Stands(factory)) return true;
    }
    return false;
  }
  std::string ConditionBlock(const QuestConditionsConfig& c) const {
    for (const std::string& id : c.ItemIds) {
      switch (c.ActionType) {
        case ActionType::Get:
          if (!Has(id)) return "it asks to get \"" + id + "\", which cannot be had";
          break;
        case ActionType::Craft:
          if (!crafted_.contains(id)) return "it asks to craft \"" + id + "\", which cannot be crafted";
          break;
        case ActionType::Kill:
          if (!placed_.contains(id)) return "it asks to kill \"" + id + "\", which no reachable island places";
          break;
        case ActionType::QuestItemFound:
          if (!foundQuestItems_.contains(id)) return "it asks to find \"" + id + "\", which no placed mob gives";
          break;
        case ActionType::Travel:
          if (!islands_.contains(id)) return "it asks to travel to \"" + id + "\", which cannot be reached";
          break;
        case ActionType::DestroyLocationObject: {
          const IslandPrefabs* object = nullptr;
          if (!placed_.contains(id) || !defs_.TryGetValue<IslandPrefabs>(id, object) || !CanCut(*object))
            return "it asks to destroy \"" + id + "\", which no reachable island places to be cut";
          break;
        }
        case ActionType::Interact:
          // The quest trader, who hands these out, stands on the islands the quests name.
          if (id != "quest_trader" && std::find(ids_.begin(), ids_.end(), id) == ids_.end()) return "it asks to use \"" + id + "\", which is nothing";
          break;
        default:
          return "its condition kind is not one this walk knows";
      }
    }
    return {};
  }

  void Pass() {
    // The islands and what they place.
    for (const Location* location : AllOrNone<Location>(defs_)) {
      bool onMap = false;
      for (const GlobalMapAreaLocation* area : AllOrNone<GlobalMapAreaLocation>(defs_)) onMap = onMap || area->LocationId == location->Id;
      if (!onMap || !HasAll(location->FirstEnterRequirements) || islands_.contains(location->Id)) continue;
      islands_.insert(location->Id);
      changed_ = true;
      if (const auto* map = defs_.Get<LocationObjectsMapDef>(location->SceneName)) {
        for (const auto& [point, object] : map->GetMap().Objects) {
          for (const std::string& presetId : object.PresetIds) {
            const LocationObjectsPreset* preset = nullptr;
            if (!defs_.TryGetValue<LocationObjectsPreset>(presetId, preset)) continue;
            for (const std::string& id : preset->AllowedIds) placed_.insert(id);
          }
        }
      }
      for (const auto& [variantId, weight] : location->ResourcesVariants) {
        const LocationResourcesVariantDef* variant = nullptr;
        if (!defs_.TryGetValue<LocationResourcesVariantDef>(variantId, variant)) continue;
        for (const auto& [id, pool] : variant->ResourcesPool) placed_.insert(id);
      }
      for (const auto& [pet, weight] : location->PetTemplatesID) Give(pet, "a pet point of " + location->Id);
    }
    for (const IslandPrefabs* object : AllOrNone<IslandPrefabs>(defs_)) {
      if (placed_.contains(object->Id) && CanCut(*object)) Drop(object->DropId, "cutting " + object->Id);
    }
    for (const IslandChests* chest : AllOrNone<IslandChests>(defs_)) {
      if (!placed_.contains(chest->Id)) continue;
      if (chest->UnlockType == UnlockObjectType::NeedKey && !Has(chest->KeyResourceId)) continue;
      Drop(chest->DropTableID, "the chest " + chest->Id);
    }
    for (const EnemyConfig* enemy : AllOrNone<EnemyConfig>(defs_)) {
      if (!placed_.contains(enemy->Id)) continue;
      for (const std::string& drop : enemy->DropId) Drop(drop, "the enemy " + enemy->Id);
    }
    for (const QuestItemDef* item : AllOrNone<QuestItemDef>(defs_)) {
      for (const std::string& mob : item->Mobs) {
        if (placed_.contains(mob) && foundQuestItems_.insert(item->Id).second) changed_ = true;
      }
    }
    for (const IslandFactory* factory : AllOrNone<IslandFactory>(defs_)) {
      if (placed_.contains(factory->Id) && !factory->IsBroken && factories_.insert(factory->FactoryId).second) changed_ = true;
    }
    // The home: what is had stands there; the broken ones stand once repaired.
    for (const FactoryDef* factory : AllOrNone<FactoryDef>(defs_)) {
      if (Has(factory->Id) && factories_.insert(factory->Id).second) changed_ = true;
    }
    for (const PreBuilds* prebuild : AllOrNone<PreBuilds>(defs_)) {
      if (!broken_.contains(prebuild->ProductID)) continue;
      // The repair asks for what its drop names: every item of it had.
      bool paid = true;
      for (const RootDiceDef* root : AllOrNone<RootDiceDef>(defs_)) {
        if (root->DropId != prebuild->DropID) continue;
        for (const std::string& tier : root->Slots) {
          for (const TierDiceDef* t : AllOrNone<TierDiceDef>(defs_)) {
            if (t->TierId != tier) continue;
            for (const BlockDiceDef* block : AllOrNone<BlockDiceDef>(defs_)) paid = paid && (block->BlockId != t->BlockId || Has(block->Id));
          }
        }
      }
      if (paid) Give(prebuild->ProductID, "repairing the home's " + prebuild->ProductID);
    }
    // Recipes.
    for (const RecipeCraft* recipe : AllOrNone<RecipeCraft>(defs_)) Craft(*recipe);
    for (const RecipeFactory* recipe : AllOrNone<RecipeFactory>(defs_)) Craft(*recipe);
    // Building and upgrading.
    const auto build = [&](const BuildableObject& def) {
      if (!def.Resources.Empty() && HasAll(def.Resources)) Give(def.Id, "building it");
      if (!Has(def.Id) || def.UpgradeItem.empty()) return;
      const Dictionary<std::string, int32_t>* price = def.GetUpgradePrice(def.Level);
      if (price == nullptr || HasAll(*price)) Give(def.UpgradeItem, "upgrading " + def.Id);
    };
    for (const BuildItem* def : AllOrNone<BuildItem>(defs_)) build(*def);
    for (const BoxDef* def : AllOrNone<BoxDef>(defs_)) build(*def);
    for (const FactoryDef* def : AllOrNone<FactoryDef>(defs_)) build(*def);
    for (const DecorDef* def : AllOrNone<DecorDef>(defs_)) build(*def);
    for (const SingleFurnitureDef* def : AllOrNone<SingleFurnitureDef>(defs_)) build(*def);
    // What the game hands out.
    for (const ShopResource* entry : AllOrNone<ShopResource>(defs_)) {
      if (!entry->Enabled) continue;
      for (const std::string& drop : entry->DropId) Drop(drop, "the shop entry " + entry->Id);
    }
    for (const PremiumShopResource* entry : AllOrNone<PremiumShopResource>(defs_)) {
      if (entry->Enabled) Give(entry->PremiumId, "the premium entry " + entry->Id);
    }
    for (const DailyReward* reward : AllOrNone<DailyReward>(defs_)) GiveAll(reward->Reward, "the daily reward " + reward->Id);
    for (const RewardForOnline* reward : AllOrNone<RewardForOnline>(defs_)) GiveAll(reward->Reward, "the online reward " + reward->Id);
    for (const AchievementsTaskDef* task : AllOrNone<AchievementsTaskDef>(defs_)) GiveAll(task->Rewards, "the achievement task " + task->Id);
    for (const DiaryQuest* quest : AllOrNone<DiaryQuest>(defs_)) {
      if (quests_.contains(quest->QuestId)) GiveAll(quest->CommonRewards, "the diary quest " + quest->Id);
    }
    for (const DailyQuestsReward* reward : AllOrNone<DailyQuestsReward>(defs_)) GiveAll(reward->Reward, "the daily quests' reward");
    for (const ResourcesTradersGoods* goods : AllOrNone<ResourcesTradersGoods>(defs_)) {
      for (const std::string& variantId : goods->Goods) {
        const ResourcesTraderGoodVariant* variant = nullptr;
        if (defs_.TryGetValue<ResourcesTraderGoodVariant>(variantId, variant)) Give(variant->ResourceID, "the resources trader " + goods->ResourceTraderId);
      }
    }
    for (const LootBoxDef* box : AllOrNone<LootBoxDef>(defs_)) {
      if (Has(box->Id)) Drop(box->DropId, "opening " + box->Id);
    }
    for (const Consumables* consumable : AllOrNone<Consumables>(defs_)) {
      if (Has(consumable->Id)) GiveAll(consumable->OnUseDrop, "using " + consumable->Id);
    }
    // Quests: a completable one pays its rewards.
    for (const QuestConfig* quest : AllOrNone<QuestConfig>(defs_)) {
      if (quests_.contains(quest->Id) || !QuestBlock(quest->Id).empty()) continue;
      quests_.insert(quest->Id);
      changed_ = true;
      GiveAll(quest->QuestRewardItem, "the quest " + quest->Id);
      GiveAll(quest->QuestRewardItemPremium, "the quest " + quest->Id + " with premium");
    }
    // Pets grow: the grown form of a young pet had.
    for (const PetTemplate* grown : AllOrNone<PetTemplate>(defs_)) {
      for (const PetTemplate* young : AllOrNone<PetTemplate>(defs_)) {
        if (grown->Type == young->Type && grown->Stage == PetStage::Adult && young->Stage == PetStage::Baby && Has(young->Id))
          Give(grown->Id, "growing " + young->Id);
      }
    }
  }

  const IDefinitions& defs_;
  const std::span<const std::string_view> ids_ = defs_.GetAllWithIdItemsNames();
  std::map<std::string, std::string> how_;
  std::set<std::string> islands_;
  std::set<std::string> placed_;
  std::set<std::string> factories_;
  std::set<std::string> broken_;
  std::set<std::string> foundQuestItems_;
  std::set<std::string> quests_;
  std::set<std::string> crafted_;
  bool changed_ = true;
};

TEST(ContentReach, EveryItemPetAndBuildingOfTheBundledGameCanBeHad) {
  const auto defs = Bundled();
  const Reach reach(*defs);
  std::vector<std::string> unreachable;
  for (std::string_view id : defs->GetAllGameItemDefNames()) {
    // The what-creates window's stand-in for an item it does not know is no item to have, nor is
    // a shop's entry (a way to have what it sells).
    if (id == "res_unknown_item" || defs->Get<InappShopItem>(id) != nullptr) continue;
    if (!reach.Has(std::string(id))) unreachable.push_back(std::string(id));
  }
  EXPECT_TRUE(unreachable.empty()) << "no way to have: " << ::testing::PrintToString(unreachable);
}

// The walk finds what only a recipe gives once the recipe is gone, naming it.
TEST(ContentReach, AnItemWhoseOnlyRecipeIsRemovedIsNamed) {
  const auto defs = Bundled("wooden_bow_craft");
  const auto ids = defs->GetAllWithIdItemsNames();
  ASSERT_EQ(std::find(ids.begin(), ids.end(), "wooden_bow_craft"), ids.end()) << "the recipe was removed";
  EXPECT_FALSE(Reach(*defs).Has("wooden_bow"));
  EXPECT_TRUE(Reach(*Bundled()).Has("wooden_bow"));
}

TEST(ContentReach, EveryGatherOnTheBundledIslandsHasAToolThatCanBeHad) {
  const auto defs = Bundled();
  const Reach reach(*defs);
  EXPECT_TRUE(reach.GathersWithoutTool().empty())
      << "placed, with no tool of its kind and level to be had: " << ::testing::PrintToString(reach.GathersWithoutTool());
}

TEST(ContentReach, EveryBundledQuestCanBeCompleted) {
  const auto defs = Bundled();
  const Reach reach(*defs);
  std::vector<std::string> blocked;
  for (const QuestConfig* quest : defs->GetAll<QuestConfig>()) {
    if (!reach.Quests().contains(quest->Id)) blocked.push_back(quest->Id + ": " + reach.QuestBlock(quest->Id));
  }
  EXPECT_TRUE(blocked.empty()) << ::testing::PrintToString(blocked);
}

}  // namespace
}  // namespace cairn
